// The money, date and code texts the plug-ins print.
#include "support/Texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "host/Rtl.h"

namespace {

using support::FormatarData;
using support::FormatarValor;

// A negative amount that rounds to zero prints without its sign, as -0.004 shows, while codes are
// zero-padded to four digits and longer ones print in full.
TEST(SupportTexts, AmountsPrintInTheBrazilianFormWithTwoDecimals) {
  EXPECT_EQ(FormatarValor(1234.5), "1.234,50");
  EXPECT_EQ(FormatarValor(0), "0,00");
  EXPECT_EQ(FormatarValor(-1234.5), "-1.234,50");
  EXPECT_EQ(FormatarValor(1234567.891), "1.234.567,89");
  EXPECT_EQ(FormatarValor(0.005), "0,01");
  EXPECT_EQ(FormatarValor(-0.004), "0,00");
  EXPECT_EQ(support::FormatarCodigo(7), "0007");
  EXPECT_EQ(support::FormatarCodigo(12345), "12345");
}

// The amount and date texts must be the runtime's, digit for digit, halves and carries included, should they ever
// stop going through the runtime's pattern interpreter.
TEST(SupportTexts, AmountAndDateTextsAreTheRuntimesForEveryValue) {
  namespace rtl = host::rtl;
  // Signed zeros, half cents, values at and past the largest whole amounts, NaN and both
  // infinities sit beside the random ones, so every special case meets both formatters.
  std::vector<double> valores = {0.0,
                                 -0.0,
                                 0.005,
                                 -0.005,
                                 0.015,
                                 1.005,
                                 2.675,
                                 0.125,
                                 9.995,
                                 99.995,
                                 999.995,
                                 999999.995,
                                 0.0049999,
                                 1e-300,
                                 123456789012.345,
                                 1e14,
                                 999999999999999.0,
                                 1e15,
                                 1e300,
                                 -1e15,
                                 0.1 + 0.2,
                                 1234.5,
                                 -98765.4321,
                                 NAN,
                                 INFINITY,
                                 -INFINITY};
  // A fixed seed makes every run draw the same values, so a failing value comes back on the next
  // run.
  std::mt19937_64 gerador(20240131);
  // Whole cents up to a hundred million either way, turned into amounts by the division below.
  std::uniform_int_distribution<std::int64_t> centavos(-10'000'000'000, 10'000'000'000);
  std::uniform_real_distribution<double> expoente(-6, 16);
  for (int i = 0; i < 50000; ++i) {
    valores.push_back(static_cast<double>(centavos(gerador)) / 100.0);
    // Powers of ten from 1e-6 to 1e16, negative on even i and positive on odd i.
    valores.push_back(std::pow(10.0, expoente(gerador)) * (i % 2 ? 1 : -1));
    // Half cents and their neighbours, where the two roundings could part.
    const double meio = static_cast<double>(centavos(gerador)) / 100.0 + 0.005;
    valores.push_back(meio);
    // The doubles just below and just above the half cent, one step each way.
    valores.push_back(std::nextafter(meio, 0.0));
    valores.push_back(std::nextafter(meio, 1e300));
    valores.push_back(meio * 1.0000001);
  }
  for (const double limite : {1e9, 1e13, 1e15}) {
    valores.push_back(std::nextafter(limite, 0.0) - 0.005);
    valores.push_back(limite + 0.005);
  }
  // The forms that write into a buffer replace what the previous value left there, longer or shorter.
  std::string buffer = "a text longer than any amount, code or date";
  for (const double v : valores) {
    // std::hexfloat prints the exact bits of a failing value, which a decimal print could round
    // away.
    ASSERT_EQ(FormatarValor(v), rtl::FormatFloat("#,##0.00", v)) << std::hexfloat << v;
    // The buffer already holds the previous value's text, so this checks that a shorter result
    // leaves no tail behind.
    FormatarValor(v, buffer);
    ASSERT_EQ(buffer, FormatarValor(v)) << std::hexfloat << v;
    for (const char* padrao : {"0000", "#,##0.0##", ""}) {
      rtl::FormatFloat(buffer, padrao, v);
      ASSERT_EQ(buffer, rtl::FormatFloat(padrao, v)) << padrao << ' ' << std::hexfloat << v;
    }
  }
  // A step of 97.25 days cycles the time of day through 0, 6, 12 and 18 hours, so times that must
  // not show are mixed in with the dates.
  for (double dia = -693593; dia <= 2958465; dia += 97.25) {
    ASSERT_EQ(FormatarData(rtl::TDateTime{dia}), rtl::FormatDateTime("dd/mm/yyyy", rtl::TDateTime{dia})) << dia;
    rtl::DateToStr(buffer, rtl::TDateTime{dia});
    ASSERT_EQ(buffer, FormatarData(rtl::TDateTime{dia})) << dia;
  }
  EXPECT_EQ(FormatarData(rtl::EncodeDate(2024, 2, 29)), "29/02/2024");
  // Year 1 is padded to four digits.
  EXPECT_EQ(FormatarData(rtl::EncodeDate(1, 1, 1)), "01/01/0001");
}

}  // namespace
