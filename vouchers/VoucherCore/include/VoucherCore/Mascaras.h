// Inscriptions as the voucher forms print them: a CPF, CNPJ or CEI through the host's mask of its kind.
#pragma once

#include <string>
#include <string_view>

namespace vouchers::core {

// The kind stored beside the inscription (1 CPF, 2 CNPJ, 3 CEI) masks it; any other kind (0: none stored) is told
// by the number of digits. A text no mask fits is printed as stored.
std::string InscricaoFormatada(std::string_view inscricao, int tipoInscr = 0);

}  // namespace vouchers::core
