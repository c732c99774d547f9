/*
 * Formats amounts, dates and codes as text through the host runtime's formatting routines. The
 * forms that return a string call the ones that fill a buffer, so both give the same text.
 */
#include "support/Texts.h"

namespace support {

namespace rtl = host::rtl;

std::string FormatarValor(double valor) {
  std::string saida;
  FormatarValor(valor, saida);
  return saida;
}

std::string FormatarData(rtl::TDateTime data) { return rtl::DateToStr(data); }

std::string FormatarData(const host::uicore::TField& campo) {
  std::string saida;
  FormatarData(campo, saida);
  return saida;
}

void FormatarValor(double valor, std::string& saida) { rtl::FormatFloat(saida, "#,##0.00", valor); }

void FormatarData(const host::uicore::TField& campo, std::string& saida) {
  if (campo.IsNull()) {
    // A null field becomes the empty text, not the text of a zero date.
    saida.clear();
  } else {
    rtl::DateToStr(saida, campo.AsDateTime());
  }
}

// The "0000" mask pads to four digits, so 7 gives 0007 and 12345 prints in full.
std::string FormatarCodigo(int codigo) { return rtl::FormatFloat("0000", codigo); }

}  // namespace support
