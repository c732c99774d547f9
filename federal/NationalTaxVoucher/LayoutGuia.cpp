/*
 * Wraps a report data module created by name, and is the channel through which the voucher runs
 * talk to their print layout. It copies the module's configuration into a running report, writes
 * named text parameters into the module's parameters, and passes an object to the layout as its
 * integer reference written as text. The wrapper owns the module for its lifetime.
 */
#include "LayoutGuia.h"

#include "host/DataCoreLib.h"

namespace plugins::NationalTaxVoucher {

namespace rtl = host::rtl;
namespace printframe = host::printframe;

// A blank or non-numeric model gives 1; for example, "abc" becomes 1 and "3" stays 3.
int ModeloLayout(std::string_view pModelo) { return rtl::StrToIntDef(pModelo, 1); }

// modulo_ owns the created module; layout_ is that same module viewed as a report module.
TLayoutGuia::TLayoutGuia(std::string_view nome)
    : modulo_(host::datacore::CriarDMNovo(nome, nullptr)),
      layout_(host::datacore::As<printframe::TnDMReport>(modulo_.get())) {}

TLayoutGuia::~TLayoutGuia() = default;

void TLayoutGuia::CopiarConfiguracao(printframe::TnrwReport& destino, bool comTexto) {
  // The configuration text is copied only when comTexto is set; the configuration object itself is
  // always assigned.
  if (comTexto) destino.TextoConfiguracao = layout_->Report().TextoConfiguracao;
  destino.Configuracao().Assign(layout_->Report().Configuracao());
}

void TLayoutGuia::CopiarParametro(printframe::TnpqPowerParam& origem, std::string_view nome) {
  Parametros().SetValues(nome, origem.GetValues(nome));
}

void TLayoutGuia::DefinirParametro(std::string_view nome, std::string_view texto) {
  Parametros().SetValues(nome, texto);
}

void TLayoutGuia::EntregarReferencia(std::string_view parametro, const rtl::TObject& objeto) {
  // The layout receives only a number that refers to the object, so the object must stay alive
  // until the layout has printed.
  Parametros().SetValues(parametro, rtl::IntToStr(rtl::ObjectRef(objeto)));
}

}  // namespace plugins::NationalTaxVoucher
