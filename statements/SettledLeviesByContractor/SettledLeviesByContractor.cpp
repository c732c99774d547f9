/*
 * Prints, for each third party of the main dataset, the payments in the period of that party's
 * social-security debits of kinds 7 and 8, of any company, with tax-group subtotals and a party
 * total. ImprimirInterno reads the period and the optional tax-group code, builds the printers and
 * a ThirdPartyWalk, and runs the walk with this object as its steps. The walk calls
 * ImprimirTerceiro per party, which loads that party's payments through the walk's query and
 * prints them. FPeriodo, FCodigoGrupoImposto, FImpressao and FTerceiros are set before Run and
 * must outlive it; the scope guard resets the last two on every exit.
 */
#include "SettledLeviesByContractor.h"

#include <string_view>

#include "host/UiCoreLib.h"
#include "support/Cobertura.h"
#include "support/ScopeExit.h"

namespace plugins::SettledLeviesByContractor {

using namespace host;

namespace {

// Sections of the report definition.
constexpr int kSecaoTexto = 8;
constexpr int kSecaoCredito = 9;
// Section numbers of the report definition: 8 for text lines, 9 for payment lines and 10 for
// totals; the tests read the output back by these numbers.
constexpr int kSecaoTotal = 10;

// The payments of the social-security debits of one third party (TIPOGPS 7 and 8), of any company; a payment is
// joined to its debit by company and key.
constexpr std::string_view kSqlGPSTerceiro =
    "select C.CHAVEDEBITOGPS CHAVEDEBITO ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA ,C.VALORJUROS "
    ",D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAVENCIMENTO ,I.DESCRIMPOSTO ,I.CODIGOGRUPOIMPOSTO "
    ",G.DESCRGRUPOIMPOSTO from CREDITOGPS C join DEBITOGPS D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and "
    "D.CHAVEDEBITOGPS = C.CHAVEDEBITOGPS and D.CODIGOTERC = :pCodigoTerceiro and D.TIPOGPS in (7, 8) join IMPOSTO I "
    "on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO join IMPOSTOGRUPO G on "
    "G.CODIGOGRUPOIMPOSTO = I.CODIGOGRUPOIMPOSTO ";
// The period, on the end of the debit's period or on the payment date.
constexpr std::string_view kSqlPorDataFinal = " where D.DATAFINAL between :pDataInicial and :DataFinal ";
// AddDateCondition adds only one of these two, chosen from FPeriodo; in the tests pTipoData 2
// lists the March payment of a February debit, so 2 selects the payment date.
constexpr std::string_view kSqlPorPagamento = " where C.DATAPAGAMENTO between :pDataInicial and :DataFinal ";
constexpr std::string_view kSqlGrupoImposto = "I.CODIGOGRUPOIMPOSTO";
// Separates the group condition from the order clause in the statement text; it is appended only
// when a group condition is.
constexpr std::string_view kSqlQuebraLinha = "\r\n";
// By tax group, then by debit; the payments of one debit in their order.
constexpr std::string_view kSqlOrdem = " order by I.CODIGOGRUPOIMPOSTO, C.CHAVEDEBITOGPS, C.CODIGOEMPRESA, C.SEQ ";

constexpr std::string_view kTextoTotalTerceiros = "*** Total dos Débitos GPS - Terceiros";

}  // namespace

TSettledLeviesByContractor::TSettledLeviesByContractor(TnrwReport& report) : TnrwBaseDll(report) {}
TSettledLeviesByContractor::~TSettledLeviesByContractor() = default;

std::string TSettledLeviesByContractor::Versao() { return "[versao: 1.1.27.0]"; }

void TSettledLeviesByContractor::DoParamChange(TObject*, TnpqParamItem&) {}
void TSettledLeviesByContractor::DoParamEnter(TObject*, TnpqParamItem&) {}
void TSettledLeviesByContractor::DoParamExit(TObject*, TnpqParamItem&) {}

void TSettledLeviesByContractor::ImprimirInterno() {
  // An empty main dataset returns before the parameters are read, so even rejected parameters
  // raise nothing then.
  if (MainDataSet->IsEmpty()) return;
  auto& params = Report().GetParams();
  FPeriodo = levycore::LerPeriodo(params);
  support::InformarCobertura(Report(), {support::kPorFimPeriodo, support::kPorPagamento}, false);
  // Empty when no tax group is asked for; CarregarCreditos then adds no group condition.
  FCodigoGrupoImposto = levycore::ParamTexto(params, "pCodigoGrupoImposto");

  // On every way out: the walk releases curGPSTerceiro.
  support::ScopeExit limpeza([this] {
    FTerceiros.reset();
    FImpressao.reset();
  });
  // The printers must exist before Run, because ImprimirTerceiro prints through FImpressao.
  FImpressao.emplace(Report(), kSecaoTexto, kSecaoCredito, kSecaoTotal);
  FTerceiros = std::make_unique<support::ThirdPartyWalk>(Report(), MainDataSet);
  // Run calls ImprimirTerceiro back for each party; an exception from it still passes through the
  // clean-up above.
  FTerceiros->Run(*this);
}

TnClientDataSet& TSettledLeviesByContractor::CarregarCreditos() {
  // The lambda builds the statement text; the values follow the parameter order of the text (third
  // party, start, end). The test counts one open and two refreshes over three parties, so the text
  // stays the same across parties and only the values change.
  auto& ds = FTerceiros->Carregar(
      [&] {
        levycore::StatementBuilder sql(kSqlGPSTerceiro);
        sql.AddDateCondition(FPeriodo, kSqlPorDataFinal, kSqlPorPagamento);
        if (!FCodigoGrupoImposto.empty())
          sql.AddGroupCondition(kSqlGrupoImposto, FCodigoGrupoImposto).Add(kSqlQuebraLinha);
        sql.Add(kSqlOrdem);
        return sql.Text();
      },
      rtl::VarArrayOf({FTerceiros->CodigoTerceiro(), FPeriodo.DataInicial, FPeriodo.DataFinal}));
  // Rebinds the column positions to the dataset just loaded, before the printers read from it.
  FColunas.Bind(ds);
  return ds;
}

void TSettledLeviesByContractor::ImprimirTerceiro() {
  auto& ds = CarregarCreditos();
  // A party with no payments prints nothing, not even its heading; party 3 in the test has its
  // only payment outside the default period.
  if (ds.IsEmpty()) return;
  // The CPF is printed only when present: party 2 has an empty CPF, and its heading ends after the
  // name.
  levycore::ImprimirCabecalhoTerceiro(*FTerceiros, FImpressao->Texto, levycore::CpfTerceiro::QuandoInformado);
  TRecTotalCredito totalTerceiro;
  // Prints each payment with tax-group subtotals and adds each one into totalTerceiro; for party 1
  // the total is 282,40 + 100,00 + 0,00 = 382,40.
  FImpressao->Pagamentos.ImprimirPagamentos(ds, FColunas, {&totalTerceiro});
  ImprimirTotal(std::string(kTextoTotalTerceiros), totalTerceiro);
  ImprimirLinhaEmBranco();
}

void TSettledLeviesByContractor::ImprimirLinhaEmBranco() { FImpressao->Texto.LinhaEmBranco(); }

void TSettledLeviesByContractor::ImprimirTotal(const std::string& text, const TRecTotalCredito& total) {
  FImpressao->Totais.ImprimirTotal(text, total);
}

}  // namespace plugins::SettledLeviesByContractor
