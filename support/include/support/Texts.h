// The money, date and code texts the plug-ins print, in the fixed Brazilian settings of the host runtime.
#pragma once

#include <string>

#include "host/Rtl.h"
#include "host/UiCoreLib.h"

namespace support {

// "#,##0.00": 1.234,50; negative amounts keep their sign, -0,004 prints as 0,00.
std::string FormatarValor(double valor);
// "dd/mm/yyyy".
std::string FormatarData(host::rtl::TDateTime data);
// "dd/mm/yyyy"; a null date prints as the empty text.
std::string FormatarData(const host::uicore::TField& campo);
// The same texts written into `saida` (replacing it), for printers that reuse one buffer per value.
void FormatarValor(double valor, std::string& saida);
void FormatarData(const host::uicore::TField& campo, std::string& saida);
// A company or establishment code in four digits, "0000": 7 prints as 0007.
std::string FormatarCodigo(int codigo);

}  // namespace support
