/*
 * Prints the statement of payments by tax group. ImprimirInterno returns at once on an empty main
 * dataset; otherwise it reads the parameters, builds the printer, its variables, the establishment
 * lookup and the tax-group walk, and hands control to the walk through Run. The walk calls back
 * CabecalhoGrupo, ImprimirGrupo and TotalGrupo. ImprimirGrupo runs every row of kTiposCredito
 * against its query slot, and CarregarCreditos and ImprimirCreditos load and print that kind.
 * FTotalGrupo is shared across all kinds of one group and is reset only by the heading.
 */
#include "SettledLeviesByCompany.h"

#include "host/UiCoreLib.h"
#include "support/Cobertura.h"
#include "support/ScopeExit.h"
#include "support/Texts.h"

namespace plugins::SettledLeviesByCompany {

using namespace host;

namespace {

// Sections of the report definition.
constexpr int kSecaoTexto = 8;
// Section numbers must match the report definition; the tests read 8 as text, 9 as payment, 10 as
// total, 12 as separator and 13 as observation.
constexpr int kSecaoCredito = 9;
constexpr int kSecaoTotal = 10;
constexpr int kSecaoEspaco = 11;  // not printed: a group heading starts a new page when it no longer fits
constexpr int kSecaoSeparador = 12;
constexpr int kSecaoObservacao = 13;

// Groups are listed from IMPOSTOGRUPO by code; in the tests the separator section 12 follows each
// group total.
constexpr levycore::TaxGroupWalk::Layout kGrupos{
    .lista = {.select = "select CODIGOGRUPOIMPOSTO ,DESCRGRUPOIMPOSTO from IMPOSTOGRUPO ",
              .column = "CODIGOGRUPOIMPOSTO",
              .order = " order by CODIGOGRUPOIMPOSTO "},
    .fitSection = kSecaoEspaco,
    .separatorSection = kSecaoSeparador,
    .separatorFitSection = kSecaoSeparador,
    .progressFirst = false,
};

// The mode the company and establishment filters hand to the host's builder.
constexpr int kModoInclusao = 3;

}  // namespace

TSettledLeviesByCompany::TSettledLeviesByCompany(TnrwReport& report) : TnrwBaseDll(report) {}
TSettledLeviesByCompany::~TSettledLeviesByCompany() = default;

std::string TSettledLeviesByCompany::Versao() { return "[versao: 1.1.27.0]"; }

// The parameter hooks do nothing for this statement.
void TSettledLeviesByCompany::DoParamChange(TObject*, TnpqParamItem&) {}
void TSettledLeviesByCompany::DoParamEnter(TObject*, TnpqParamItem&) {}
void TSettledLeviesByCompany::DoParamExit(TObject*, TnpqParamItem&) {}

void TSettledLeviesByCompany::ImprimirInterno() {
  // Returning here comes before any parameter is read, so in the tests rejected parameters raise
  // nothing once ESTAB is empty.
  if (MainDataSet->IsEmpty()) return;
  auto& params = Report().GetParams();
  FPeriodo = levycore::LerPeriodo(params);
  support::InformarCobertura(Report(), {support::kPorFimPeriodo, support::kPorPagamento}, false);
  // Only the value 1 turns on the subtotals per establishment; a missing parameter counts as 0.
  FTotalizarEstab = levycore::ParamInteiro(params, "pTotalEstab", 0) == 1;
  FCodigoEmpresa = levycore::ParamTexto(params, "pCodigoEmpresa");
  FCodigoEstab = levycore::ParamTexto(params, "pCodigoEstab");

  // On every way out: the kind queries, then the group list.
  support::ScopeExit limpeza([this] {
    // Objects go in reverse order of creation; FVariaveis holds variables taken from FImpressao,
    // so it must go before the printer.
    FConsultas.Release();
    FGrupos.reset();
    FEstabelecimentos.reset();
    FVariaveis.reset();
    FImpressao.reset();
  });
  // The printer comes first because the variables and the walk's output depend on it; FGrupos is
  // created last, just before Run.
  FImpressao.emplace(Report(), kSecaoTexto);
  FVariaveis.emplace(*FImpressao);
  FEstabelecimentos.emplace(*MainDataSet);
  FGrupos =
      std::make_unique<levycore::TaxGroupWalk>(Report(), kGrupos, levycore::ParamTexto(params, "pCodigoGrupoImposto"));
  FGrupos->Run(*this);
}

// The slot indexes both kTiposCredito and FConsultas, so within a group the kinds print in row
// order; in the tests GPS key 201 prints before FGTS key 301.
void TSettledLeviesByCompany::ImprimirGrupo() {
  for (std::size_t slot = 0; slot < std::size(kTiposCredito); ++slot)
    ImprimirCreditos(kTiposCredito[slot], FConsultas[slot]);
}

void TSettledLeviesByCompany::CabecalhoGrupo() {
  // Gives a heading such as "1.01-IRPJ", which is kept for the group total line.
  FDescrImposto = FGrupos->CodigoGrupo() + "-" + FGrupos->DescrGrupo();
  ImprimirTexto(FDescrImposto, "");
  ImprimirLinhaEmBranco();
  // Resets the group total, which every kind of the group adds to.
  FTotalGrupo = 0;
}

void TSettledLeviesByCompany::TotalGrupo() {
  ImprimirTotal("*** Total do Grupo de Tributos: " + FDescrImposto, FTotalGrupo);
}

void TSettledLeviesByCompany::ImprimirTexto(const std::string& text, const std::string& text2) {
  // RTexto2 is set before the print so the text section carries it; every caller here passes it
  // empty.
  FVariaveis->RTexto2.Set(text2);
  FImpressao->Texto(text);
}

void TSettledLeviesByCompany::ImprimirLinhaEmBranco() {
  // A blank line is one text section with both texts empty, and it is skipped where the text
  // section cannot print.
  if (!Report().CanPrintSection(kSecaoTexto)) return;
  ImprimirTexto("", "");
}

void TSettledLeviesByCompany::ImprimirTotal(const std::string& text, double valor) {
  FVariaveis->RTexto.Set(text);
  // FormatarValor gives text such as "10.350,00" for 10350.
  FVariaveis->RValorCredito.Set(support::FormatarValor(valor));
  FImpressao->Print(kSecaoTotal);
}

// In the tests an establishment that is not in the main dataset gives an empty label.
std::string TSettledLeviesByCompany::DescricaoFilial(int codigoEmpresa, int codigoEstab) {
  return FEstabelecimentos->DescricaoFilial(codigoEmpresa, codigoEstab, levycore::EstablishmentLookup::Codigo::Estab);
}

std::string TSettledLeviesByCompany::MontarSqlCreditos(const KindStatement& tipo) const {
  return std::string(tipo.sql);
}

TnClientDataSet& TSettledLeviesByCompany::CarregarCreditos(const KindStatement& tipo, ReusableQuery& query) {
  // The values bind in order to :CodigoGrupoImposto, :pDataInicial and :pDataFinal.
  auto& ds = query.Load(
      [&] {
        levycore::StatementBuilder sql(MontarSqlCreditos(tipo));
        sql.AddCodeFilter(kSqlEmpresa, FCodigoEmpresa, kModoInclusao);
        // The establishment of the payment, or its debit's when it names none: the same inclusion text on both.
        const auto incluido = [&](std::string_view column) {
          return uicore::FilterInterval(column, FCodigoEstab, static_cast<int>(uicore::TnpqTypeInclusionExV::Inteiro),
                                        0, false, kModoInclusao);
        };
        // An empty inclusion text adds no establishment condition. With " 1 ", payment 103, which
        // has no establishment, passes through its debit's establishment 1.
        if (const std::string credito = incluido(kSqlEstabCredito); !credito.empty()) {
          sql.Add(" and ((" + credito + ") or (" + std::string(kSqlEstabCredito) + " is null and (" +
                  incluido(kSqlEstabDebito) + "))) ");
        }
        // FPeriodo chooses between the debit's period end and the payment date. The order is
        // company, establishment, then the kind's debit key and SEQ.
        sql.AddDateCondition(FPeriodo, kSqlPorDataFinal, kSqlPorPagamento).Add(kSqlOrdem).Add(tipo.order);
        return sql.Text();
      },
      rtl::VarArrayOf({FGrupos->CodigoGrupo(), FPeriodo.DataInicial, FPeriodo.DataFinal}));
  // The indexes are shared by all kinds and are bound again on every load, so they always match
  // the dataset just loaded.
  support::BindColumns(ds, {{"CHAVEDEBITO", ixChaveDebito},
                            {"CODIGOEMPRESA", ixCodigoEmpresa},
                            {"CODIGOESTAB", ixCodigoEstab},
                            {"DATAPAGAMENTO", ixDataPagamento},
                            {"VALORCREDITO", ixValorCredito},
                            {"OBSERVCREDITO", ixObservCredito},
                            {"DATAVENCIMENTO", ixDataVencimento}});
  return ds;
}

void TSettledLeviesByCompany::ImprimirCreditos(const KindStatement& tipo, ReusableQuery& query) {
  auto& ds = CarregarCreditos(tipo, query);
  // An empty kind returns before AbrirGrupo, so in the tests a group with no payments prints
  // nothing.
  if (ds.IsEmpty()) return;
  FGrupos->AbrirGrupo();

  auto& v = *FVariaveis;
  // The -1 values force a label lookup on the first row.
  int empresa = -1;
  int estab = -1;
  std::string filial;
  double somaEstab = 0;
  for (ds.First(); !ds.Eof();) {
    if (ds.Fields(ixCodigoEmpresa).AsInteger() != empresa || ds.Fields(ixCodigoEstab).AsInteger() != estab) {
      empresa = ds.Fields(ixCodigoEmpresa).AsInteger();
      estab = ds.Fields(ixCodigoEstab).AsInteger();
      filial = DescricaoFilial(empresa, estab);
    }
    const double valor = ds.Fields(ixValorCredito).AsFloat();
    v.REmpresa.Set(filial);
    // The key is padded to six digits, so 101 prints as "000101".
    v.RChave.Set(rtl::FormatFloat("000000", ds.Fields(ixChaveDebito).AsInteger()));
    v.RValorCredito.Set(support::FormatarValor(valor));
    v.RDataVcto.Set(ds.Fields(ixDataVencimento).AsString());
    v.RDataPgto.Set(ds.Fields(ixDataPagamento).AsString());
    FImpressao->Print(kSecaoCredito);
    if (const std::string observacao = ds.Fields(ixObservCredito).AsString(); !observacao.empty()) {
      v.RObservacao.Set("Observação: " + observacao);
      FImpressao->Print(kSecaoObservacao);
    }
    // somaEstab is local to one kind, so an establishment with payments in two kinds gets two
    // subtotals; in the tests Alfa Centro gets 500,00 for GPS and 80,00 for FGTS.
    if (FTotalizarEstab) somaEstab += valor;
    FTotalGrupo += valor;

    ds.Next();
    // The check looks ahead after Next. Payment 101 (1,1) is followed by 102 (1,2), so 300,00
    // prints as a subtotal, followed by a blank line.
    if (FTotalizarEstab && (ds.Eof() || ds.Fields(ixCodigoEmpresa).AsInteger() != empresa ||
                            ds.Fields(ixCodigoEstab).AsInteger() != estab)) {
      ImprimirTotal("*** Total da Filial: " + filial, somaEstab);
      ImprimirLinhaEmBranco();
      somaEstab = 0;
    }
  }
}

}  // namespace plugins::SettledLeviesByCompany
