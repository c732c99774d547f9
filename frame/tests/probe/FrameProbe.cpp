/*
 * Implements the probe report. Its constructor, Versao and ImprimirInterno each read the parameter
 * acao or the setting versao and either raise or carry on, and the destructor stores destruido=1.
 */
#include "FrameProbe.h"

namespace probe {

using host::printframe::TnrwReport;

TFrameProbe::TFrameProbe(TnrwReport& report) : TnrwBaseDll(report) {
  if (RepParam("acao") == "falharNaCriacao") throw host::rtl::Exception("construtor falhou");
}

TFrameProbe::~TFrameProbe() { Report().GetParams().SetValues("destruido", "1"); }

std::string TFrameProbe::Versao() {
  if (host::printframe::PegarConfiguracaoRelatorio(Report(), "versao", "") == "falhar")
    throw host::rtl::Exception("versão falhou");
  return "[versao: 0.0.0.1]";
}

void TFrameProbe::ImprimirInterno() {
  if (RepParam("acao") == "falhar") throw host::rtl::Exception("falhou na impressão");
  if (RepParam("acao") == "falharSemClasse") throw 42;  // no exception class at all
  RepParam("RTexto", "impresso");
  RepPrintSection(8);
}

}  // namespace probe
