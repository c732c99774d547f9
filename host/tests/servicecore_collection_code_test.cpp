/*
 * Checks two things for a 44-digit collection barcode: the modulus-11 general check digit and the
 * digitable line built from it. WithoutCheckDigit removes the fifth character, where the barcode
 * holds that digit, so M11CodigoBarra receives only the digits it weighs. The digitable line
 * splits the free field into three groups that carry their own check digits. It then gives the
 * general digit and the 14 digits that follow it in the barcode. Empty input, non-digits and
 * lengths other than 44 must raise EConvertError.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/ServiceCoreLib.h"

namespace {

using host::rtl::EConvertError;
using host::servicecore::LinhaDigitavel;
using host::servicecore::M11CodigoBarra;

// A published bank collection code and its digitable line.
constexpr const char* kBankCode = "00193373700000001000500940144816060680935031";
// A union contribution code: bank 104, currency 9, factor 1000, amount 1.234,50, free field 97 01234 1 1
// 123456789012 77 23.
constexpr const char* kUnionCode = "10491100000001234509701234111234567890127723";

std::string WithoutCheckDigit(std::string code) { return code.erase(4, 1); }

TEST(ServiceCoreCollectionCode, M11CodigoBarraGeneralCheckDigit) {
  EXPECT_EQ(M11CodigoBarra(WithoutCheckDigit(kBankCode), false), "3");
  EXPECT_EQ(M11CodigoBarra(WithoutCheckDigit(kUnionCode), false), "1");
  const std::string zeros(42, '0');
  // Weights run 2 to 9 from the rightmost digit and then repeat. A lone 1 at the right weighs 2,
  // so the sum is 2, the remainder is 2, and 11 − 2 = 9.
  EXPECT_EQ(M11CodigoBarra(zeros + "1", false), "9");  // sum 2
  EXPECT_EQ(M11CodigoBarra(zeros + "0", false), "1");  // 11 - 0 gives 11
  EXPECT_EQ(M11CodigoBarra(zeros + "6", false), "1");  // 11 - 1 gives 10
  EXPECT_EQ(M11CodigoBarra("100000000", false), "9");  // the ninth digit from the right weighs 2 again
  EXPECT_THROW(M11CodigoBarra("", false), EConvertError);
  EXPECT_THROW(M11CodigoBarra("10491 000", false), EConvertError);
}

TEST(ServiceCoreCollectionCode, LinhaDigitavelFieldsAndCheckDigits) {
  // The fourth group is the barcode's fifth digit ("3"), and the last group repeats the barcode's
  // characters 6 to 19 ("37370000000100").
  EXPECT_EQ(LinhaDigitavel(kBankCode), "00190.50095 40144.816069 06809.350314 3 37370000000100");
  EXPECT_EQ(LinhaDigitavel(kUnionCode), "10499.70120 34111.234562 78901.277232 1 10000000123450");
  EXPECT_EQ(LinhaDigitavel(std::string(44, '0')), "00000.00000 00000.000000 00000.000000 0 00000000000000");
  EXPECT_THROW(LinhaDigitavel(std::string(43, '1')), EConvertError);
  EXPECT_THROW(LinhaDigitavel(std::string(45, '1')), EConvertError);
  EXPECT_THROW(LinhaDigitavel(std::string(43, '1') + "x"), EConvertError);
}

}  // namespace
