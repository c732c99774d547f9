/*
 * Lists each payment of a payroll debit by filling in the hooks that TPayrollList overrides.
 * MapearCampos keeps the dataset's TnMapQuery, which every later method reads, so it must run
 * first. Before each row, AtualizarDebitoEditado adds the payment to FPagoPorDebito. On a debit's
 * first payment it also writes the debit amount into ValorDebitoEditado, so the first totaliser
 * counts each debit once. Closing a group empties that table. The detail line shows a situation
 * derived from those sums, followed by the accumulated debits read through kSqlDebitosAcumulados,
 * whose columns are bound to positions.
 */
#include "WagePaymentsList.h"

#include <array>

#include "host/Rtl.h"
#include "host/UiCoreLib.h"
#include "support/Query.h"
#include "support/Texts.h"

namespace plugins::WagePaymentsList {

namespace rtl = host::rtl;

namespace {

// Payments of one debit and of the debits accumulated into it, for each debit accumulated into it.
constexpr std::string_view kSqlDebitosAcumulados =
    "select        d.ChaveDebitoFolha,        d.CodigoFuncContr,        f.Nomefunc,        d.Datalctoctr,        "
    "d.Datavencimento,        c.DataBaixa,        d.Valordebito  from debitofolha d inner join funcionario f    on "
    "f.codigoempresa = d.codigoempresa   and f.CodigoFuncContr = d.CodigoFuncContr inner join Creditofolha c    on "
    "d.Codigoempresa = c.Codigoempresa   and d.Codigoestab = c.Codigoestab   and (d.Chavedebitofolha = "
    "c.Chavedebitofolha    or  d.Chaveacum = c.Chavedebitofolha) where d.codigoempresa = :pCodigoEmpresa   and "
    "d.chaveacum = :pChaveAcum order by d.ChaveDebitoFolha,d.CodigoFuncContr";

constexpr std::string_view kAberto = "Aberto";
constexpr std::string_view kPagamentoParcial = "Pagamento Parcial";
constexpr std::string_view kQuitado = "Quitado";
// SituacaoDebito value that makes a payment "Aberto" whatever has been paid.
constexpr int kSituacaoAberto = 1;

// pDebitoAcumulado that prints the sub-list.
constexpr std::int64_t kComDebitosAcumulados = 2;

// Index columns by TnOrdear.
constexpr std::array<std::string_view, 10> kOrdenacao{
    ";CodigoFuncContr",
    ";NOMEFUNC",
    ";DATALCTOCTR",
    ";DATAVENCIMENTO",
    ";TIPOMOVIMENTO;DATALCTOCTR",
    ";TIPOMOVIMENTO;DATABAIXA",
    ";TIPOMOVIMENTO;DATAVENCIMENTO",
    ";TIPOMOVIMENTO;NOMEFUNC",
    ";CHAVEDEBITOFOLHA;CodigoFuncContr",
    ";CHAVEDEBITOFOLHA;NOMEFUNC",
};

}  // namespace

// The payment columns are added on top of the debit columns that the base map binds.
void TnMapQuery::Mapear(host::uicore::FieldBinder& bind) {
  TnMapDebitoFolha::Mapear(bind);
  bind("DataBaixa", DataBaixa);
  bind("DataPagamento", DataPagamento);
  bind("ValorCredito", ValorCredito);
  bind("ValorDebitoEditado", ValorDebitoEditado);
}

// kComDebitosAcumulados is the pDebitoAcumulado value that turns the sub-list on; any other value
// leaves it out.
TWagePaymentsList::TWagePaymentsList(TnrwReport& report)
    : TPayrollList(report, kComDebitosAcumulados, support::kPorPagamento) {}
TWagePaymentsList::~TWagePaymentsList() = default;

std::string TWagePaymentsList::Versao() { return "[versao: 1.0.0.0]"; }

TnMapDebitoFolha& TWagePaymentsList::MapearCampos(TnClientDataSet& dataSet) {
  // The map belongs to the dataset; only the pointer is kept here.
  FMapQuery = &dataSet.GetFieldMap<TnMapQuery>();
  return *FMapQuery;
}

// The order sets the totals' indices: ValorDebitoEditado is totais[0] and ValorCredito is
// totais[1], as PreencherTotais reads them.
void TWagePaymentsList::AdicionarTotalizadores(TnQuebra& quebra) {
  quebra.AddTotalizador(FMapQuery->ValorDebitoEditado);
  quebra.AddTotalizador(FMapQuery->ValorCredito);
}

std::string_view TWagePaymentsList::ColunasOrdenacao(std::int64_t ordenar) const {
  // Values outside 0..9, such as -1 or 12, give no index columns of their own.
  if (ordenar < 0 || ordenar >= static_cast<std::int64_t>(kOrdenacao.size())) return "";
  return kOrdenacao[static_cast<std::size_t>(ordenar)];
}

void TWagePaymentsList::AoFecharGrupo() { FPagoPorDebito.Esvaziar(); }

// The debit amount enters the first totaliser once, on the first payment of the debit in the list's order (its
// payments need not be adjacent); the other payments keep 0. Also keeps the running sum of the debit's payments.
void TWagePaymentsList::AtualizarDebitoEditado() {
  FValorDebito = FMapQuery->ValorDebito->AsFloat();
  FValorCredito = FMapQuery->ValorCredito->AsFloat();
  // FPagoDebito then holds this row's payment too, which is what Situacao compares the debit
  // against.
  const auto soma = FPagoPorDebito.Adicionar(FMapQuery->ChaveDebitoFolha->AsLargeInt(), FValorCredito);
  FPagoDebito = soma.pago;
  if (soma.primeiro) {
    // The edited value is written to the row itself, so the totaliser on ValorDebitoEditado sums
    // the debit amount on this row only.
    MainDataSet->Edit();
    FMapQuery->ValorDebitoEditado->SetAsFloat(FValorDebito);
    MainDataSet->Post();
  }
}

// Compared in cents with the payments of the debit listed up to this one.
std::string_view TWagePaymentsList::Situacao() const {
  if (FMapQuery->SituacaoDebito->AsInteger() == kSituacaoAberto) return kAberto;
  // Rounding to cents keeps float drift from leaving a debit partly paid: a debit of 0.8 paid as
  // 0.7 and then 0.1 sums to about 0.7999…, which rounds to 0.80, so the row is "Quitado".
  const double debito = host::uicore::RoundValor(FValorDebito, 2);
  const double pago = host::uicore::RoundValor(FPagoDebito, 2);
  return debito > pago ? kPagamentoParcial : kQuitado;
}

void TWagePaymentsList::ImprimirDetalhe() {
  DetalheTexto(1, *FMapQuery->ChaveDebitoFolha);
  DetalheTexto(2, *FMapQuery->CodigoFuncContr);
  DetalheNome(3, *FMapQuery->NomeFunc);
  DetalheData(4, *FMapQuery->DataVencimento);
  DetalheTexto(5, *FMapQuery->DescrTipoMovimento);
  Detalhe(6, Situacao());
  DetalheData(7, *FMapQuery->DataPagamento);
  DetalheData(8, *FMapQuery->DataBaixa);
  DetalheValor(9, FValorDebito);
  DetalheValor(10, FValorCredito);
  RepPrintSection(FBandaDetalhe);
  // When the report says the detail band can no longer be printed, a separator is printed before
  // the accumulated debits.
  if (!Report().CanPrintSection(FBandaDetalhe)) ImprimirSeparador();
  ImprimirDebitosAcumulados();
}

void TWagePaymentsList::PreencherTotais(const TnDoubleArray& totais) {
  RepParam("R3", support::FormatarValor(totais[0]));
  RepParam("R4", support::FormatarValor(totais[1]));
}

std::string_view TWagePaymentsList::SqlDebitosAcumulados() const { return kSqlDebitosAcumulados; }

void TWagePaymentsList::VincularDebitosAcumulados(TnClientDataSet& dataSet) {
  // Positions bound here are the ones PreencherDebitoAcumulado reads, so this binding must come
  // before any row is filled.
  support::BindColumns(dataSet, {{"ChaveDebitoFolha", ixChaveDebitoFolha},
                                 {"CodigoFuncContr", ixCodigoFuncContr},
                                 {"NomeFunc", ixNomeFunc},
                                 {"DataLctoCtr", ixDataLctoCtr},
                                 {"DataVencimento", ixDataVencimento},
                                 {"DataBaixa", ixDataBaixa},
                                 {"ValorDebito", ixValorDebito}});
}

void TWagePaymentsList::PreencherDebitoAcumulado(TnClientDataSet& dataSet) {
  // R1–R7 follow the order of the columns selected by kSqlDebitosAcumulados.
  RepParam("R1", dataSet.Fields(ixChaveDebitoFolha).AsString());
  RepParam("R2", dataSet.Fields(ixCodigoFuncContr).AsString());
  RepParam("R3", dataSet.Fields(ixNomeFunc).AsString());
  RepParam("R4", support::FormatarData(dataSet.Fields(ixDataLctoCtr)));
  RepParam("R5", support::FormatarData(dataSet.Fields(ixDataVencimento)));
  RepParam("R6", support::FormatarData(dataSet.Fields(ixDataBaixa)));
  RepParam("R7", support::FormatarValor(dataSet.Fields(ixValorDebito).AsFloat()));
}

}  // namespace plugins::WagePaymentsList
