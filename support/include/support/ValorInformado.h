// Amounts a user types into a voucher run's parameters.
#pragma once

#include <string_view>

namespace support {

// The amount in the Brazilian form: an optional minus, the whole part either plain digits or grouped by points in
// threes ("1.234.567"), then optionally a decimal comma and one or two digits; blanks around are ignored and an empty
// text is 0. Anything else ("10.50", "1,005", "1,5E3", "abc") raises EConvertError naming the parameter, before the run
// uses it.
double LerValorInformado(std::string_view parametro, std::string_view texto);

}  // namespace support
