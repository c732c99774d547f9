// The bank collection bar code (44 digits: bank, currency, general check digit, due-date factor, amount, 25-digit
// free field) and its digitable line.
#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "host/ServiceCoreLib.h"

namespace host::servicecore {
namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Weights 2, 1, 2, 1 ... from the right; a product above 9 counts as the sum of its digits.
char Modulo10(std::string_view digits) {
  int sum = 0;
  int weight = 2;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    const int product = (*it - '0') * weight;
    sum += product / 10 + product % 10;
    weight = 3 - weight;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// A field of the digitable line: its digits plus the modulo-10 digit, a point after the fifth.
std::string LineField(std::string_view digits) {
  std::string field(digits);
  field += Modulo10(digits);
  return field.substr(0, 5) + "." + field.substr(5);
}

}  // namespace

std::string M11CodigoBarra(std::string_view code43, bool /*flag*/) {
  if (!AllDigits(code43)) throw rtl::EConvertError(fmt::format("Código de barras inválido: '{}'", code43));
  int sum = 0;
  int weight = 2;
  for (auto it = code43.rbegin(); it != code43.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = weight == 9 ? 2 : weight + 1;
  }
  const int digit = 11 - sum % 11;
  return std::string(1, static_cast<char>('0' + (digit == 0 || digit == 10 || digit == 11 ? 1 : digit)));
}

std::string LinhaDigitavel(std::string_view code44) {
  if (code44.size() != 44 || !AllDigits(code44))
    throw rtl::EConvertError(fmt::format("Código de barras inválido: '{}'", code44));
  const std::string first = std::string(code44.substr(0, 4)) + std::string(code44.substr(19, 5));
  return LineField(first) + " " + LineField(code44.substr(24, 10)) + " " + LineField(code44.substr(34, 10)) + " " +
         std::string(1, code44[4]) + " " + std::string(code44.substr(5, 14));
}

}  // namespace host::servicecore
