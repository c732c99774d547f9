/*
 * Builds the 44-digit bank collection code of the union voucher from the debit's amount, due date,
 * entity, activity and inscription. FatorVencimento turns the due date into the four-digit factor,
 * which the caller passes as text to ComporCodigoBarra. FatiaEntidade supplies the entity part of
 * the free field. ComporCodigoBarra assembles 43 digits, rejects any other result, and inserts the
 * check digit returned by M11CodigoBarra after the first four.
 */
#include "CodigoBarraSindical.h"

#include <algorithm>

#include "host/ServiceCoreLib.h"
#include "host/UiCoreLib.h"
#include "support/Texts.h"

namespace plugins::UrbanUnionVoucher {

namespace rtl = host::rtl;
namespace uicore = host::uicore;

namespace {

constexpr std::string_view kBancoMoeda = "1049";
constexpr std::string_view kInicioCampoLivre = "97";
constexpr std::string_view kMeioCampoLivre = "77";
// The parts add up to 4 + 4 + 10 + 2 + 5 + 1 + 1 + 12 + 2 + 2 = 43: bank and currency, factor,
// cents, "97", slice, activity digit, kind, inscription, "77", two activity digits.
constexpr std::size_t kDigitosSemVerificador = 43;

// Day 0 of the due-date factor; the factor has four digits and starts again at 1000 once it passes 9999.
constexpr int kAnoBase = 1997, kMesBase = 10, kDiaBase = 7;
constexpr long kFatorMaximo = 9999;
constexpr long kFatorReinicio = 1000;
// The 9000 factors from 1000 to 9999 that the wrap in FatorVencimento cycles through.
constexpr long kCicloFator = kFatorMaximo - kFatorReinicio + 1;

// Ten digits of cents.
constexpr double kCentavosLimite = 1e10;

constexpr std::string_view kSemVencimento =
    "Débito sem data de vencimento: o código de barras precisa do fator de vencimento.";
constexpr std::string_view kVencimentoAnterior =
    "Vencimento %s anterior a 07/10/1997, início do fator de vencimento do código de barras.";
constexpr std::string_view kValorForaDoCampo =
    "O valor %s não cabe no código de barras, cujo campo de valor vai de 0,00 a 99.999.999,99.";
// The arguments are filled in this order: the composed length, the activity code as received, the
// entity kind and the inscription.
constexpr std::string_view kComposicaoInvalida =
    "Código de barras não montado: a composição tem %d caracteres em vez de 43 dígitos (atividade '%s', tipo de "
    "entidade %d, inscrição '%s').";

// Accepts ASCII 0 to 9 only and is true for an empty view; the length test in ComporCodigoBarra
// catches that case.
bool SoDigitos(std::string_view s) {
  return std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string FatiaEntidade(int tipoEntid, std::string_view codigoEntid) {
  const std::string e = uicore::LimparStrToInteger(rtl::Trim(codigoEntid), "0");
  // The offsets depend only on whether the cleaned code has exactly 15 digits; every other length
  // takes the shorter offsets.
  const bool quinze = rtl::Length(e) == 15;
  switch (tipoEntid) {
    case 1:
      return rtl::Copy(e, quinze ? 10 : 7, 5);
    case 2:
      return rtl::Copy(e, quinze ? 7 : 4, 3);
    case 3:
    case 4:
      return rtl::Copy(e, quinze ? 4 : 1, 3);
    default:
      return {};
  }
}

std::string FatorVencimento(rtl::TDateTime vencimento) {
  if (vencimento.IsZero()) {
    throw rtl::Exception(std::string(kSemVencimento));
  }
  // Whole days: the time of day of the due date does not count.
  const double dias = rtl::DateOf(vencimento).Value - rtl::EncodeDate(kAnoBase, kMesBase, kDiaBase).Value;
  // The zero date lands here too, being far before the base day.
  if (dias < 0) {
    throw rtl::Exception(rtl::Format(kVencimentoAnterior, {rtl::DateToStr(vencimento)}));
  }
  long fator = static_cast<long>(dias);
  // A factor of 9999 or less is kept. For 10000 days, (10000 - 1000) % 9000 + 1000 gives 1000, and
  // 10001 gives 1001.
  if (fator > kFatorMaximo) fator = (fator - kFatorReinicio) % kCicloFator + kFatorReinicio;
  // Pads with leading zeros, so 999 days gives "0999".
  return rtl::FormatFloat("0000", static_cast<double>(fator));
}

std::string ComporCodigoBarra(double valor, int tipoEntid, std::string_view codigoEntid, std::string_view codigoAtiv,
                              std::string_view inscricao, std::string_view fator) {
  // The amount is rounded to whole cents with halves away from zero: 150.50 gives 15050, printed
  // below as "0000015050".
  const double centavos = rtl::RoundHalfAway(valor * 100, 0);
  // Written as a negated range so that a NaN amount is rejected as well. 100000000.00 gives 1e10
  // cents and is refused.
  if (!(centavos >= 0 && centavos < kCentavosLimite)) {
    throw rtl::Exception(rtl::Format(kValorForaDoCampo, {support::FormatarValor(valor)}));
  }
  // An activity code with fewer than three digits yields shorter copies below, and the length
  // check then raises.
  const std::string atividade = uicore::LimparStrToInteger(codigoAtiv, "0");
  const std::string semVerificador =
      std::string(kBancoMoeda) + std::string(fator) + rtl::FormatFloat("0000000000", centavos) +
      std::string(kInicioCampoLivre) + uicore::PreencherEsquerda(FatiaEntidade(tipoEntid, codigoEntid), 5, "0") +
      rtl::Copy(atividade, 1, 1) + rtl::FormatFloat("0", tipoEntid) + rtl::Copy(inscricao, 1, 12) +
      std::string(kMeioCampoLivre) + rtl::Copy(atividade, 2, 2);
  // A negative entity kind formats as two characters containing "-", and a letter in the
  // inscription also fails the check. The message reports the length actually composed.
  if (semVerificador.size() != kDigitosSemVerificador || !SoDigitos(semVerificador)) {
    throw rtl::Exception(rtl::Format(kComposicaoInvalida, {rtl::Length(semVerificador), std::string(codigoAtiv),
                                                           tipoEntid, std::string(inscricao)}));
  }
  const std::string verificador = host::servicecore::M11CodigoBarra(semVerificador, false);
  // The check digit goes in the fifth place: "1049", the digit, then the 39 digits from the factor
  // onward, 44 in all.
  return semVerificador.substr(0, 4) + verificador + semVerificador.substr(4);
}

}  // namespace plugins::UrbanUnionVoucher
