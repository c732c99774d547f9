#include "PaymentsLedgerList.h"

#include "host/LedgerCoreLib.h"
#include "host/Rtl.h"
#include "support/Cobertura.h"
#include "support/Query.h"
#include "support/SqlFragments.h"

namespace plugins::PaymentsLedgerList {

namespace rtl = host::rtl;
namespace core = ledgers::core;

namespace {

// The heads of the credit kinds' statements, each payment joined to its debit on (company, key) with "cross join",
// which in SQLite is the inner join that keeps the payments as the outer loop: each of the statement's two parts
// (support::PagamentosDoEstab) reads its payments from one range of their index and finds each one's debit by key.
constexpr std::string_view kSqlFederal =
    "select C.CHAVEDEBITOFED CHAVEDEBITO ,C.SEQ ,C.DATALCTOCTR ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA "
    ",C.VALORJUROS ,C.OBSERVCREDITO ,C.TIPOCREDITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.NUMEROQUOTA ,D.DATAFINAL "
    ",D.NUMEROQUOTA ,I.DESCRIMPOSTO from CREDITOFEDERAL C cross join DEBITOFEDERAL D on C.CODIGOEMPRESA = "
    "D.CODIGOEMPRESA and C.CHAVEDEBITOFED = D.CHAVEDEBITOFED join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and "
    "I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO ";
constexpr std::string_view kSqlEstadual =
    "select C.CHAVEDEBITOEST CHAVEDEBITO ,C.SEQ ,C.DATALCTOCTR ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA "
    ",C.VALORJUROS ,C.OBSERVCREDITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAFINAL ,I.DESCRIMPOSTO from "
    "CREDITOESTADUAL C cross join DEBITOESTADUAL D on C.CODIGOEMPRESA = D.CODIGOEMPRESA and C.CHAVEDEBITOEST = "
    "D.CHAVEDEBITOEST join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO ";
constexpr std::string_view kSqlMunicipal =
    "select C.CHAVEDEBITOMUN CHAVEDEBITO ,C.SEQ ,C.DATALCTOCTR ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA "
    ",C.VALORJUROS ,C.OBSERVCREDITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAFINAL ,I.DESCRIMPOSTO from "
    "CREDITOMUNICIPAL C cross join DEBITOMUNICIPAL D on C.CODIGOEMPRESA = D.CODIGOEMPRESA and C.CHAVEDEBITOMUN = "
    "D.CHAVEDEBITOMUN join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO ";
constexpr std::string_view kSqlSindical =
    "select C.CHAVEDEBITOSIND CHAVEDEBITO ,C.SEQ ,C.DATALCTOCTR ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA "
    ",C.VALORJUROS ,C.OBSERVCREDITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAFINAL ,I.DESCRIMPOSTO from "
    "CREDITOSINDICAL C cross join DEBITOSINDICAL D on C.CODIGOEMPRESA = D.CODIGOEMPRESA and C.CHAVEDEBITOSIND = "
    "D.CHAVEDEBITOSIND join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO ";
constexpr std::string_view kSqlGPS =
    "select C.CHAVEDEBITOGPS CHAVEDEBITO ,C.SEQ ,C.DATALCTOCTR ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA "
    ",C.VALORJUROS ,C.OBSERVCREDITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAFINAL ,D.TIPOGPS ,I.DESCRIMPOSTO from "
    "CREDITOGPS C cross join DEBITOGPS D on C.CODIGOEMPRESA = D.CODIGOEMPRESA and C.CHAVEDEBITOGPS = D.CHAVEDEBITOGPS "
    "join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO ";
constexpr std::string_view kSqlFGTS =
    "select C.CHAVEDEBITOFGTS CHAVEDEBITO ,C.SEQ ,C.DATALCTOCTR ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.VALORMULTA "
    ",C.VALORJUROS ,C.OBSERVCREDITO ,D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATAFINAL ,I.DESCRIMPOSTO from CREDITOFGTS "
    "C cross join DEBITOFGTS D on C.CODIGOEMPRESA = D.CODIGOEMPRESA and C.CHAVEDEBITOFGTS = D.CHAVEDEBITOFGTS join "
    "IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO ";
constexpr std::string_view kSqlFolha =
    "select C.CHAVEDEBITOFOLHA CHAVEDEBITO ,C.SEQ ,C.DATALCTOCTR ,C.DATAPAGAMENTO ,C.VALORCREDITO ,C.OBSERVCREDITO "
    ",D.TIPOMOVIMENTO from CREDITOFOLHA C cross join DEBITOFOLHA D on C.CODIGOEMPRESA = D.CODIGOEMPRESA and "
    "C.CHAVEDEBITOFOLHA = D.CHAVEDEBITOFOLHA ";

// The conditions, in the order they are appended. Date type 1 selects by the period of the debit paid (the payroll
// debit's posting date), any other by the payment date.
constexpr std::string_view kWherePagamento = " where C.DATAPAGAMENTO >= :pData and C.DATAPAGAMENTO <= :pDataFinal ";
constexpr std::string_view kWherePeriodoFinal = " where D.DATAFINAL >= :pData and D.DATAFINAL <= :pDataFinal ";
constexpr std::string_view kWhereLancamentoFolha = " where D.DATALCTOCTR >= :pData and D.DATALCTOCTR <= :pDataFinal ";
constexpr std::string_view kColunaGrupoImposto = "I.CODIGOGRUPOIMPOSTO";
constexpr std::string_view kAndEmpresa = " and C.CODIGOEMPRESA = :pCodigoEmpresa ";
constexpr std::string_view kAndSindicalEmpresa = " and D.TIPODEBITO = 1 ";
constexpr std::string_view kAndSindicalFuncionario = " and D.TIPODEBITO = 2 ";
constexpr std::string_view kAndSindicalTerceiro = " and D.TIPODEBITO = 3 ";
constexpr std::string_view kAndGPSEmpresa = " and D.TIPOGPS in (1, 2, 3, 4, 9, 10) ";
constexpr std::string_view kAndGPSFuncionario = " and D.TIPOGPS in (5, 6) ";
constexpr std::string_view kOrderImposto = "order by D.CODIGOIMPOSTO, D.VARIACAOIMPOSTO ";
constexpr std::string_view kOrderFolha = "order by C.DATAPAGAMENTO ";

// The kinds in the ledger order 1, 2, 3, 4, 6, 7, 5, 8, 9, 10: title, statement, selection within a shared table and
// the key and sequence ordering the payments of one tax (of one day, for the payroll).
constexpr support::KindStatement kTiposCredito[] = {
    {Kind::Federal, "FEDERAIS", kSqlFederal, "", ", C.CHAVEDEBITOFED, C.SEQ"},
    {Kind::Estadual, "ESTADUAIS", kSqlEstadual, "", ", C.CHAVEDEBITOEST, C.SEQ"},
    {Kind::Municipal, "MUNICIPAIS", kSqlMunicipal, "", ", C.CHAVEDEBITOMUN, C.SEQ"},
    {Kind::SindicalEmpresa, "SINDICAIS - EMPRESA", kSqlSindical, kAndSindicalEmpresa, ", C.CHAVEDEBITOSIND, C.SEQ"},
    {Kind::SindicalFuncionario, "SINDICAIS - FUNCIONARIO", kSqlSindical, kAndSindicalFuncionario,
     ", C.CHAVEDEBITOSIND, C.SEQ"},
    {Kind::SindicalTerceiro, "SINDICAIS - TERCEIRO", kSqlSindical, kAndSindicalTerceiro, ", C.CHAVEDEBITOSIND, C.SEQ"},
    {Kind::GPSEmpresa, "GPS - Empresa", kSqlGPS, kAndGPSEmpresa, ", C.CHAVEDEBITOGPS, C.SEQ"},
    {Kind::GPSFuncionario, "GPS - Funcionário", kSqlGPS, kAndGPSFuncionario, ", C.CHAVEDEBITOGPS, C.SEQ"},
    {Kind::FGTS, "FGTS", kSqlFGTS, "", ", C.CHAVEDEBITOFGTS, C.SEQ"},
    {Kind::Folha, "Folha de Pagamento", kSqlFolha, "", ", C.CHAVEDEBITOFOLHA, C.SEQ"},
};

std::size_t Indice(Kind kind) { return static_cast<std::size_t>(kind) - 1; }

}  // namespace

TPaymentsLedgerList::TPaymentsLedgerList(TnrwReport& report) : TnrwBaseDll(report) {}
TPaymentsLedgerList::~TPaymentsLedgerList() = default;

std::string TPaymentsLedgerList::Versao() { return "[versao: 1.1.27.0]"; }

void TPaymentsLedgerList::DoParamChange(TObject*, TnpqParamItem&) {}
void TPaymentsLedgerList::DoParamEnter(TObject*, TnpqParamItem&) {}
void TPaymentsLedgerList::DoParamExit(TObject*, TnpqParamItem&) {}

void TPaymentsLedgerList::ValidarParametros() {
  FParametros = core::ValidarParametros(Report(), true);
  const int holerit = rtl::StrToIntDef(RepParam("pListarFolhaPagamentoHolerit"), 0);
  if (holerit == 0) {
    throw rtl::Exception("Deve ser informado para listar ou não os dados de Folha pagamento - Holerit.");
  }
  FListaFolhaPagamentoHolerit = holerit == 1;
}

void TPaymentsLedgerList::ImprimirInterno() {
  ValidarParametros();
  support::InformarCobertura(Report(), {support::kPorFimPeriodo, support::kPorPagamento}, false);
  FEscritor = std::make_unique<core::EscritorDetalhe>(Report());
  FObservacao = std::make_unique<core::creditos::LinhaObservacao>(Report(), 15);
  core::EstablishmentLedger ledger(*this, Report(), MainDataSet, *this,
                                   {"VALORCREDITO", "*** Total dos Créditos ", "*** Total Geral dos Créditos"},
                                   {FParametros.multiplaSelecaoFilial, FParametros.codigoEstab});
  ledger.Executar();
}

// The payroll's payments have no tax: no group filter, ordered by payment date. A payment's establishment is its own,
// or its debit's when it names none: a payment without one stays listed, under its debit's establishment. The order
// names selected columns only and orders the payments completely (by debit and payment last), so the two parts of
// the statement merge into the one order.
std::string TPaymentsLedgerList::MontarSqlCreditos(const KindStatement& tipo) const {
  const bool folha = !support::Info(tipo.kind).hasTax;
  std::string parte(tipo.sql);
  if (FParametros.tipoData != 1) {
    parte += kWherePagamento;
  } else {
    parte += folha ? kWhereLancamentoFolha : kWherePeriodoFinal;
  }
  if (!folha && !FParametros.codigoGrupoImposto.empty()) {
    parte += host::ledgercore::MontarLikeInclusion(kColunaGrupoImposto, FParametros.codigoGrupoImposto, true);
  }
  parte += kAndEmpresa;
  return support::PagamentosDoEstab(parte, tipo.selection,
                                    std::string(folha ? kOrderFolha : kOrderImposto).append(tipo.order));
}

support::KindTable TPaymentsLedgerList::Tipos() const { return kTiposCredito; }

// The payroll's payments are listed only when asked for; the tax groups do not leave them out.
bool TPaymentsLedgerList::PularTipo(Kind kind) const { return kind == Kind::Folha && !FListaFolhaPagamentoHolerit; }

// Every kind, the employees' social security included, is bound to the row's establishment; the values follow the
// markers' first appearance: the period, then the company and establishment of the payments read.
host::rtl::Variant TPaymentsLedgerList::Valores(Kind, int codigoEmpresa, int codigoEstab) const {
  return rtl::VarArrayOf({FParametros.dataInicial, FParametros.dataFinal, codigoEmpresa, codigoEstab});
}

void TPaymentsLedgerList::GuardarIndicesCampos(Kind kind, TnClientDataSet& ds) {
  FDetalhes[Indice(kind)].Vincular(core::creditos::DoTipo(kind), ds);
  ix_OBSERVCREDITO = support::PositionOf(ds, "OBSERVCREDITO");
}

void TPaymentsLedgerList::ImprimirDetalhe(Kind kind, TnClientDataSet& ds) {
  FEscritor->Imprimir(FDetalhes[Indice(kind)], ds);
  FObservacao->Imprimir(ds.Fields(ix_OBSERVCREDITO).AsString(), core::creditos::MostraObservacao(kind), false);
}

}  // namespace plugins::PaymentsLedgerList
