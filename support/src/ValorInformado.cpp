#include "support/ValorInformado.h"

#include <string>

#include "host/Rtl.h"

namespace support {

namespace rtl = host::rtl;

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }

std::size_t Digitos(std::string_view s, std::size_t i) {
  while (i < s.size() && Digito(s[i])) ++i;
  return i;
}

// The whole part, plain or grouped in threes by points, from i; npos when it is neither.
std::size_t ParteInteira(std::string_view s, std::size_t i) {
  const std::size_t fim = Digitos(s, i);
  if (fim == i) return std::string_view::npos;
  if (fim == s.size() || s[fim] != '.') return fim;
  if (fim - i > 3) return std::string_view::npos;
  std::size_t j = fim;
  while (j < s.size() && s[j] == '.') {
    if (Digitos(s, j + 1) != j + 4) return std::string_view::npos;
    j += 4;
  }
  return j;
}

bool FormaBrasileira(std::string_view s) {
  std::size_t i = s.starts_with('-') ? 1 : 0;
  i = ParteInteira(s, i);
  if (i == std::string_view::npos) return false;
  if (i == s.size()) return true;
  // Cents at most: a third decimal ("1,005") is no amount a voucher can carry.
  return s[i] == ',' && i + 1 < s.size() && Digitos(s, i + 1) == s.size() && s.size() - i - 1 <= 2;
}

}  // namespace

double LerValorInformado(std::string_view parametro, std::string_view texto) {
  const std::string valor = rtl::Trim(texto);
  if (valor.empty()) return 0.0;
  if (!FormaBrasileira(valor)) {
    throw rtl::EConvertError("Valor inválido em " + std::string(parametro) + ": '" + std::string(texto) +
                             "'. Informe o valor com vírgula decimal, como 1.234,56.");
  }
  return rtl::StrToFloat(rtl::StringReplace(valor, ".", "", rtl::ReplaceFlags::All));
}

}  // namespace support
