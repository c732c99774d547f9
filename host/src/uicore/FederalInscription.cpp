// CPF, CNPJ and CEI: kind by digit count or by the stored code, and the modulo-11 check digits. The CNPJ may be
// alphanumeric (the form issued from 2026): its first twelve positions are digits or upper-case letters, each worth its
// ASCII code minus 48 in the sums, and its two check digits stay numeric.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "host/UiCoreLib.h"

namespace host::uicore {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsMaskSeparator(char c) { return c == '.' || c == '-' || c == '/' || c == ' ' || c == '\t'; }

// The characters of an inscription without its mask separators; none when anything else than digits, letters
// (upper-cased) and separators is present.
std::optional<std::string> Unmasked(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (IsMaskSeparator(c)) continue;
    if (IsDigit(c) || (c >= 'A' && c <= 'Z')) {
      kept += c;
    } else if (c >= 'a' && c <= 'z') {
      kept += static_cast<char>(c - 'a' + 'A');
    } else {
      return std::nullopt;
    }
  }
  return kept;
}

bool AllSame(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [&](char c) { return c == text.front(); });
}

// Modulo 11 over the weights from the left: remainder below 2 gives 0, else 11 minus the remainder.
template <std::size_t N>
int Modulo11(std::string_view values, const std::array<int, N>& weights) {
  int sum = 0;
  for (std::size_t i = 0; i < N; ++i) sum += (values[i] - '0') * weights[i];
  const int remainder = sum % 11;
  return remainder < 2 ? 0 : 11 - remainder;
}

bool IsAlphanumericCnpj(std::string_view text) {
  return text.size() == 14 && IsDigit(text[12]) && IsDigit(text[13]) &&
         std::any_of(text.begin(), text.begin() + 12, [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

TnTipoInscrFederal TipoInscrFederal(std::string_view inscription) {
  const auto unmasked = Unmasked(inscription);
  if (unmasked && IsAlphanumericCnpj(*unmasked)) return TnTipoInscrFederal::CNPJ;
  const auto digits = std::count_if(inscription.begin(), inscription.end(), IsDigit);
  switch (digits) {
    case 11:
      return TnTipoInscrFederal::CPF;
    case 14:
      return TnTipoInscrFederal::CNPJ;
    case 12:
      return TnTipoInscrFederal::CEI;
    default:
      return TnTipoInscrFederal::Outro;
  }
}

std::optional<TnTipoInscrFederal> TipoInscrFederalGravado(int tipoInscr) {
  switch (tipoInscr) {
    case 1:
      return TnTipoInscrFederal::CPF;
    case 2:
      return TnTipoInscrFederal::CNPJ;
    case 3:
      return TnTipoInscrFederal::CEI;
    default:
      return std::nullopt;
  }
}

bool ValidarCPF(std::string_view cpf, bool /*showMessage*/) {
  const auto digits = Unmasked(cpf);
  if (!digits || digits->size() != 11 || !std::all_of(digits->begin(), digits->end(), IsDigit) || AllSame(*digits))
    return false;
  static constexpr std::array<int, 9> kFirst = {10, 9, 8, 7, 6, 5, 4, 3, 2};
  static constexpr std::array<int, 10> kSecond = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
  return Modulo11(*digits, kFirst) == (*digits)[9] - '0' && Modulo11(*digits, kSecond) == (*digits)[10] - '0';
}

bool ValidarCNPJ(std::string_view cnpj, bool /*showMessage*/) {
  const auto chars = Unmasked(cnpj);
  if (!chars || chars->size() != 14 || !IsDigit((*chars)[12]) || !IsDigit((*chars)[13]) || AllSame(*chars))
    return false;
  static constexpr std::array<int, 12> kFirst = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  static constexpr std::array<int, 13> kSecond = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  return Modulo11(*chars, kFirst) == (*chars)[12] - '0' && Modulo11(*chars, kSecond) == (*chars)[13] - '0';
}

}  // namespace host::uicore
