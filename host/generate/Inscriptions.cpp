/*
 * Builds CNPJ and CPF digit strings and appends two modulo-11 check digits to each. The second
 * check digit is computed over the body plus the first.
 */
#include "Inscriptions.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace host::generate {

namespace {

// Weights align to the right: twelve digits use the last twelve weights (5 to 2, then 9 to 2),
// thirteen use all of them. A remainder below 2 gives digit 0.
int CnpjDigit(std::string_view digits) {
  static constexpr std::array<int, 13> kWeights = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  int sum = 0;
  const std::size_t offset = kWeights.size() - digits.size();
  for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * kWeights[offset + i];
  const int rest = sum % 11;
  return rest < 2 ? 0 : 11 - rest;
}

// Weights run from size + 1 down to 2: 10 to 2 for nine digits, 11 to 2 for ten. The digit is sum
// × 10 % 11, with 10 mapped to 0.
int CpfDigit(std::string_view digits) {
  int sum = 0;
  const int first = static_cast<int>(digits.size()) + 1;
  for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * (first - static_cast<int>(i));
  const int rest = sum * 10 % 11;
  return rest == 10 ? 0 : rest;
}

}  // namespace

std::string Cnpj(std::int64_t root, int branch) {
  std::string s = fmt::format("{:08}{:04}", root, branch);
  s += static_cast<char>('0' + CnpjDigit(s));
  s += static_cast<char>('0' + CnpjDigit(s));
  return s;
}

std::string Cpf(Random& r) {
  std::string s = fmt::format("{:09}", r.Between(100000000, 999999998));
  // A body whose digits are all alike gets its last digit moved by one (9 becomes 8), so the
  // result never repeats a single digit.
  if (s.find_first_not_of(s[0]) == std::string::npos) s[8] = s[8] == '9' ? '8' : static_cast<char>(s[8] + 1);
  s += static_cast<char>('0' + CpfDigit(s));
  s += static_cast<char>('0' + CpfDigit(s));
  return s;
}

}  // namespace host::generate
