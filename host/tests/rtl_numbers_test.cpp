// Numbers in the Brazilian settings: integer and float texts, FloatToStr, FormatFloat and half-away rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "host/Rtl.h"

namespace {

using namespace host::rtl;

// Non-finite inputs that FloatToStr, FormatFloat and RoundHalfAway must carry through as text or
// as value.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The reader accepts surrounding whitespace, at most one leading sign, then ASCII digits only,
// with leading zeros allowed. Hex prefixes, separators, decimals, exponents and non-ASCII digits
// are all refused.
TEST(RtlNumbers, StrToIntReadsSignAndDigitsOnly) {
  struct Case {
    const char* text;
    std::int64_t value;
  };
  // Every row fits in 32 bits, so StrToInt and StrToInt64 must agree; the last row is the 32-bit
  // minimum.
  const Case good32[] = {{"12", 12},
                         {" 12 ", 12},
                         {"\t42\n", 42},
                         {"+7", 7},
                         {"-0", 0},
                         {"007", 7},
                         {"-15", -15},
                         {"2147483647", 2147483647},
                         {"-2147483648", -2147483648LL}};
  for (const Case& c : good32) {
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    EXPECT_EQ(StrToIntDef(c.text, 99), c.value) << c.text;
    EXPECT_EQ(StrToInt64(c.text), c.value) << c.text;
  }
  const char* bad[] = {"",    "   ",  "+",   "-",   "+-1", "--1", "1 2", "12a",
                       "a12", "0x10", "$10", "1,0", "1.0", "1e3", "١٢",  "½"};
  // Each failure throws EConvertError from the plain readers and returns the default from the Def
  // readers.
  for (const char* text : bad) {
    EXPECT_THROW(StrToInt(text), EConvertError) << text;
    EXPECT_EQ(StrToIntDef(text, -9), -9) << text;
    EXPECT_THROW(StrToInt64(text), EConvertError) << text;
    EXPECT_EQ(StrToInt64Def(text, -9), -9) << text;
  }
}

// StrToInt is bounded to 32 bits and StrToInt64 to 64. One past either end throws, and the Def
// variants return the default instead of wrapping. 18446744073709551616 is 2 to the 64th, beyond
// even an unsigned 64-bit value.
TEST(RtlNumbers, IntegerRangesAreChecked) {
  EXPECT_THROW(StrToInt("2147483648"), EConvertError);
  EXPECT_THROW(StrToInt("-2147483649"), EConvertError);
  EXPECT_EQ(StrToIntDef("99999999999", 3), 3);
  EXPECT_EQ(StrToInt64("99999999999"), 99999999999LL);
  EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
  EXPECT_THROW(StrToInt64("-9223372036854775809"), EConvertError);
  EXPECT_EQ(StrToInt64Def("18446744073709551616", 1), 1);
}

// The comma is the decimal separator, and the dot is never accepted, not even as a thousands
// separator. Either side of the comma may be empty, but not both. An exponent needs E or e, an
// optional sign and at least one digit.
TEST(RtlNumbers, StrToFloatTakesTheDecimalComma) {
  struct Case {
    const char* text;
    double value;
  };
  const Case good[] = {{"1234,56", 1234.56}, {"-1,5", -1.5}, {"1,5E3", 1500}, {"1,5e-2", 0.015},
                       {" 2 ", 2},           {"+3", 3},      {",5", 0.5},     {"5,", 5},
                       {"1E3", 1000},        {"-0", 0},      {"0,1", 0.1},    {"1e+2", 100},
                       {"0001,50", 1.5}};
  for (const Case& c : good) {
    EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value) << c.text;
    EXPECT_DOUBLE_EQ(StrToFloatDef(c.text, 99), c.value) << c.text;
  }
  // "1e400" overflows a double and is refused rather than read as infinity. INF and NAN are
  // refused as words even though FloatToStr writes them.
  const char* bad[] = {"",    ".",   "1.5", "1.234,56", "1,2,3", ",",   "E3",    "1E",    "1E+",  "1,5E3,1",
                       "abc", "INF", "NAN", "1 ,5",     "--1",   "+-1", "1e400", "0x1p3", "1,5 x"};
  for (const char* text : bad) {
    EXPECT_THROW(StrToFloat(text), EConvertError) << text;
    EXPECT_EQ(StrToFloatDef(text, -1.25), -1.25) << text;
  }
}

