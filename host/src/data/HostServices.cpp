// Services the host answers from its database: tax-group conditions and names, the IRRF minimum and currency values
// (these two from rows read once per connection and again after a change to their table).
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/KeptRows.h"
#include "host/Database.h"
#include "host/LedgerCoreLib.h"
#include "host/ServiceCoreLib.h"
#include "uicore/InclusionParser.h"

namespace host {

namespace {

// "1", "1.01", "4.02": digits in groups separated by single dots.
bool IsGroupCode(std::string_view code) {
  // A leading or trailing dot is refused here. The loop refuses two dots in a row and any
  // character other than a digit or a dot, so "4..02" and "4.0a" fail.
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

// Each group between semicolons, trimmed, adds an equality and a prefix like on the column, all
// joined by JoinOr inside one pair of parentheses. Empty groups are skipped, so "1;;4.02;" gives
// four terms, and an input with no group gives an empty string without the " and " prefix.
std::string MontarLikeInclusion(std::string_view column, std::string_view groups, bool andPrefix) {
  const std::string c = rtl::Trim(column);
  if (!IsSqlIdentifier(c, true)) throw rtl::EConvertError(fmt::format("Coluna inválida: '{}'.", column));
  std::vector<std::string> terms;
  std::size_t start = 0;
  while (start <= groups.size()) {
    // A missing ';' gives npos, taken as the end. The <= lets an empty input or a trailing ';'
    // make one last, empty piece.
    const std::size_t end = std::min(groups.find(';', start), groups.size());
    const std::string group = rtl::Trim(groups.substr(start, end - start));
    start = end + 1;
    if (group.empty()) continue;
    // Each group is checked to hold only digits and dots before it goes into the quoted SQL
    // literals, so no quote reaches the text.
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
  // No row, or a NULL description, gives an empty name.
  if (result.Rows.empty() || result.Rows.front().front().IsNull()) return {};
  return result.Rows.front().front().AsString();
}

// Returns the value of the latest starting date on or before the given date, since ISO texts
// compare as strings in date order. When no row starts by then, or the table has none, it returns
// 10.0.
double PegarValorMinimoRecolhimentoTabelaIRRF(rtl::TDateTime date) {
  // Starting dates as stored ('YYYY-MM-DD'), latest first, compared with the date's ISO text as the database does.
  using Minimos = std::vector<std::pair<std::string, double>>;
  const Minimos& minimos = KeptRows<Minimos>(CurrentDatabase(), {"NH_IRRFMINIMO"}, [](Database& db) {
    Minimos rows;
    for (const auto row : db.Select("select cast(DATAINICIO as text), VALOR from NH_IRRFMINIMO where VALOR is not null "
                                    "order by DATAINICIO desc",
                                    rtl::Null, StatementKind::Service)
                              .Rows) {
      rows.emplace_back(row[0].AsString(), row[1].AsFloat());
    }
    return rows;
  });
  const std::string data = rtl::DateToIso(date);
  const auto it = std::find_if(minimos.begin(), minimos.end(), [&](const auto& m) { return m.first <= data; });
  return it == minimos.end() ? 10.0 : it->second;
}

}  // namespace ledgercore

namespace servicecore {

double PegarValorMoeda(int currency, TDateTime monthStart) {
  // Any day of a month finds that month's row, which is stored under its first day.
  const TDateTime month = rtl::StartOfTheMonth(monthStart);
  // Values by currency code and month as stored ('YYYY-MM-01').
  using Valores = std::map<std::pair<std::int64_t, std::string>, double, std::less<>>;
  const Valores& valores = KeptRows<Valores>(CurrentDatabase(), {"NH_VALORMOEDA"}, [](Database& db) {
    Valores rows;
    // Rows whose code is not an integer are left out, since the key holds an int64. For a repeated
    // code and month, emplace keeps the first row read.
    for (const auto row : db.Select("select CODIGOMOEDA, cast(DATA as text), VALOR from NH_VALORMOEDA "
                                    "where VALOR is not null and typeof(CODIGOMOEDA) = 'integer'",
                                    rtl::Null, StatementKind::Service)
                              .Rows) {
      rows.emplace(std::pair{row[0].AsInt64(), row[1].AsString()}, row[2].AsFloat());
    }
    return rows;
  });
  const auto it = valores.find(std::pair{std::int64_t{currency}, rtl::DateToIso(month)});
  // A missing currency or month throws, naming the month as mm/yyyy.
  if (it == valores.end()) {
    throw rtl::Exception(
        fmt::format("Valor da moeda {} não encontrado para {}.", currency, rtl::FormatDateTime("mm/yyyy", month)));
  }
  return it->second;
}

}  // namespace servicecore

}  // namespace host
