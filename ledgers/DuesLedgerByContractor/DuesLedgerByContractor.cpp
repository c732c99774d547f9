/*
 * Prints the social-security debits of types 7 and 8 of each third party over every company,
 * selected by period end or by due date. ImprimirInterno validates the parameters into
 * FParametros, reports which date kinds it covers, creates the detail writer for the run, and
 * hands itself to ThirdPartyLedger, which walks the parties through the three source overrides.
 * Carregar loads a party's debits with the SQL from MontarSqlDebitos and rebinds FDetalhe to that
 * dataset. ImprimirDetalhe then prints FDetalhe through FEscritor. Validation must therefore come
 * first, and FEscritor must exist before the walk starts.
 */
#include "DuesLedgerByContractor.h"

#include "LedgerCore/DebitLines.h"
#include "host/LedgerCoreLib.h"
#include "host/Rtl.h"
#include "support/Cobertura.h"

namespace plugins::DuesLedgerByContractor {

namespace rtl = host::rtl;
namespace core = ledgers::core;

namespace {

// The social-security debits of one third party, of every company; debits below the collection limit are left out.
constexpr std::string_view kSqlDebitos =
    "select D.CHAVEDEBITOGPS CHAVEDEBITO ,D.TIPOGPS ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATALCTOCTR ,D.DATAFINAL "
    ",D.VALORREMUNERACAO ,D.VALORSALCONTRIB ,D.VALORCONTRIB ,D.VALORDEDUCAO ,D.VALORDEBITO ,D.DATAVENCIMENTO "
    ",D.OBSERVDEBITO ,D.SITUACAODEBITO ,I.CODIGOGRUPOIMPOSTO ,I.DESCRIMPOSTO from DEBITOGPS D join IMPOSTO I on "
    "I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOTERC = "
    ":pCodigoTerceiro and D.FORMADEBITO <> 1 and D.TIPOGPS in (7, 8) ";
// The period on the period end (date type 1) or the due date.
constexpr std::string_view kPeriodoFinal = " and D.DATAFINAL >= :pData and D.DATAFINAL <= :pDataFinal ";
constexpr std::string_view kVencimento = " and D.DATAVENCIMENTO >= :pData and D.DATAVENCIMENTO <= :pDataFinal ";
// The column the optional tax-group inclusion filters on.
constexpr std::string_view kColunaGrupoImposto = "I.CODIGOGRUPOIMPOSTO";
// Equal keys of two companies come out in a fixed order.
constexpr std::string_view kOrder = "order by D.CODIGOIMPOSTO, D.VARIACAOIMPOSTO, D.CHAVEDEBITOGPS, D.CODIGOEMPRESA ";

}  // namespace

TDuesLedgerByContractor::TDuesLedgerByContractor(TnrwReport& report) : TnrwBaseDll(report) {}
TDuesLedgerByContractor::~TDuesLedgerByContractor() = default;

// The exact text the host records as the plugin's version.
std::string TDuesLedgerByContractor::Versao() { return "[versao: 1.1.27.0]"; }

// The parameter events need no handling; the checks run in ValidarParametros when printing starts.
void TDuesLedgerByContractor::DoParamChange(TObject*, TnpqParamItem&) {}
void TDuesLedgerByContractor::DoParamEnter(TObject*, TnpqParamItem&) {}
void TDuesLedgerByContractor::DoParamExit(TObject*, TnpqParamItem&) {}

// Raises on the first bad parameter, so nothing is queried or printed for invalid input.
void TDuesLedgerByContractor::ValidarParametros() { FParametros = core::ValidarParametros(Report(), false); }

void TDuesLedgerByContractor::ImprimirInterno() {
  ValidarParametros();
  support::InformarCobertura(Report(), {support::kPorFimPeriodo, support::kPorVencimento}, false);
  FEscritor = std::make_unique<core::EscritorDetalhe>(Report());
  // VALORDEBITO is summed for the totals, RQuebra carries the party heading and the blank lines,
  // and the text labels the party's final total.
  core::ThirdPartyLedger ledger(Report(), MainDataSet, *this,
                                {"VALORDEBITO", "RQuebra", "*** Total dos Débitos GPS - Terceiro", true});
  ledger.Executar();
}

std::string TDuesLedgerByContractor::MontarSqlDebitos() const {
  std::string sql(kSqlDebitos);
  // Date type 1 filters on DATAFINAL; any other value filters on DATAVENCIMENTO. Both bounds are
  // inclusive.
  sql += FParametros.tipoData == 1 ? kPeriodoFinal : kVencimento;
  // With no tax group no condition is added. A group text outside the inclusion grammar raises
  // EConvertError and stops the run.
  if (!FParametros.codigoGrupoImposto.empty()) {
    sql += host::ledgercore::MontarLikeInclusion(kColunaGrupoImposto, FParametros.codigoGrupoImposto, true);
  }
  // The order by comes last, after the optional inclusion, which is asked for with its leading "
  // and ".
  sql += kOrder;
  return sql;
}

TnClientDataSet& TDuesLedgerByContractor::Carregar(support::ThirdPartyWalk& terceiro) {
  TnClientDataSet& ds =
      terceiro.Carregar([this] { return MontarSqlDebitos(); },
                        rtl::VarArrayOf({terceiro.CodigoTerceiro(), FParametros.dataInicial, FParametros.dataFinal}));
  // Binding again after each load keeps the detail block on the current dataset's columns.
  FDetalhe.Vincular(core::debitos::GPSFuncionario(), ds);
  return ds;
}

// A party without a CPF gets an empty text after "CPF: ".
std::string TDuesLedgerByContractor::Cabecalho(const support::ThirdPartyWalk& terceiro) const {
  return "GPS - Terceiro: " + std::to_string(terceiro.CodigoTerceiro()) + "  " + terceiro.NomeTerceiro() + "  " +
         "CPF: " + terceiro.CpfTerceiro();
}

// The employees' block in the detail section, the type read for third parties, the labels as the definition has them.
void TDuesLedgerByContractor::ImprimirDetalhe(TnClientDataSet& ds) {
  FEscritor->Imprimir(FDetalhe, ds, {core::kSecaoTerceiroDetalhe, false, core::FormaTipoGPS::Terceiros});
}

}  // namespace plugins::DuesLedgerByContractor
