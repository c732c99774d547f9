// An amount typed on a voucher's parameter screen (fine, interest, correction), read in the Brazilian form only:
// optional minus sign, digits, points only as thousands separators between groups of three digits, an optional
// decimal comma with its decimals ("1.234,56", "1234,56", "10", "-1"). The points are removed before reading, so a
// text such as "10.50" would silently read as 1050: any text outside the form raises instead, naming the
// parameter, before the run prints, stores or writes anything. A blank text is 0.
#pragma once

#include <string_view>

namespace vouchers::typed {

double LerValorDigitado(std::string_view parametro, std::string_view texto);

}  // namespace vouchers::typed
