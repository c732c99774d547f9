// The readings of the voucher core that take user text: typed-in amounts, the calculation kind and the issue date.
#include <gtest/gtest.h>

#include "VoucherCore/BlocoMultaSindical.h"
#include "VoucherCore/ValorInformado.h"

namespace {

namespace vc = vouchers::core;
namespace rtl = host::rtl;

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
  for (const auto& c : aceitos) EXPECT_DOUBLE_EQ(vc::LerValorInformado("pValorInfMulta", c.texto), c.valor) << c.texto;

  for (const char* texto : {"10.50", "1,005", "1,999", "1.23", "1234.567", ".123", "1..234", "1.234.", "1,", ",5",
                            "1,5E3", "abc", "1 234", "--1", "1.234,5.6"}) {
    try {
      vc::LerValorInformado("pValorInfJuros", texto);
      ADD_FAILURE() << texto;
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message(), "Valor inválido em pValorInfJuros: '" + std::string(texto) +
                                 "'. Informe o valor com vírgula decimal, como 1.234,56.");
    }
  }
}

TEST(BlocoMultaSindical, KindOutsideTheKnownOnesIsNone) {
  const struct {
    const char* texto;
    int tipo;
  } cases[] = {{"", 0}, {"x", 0}, {"1", 1}, {"3", 3}, {"4", 4}, {"5", 0}, {"-1", 0}};
  for (const auto& c : cases) EXPECT_EQ(vc::LerTipoCalculo(c.texto), c.tipo) << c.texto;

  EXPECT_EQ(vc::TBlocoMultaSindical(4, {1, 2, 3}).Valores().juros, 2.0);
  EXPECT_EQ(vc::TBlocoMultaSindical(0, {1, 2, 3}).Valores().juros, 0.0);
}

TEST(BlocoMultaSindical, IssueDateRequiredWhenComputed) {
  EXPECT_EQ(vc::LerDataEmissao("15/04/2024", true), rtl::EncodeDate(2024, 4, 15));
  EXPECT_TRUE(vc::LerDataEmissao("", false).IsZero());
  EXPECT_TRUE(vc::LerDataEmissao("31/02/2024", false).IsZero());
  EXPECT_THROW(vc::LerDataEmissao("", true), rtl::EConvertError);
  EXPECT_THROW(vc::LerDataEmissao("31/02/2024", true), rtl::EConvertError);
}

TEST(BlocoMultaSindical, FailureMarkPrintsErroOnce) {
  double valor = vc::kFalhaCalculo;
  EXPECT_EQ(vc::TextoAcrescimo(valor), "Erro");
  EXPECT_EQ(valor, 0.0);
  EXPECT_EQ(vc::TextoAcrescimo(valor), "0,00");
  valor = 1234.5;
  EXPECT_EQ(vc::TextoAcrescimo(valor), "1.234,50");
}

}  // namespace
