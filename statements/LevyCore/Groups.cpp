/*
 * Drives the grouped parts of the statements: it walks the selected tax groups, looks up
 * establishment captions and forces page breaks. TaxGroupWalk opens the group list, filtered by
 * the requested group codes. For each group it calls the caller's TaxGroupSteps, which prints rows
 * and calls AbrirGrupo before its first row. That call lazily breaks the page if needed and prints
 * the heading, and only groups opened this way get a total and a separator. EstablishmentLookup
 * keeps the main dataset indexed by company and establishment so it can find captions by key.
 */
#include "LevyCore/Groups.h"

#include "host/DataCoreLib.h"
#include "host/LedgerCoreLib.h"
#include "support/Texts.h"

namespace levycore {

using namespace host;

namespace {
constexpr std::string_view kIndiceEstab = "CODIGOEMPRESA;CODIGOESTAB";
}  // namespace

// Does nothing while the section still fits; otherwise it marks the page end so the next print
// starts a new page.
void QuebrarPaginaSeNaoCouber(TnrwReport& report, int section, bool unlessPending) {
  if (report.CanPrintSection(section)) return;
  // With unlessPending, a page end already requested is kept as it is instead of being marked
  // again.
  if (unlessPending && report.GetCSLIsPageEnd()) return;
  report.SetCSLIsPageEnd(true);
}

// ---------------------------------------------------------------------------------------------------------------

EstablishmentLookup::EstablishmentLookup(TnClientDataSet& main) : main_(main) {
  support::BindColumns(main_, {{"CODIGOEMPRESA", ixEMP_CodigoEmpresa},
                               {"CODIGOESTAB", ixEMP_CodigoEstab},
                               {"NOMEESTAB", ixEMP_NomeEstab},
                               {"APELIDOESTAB", ixEMP_ApelidoEstab}});
  // FindKey searches on the current index, so the lookup needs it to be exactly company then
  // establishment; the index is reset only when it differs, ignoring case.
  if (!rtl::SameText(main_.GetIndexFieldNames(), kIndiceEstab)) main_.SetIndexFieldNames(kIndiceEstab);
}

std::string EstablishmentLookup::DescricaoFilial(int codigoEmpresa, int codigoEstab, Codigo codigo) {
  // An unknown establishment gives an empty caption instead of an error.
  if (!main_.FindKey({codigoEmpresa, codigoEstab})) return {};
  const int shown = codigo == Codigo::Empresa ? codigoEmpresa : codigoEstab;
  return support::FormatarCodigo(shown) + "  " + main_.Fields(ixEMP_NomeEstab).AsString() + " - " +
         main_.Fields(ixEMP_ApelidoEstab).AsString();
}

// ---------------------------------------------------------------------------------------------------------------

TaxGroupWalk::TaxGroupWalk(TnrwReport& report, const Layout& layout, std::string_view grupos)
    : report_(report), layout_(layout) {
  // The list's select text must not carry its own where, since the group filter adds one and the
  // order clause comes after it.
  std::string sql(layout_.lista.select);
  // A blank group list selects every group.
  if (const std::string texto = rtl::Trim(grupos); !texto.empty()) {
    sql += " where ";
    sql += ledgercore::MontarLikeInclusion(layout_.lista.column, texto, false);
  }
  sql += layout_.lista.order;
  curImpostoGrupo = support::Open(sql, rtl::Null, support::sqloptions::kList);
  support::BindColumns(*curImpostoGrupo, {{"CODIGOGRUPOIMPOSTO", ixIMP_CodigoGrupoImposto},
                                          {"DESCRGRUPOIMPOSTO", ixIMP_DescrGrupoImposto}});
}

TaxGroupWalk::~TaxGroupWalk() { datacore::DestruirSQL(curImpostoGrupo); }

void TaxGroupWalk::Run(TaxGroupSteps& steps) {
  steps_ = &steps;
  // The record count is taken once and feeds the progress display as i of count.
  const int count = curImpostoGrupo->RecordCount();
  int i = 0;
  for (curImpostoGrupo->First(); !curImpostoGrupo->Eof(); curImpostoGrupo->Next()) {
    ++i;
    if (layout_.progressFirst) report_.CSLShowProgress(i, count);
    // The printed flag is reset for every group; ImprimirGrupo sets it only through AbrirGrupo
    // when it actually prints a row.
    FGrupoImpresso = false;
    FCodigoGrupoImposto = curImpostoGrupo->Fields(ixIMP_CodigoGrupoImposto).AsString();
    steps.ImprimirGrupo();
    // Groups with no rows get no total and no separator; once any group prints,
    // FAlgumGrupoImpresso stays set for the rest of the run.
    if (FGrupoImpresso) {
      FAlgumGrupoImpresso = true;
      steps.TotalGrupo();
      ImprimirSeparador();
    }
    if (!layout_.progressFirst) report_.CSLShowProgress(i, count);
  }
  // Clearing steps_ means that AbrirGrupo, when called outside Run, opens the group without
  // printing a heading.
  steps_ = nullptr;
}

std::string TaxGroupWalk::DescrGrupo() const { return curImpostoGrupo->Fields(ixIMP_DescrGrupoImposto).AsString(); }

void TaxGroupWalk::AbrirGrupo() {
  // The heading is printed at most once per group, however many rows call this.
  if (FGrupoImpresso) return;
  QuebrarPaginaSeNaoCouber(report_, layout_.fitSection, true);
  FGrupoImpresso = true;
  if (steps_ != nullptr) steps_->CabecalhoGrupo();
}

void TaxGroupWalk::ImprimirSeparador() {
  // Fit is checked on one section while another is printed; a separator that would not fit is
  // dropped instead of spilling onto the next page.
  if (report_.CanPrintSection(layout_.separatorFitSection)) report_.RepPrintSection(layout_.separatorSection);
}

// ---------------------------------------------------------------------------------------------------------------

void ImprimirCabecalhoTerceiro(const support::ThirdPartyWalk& terceiros, StatementPrinter& printer, CpfTerceiro cpf) {
  std::string texto = "GPS - Terceiro: " + terceiros.TextoTerceiro();
  const std::string numero = terceiros.CpfTerceiro();
  // With Sempre the CPF label is printed even when the number is empty; otherwise it appears only
  // when there is one.
  if (cpf == CpfTerceiro::Sempre || !numero.empty()) texto += "    CPF: " + numero;
  printer.Texto(texto);
  printer.LinhaEmBranco();
}

}  // namespace levycore
