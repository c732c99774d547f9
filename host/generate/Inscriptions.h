// Federal inscriptions with valid check digits for the generated registers.
#pragma once

#include <cstdint>
#include <string>

#include "Random.h"

namespace host::generate {

// Root (8 digits) and establishment number (4 digits) plus the two check digits.
std::string Cnpj(std::int64_t root, int branch);
// A random CPF (not all digits alike) with its two check digits.
std::string Cpf(Random& r);

}  // namespace host::generate
