/*
 * Keeps a run's messages across layout prints. Guardar copies the text and kind of each entry not
 * kept yet, Restaurar adds them back to a list, and Limpar forgets them. Texts and kinds sit in
 * two parallel vectors, index for index, and texts match without regard to case.
 */
#include "support/TransporteMensagens.h"

#include <algorithm>

namespace support {

namespace rtl = host::rtl;

namespace {

// Message texts are the same without regard to case (accented letters included).
bool MesmoTexto(std::string_view a, std::string_view b) { return rtl::AnsiUpperCase(a) == rtl::AnsiUpperCase(b); }

bool ListaTem(const host::printframe::TnFraListaMensagem& lista, std::string_view texto) {
  for (int i = 0; i < lista.Count(); ++i) {
    if (MesmoTexto(lista.Entry(i).Text, texto)) return true;
  }
  return false;
}

}  // namespace

void TTransporteMensagens::Guardar(const host::printframe::TnFraListaMensagem& lista) {
  for (int i = 0; i < lista.Count(); ++i) {
    const auto& entrada = lista.Entry(i);
    // Duplicates are checked against the kept texts, so calling Guardar before each print keeps
    // each text once, with the kind it first had.
    if (std::ranges::any_of(textos_, [&](const std::string& t) { return MesmoTexto(t, entrada.Text); })) continue;
    textos_.push_back(entrada.Text);
    tipos_.push_back(rtl::IntToStr(entrada.Kind));
  }
}

void TTransporteMensagens::Restaurar(host::printframe::TnFraListaMensagem& lista) const {
  lista.SetVisible(true);
  for (std::size_t i = 0; i < textos_.size(); ++i) {
    // A kept kind is read back from its decimal text with 0 for unreadable text; a text already in
    // the list is not added again.
    if (!ListaTem(lista, textos_[i])) lista.Add(rtl::StrToIntDef(tipos_[i], 0), textos_[i]);
  }
  // The list is shown before entries are added; with nothing kept it ends hidden.
  if (textos_.empty()) lista.SetVisible(false);
}

void TTransporteMensagens::Limpar() noexcept {
  textos_.clear();
  tipos_.clear();
}

}  // namespace support
