/*
 * Walks the main dataset one establishment per row, calling the report's steps for each row and
 * printing company totals at each company break. The header object is built once in the
 * constructor and printed by the after-section handler for section 1, while Run points it at each
 * row's company through Executar. Run resets FEstabImpresso and FEmpresaImpresso and reads them
 * after the steps to choose which totals and separators to print. steps_ is set only while Run
 * executes.
 */
#include "support/EstablishmentWalk.h"

#include "support/Query.h"
#include "support/ScopeExit.h"

namespace support {

EstablishmentWalk::EstablishmentWalk(TnrwReport& report, TnClientDataSet* main, const TObject& owner,
                                     bool multiplaSelecaoFilial, std::string codigoEstab)
    : report_(report), main_(main), multiplaSelecaoFilial_(multiplaSelecaoFilial) {
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(report, false, false, false, false, false,
                                                      std::array<std::uint8_t, 2>{8, 8}, 9, 1, 1,
                                                      std::move(codigoEstab), "", false);
  // The handler captures this and is removed in the destructor, so the walk must not outlive the
  // report it hooks.
  report_.OnAfterSection.Set(&owner, [this](TnrwReport& sender, int section) { DoAfterSection(sender, section); });
}

EstablishmentWalk::~EstablishmentWalk() {
  FCabecalho.reset();
  report_.OnAfterSection.Clear();
}

void EstablishmentWalk::DoAfterSection(TnrwReport& sender, int section) {
  // Only section 1 prints the header; the null check covers the span in the destructor between the
  // header's reset and the handler's removal.
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho(&sender);
}

std::string EstablishmentWalk::NomeEstab() const {
  // NOMEESTAB is optional in the main query: when Run found no such column, the name is looked up
  // on each call.
  return ixE_NomeEstab < 0 ? main_->FieldByName("NOMEESTAB").AsString() : main_->Fields(ixE_NomeEstab).AsString();
}
std::string EstablishmentWalk::ApelidoEstab() const { return main_->Fields(ixE_ApelidoEstab).AsString(); }

void EstablishmentWalk::ImprimirFilial() {
  // Must be called from inside a step, since steps_ is set only during Run; it does nothing unless
  // several branches were selected and nothing of this establishment has been marked printed.
  if (multiplaSelecaoFilial_ && !FEstabImpresso) steps_->Filial();
}

void EstablishmentWalk::Run(EstablishmentSteps& steps) {
  if (main_ == nullptr || !main_->Active()) return;
  steps_ = &steps;
  // Clears steps_ on every way out of Run, including a step that raises.
  const ScopeExit fim([this] { steps_ = nullptr; });
  const int registros = main_->RecordCount();
  BindColumns(
      *main_,
      {{"CODIGOEMPRESA", ixE_CodigoEmpresa}, {"CODIGOESTAB", ixE_CodigoEstab}, {"APELIDOESTAB", ixE_ApelidoEstab}});
  const auto* nome = main_->FindField("NOMEESTAB");
  ixE_NomeEstab = nome != nullptr ? nome->Index() : -1;
  FEmpresaImpresso = false;
  int registro = 0;
  main_->First();
  while (!main_->Eof()) {
    FEstabImpresso = false;
    // The codes are kept before Next so the company break below can compare the next row with this
    // one.
    FOldCodigoEmpresa = main_->Fields(ixE_CodigoEmpresa).AsInteger();
    FOldCodigoEstab = main_->Fields(ixE_CodigoEstab).AsInteger();
    FCabecalho->Executar(FOldCodigoEmpresa);
    steps.InicioEstab();
    steps.ImprimirEstab();
    if (FEstabImpresso) steps.TotalFilial();
    report_.CSLShowProgress(++registro, registros);
    main_->Next();
    // A company break comes after the last row or when the next row's company differs; with
    // companies 1, 1, 2 it comes after the second row.
    if (FEmpresaImpresso && (main_->Eof() || main_->Fields(ixE_CodigoEmpresa).AsInteger() != FOldCodigoEmpresa)) {
      steps.TotalEmpresa();
      FEmpresaImpresso = false;
      // The page header names one company: the next company's lines start under its own.
      if (!main_->Eof() && !report_.GetCSLIsPageEnd()) report_.SetCSLIsPageEnd(true);
    } else if (FEstabImpresso) {
      steps.EntreFiliais();
    }
  }
}

}  // namespace support