TEST(RtlNumbers, IntToStrAndIntToHex) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-5), "-5");
  // The 64-bit minimum has no positive counterpart, so its digits cannot come from negating it.
  EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  struct Case {
    std::uint64_t value;
    int digits;
    const char* text;
  };
  // IntToHex writes uppercase digits, zero-padded to the requested width and wider when the value
  // needs it. A width of 0 or 1 gives the minimal digits, and all 64 bits set give sixteen.
  const Case cases[] = {{0, 8, "00000000"},
                        {0x12AB40, 8, "0012AB40"},
                        {0xFFFFFFFF, 8, "FFFFFFFF"},
                        {0xabcdef, 8, "00ABCDEF"},
                        {255, 1, "FF"},
                        {255, 0, "FF"},
                        {0x40000008, 8, "40000008"},
                        {~0ULL, 8, "FFFFFFFFFFFFFFFF"}};
  for (const Case& c : cases) EXPECT_EQ(IntToHex(c.value, c.digits), c.text) << c.text;
}

// FloatToStr keeps at most 15 significant digits and strips trailing zeros, which hides binary
// noise: 0.1 + 0.2 is 0.30000000000000004 and prints as 0,3. Decimal exponents from -4 to 14 print
// plainly, so 1e15 and 0.00001 switch to the E form. Negative zero prints as 0.
TEST(RtlNumbers, FloatToStrIsTheShortestOf15Digits) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {1234.5, "1234,5"},
      {1, "1"},
      {0.1, "0,1"},
      {-3.25, "-3,25"},
      {0, "0"},
      {-0.0, "0"},
      {100, "100"},
      {0.1 + 0.2, "0,3"},
      {0.1 + 0.7, "0,8"},
      {1.0 / 3, "0,333333333333333"},
      {2.0 / 3, "0,666666666666667"},
      {123456789012345, "123456789012345"},
      {1e15, "1E15"},
      {1234567890123456, "1,23456789012346E15"},
      {-1e20, "-1E20"},
      {0.0001, "0,0001"},
      {0.00015, "0,00015"},
      {0.00001, "1E-5"},
      {1.5e-7, "1,5E-7"},
      {1.005, "1,005"},
      {kInf, "INF"},
      {-kInf, "-INF"},
      {kNaN, "NAN"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.text;
}

