/*
 * Checks a typed amount against the Brazilian form and reads it. Normalizar walks the trimmed text
 * once, copying the sign, the digits and the decimal comma into a new string and dropping the
 * thousands points. LerValorDigitado then converts that string, or raises a conversion error that
 * names the parameter.
 */
#include "TypedAmount/ValorDigitado.h"

#include <cctype>
#include <string>

#include "host/Rtl.h"

namespace vouchers::typed {

namespace rtl = host::rtl;

namespace {

// The cast keeps bytes above 127, such as accented letters, out of the negative range that isdigit
// does not accept.
bool Digito(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The digits of the integer part and the decimals, points removed; false when the text is outside the form.
bool Normalizar(std::string_view texto, std::string& numero) {
  std::size_t i = 0;
  if (i < texto.size() && texto[i] == '-') numero += texto[i++];
  const std::size_t inicio = i;
  while (i < texto.size() && Digito(texto[i])) numero += texto[i++];
  const std::size_t primeiroGrupo = i - inicio;
  if (primeiroGrupo == 0) return false;
  if (i < texto.size() && texto[i] == '.') {
    // A first group of more than three digits cannot be followed by points, so "1234.567" is
    // refused.
    if (primeiroGrupo > 3) return false;
    while (i < texto.size() && texto[i] == '.') {
      ++i;
      std::size_t grupo = 0;
      while (i < texto.size() && Digito(texto[i])) {
        numero += texto[i++];
        ++grupo;
      }
      // Every group after a point must have exactly three digits, so "1.00" and "1.0000,00" fail
      // here.
      if (grupo != 3) return false;
    }
  }
  if (i < texto.size() && texto[i] == ',') {
    numero += texto[i++];
    std::size_t decimais = 0;
    while (i < texto.size() && Digito(texto[i])) {
      numero += texto[i++];
      ++decimais;
    }
    if (decimais == 0) return false;
  }
  return i == texto.size();
}

}  // namespace

double LerValorDigitado(std::string_view parametro, std::string_view texto) {
  const std::string limpo = rtl::Trim(texto);
  // A blank or all-space text reads as 0 and raises nothing.
  if (limpo.empty()) return 0.0;
  std::string numero;
  if (!Normalizar(limpo, numero)) {
    throw rtl::EConvertError(
        rtl::Format("Valor inválido em %s: \"%s\". Informe o valor com vírgula decimal e, se "
                    "quiser, ponto nos milhares (por exemplo 1.234,56).",
                    {parametro, limpo}));
  }
  return rtl::StrToFloat(numero);
}

}  // namespace vouchers::typed
