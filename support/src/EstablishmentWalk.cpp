#include "support/EstablishmentWalk.h"

#include "support/Query.h"

namespace support {

EstablishmentWalk::EstablishmentWalk(TnrwReport& report, TnClientDataSet* main, const TObject& owner,
                                     bool multiplaSelecaoFilial, std::string codigoEstab)
    : report_(report), main_(main), multiplaSelecaoFilial_(multiplaSelecaoFilial) {
  cabecalho_ = std::make_unique<TnCabecalhoRelatorio>(report, false, false, false, false, false,
                                                      std::array<std::uint8_t, 2>{8, 8}, 9, 1, 1,
                                                      std::move(codigoEstab), "", false);
  report_.OnAfterSection.Set(&owner, [this](TnrwReport& sender, int section) {
    if (section == 1 && cabecalho_) cabecalho_->ImpressaoCabecalho(&sender);
  });
}

EstablishmentWalk::~EstablishmentWalk() {
  cabecalho_.reset();
  report_.OnAfterSection.Clear();
}

std::string EstablishmentWalk::NomeEstab() const {
  return ixNOMEESTAB < 0 ? main_->FieldByName("NOMEESTAB").AsString() : main_->Fields(ixNOMEESTAB).AsString();
}
std::string EstablishmentWalk::ApelidoEstab() const { return main_->Fields(ixAPELIDOESTAB).AsString(); }

void EstablishmentWalk::ImprimirFilial() {
  if (multiplaSelecaoFilial_ && !estabImpresso_) steps_->Filial();
}

void EstablishmentWalk::Run(EstablishmentSteps& steps) {
  if (main_ == nullptr || !main_->Active()) return;
  steps_ = &steps;
  const int registros = main_->RecordCount();
  BindColumns(*main_,
              {{"CODIGOEMPRESA", ixCODIGOEMPRESA}, {"CODIGOESTAB", ixCODIGOESTAB}, {"APELIDOESTAB", ixAPELIDOESTAB}});
  const auto* nome = main_->FindField("NOMEESTAB");
  ixNOMEESTAB = nome != nullptr ? nome->Index() : -1;
  empresaImpresso_ = false;
  int registro = 0;
  main_->First();
  while (!main_->Eof()) {
    estabImpresso_ = false;
    codigoEmpresa_ = main_->Fields(ixCODIGOEMPRESA).AsInteger();
    codigoEstab_ = main_->Fields(ixCODIGOESTAB).AsInteger();
    cabecalho_->Executar(codigoEmpresa_);
    steps.InicioEstab();
    steps.ImprimirEstab();
    if (estabImpresso_) steps.TotalFilial();
    report_.CSLShowProgress(++registro, registros);
    main_->Next();
    if (empresaImpresso_ && (main_->Eof() || main_->Fields(ixCODIGOEMPRESA).AsInteger() != codigoEmpresa_)) {
      steps.TotalEmpresa();
      empresaImpresso_ = false;
    } else if (estabImpresso_) {
      steps.EntreFiliais();
    }
  }
}

}  // namespace support
