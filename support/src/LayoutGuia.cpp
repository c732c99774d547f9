/*
 * Picks a voucher layout by model number, loads it and feeds it the calling report's configuration
 * and parameters. A model text becomes a 1-based index into a table of layout names, and
 * CriarLayout creates the data module for that name, giving null when the number is out of range
 * or the module is not valid. The TLayoutGuia methods then copy configuration, parameter values
 * and object references into the layout's parameters.
 */
#include "support/LayoutGuia.h"

#include "host/DataCoreLib.h"

namespace support {

namespace rtl = host::rtl;
namespace printframe = host::printframe;

// A non-numeric model text gives model 1.
int ModeloLayout(std::string_view pModelo) { return rtl::StrToIntDef(pModelo, 1); }

std::string_view NomeLayout(TabelaLayouts tabela, int modelo) {
  // Models are 1-based: with three names, 1 to 3 pick an entry while 0 or 4 give the empty name.
  if (modelo < 1 || static_cast<std::size_t>(modelo) > tabela.size()) return {};
  return tabela[static_cast<std::size_t>(modelo) - 1];
}

TLayoutGuia::TLayoutGuia(std::string_view nome)
    : modulo_(host::datacore::CriarDMNovo(nome, nullptr)),
      layout_(host::datacore::As<printframe::TnDMReport>(modulo_.get())) {}

TLayoutGuia::~TLayoutGuia() = default;

void TLayoutGuia::CopiarConfiguracao(printframe::TnrwReport& destino, bool comTexto) {
  if (comTexto) destino.TextoConfiguracao = layout_->Report().TextoConfiguracao;
  destino.Configuracao().Assign(layout_->Report().Configuracao());
}

void TLayoutGuia::CopiarParametro(printframe::TnpqPowerParam& origem, std::string_view nome,
                                  std::string_view nomeNaOrigem) {
  // An empty source name means the parameter has the same name on both sides.
  Parametros().SetValues(nome, origem.GetValues(nomeNaOrigem.empty() ? nome : nomeNaOrigem));
}

void TLayoutGuia::DefinirParametro(std::string_view nome, std::string_view texto) {
  Parametros().SetValues(nome, texto);
}

void TLayoutGuia::EntregarReferencia(std::string_view parametro, const rtl::TObject& objeto) {
  // The object reaches the layout as its reference written in decimal text.
  Parametros().SetValues(parametro, rtl::IntToStr(rtl::ObjectRef(objeto)));
}

std::unique_ptr<TLayoutGuia> CriarLayout(TabelaLayouts tabela, int modelo) {
  const std::string_view nome = NomeLayout(tabela, modelo);
  if (nome.empty()) return nullptr;
  auto layout = std::make_unique<TLayoutGuia>(nome);
  if (!layout->Valido()) return nullptr;
  return layout;
}

}  // namespace support
