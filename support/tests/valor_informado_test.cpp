// The amounts a user types into a voucher run's parameters: the Brazilian form only, anything else refused with
// the parameter's name.
#include <gtest/gtest.h>

#include <string>

#include "host/Rtl.h"
#include "support/ValorInformado.h"

namespace {

namespace rtl = host::rtl;

// A blank or space-only text reads as zero, and surrounding spaces are dropped. Dots group
// thousands only in threes, and a comma starts at most two decimals.
TEST(ValorInformado, BrazilianFormOnly) {
  const struct {
    const char* texto;
    double valor;
  } aceitos[] = {{"", 0.0},
                 {"  ", 0.0},
                 {"10", 10.0},
                 {"10,5", 10.5},
                 {" 1.234,56 ", 1234.56},
                 {"1.234.567", 1234567.0},
                 {"-1", -1.0},
                 {"0,07", 0.07},
                 {"1234,56", 1234.56}};
  for (const auto& c : aceitos)
    EXPECT_DOUBLE_EQ(support::LerValorInformado("pValorInfMulta", c.texto), c.valor) << c.texto;

  // A dot used as the decimal sign, three decimals, groups of the wrong size, a bare leading or
  // trailing sign, an exponent, an inner space and a doubled minus are all refused.
  for (const char* texto : {"10.50", "1,005", "1,999", "1.23", "1234.567", ".123", "1..234", "1.234.", "1,", ",5",
                            "1,5E3", "abc", "1 234", "--1", "1.234,5.6"}) {
    try {
      support::LerValorInformado("pValorInfJuros", texto);
      ADD_FAILURE() << texto;
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message(), "Valor inválido em pValorInfJuros: '" + std::string(texto) +
                                 "'. Informe o valor com vírgula decimal, como 1.234,56.");
    }
  }
}

}  // namespace
