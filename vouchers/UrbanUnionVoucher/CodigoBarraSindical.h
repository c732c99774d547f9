// The bank collection code of the urban union voucher: the 44 digits of the bank collection standard (bank 104,
// currency 9, general check digit, due-date factor, amount in cents) whose free field carries the union entity, the
// establishment's federal activity, the entity kind and the contributor's inscription between the pairs "97" and
// "77".
#pragma once

#include <string>
#include <string_view>

#include "host/Rtl.h"

namespace plugins::UrbanUnionVoucher {

// The part of the union's entity code that identifies the entity, from the digits of the trimmed code: kind 1 five
// digits from position 10 of a 15-digit code, else from position 7; kind 2 three from position 7, else from 4; kinds
// 3 and 4 three from position 4, else from 1; any other kind nothing. A slice stops at the end of the digits.
std::string FatiaEntidade(int tipoEntid, std::string_view codigoEntid);

// The due-date factor in four digits: days from 07/10/1997 to the due date, restarting at 1000 after 9999 as the
// bank standard does (21/02/2025 is 9999, 22/02/2025 is 1000 again). A due date before 07/10/1997, the zero date
// included, raises: no factor stands for it.
std::string FatorVencimento(host::rtl::TDateTime vencimento);

// The 44 digits of the code: "1049", the general check digit, the factor, the amount in cents in ten digits, "97",
// the entity slice left-padded with zeros to five, the first digit of the activity code, the entity kind, the first
// twelve characters of the inscription, "77" and the activity's second and third digits. An amount outside 0,00 to
// 99.999.999,99 and a composition that is not 43 digits before the check digit raise: a code of another length is
// never returned.
std::string ComporCodigoBarra(double valor, int tipoEntid, std::string_view codigoEntid, std::string_view codigoAtiv,
                              std::string_view inscricao, std::string_view fator);

}  // namespace plugins::UrbanUnionVoucher
