// Services the host answers from its database: tax-group conditions and names, the IRRF minimum and currency values.
#include <fmt/format.h>

#include "host/Database.h"
#include "host/LedgerCoreLib.h"
#include "host/ServiceCoreLib.h"
#include "uicore/InclusionParser.h"

namespace host {

namespace {

// "1", "1.01", "4.02": digits in groups separated by single dots.
bool IsGroupCode(std::string_view code) {
  if (code.empty() || code.front() == '.' || code.back() == '.') return false;
  char previous = '.';
  for (const char c : code) {
    if (c == '.' && previous == '.') return false;
    if (c != '.' && (c < '0' || c > '9')) return false;
    previous = c;
  }
  return true;
}

}  // namespace

namespace ledgercore {

std::string MontarLikeInclusion(std::string_view column, std::string_view groups, bool andPrefix) {
  const std::string c = rtl::Trim(column);
  if (!IsSqlIdentifier(c, true)) throw rtl::EConvertError(fmt::format("Coluna inválida: '{}'.", column));
  std::vector<std::string> terms;
  std::size_t start = 0;
  while (start <= groups.size()) {
    const std::size_t end = std::min(groups.find(';', start), groups.size());
    const std::string group = rtl::Trim(groups.substr(start, end - start));
    start = end + 1;
    if (group.empty()) continue;
    if (!IsGroupCode(group)) throw rtl::EConvertError(fmt::format("Grupo de imposto inválido: '{}'.", group));
    terms.push_back(fmt::format("{} = '{}'", c, group));
    terms.push_back(fmt::format("{} like '{}.%'", c, group));
  }
  if (terms.empty()) return {};
  return fmt::format("{}({})", andPrefix ? " and " : "", uicore::detail::JoinOr(terms));
}

std::string TnGrupoImposto::GetNomeByCodigo(std::string_view group) {
  const auto result =
      CurrentDatabase().Select("select DESCRGRUPOIMPOSTO from IMPOSTOGRUPO where CODIGOGRUPOIMPOSTO = :pCodigoGrupo",
                               rtl::Variant(rtl::Trim(group)), StatementKind::Service, 1);
  if (result.Rows.empty() || result.Rows.front().front().IsNull()) return {};
  return result.Rows.front().front().AsString();
}

double PegarValorMinimoRecolhimentoTabelaIRRF(rtl::TDateTime date) {
  const auto result = CurrentDatabase().Select(
      "select VALOR from NH_IRRFMINIMO where DATAINICIO <= :pData and VALOR is not null order by DATAINICIO desc",
      rtl::Variant(date), StatementKind::Service, 1);
  if (result.Rows.empty()) return 10.0;
  return result.Rows.front().front().AsFloat();
}

}  // namespace ledgercore

namespace servicecore {

double PegarValorMoeda(int currency, TDateTime monthStart) {
  const TDateTime month = rtl::StartOfTheMonth(monthStart);
  const auto result = CurrentDatabase().Select(
      "select VALOR from NH_VALORMOEDA where CODIGOMOEDA = :pCodigoMoeda and DATA = :pData and VALOR is not null",
      rtl::VarArrayOf({currency, month}), StatementKind::Service, 1);
  if (result.Rows.empty()) {
    throw rtl::Exception(
        fmt::format("Valor da moeda {} não encontrado para {}.", currency, rtl::FormatDateTime("mm/yyyy", month)));
  }
  return result.Rows.front().front().AsFloat();
}

}  // namespace servicecore

}  // namespace host
