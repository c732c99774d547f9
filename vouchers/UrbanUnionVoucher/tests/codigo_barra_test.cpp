// The collection code of the urban union voucher and its digitable line against worked examples of the bank
// standard (check digits of the code and of each field of the line computed by hand), the due-date factor around
// its start and its rollover, the entity slices, the amount field and the compositions no bank can read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../CodigoBarraSindical.h"
#include "host/ServiceCoreLib.h"

namespace {

namespace rtl = host::rtl;
using plugins::UrbanUnionVoucher::ComporCodigoBarra;
using plugins::UrbanUnionVoucher::FatiaEntidade;
using plugins::UrbanUnionVoucher::FatorVencimento;

std::string Codigo(double valor, int tipo, const std::string& entidade, const std::string& atividade,
                   const std::string& inscricao, rtl::TDateTime vencimento) {
  return ComporCodigoBarra(valor, tipo, entidade, atividade, inscricao, FatorVencimento(vencimento));
}

TEST(CodigoBarraSindical, WorkedExamples) {
  const struct {
    double valor;
    int tipo;
    const char *entidade, *atividade, *inscricao;
    rtl::TDateTime vencimento;
    const char *codigo, *linha;
  } cases[] = {
      // Modulo-11 remainder 1: the general check digit is 1.
      {1234.50, 1, "123456789012345", "123", "123456780001", rtl::EncodeDate(2024, 5, 10),
       "10491971200001234509701234111234567800017723", "10499.70120 34111.234562 78000.177234 1 97120000123450"},
      // The code that stands for a union without entity code; factor 1000.
      {0.0, 3, "000.000.00000.0", "011", "000000000000", rtl::EncodeDate(2000, 7, 3),
       "10498100000000000009700000030000000000007711", "10499.70005 00030.000004 00000.077115 8 10000000000000"},
      // The last day before the rollover.
      {56.78, 2, "123456789012345", "451", "012345678909", rtl::EncodeDate(2025, 2, 21),
       "10491999900000056789700789420123456789097751", "10499.70070 89420.123450 67890.977514 1 99990000005678"},
      // 0,29 is 28,999... cents in binary: still 29 cents.
      {0.29, 4, "123456789012", "999", "999999999999", rtl::EncodeDate(2025, 2, 21),
       "10497999900000000299700123949999999999997799", "10499.70013 23949.999991 99999.977996 7 99990000000029"},
      // After the rollover (factor 1016); the entity and the activity as stored, with their punctuation.
      {96.50, 1, "005.166.000.00401-7", "4721-1/02", "345678900001", rtl::EncodeDate(2025, 3, 10),
       "10491101600000096509700401413456789000017772", "10499.70047 01413.456789 90000.177726 1 10160000009650"},
  };
  for (const auto& c : cases) {
    const std::string codigo = Codigo(c.valor, c.tipo, c.entidade, c.atividade, c.inscricao, c.vencimento);
    EXPECT_EQ(codigo, c.codigo) << c.entidade;
    EXPECT_EQ(host::servicecore::LinhaDigitavel(codigo), c.linha) << c.entidade;
  }
}

TEST(CodigoBarraSindical, DueDateFactor) {
  const struct {
    rtl::TDateTime vencimento;
    const char* fator;
  } cases[] = {
      {rtl::EncodeDate(1997, 10, 7), "0000"},
      {rtl::EncodeDate(1998, 1, 1), "0086"},
      {rtl::EncodeDate(2000, 7, 3), "1000"},
      {rtl::EncodeDate(2024, 5, 10), "9712"},
      {rtl::EncodeDate(2025, 2, 21), "9999"},
      {rtl::EncodeDate(2025, 2, 22), "1000"},
      {rtl::EncodeDate(2025, 3, 10), "1016"},
      {rtl::EncodeDate(2049, 11, 13), "1030"},
      {rtl::EncodeDateTime(2025, 2, 21, 18, 0, 0), "9999"},
  };
  for (const auto& c : cases) EXPECT_EQ(FatorVencimento(c.vencimento), c.fator) << rtl::DateToStr(c.vencimento);

  EXPECT_THROW(FatorVencimento(rtl::EncodeDate(1997, 10, 6)), rtl::Exception);
  EXPECT_THROW(FatorVencimento(rtl::EncodeDateTime(1997, 10, 6, 18, 0, 0)), rtl::Exception);
  EXPECT_THROW(FatorVencimento(rtl::EncodeDate(1990, 1, 1)), rtl::Exception);
  EXPECT_THROW(FatorVencimento(rtl::TDateTime{}), rtl::Exception);
}

// The entity slice of the code: the union's part of the entity code, left-padded to five digits in the code.
TEST(CodigoBarraSindical, EntitySlices) {
  const struct {
    int tipo;
    const char *entidade, *fatia;
  } cases[] = {
      {1, "123456789012345", "01234"},
      {1, "12345678901234", "78901"},
      {2, "123456789012345", "789"},
      {2, "12345678901234", "456"},
      {3, "123456789012345", "456"},
      {3, "123456789012", "123"},
      {4, " 123456789012 ", "123"},
      {7, "123456789012345", ""},
      {0, "123456789012345", ""},
      {1, "12", ""},
      {2, "12345", "45"},
      {1, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FatiaEntidade(c.tipo, c.entidade), c.fatia) << c.tipo << " " << c.entidade;

  // The code standing for a null entity code is twelve zeros: every kind gives 00000 in the code.
  for (int tipo : {1, 2, 3, 4, 7}) {
    const std::string codigo = ComporCodigoBarra(10, tipo, "000.000.00000.0", "123", "000000000000", "1000");
    EXPECT_EQ(codigo.substr(21, 5), "00000") << tipo;
  }
  // Kind 1 with a short code: the slice is padded, never taken beyond the digits.
  EXPECT_EQ(ComporCodigoBarra(10, 1, "12345678", "123", "000000000000", "1000").substr(21, 5), "00078");
}

TEST(CodigoBarraSindical, AmountField) {
  const struct {
    double valor;
    const char* campo;
  } cases[] = {{1234.5, "0000123450"}, {0.0, "0000000000"},         {0.29, "0000000029"},
               {0.005, "0000000001"},  {99999999.99, "9999999999"}, {-0.004, "0000000000"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ComporCodigoBarra(c.valor, 1, "123456789012345", "123", "123456780001", "9712").substr(9, 10), c.campo)
        << c.valor;
  }
}

// What no bank reads raises instead of giving a code of 42, 44 or more digits.
TEST(CodigoBarraSindical, Guards) {
  const struct {
    double valor;
    int tipo;
    const char *atividade, *inscricao, *fator;
  } cases[] = {
      {100000000.0, 1, "123", "123456780001", "9712"},   // eleven digits of cents
      {99999999.995, 1, "123", "123456780001", "9712"},  // rounds to 100.000.000,00
      {-0.01, 1, "123", "123456780001", "9712"},         // negative
      {std::nan(""), 1, "123", "123456780001", "9712"},  // no amount
      {10.0, 1, "5", "123456780001", "9712"},            // activity of one digit
      {10.0, 1, "12", "123456780001", "9712"},           // activity of two digits
      {10.0, 1, "", "123456780001", "9712"},             // no activity: "0" alone
      {10.0, 12, "123", "123456780001", "9712"},         // entity kind of two digits
      {10.0, -1, "123", "123456780001", "9712"},         // negative kind
      {10.0, 1, "123", "12345678", "9712"},              // short inscription
      {10.0, 1, "123", "12345678000A", "9712"},          // not digits
      {10.0, 1, "123", "123456780001", "10000"},         // five-digit factor
  };
  for (const auto& c : cases) {
    EXPECT_THROW(ComporCodigoBarra(c.valor, c.tipo, "123456789012345", c.atividade, c.inscricao, c.fator),
                 rtl::Exception)
        << c.valor << " " << c.tipo << " " << c.atividade << " " << c.inscricao << " " << c.fator;
  }
  // A longer inscription or activity is cut to the places the code has for it.
  EXPECT_EQ(ComporCodigoBarra(10, 1, "123456789012345", "12345", "1234567800019", "9712").size(), 44u);
  try {
    ComporCodigoBarra(10, 1, "123456789012345", "5", "123456780001", "9712");
    ADD_FAILURE() << "an activity of one digit must raise";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(),
              "Código de barras não montado: a composição tem 41 caracteres em vez de 43 dígitos (atividade '5', "
              "tipo de entidade 1, inscrição '123456780001').");
  }
}

}  // namespace
