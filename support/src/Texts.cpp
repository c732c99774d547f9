#include "support/Texts.h"

namespace support {

namespace rtl = host::rtl;

std::string FormatarValor(double valor) { return rtl::FormatFloat("#,##0.00", valor); }

std::string FormatarData(rtl::TDateTime data) { return rtl::DateToStr(data); }

std::string FormatarData(const host::uicore::TField& campo) {
  return campo.IsNull() ? std::string() : FormatarData(campo.AsDateTime());
}

std::string FormatarCodigo(int codigo) { return rtl::FormatFloat("0000", codigo); }

}  // namespace support
