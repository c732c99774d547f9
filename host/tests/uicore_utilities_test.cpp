/*
 * Tests the string and number helpers: decimal rounding, left padding, keeping only digits,
 * splitting, joining optional SQL and history text, and the defaults of the test environment.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "host/UiCoreLib.h"

namespace {

using namespace host::uicore;

// Rounding follows the decimal value written, not the nearest binary double. 1.005 is stored a
// little below 1.005 yet gives 1.01. 1234.5649 gives 1234.56, with no second rounding through
// 1234.565.
TEST(UiCoreUtilities, RoundValorHalfAwayFromZeroOnTheDecimalValue) {
  EXPECT_DOUBLE_EQ(RoundValor(1.005, 2), 1.01);
  EXPECT_DOUBLE_EQ(RoundValor(-1.005, 2), -1.01);
  EXPECT_DOUBLE_EQ(RoundValor(2.675, 2), 2.68);
  EXPECT_DOUBLE_EQ(RoundValor(0.1 + 0.2, 2), 0.3);
  EXPECT_DOUBLE_EQ(RoundValor(1234.5649, 2), 1234.56);
}

// Width counts characters, not UTF-8 bytes, so "ção" needs two fill characters for width 5. Only
// the first character of the fill is used, an empty fill pads nothing, and longer text is never
// cut.
TEST(UiCoreUtilities, PreencherEsquerdaPadsToTheWidthInCharacters) {
  EXPECT_EQ(PreencherEsquerda("123", 5, "0"), "00123");
  EXPECT_EQ(PreencherEsquerda("abc", 10, " "), "       abc");
  EXPECT_EQ(PreencherEsquerda("123456", 5, "0"), "123456");
  EXPECT_EQ(PreencherEsquerda("", 3, "0"), "000");
  EXPECT_EQ(PreencherEsquerda("ção", 5, "*"), "**ção");
  EXPECT_EQ(PreencherEsquerda("1", 3, "ab"), "aa1");
  EXPECT_EQ(PreencherEsquerda("1", 3, ""), "1");
}

// Only ASCII 0-9 are kept, so a full-width digit is dropped. Leading zeros survive, and the second
// argument is returned when no digit is left.
TEST(UiCoreUtilities, LimparStrToIntegerKeepsTheAsciiDigits) {
  EXPECT_EQ(LimparStrToInteger("12.345.678/0001-90", "0"), "12345678000190");
  EXPECT_EQ(LimparStrToInteger("000.000.00000.0", "0"), "000000000000");
  EXPECT_EQ(LimparStrToInteger("abc", "0"), "0");
  EXPECT_EQ(LimparStrToInteger("", ""), "");
  EXPECT_EQ(LimparStrToInteger("１2", "0"), "2");
}

// Empty pieces between and after separators are kept, and the separator may be several characters
// long. An empty text gives no piece at all, not one empty piece.
TEST(UiCoreUtilities, StrToStrArraySplitsAtEverySeparator) {
  EXPECT_EQ(StrToStrArray("1.01;1.02;2", ";"), (TnStringArray{"1.01", "1.02", "2"}));
  EXPECT_EQ(StrToStrArray("a;;b;", ";"), (TnStringArray{"a", "", "b", ""}));
  EXPECT_EQ(StrToStrArray("a, b", ", "), (TnStringArray{"a", "b"}));
  EXPECT_EQ(StrToStrArray("abc", ";"), (TnStringArray{"abc"}));
  EXPECT_TRUE(StrToStrArray("", ";").empty());
}

// TemDados joins its three parts only when the middle one is not blank; otherwise the suffix is
// dropped too. MontarHist trims both parts and joins the non-empty ones with one space.
TEST(UiCoreUtilities, TemDadosAndMontarHist) {
  EXPECT_EQ(TemDados(" where ", "(C = 1)", ""), " where (C = 1)");
  EXPECT_EQ(TemDados(" where ", "", " order by 1"), "");
  EXPECT_EQ(TemDados(" where ", "   ", ""), "");
  EXPECT_EQ(MontarHist("  Pagamento de DARF  ", "ref. 03/2024"), "Pagamento de DARF ref. 03/2024");
  EXPECT_EQ(MontarHist("Pagamento ", ""), "Pagamento");
  EXPECT_EQ(MontarHist("", "ref. 03/2024"), "ref. 03/2024");
  std::string history = "a longer history of the line before";
  // The three-argument MontarHist overwrites the history every time. With an empty description the
  // complement is kept as given, spaces included.
  for (const auto& [description, complement, expected] : {std::tuple{" Pagamento ", " ", "Pagamento"},
                                                          {"", " ref. ", " ref. "},
                                                          {"Pagamento", "ref.", "Pagamento ref."}}) {
    MontarHist(description, complement, history);
    EXPECT_EQ(history, expected) << description << "|" << complement;
  }
}

// In the test host EhWeb answers false, and LogDebug must accept a line without raising.
TEST(UiCoreUtilities, EnvironmentDefaults) {
  EXPECT_FALSE(EhWeb());
  LogDebug("AInscrFed: 123");
}

}  // namespace
