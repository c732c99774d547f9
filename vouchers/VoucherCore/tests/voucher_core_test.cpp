// The readings of the voucher core that take user text: the calculation kind and the issue date.
#include <gtest/gtest.h>

#include "VoucherCore/BlocoMultaSindical.h"

namespace {

namespace vc = vouchers::core;
namespace rtl = host::rtl;

// Empty text, non-numeric text and numbers outside 0 to 4 all read as 0. Only kind 4 keeps
// typed-in amounts, so juros 2 survives for kind 4 and becomes 0 for kind 0.
TEST(BlocoMultaSindical, KindOutsideTheKnownOnesIsNone) {
  const struct {
    const char* texto;
    int tipo;
  } cases[] = {{"", 0}, {"x", 0}, {"1", 1}, {"3", 3}, {"4", 4}, {"5", 0}, {"-1", 0}};
  for (const auto& c : cases) EXPECT_EQ(vc::LerTipoCalculo(c.texto), c.tipo) << c.texto;

  EXPECT_EQ(vc::TBlocoMultaSindical(4, {1, 2, 3}).Valores().juros, 2.0);
  EXPECT_EQ(vc::TBlocoMultaSindical(0, {1, 2, 3}).Valores().juros, 0.0);
}

// An impossible date such as 31 February behaves like empty text: it reads as the zero date when
// optional and throws when required.
TEST(BlocoMultaSindical, IssueDateRequiredWhenComputed) {
  EXPECT_EQ(vc::LerDataEmissao("15/04/2024", true), rtl::EncodeDate(2024, 4, 15));
  EXPECT_TRUE(vc::LerDataEmissao("", false).IsZero());
  EXPECT_TRUE(vc::LerDataEmissao("31/02/2024", false).IsZero());
  EXPECT_THROW(vc::LerDataEmissao("", true), rtl::EConvertError);
  EXPECT_THROW(vc::LerDataEmissao("31/02/2024", true), rtl::EConvertError);
}

// The first call prints "Erro" and zeroes the amount through the reference, so the next call
// prints "0,00".
TEST(BlocoMultaSindical, FailureMarkPrintsErroOnce) {
  double valor = vc::kFalhaCalculo;
  EXPECT_EQ(vc::TextoAcrescimo(valor), "Erro");
  EXPECT_EQ(valor, 0.0);
  EXPECT_EQ(vc::TextoAcrescimo(valor), "0,00");
  valor = 1234.5;
  EXPECT_EQ(vc::TextoAcrescimo(valor), "1.234,50");
}

}  // namespace
