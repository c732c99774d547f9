// Typed amounts: the Brazilian form reads, anything else raises rather than read as another amount.
#include <gtest/gtest.h>

#include <string>

#include "TypedAmount/ValorDigitado.h"
#include "host/Rtl.h"

namespace {

using vouchers::typed::LerValorDigitado;

// Covers blank and padded texts, integers, decimals, thousands points and a minus sign. Each pair
// is the text and the number it must read as.
TEST(ValorDigitado, ReadsTheBrazilianForm) {
  const struct {
    const char* texto;
    double valor;
  } casos[] = {{"", 0.0},         {"  ", 0.0},          {"10", 10.0},        {"10,5", 10.5},
               {" 10,50 ", 10.5}, {"1.000,00", 1000.0}, {"1000,00", 1000.0}, {"1.234.567,89", 1234567.89},
               {"-1", -1.0},      {"0,01", 0.01}};
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(LerValorDigitado("pMulta", c.texto), c.valor) << c.texto;
}

// Each text breaks one rule of the form. It must raise EConvertError, and the message must hold
// both the parameter name and the trimmed text. A call that returns marks the case as failed.
TEST(ValorDigitado, AnyOtherTextRaisesNamingTheParameter) {
  for (const char* texto :
       {"10.50", "1.00", "1.0000,00", "1234.567", "10,", ",5", "1,5E3", "abc", "10,5.0", "--1", "1 000", "R$ 10"}) {
    try {
      LerValorDigitado("pJuros", texto);
      ADD_FAILURE() << texto << " was read";
    } catch (const host::rtl::EConvertError& e) {
      EXPECT_NE(e.Message().find("pJuros"), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(host::rtl::Trim(texto)), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
