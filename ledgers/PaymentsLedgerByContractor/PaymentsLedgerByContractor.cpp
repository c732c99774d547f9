#include "PaymentsLedgerByContractor.h"

#include "host/LedgerCoreLib.h"
#include "host/Rtl.h"
#include "support/Cobertura.h"
#include "support/Query.h"

namespace plugins::PaymentsLedgerByContractor {

namespace rtl = host::rtl;
namespace core = ledgers::core;

namespace {

// The payments of one third party's social-security debits, of every company. A debit is keyed by (company, key):
// the payment is joined on both.
constexpr std::string_view kSqlCreditos =
    "select C.CHAVEDEBITOGPS CHAVEDEBITO ,C.SEQ ,C.DATALCTOCTR ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA "
    ",C.VALORJUROS ,C.OBSERVCREDITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAFINAL ,D.TIPOGPS ,I.DESCRIMPOSTO from "
    "CREDITOGPS C join DEBITOGPS D on C.CODIGOEMPRESA = D.CODIGOEMPRESA and C.CHAVEDEBITOGPS = D.CHAVEDEBITOGPS join "
    "IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.TIPOGPS in (7, "
    "8) and D.CODIGOTERC = :pCodigoTerc ";
// The period on the debit's period end (date type 1) or the payment date.
constexpr std::string_view kPeriodoFinal = " and D.DATAFINAL >= :pData and D.DATAFINAL <= :pDataFinal ";
constexpr std::string_view kPagamento = " and C.DATAPAGAMENTO >= :pData and C.DATAPAGAMENTO <= :pDataFinal ";
constexpr std::string_view kColunaGrupoImposto = "I.CODIGOGRUPOIMPOSTO";
// Equal keys of two companies come out in a fixed order.
constexpr std::string_view kOrder =
    "order by D.CODIGOIMPOSTO, D.VARIACAOIMPOSTO, C.CHAVEDEBITOGPS, C.SEQ, C.CODIGOEMPRESA ";

}  // namespace

TPaymentsLedgerByContractor::TPaymentsLedgerByContractor(TnrwReport& report) : TnrwBaseDll(report) {}
TPaymentsLedgerByContractor::~TPaymentsLedgerByContractor() = default;

std::string TPaymentsLedgerByContractor::Versao() { return "[versao: 1.1.27.0]"; }

void TPaymentsLedgerByContractor::DoParamChange(TObject*, TnpqParamItem&) {}
void TPaymentsLedgerByContractor::DoParamEnter(TObject*, TnpqParamItem&) {}
void TPaymentsLedgerByContractor::DoParamExit(TObject*, TnpqParamItem&) {}

void TPaymentsLedgerByContractor::ValidarParametros() { FParametros = core::ValidarParametros(Report(), false); }

void TPaymentsLedgerByContractor::ImprimirInterno() {
  ValidarParametros();
  support::InformarCobertura(Report(), {support::kPorFimPeriodo, support::kPorPagamento}, false);
  FEscritor = std::make_unique<core::EscritorDetalhe>(Report());
  FObservacao = std::make_unique<core::creditos::LinhaObservacao>(Report(), core::kSecaoTerceiroObservacao);
  core::ThirdPartyLedger ledger(Report(), MainDataSet, *this,
                                {"VALORCREDITO", "RTexto", "*** Total dos Créditos GPS - Terceiro", false});
  ledger.Executar();
}

std::string TPaymentsLedgerByContractor::MontarSqlCreditos() const {
  std::string sql(kSqlCreditos);
  sql += FParametros.tipoData == 1 ? kPeriodoFinal : kPagamento;
  if (!FParametros.codigoGrupoImposto.empty()) {
    sql += host::ledgercore::MontarLikeInclusion(kColunaGrupoImposto, FParametros.codigoGrupoImposto, true);
  }
  sql += kOrder;
  return sql;
}

TnClientDataSet& TPaymentsLedgerByContractor::Carregar(support::ThirdPartyWalk& terceiro) {
  const bool primeira = ixOBSERVCREDITO < 0;
  TnClientDataSet& ds =
      terceiro.Carregar([this] { return MontarSqlCreditos(); },
                        rtl::VarArrayOf({terceiro.CodigoTerceiro(), FParametros.dataInicial, FParametros.dataFinal}));
  if (primeira) {
    FDetalhe.Vincular(core::creditos::GPS(), ds);
    ixOBSERVCREDITO = support::PositionOf(ds, "OBSERVCREDITO");
  }
  return ds;
}

std::string TPaymentsLedgerByContractor::Cabecalho(const support::ThirdPartyWalk& terceiro) const {
  std::string texto = "GPS - Terceiro: " + terceiro.TextoTerceiro();
  if (const std::string cpf = terceiro.CpfTerceiro(); !cpf.empty()) texto += "    CPF: " + cpf;
  return texto;
}

// The social-security payment lines in the detail section with the type read for third parties, then the
// observation when there is one (an empty one empties RObservacao).
void TPaymentsLedgerByContractor::ImprimirDetalhe(TnClientDataSet& ds) {
  FEscritor->Imprimir(FDetalhe, ds, {core::kSecaoTerceiroDetalhe, true, core::FormaTipoGPS::Terceiros});
  FObservacao->Imprimir(ds.Fields(ixOBSERVCREDITO).AsString(), true, true);
}

}  // namespace plugins::PaymentsLedgerByContractor