// In the pattern, dot is the decimal point and comma turns on grouping, while the output uses the
// Brazilian comma and dot. 0 forces a digit, # is optional, and quoted text and other characters
// are copied.
TEST(RtlNumbers, FormatFloatPatterns) {
  struct Case {
    const char* pattern;
    double value;
    const char* text;
  };
  // 1.005 is stored slightly below 1.005 yet rounds to 1,01, because rounding follows the decimal
  // digits. -0.004 rounds to zero and loses its sign, while -0.005 rounds away to -0,01. For
  // "0,000", the four zeros pad 5 to 0005, which groups as 0.005. An empty pattern gives the plain
  // text 1234,5.
  const Case cases[] = {
      // Amounts: half away from zero on the decimal value, never "-0,00".
      {"#,##0.00", 1.005, "1,01"},
      {"#,##0.00", 2.675, "2,68"},
      {"#,##0.00", 0.125, "0,13"},
      {"#,##0.00", 0.015, "0,02"},
      {"#,##0.00", 1.0049, "1,00"},
      {"#,##0.00", -0.004, "0,00"},
      {"#,##0.00", -0.0, "0,00"},
      {"#,##0.00", -0.005, "-0,01"},
      {"#,##0.00", 1e-20, "0,00"},
      {"#,##0.00", 0, "0,00"},
      {"#,##0.00", 100, "100,00"},
      {"#,##0.00", 1000, "1.000,00"},
      {"#,##0.00", 999.995, "1.000,00"},
      {"#,##0.00", 1234567.891, "1.234.567,89"},
      {"#,##0.00", -1234.5, "-1.234,50"},
      {"#,##0.00", 123456789.125, "123.456.789,13"},
      {"#,##0.00", 999999999.99, "999.999.999,99"},
      {"#,##0.00", -999999999.997, "-1.000.000.000,00"},  // rounds up to ten digits
      {"#,##0.00", 1234567890.12, "1.234.567.890,12"},
      {"##,###,###,##0.00", 1234567.891, "1.234.567,89"},
      {"##,###,###,##0.00", 0.5, "0,50"},
      {"##,###,###,##0.00", 12345678901.2, "12.345.678.901,20"},
      {"##,###,###,##0.00", 123456789012.34, "123.456.789.012,34"},  // more digits than placeholders
      // Codes: zero-padded, wider when the value needs it.
      {"0000", 12345, "12345"},
      {"0000", 12, "0012"},
      {"0000", 0, "0000"},
      {"0000", 1000.5, "1001"},
      {"0000", -5, "-0005"},
      {"000000", 42, "000042"},
      {"0000000000", 123456, "0000123456"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", 0.4, "0"},
      {"0", -0.4, "0"},
      {"00", 7, "07"},
      {"00", 31, "31"},
      {"0.00", 1234.5, "1234,50"},
      // Optional decimals, grouping without decimals, literals.
      {"0.##", 1.5, "1,5"},
      {"0.##", 1, "1"},
      {"0.0#", 1.25, "1,25"},
      {"0.0#", 1.2, "1,2"},
      {"#,##0", 1234567, "1.234.567"},
      {"0,000", 5, "0.005"},
      {"R$ #,##0.00", 10, "R$ 10,00"},
      {"'Total: '0", 5, "Total: 5"},
      {"0%", 12, "12%"},
      {"", 1234.5, "1234,5"},
      // Values the arithmetic may produce (a division by zero).
      {"#,##0.00", kInf, "INF"},
      {"#,##0.00", -kInf, "-INF"},
      {"#,##0.00", kNaN, "NAN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << c.pattern << " of " << c.value;
  }
}

// places may be negative, which rounds to tens: 1255 at -1 places is 1260. Halves go away from
// zero on the decimal value, so 2.675, stored just below, still gives 2.68. Values with no digit
// left to round, such as 1e300, come back unchanged.
TEST(RtlNumbers, RoundHalfAwayOnTheDecimalValue) {
  struct Case {
    double value;
    int places;
    double rounded;
  };
  const Case cases[] = {
      {1.005, 2, 1.01},    {2.675, 2, 2.68},    {0.125, 2, 0.13}, {-0.125, 2, -0.13},  {1234.5, 0, 1235},
      {-1234.5, 0, -1235}, {0.1 + 0.2, 2, 0.3}, {1255, -1, 1260}, {1.23456, 3, 1.235}, {5, 2, 5},
      {0.5, 0, 1},         {0.49, 0, 0},        {99.995, 2, 100}, {1e300, 2, 1e300},   {123456.7890123, 4, 123456.789},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfAway(c.value, c.places), c.rounded) << c.value << " " << c.places;
  // A negative value that rounds to zero gives positive zero. signbit checks this, since -0.0
  // compares equal to 0.0.
  const double zero = RoundHalfAway(-0.004, 2);
  EXPECT_EQ(zero, 0.0);
  EXPECT_FALSE(std::signbit(zero));
  // Infinity is returned as it is, and NaN stays NaN.
  EXPECT_EQ(RoundHalfAway(kInf, 2), kInf);
  EXPECT_TRUE(std::isnan(RoundHalfAway(kNaN, 2)));
}

// Every value with one decimal more than kept rounds as its decimal digits say, halves included, and gives the
// double that reading the rounded decimal gives.
TEST(RtlNumbers, RoundHalfAwayOfEveryValueOneDecimalFiner) {
  // Each i stands for i / 10^(p+1). Rounding half away on its digits is (|i| + 5) / 10 in
  // integers. For p = 2 and i = 1005, 1.005 gives 1010 / 10 = 101, so 1.01. For i = -125 it gives
  // 13, so -0.13. The expected double is that integer divided by 10^p.
  for (const int places : {0, 2, 4}) {
    const double scale = std::pow(10.0, places);
    for (std::int64_t i = -100'000; i <= 100'000; ++i) {
      const double value = static_cast<double>(i) / (scale * 10);
      const std::int64_t whole = (std::abs(i) + 5) / 10;
      // A zero result is written as 0.0. ASSERT_EQ treats -0.0 as equal, so the sign is not
      // checked here.
      const double rounded = whole == 0 ? 0.0 : static_cast<double>(i < 0 ? -whole : whole) / scale;
      ASSERT_EQ(RoundHalfAway(value, places), rounded) << value << " " << places;
    }
  }
  // Twelve integer digits plus three decimals fit in 15 significant digits, so the half in the
  // third decimal still rounds up.
  EXPECT_EQ(RoundHalfAway(123456789012.345, 2), 123456789012.35);
  EXPECT_EQ(RoundHalfAway(98765432109876.5, 2), 98765432109876.5) << "no digit beyond the fifteen";
  EXPECT_EQ(RoundHalfAway(123456789.125, 2), 123456789.13);
  // Nine places: the half in the tenth decimal rounds away from zero to -1e-9.
  EXPECT_EQ(RoundHalfAway(-0.0000000005, 9), -0.000000001);
}

}  // namespace

// The amount pattern has a direct path; it must print exactly what the general path prints (the quoted empty
// literal sends the same pattern down the general path).
TEST(RtlNumbers, TheAmountPatternPrintsAsTheGeneralRuleDoes) {
  // A xorshift64 generator with a fixed seed, so every run draws the same values and a failure
  // repeats.
  std::uint64_t state = 88172645463325252ULL;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 200000; ++i) {
    // A power of ten from 10^-3 to 10^8, chosen from twelve exponents.
    const double magnitude = std::pow(10.0, static_cast<double>(next() % 12) - 3);
    const double cents = static_cast<double>(next() % 1000000) / 1000.0;  // many exact and near half cents
    // Every third sample is a thousandths value. The rest spread over the magnitudes and are
    // divided by 997, which leaves long fractions.
    double v = (i % 3 == 0 ? cents : magnitude * static_cast<double>(next() % 100000) / 997.0);
    if (next() % 2) v = -v;
    // hexfloat prints the exact bits of a failing value so it can be reproduced.
    ASSERT_EQ(host::rtl::FormatFloat("#,##0.00", v), host::rtl::FormatFloat("#,##0.00''", v)) << std::hexfloat << v;
    ASSERT_EQ(host::rtl::FormatFloat("##,###,###,##0.00", v), host::rtl::FormatFloat("##,###,###,##0.00''", v))
        << std::hexfloat << v;
  }
}

// So do patterns of digit placeholders only, the codes' patterns, for whole numbers and others.
TEST(RtlNumbers, CodePatternsPrintAsTheGeneralRuleDoes) {
  // The patterns mix forced and optional digits, including # alone and the interleaved #0#0.
  const char* const patterns[] = {"0", "0000", "000000", "#", "##0", "#0#0"};
  // The values cover signed zero, negatives, halves and the 15-digit edge: 999999999999999 has
  // fifteen digits and 1e15 has sixteen.
  const double values[] = {0,    -0.0, 1,   -1, 7, 42, 999, 1000, 123456, -98765, 1e14 + 1, 999999999999999,
                           1e15, 2.5,  -0.4};
  // Taken by value as std::string, so pattern + "''" builds its general-path twin.
  for (const std::string pattern : patterns) {
    for (const double v : values) {
      EXPECT_EQ(host::rtl::FormatFloat(pattern, v), host::rtl::FormatFloat(pattern + "''", v)) << pattern << " " << v;
    }
  }
}
