/*
 * Defines the credit detail blocks as constant arrays of three-column lines and maps each ledger
 * kind to one of them. The first three lines are shared by the federal, GPS and with-tax blocks,
 * and the payroll block reuses only the first. The blocks are returned as spans over static
 * arrays, so the views stay valid for the program's whole run. A small helper prints a payment's
 * observation through the RObservacao parameter and one report section.
 */
#include "LedgerCore/CreditLines.h"

namespace ledgers::core::creditos {

namespace {

using namespace colunas;
using support::Kind;

constexpr Coluna NumeroDebito = Texto("Número Débito:", "CHAVEDEBITO");
constexpr Coluna DataPagamento = Data("Data Pagamento:", "DATAPAGAMENTO");
// A constant column prints its own text and reads no field. It stands where the kind has no
// credit-type code to look up.
constexpr Coluna PagamentoNormal = Constante("Tipo Crédito:", "Pagamento Normal");

constexpr Linha kLinha1{
    11, {NumeroDebito, Valor("Valor Crédito:", "VALORCREDITO"), Data("Período Inicial:", "DATALCTOCTR")}};
constexpr Linha kLinha2{
    11, {ImpostoBarra("Imposto/Variação:"), Valor("Valor Juros:", "VALORJUROS"), Data("Período Final:", "DATAFINAL")}};
constexpr Linha kLinha3{11, {Texto("Descrição:", "DESCRIMPOSTO"), Valor("Valor Multa:", "VALORMULTA"), DataPagamento}};
// Credit type "Pagamento Normal" (the text of code 0); column 2 empty with its label as it stands.
constexpr Linha kLinha4Normal{11, {PagamentoNormal, Alinhada(Vazia(), Alinhamento::Intocado), Vazia()}};

constexpr Linha kFederal[] = {
    kLinha1,
    kLinha2,
    kLinha3,
    {11,
     {Codigo("Tipo Crédito:", "TIPOCREDITO", TabelaCodigo::TipoCredito),
      Codigo("Número Quota:", "NUMEROQUOTA", TabelaCodigo::NumeroQuota), Vazia()}},
};

// Same first three lines as the federal block. The fourth line shows the fixed credit type and
// reads TIPOGPS through the code table.
constexpr Linha kGPS[] = {
    kLinha1,
    kLinha2,
    kLinha3,
    {11, {PagamentoNormal, Codigo("Tipo GPS:", "TIPOGPS", TabelaCodigo::TipoGPS), Vazia()}},
};

constexpr Linha kComImposto[] = {kLinha1, kLinha2, kLinha3, kLinha4Normal};

constexpr Linha kFolha[] = {
    kLinha1,
    {11,
     {Codigo("Tipo Movimento:", "TIPOMOVIMENTO", TabelaCodigo::TipoMovimento), Alinhada(Vazia(), Alinhamento::Texto),
      DataPagamento}},
    kLinha4Normal,
};

}  // namespace

TabelaDetalhe Federal() { return kFederal; }
TabelaDetalhe GPS() { return kGPS; }
TabelaDetalhe ComImposto() { return kComImposto; }
TabelaDetalhe Folha() { return kFolha; }

// Federal and payroll kinds have their own blocks, both GPS kinds share one, and all remaining
// kinds share the with-tax block.
TabelaDetalhe DoTipo(Kind kind) {
  switch (kind) {
    case Kind::Federal:
      return Federal();
    case Kind::GPSEmpresa:
    case Kind::GPSFuncionario:
      return GPS();
    case Kind::Folha:
      return Folha();
    case Kind::Estadual:
    case Kind::Municipal:
    case Kind::SindicalEmpresa:
    case Kind::SindicalFuncionario:
    case Kind::SindicalTerceiro:
    case Kind::FGTS:
      return ComImposto();
  }
  // A kind value outside the enumerators gets an empty span, so a writer given it prints no line.
  return {};
}

LinhaObservacao::LinhaObservacao(TnrwReport& report, int secao)
    : report_(report), rObservacao_(report.GetParams().Param("RObservacao")), secao_(secao) {}

// Prints only when the observation is shown and non-empty. Clearing happens when it is not shown,
// or when `limparVazia` is set. If it is shown, empty, and `limparVazia` is false, RObservacao
// keeps whatever it last held.
void LinhaObservacao::Imprimir(std::string_view observacao, bool mostrar, bool limparVazia) {
  if (mostrar && !observacao.empty()) {
    rObservacao_.SetAsString(observacao);
    report_.RepPrintSection(secao_);
  } else if (limparVazia || !mostrar) {
    rObservacao_.SetAsString("");
  }
}

}  // namespace ledgers::core::creditos
