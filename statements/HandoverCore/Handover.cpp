/*
 * Builds the debit statement's SQL from a three-part template and the report parameters, and gives
 * the handover receipts a shared base. MontarSqlDebitos fills the template's nine holes.
 * MontarSqlGrupos rewrites each part into a count by company and establishment and passes that
 * count template to MontarSqlDebitos, so both statements get the same conditions. THandoverDll
 * attaches the tax-group lookup filter after the base configuration and reads period dates. It
 * also nets each debit of a dataset opened from the debit statement against its credits, leaving
 * the cursor on the first row.
 */
#include "HandoverCore/Handover.h"

#include <array>

#include "LevyCore/Statement.h"
#include "host/DataCoreLib.h"
#include "host/LedgerCoreLib.h"
#include "support/Query.h"
#include "support/ScopeExit.h"

namespace handovercore {

namespace rtl = host::rtl;
namespace uicore = host::uicore;
using host::printframe::TnpqPowerParam;

namespace {

// The hole mark is searched for in the template only, never in the text already built, so a "%"
// inside an inserted condition is not taken for a hole.
constexpr std::string_view kBuraco = "%s";
constexpr std::string_view kColunaGrupo = "I.CODIGOGRUPOIMPOSTO";
constexpr std::string_view kColunaEmpresa = "D.CODIGOEMPRESA";
constexpr std::string_view kColunaEstab = "D.CODIGOESTAB";
constexpr std::string_view kDataFinal = "DATAFINAL";
constexpr std::string_view kDataVencimento = "DATAVENCIMENTO";
// Federal, state and municipal, in that order; the federal one is the part that gets
// kAndOrigemFederal.
constexpr int kPartes = 3;
// How the parts of a debit template begin and are joined, and where their select list ends.
constexpr std::string_view kSelecione = "select ";
constexpr std::string_view kUniao = "union all ";
constexpr std::string_view kDe = " from ";

// The company or establishment condition of the debit statement, " and " first; nothing for an empty text.
std::string FiltroCodigo(std::string_view coluna, const std::string& inclusao) {
  if (inclusao.empty()) return {};
  return uicore::FilterInterval(coluna, inclusao, static_cast<int>(uicore::TnpqTypeInclusionExV::Inteiro), 0, true, 1);
}

}  // namespace

// A part's three holes are numbered 0 to 2 in `buraco % 3`, and the part is `buraco / 3`. For
// example, hole 5 is part 1, kind 2, so it gets ultimos[1], the plain company and establishment
// conditions.
std::string MontarSqlDebitos(std::string_view modelo, TnpqPowerParam& params, FiltroEstab estab,
                             std::string_view condicaoRecibo) {
  const std::string grupo = levycore::ParamTexto(params, "pCodigoGrupoImposto");
  const std::string empresa = levycore::ParamTexto(params, "pCodigoEmpresa");
  const std::string estabs = levycore::ParamTexto(params, "pCodigoEstab");

  const std::string condicaoGrupo =
      grupo.empty() ? std::string() : host::ledgercore::MontarLikeInclusion(kColunaGrupo, grupo, true);
  // A missing pTipoData counts as 1, so the period is read on DATAFINAL by default.
  const std::string_view coluna = levycore::ParamInteiro(params, "pTipoData", 1) == 1 ? kDataFinal : kDataVencimento;
  std::string filtros(condicaoRecibo);
  // Without a receipt condition, the establishment condition joins only when a company was given,
  // unless `estab` is Sempre. FiltroCodigo already returns nothing for an empty establishment
  // list.
  if (condicaoRecibo.empty()) {
    filtros = FiltroCodigo(kColunaEmpresa, empresa);
    if (!empresa.empty() || estab == FiltroEstab::Sempre) filtros += FiltroCodigo(kColunaEstab, estabs);
  }
  // Only the federal part gets the origin condition; it follows the company and establishment
  // conditions, or the receipt condition when there is one.
  const std::array<std::string, kPartes> ultimos = {filtros + std::string(kAndOrigemFederal), filtros, filtros};
  std::string sql;
  std::size_t inicio = 0;
  int buraco = 0;
  for (auto pos = modelo.find(kBuraco); pos != std::string_view::npos; pos = modelo.find(kBuraco, inicio)) {
    // Stops at the ninth hole so that a tenth is still found by the check below rather than being
    // filled.
    if (buraco == 3 * kPartes) break;
    sql += modelo.substr(inicio, pos - inicio);
    const int parte = buraco / 3;
    switch (buraco % 3) {
      case 0:
        sql += condicaoGrupo;
        break;
      case 1:
        sql += coluna;
        break;
      default:
        sql += ultimos[static_cast<std::size_t>(parte)];
        break;
    }
    ++buraco;
    inicio = pos + kBuraco.size();
  }
  // This rejects both a template with fewer than nine holes and one with a tenth left after the
  // ninth.
  if (buraco != 3 * kPartes || modelo.find(kBuraco, inicio) != std::string_view::npos) {
    throw rtl::Exception("O modelo da consulta de débitos não tem nove lacunas.");
  }
  sql += modelo.substr(inicio);
  return sql;
}

// Each part is cut from its "select " to the next "union all " (the last part runs to the
// template's end). The part's select list is replaced by `colunas` and a count, and everything
// from its first " from " onwards is kept. All nine holes must therefore lie after " from ", or
// the final MontarSqlDebitos raises.
std::string MontarSqlGrupos(std::string_view modelo, TnpqPowerParam& params, FiltroEstab estab,
                            std::string_view colunas, std::string_view chaves) {
  std::string contagem;
  std::size_t inicio = 0;
  for (int parte = 0; parte < kPartes; ++parte) {
    // When a separator is missing, `fim` is npos and `texto` is empty, so the check below raises
    // instead of reading past the template.
    const std::size_t fim = parte + 1 < kPartes ? modelo.find(kUniao, inicio) : modelo.size();
    const std::string_view texto = modelo.substr(inicio, fim == std::string_view::npos ? 0 : fim - inicio);
    const std::size_t de = texto.find(kDe);
    if (fim == std::string_view::npos || !texto.starts_with(kSelecione) || de == std::string_view::npos) {
      throw rtl::Exception("O modelo da consulta de débitos não tem três partes.");
    }
    if (parte > 0) contagem += kUniao;
    // texto.substr(de) begins with " from ", so the part's joins, holes and where clause carry
    // over unchanged. Each part is grouped by company and establishment before the parts are
    // joined again with "union all ".
    contagem += std::string(kSelecione) + std::string(colunas) + ", count(*) QUANTIDADE" +
                std::string(texto.substr(de)) + " group by D.CODIGOEMPRESA, D.CODIGOESTAB ";
    inicio = fim + kUniao.size();
  }
  const std::string lista(chaves);
  // The outer query adds up a company and establishment's counts from the three parts. For
  // example, 2 federal and 3 municipal debits give a single row with QUANTIDADE 5. The holes are
  // filled without a receipt condition, so the parameters' company and establishment conditions
  // apply.
  return "select " + lista + ", sum(QUANTIDADE) QUANTIDADE from (" + MontarSqlDebitos(contagem, params, estab) +
         ") group by " + lista + " order by " + lista;
}

THandoverDll::~THandoverDll() = default;

void THandoverDll::DoParamChange(TObject*, TnpqParamItem&) {}
void THandoverDll::DoParamEnter(TObject*, TnpqParamItem&) {}
void THandoverDll::DoParamExit(TObject*, TnpqParamItem&) {}

// The base configuration runs first, so the screen's controls exist when the tax-group control is
// looked up.
void THandoverDll::DepoisConfigurar(TWinControl* _AParent) {
  TnrwBaseDll::DepoisConfigurar(_AParent);
  auto& params = Report().GetParams();
  // Nothing is attached when ParamUnCheck gives false for the tax-group parameter or the screen
  // has no control for it.
  if (!params.ParamUnCheck("pCodigoGrupoImposto")) return;
  if (auto* controle = params.EdFindFieldControl("pCodigoGrupoImposto")) {
    controle->OnDepoisCriarFiltro.Set(
        this, [this](TObject* sender, std::string& filtro) { DoDepoisCriarFiltroGrupo(sender, filtro); });
  }
}

// The blank test uses the trimmed text, so a filter of only spaces gets kFiltroGrupo with no " and
// " in front of it.
void THandoverDll::DoDepoisCriarFiltroGrupo(TObject*, std::string& _AFiltro) {
  if (!rtl::Trim(_AFiltro).empty()) _AFiltro += " and ";
  _AFiltro += kFiltroGrupo;
}

TDateTime THandoverDll::LerData(std::string_view name) {
  const std::string texto = rtl::Trim(Report().GetParams().GetValues(name));
  return texto.empty() ? TDateTime{} : rtl::StrToDate(texto);
}

// Expects the debit statement's columns TIPODEBITO, CODIGOEMPRESA, CHAVE and VALORDEBITO;
// FieldByName is looked up once, before the loop.
void THandoverDll::CarregarValorLiquido(TnClientDataSet& debitos) {
  auto& tipo = debitos.FieldByName("TIPODEBITO");
  auto& empresa = debitos.FieldByName("CODIGOEMPRESA");
  auto& chave = debitos.FieldByName("CHAVE");
  auto& valor = debitos.FieldByName("VALORDEBITO");
  for (debitos.First(); !debitos.Eof(); debitos.Next()) {
    const std::string letra = tipo.AsString();
    // Any letter other than "F" or "E" is summed against the municipal credits.
    const std::string_view sql = letra == "F"   ? kSqlCreditoFederal
                                 : letra == "E" ? kSqlCreditoEstadual
                                                : kSqlCreditoMunicipal;
    auto soma = support::Open(sql, rtl::VarArrayOf({empresa.Value(), chave.Value()}), support::sqloptions::kCreditSum);
    // The sum query is destroyed at the end of each row's iteration, including on `continue` and
    // on an exception.
    const support::ScopeExit liberar([&soma] { host::datacore::DestruirSQL(soma); });
    const auto& pago = soma->Fields(0);
    // A null sum means the debit has no credits, so its value is left as read and the row is not
    // edited.
    if (pago.IsNull()) continue;
    debitos.Edit();
    // The net value is not bounded below. For example, a debit of 100.00 with credits of 30.25
    // becomes 69.75, and credits above the debit leave a negative value.
    valor.SetAsFloat(rtl::RoundHalfAway(valor.AsFloat() - pago.AsFloat(), 2));
    debitos.Post();
  }
  // Returns the cursor to the first row, so the caller reads the dataset from its start after the
  // loop has left it at Eof.
  debitos.First();
}

}  // namespace handovercore
