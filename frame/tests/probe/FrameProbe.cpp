#include "FrameProbe.h"

namespace probe {

using host::printframe::TnrwReport;

TFrameProbe::TFrameProbe(TnrwReport& report) : TnrwBaseDll(report) {
  if (RepParam("acao") == "falharNaCriacao") throw host::rtl::Exception("construtor falhou");
}

TFrameProbe::~TFrameProbe() { Report().GetParams().SetValues("destruido", "1"); }

std::string TFrameProbe::Versao() { return "[versao: 0.0.0.1]"; }

void TFrameProbe::ImprimirInterno() {
  if (RepParam("acao") == "falhar") throw host::rtl::Exception("falhou na impressão");
  RepParam("RTexto", "impresso");
  RepPrintSection(8);
}

}  // namespace probe
