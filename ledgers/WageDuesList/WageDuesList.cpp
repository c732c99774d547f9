/*
 * Supplies the payroll-debit parts that TPayrollList uses: the field map, one totalizer, the order
 * columns, the detail and totals lines, and a sub-list of debits accumulated into the one printed.
 * MapearCampos stores FMapQuery, which AdicionarTotalizadores and ImprimirDetalhe dereference, so
 * it must run before them. For the sub-list, SqlDebitosAcumulados gives the query and
 * VincularDebitosAcumulados resolves its column positions. PreencherDebitoAcumulado then fills R1
 * to R6 from those positions for each row.
 */
#include "WageDuesList.h"

#include <array>

#include "host/Rtl.h"
#include "support/Query.h"
#include "support/Texts.h"

namespace plugins::WageDuesList {

namespace rtl = host::rtl;

namespace {

// The debits accumulated into one debit.
constexpr std::string_view kSqlDebitosAcumulados =
    "select        d.ChaveDebitoFolha,        d.CodigoFuncContr,        f.nomefunc,        d.datalctoctr,        "
    "d.datavencimento,        d.valordebito  from debitofolha d inner join funcionario f    on f.codigoempresa = "
    "d.codigoempresa   and f.CodigoFuncContr = d.CodigoFuncContr  where d.codigoempresa = :pCodigoEmpresa    and "
    "d.chaveacum = :pChaveAcum  order by d.ChaveDebitoFolha,d.CodigoFuncContr";

// pDebitoAcumulado that prints the sub-list.
constexpr std::int64_t kComDebitosAcumulados = 3;
// This is the value the sub-list parameter is set back to when grouping goes deeper than the
// company.
constexpr int kSemDebitosAcumulados = 1;

constexpr std::string_view kParamQuebra = "pQuebra";
constexpr std::string_view kParamDebitoAcumulado = "pDebitoAcumulado";

// Index columns by TnOrdear.
constexpr std::array<std::string_view, 9> kOrdenacao{
    ";CodigoFuncContr",
    ";NOMEFUNC",
    ";DATALCTOCTR",
    ";DATAVENCIMENTO",
    ";TIPOMOVIMENTO;DATALCTOCTR",
    ";TIPOMOVIMENTO;DATAVENCIMENTO",
    ";TIPOMOVIMENTO;NOMEFUNC",
    ";CHAVEDEBITOFOLHA;CodigoFuncContr",
    ";CHAVEDEBITOFOLHA;NOMEFUNC",
};

}  // namespace

TWageDuesList::TWageDuesList(TnrwReport& report)
    : TPayrollList(report, kComDebitosAcumulados, support::kPorVencimento) {}
TWageDuesList::~TWageDuesList() = default;

std::string TWageDuesList::Versao() { return "[versao: 1.0.0.0]"; }

// The sub-list can be chosen only for the company alone; any deeper grouping sets it back to none. A screen
// without either control is left as it is.
void TWageDuesList::DoParamChange(TObject*, TnpqParamItem& item) {
  // SameText ignores case, so "PQUEBRA" counts too. Any other item returns here and leaves the
  // screen alone.
  if (!rtl::SameText(item.Name(), kParamQuebra)) return;
  auto& params = Report().GetParams();
  auto* quebra = params.EdFindFieldControl(kParamQuebra);
  auto* debitoAcumulado = params.EdFindFieldControl(kParamDebitoAcumulado);
  if (quebra == nullptr || debitoAcumulado == nullptr) return;
  // Text that is no whole number reads as 0, which the tests treat as company alone. Break "abc"
  // leaves the sub-list enabled at 3, while break 2 disables it and sets it to 1.
  const bool soEmpresa = quebra->GetAsInteger() == static_cast<int>(TnQuebras::tnqEmpresa);
  debitoAcumulado->Enabled = soEmpresa;
  if (!soEmpresa) debitoAcumulado->SetAsInteger(kSemDebitosAcumulados);
}

TnMapDebitoFolha& TWageDuesList::MapearCampos(TnClientDataSet& dataSet) {
  FMapQuery = &dataSet.GetFieldMap<TnMapQuery>();
  return *FMapQuery;
}

// Only one totalizer is added, so totais[0] in PreencherTotais is the summed ValorDebito. For
// example, 1234.5 + 100.25 prints as 1.334,75.
void TWageDuesList::AdicionarTotalizadores(TnQuebra& quebra) { quebra.AddTotalizador(FMapQuery->ValorDebito); }

std::string_view TWageDuesList::ColunasOrdenacao(std::int64_t ordenar) const {
  // An out-of-range choice gives no columns, so the lines keep the base order, as pOrdenar 9 shows
  // in the tests. Choice 5, for example, gives ";TIPOMOVIMENTO;DATAVENCIMENTO".
  if (ordenar < 0 || ordenar >= static_cast<std::int64_t>(kOrdenacao.size())) return "";
  return kOrdenacao[static_cast<std::size_t>(ordenar)];
}

// The fit test comes after the sub-list.
void TWageDuesList::ImprimirDetalhe() {
  DetalheTexto(1, *FMapQuery->ChaveDebitoFolha);
  DetalheTexto(2, *FMapQuery->CodigoFuncContr);
  DetalheNome(3, *FMapQuery->NomeFunc);
  DetalheData(4, *FMapQuery->DataLctoCtr);
  DetalheData(5, *FMapQuery->DataVencimento);
  DetalheTexto(6, *FMapQuery->DescrTipoMovimento);
  DetalheTexto(7, *FMapQuery->DescrSituacaoDebito);
  DetalheValor(8, FMapQuery->ValorDebito->AsFloat());
  RepPrintSection(FBandaDetalhe);
  // The sub-list prints right under its debit and before the fit check, so a separator for a line
  // that no longer fits comes after it. On an 11-line page that separator lands on the next page.
  ImprimirDebitosAcumulados();
  if (!Report().CanPrintSection(FBandaDetalhe)) ImprimirSeparador();
}

void TWageDuesList::PreencherTotais(const TnDoubleArray& totais) { RepParam("R3", support::FormatarValor(totais[0])); }

std::string_view TWageDuesList::SqlDebitosAcumulados() const { return kSqlDebitosAcumulados; }

void TWageDuesList::VincularDebitosAcumulados(TnClientDataSet& dataSet) {
  // These names match the columns of the sub-list query. PreencherDebitoAcumulado reads the
  // positions bound here, so this must run before it.
  support::BindColumns(dataSet, {{"ChaveDebitoFolha", ixChaveDebitoFolha},
                                 {"CodigoFuncContr", ixCodigoFuncContr},
                                 {"NomeFunc", ixNomeFunc},
                                 {"DataLctoCtr", ixDataLctoCtr},
                                 {"DataVencimento", ixDataVencimento},
                                 {"ValorDebito", ixValorDebito}});
}

void TWageDuesList::PreencherDebitoAcumulado(TnClientDataSet& dataSet) {
  RepParam("R1", dataSet.Fields(ixChaveDebitoFolha).AsString());
  RepParam("R2", dataSet.Fields(ixCodigoFuncContr).AsString());
  RepParam("R3", dataSet.Fields(ixNomeFunc).AsString());
  RepParam("R4", support::FormatarData(dataSet.Fields(ixDataLctoCtr)));
  RepParam("R5", support::FormatarData(dataSet.Fields(ixDataVencimento)));
  RepParam("R6", support::FormatarValor(dataSet.Fields(ixValorDebito).AsFloat()));
}

}  // namespace plugins::WageDuesList
