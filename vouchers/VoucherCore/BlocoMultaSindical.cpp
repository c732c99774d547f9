/*
 * Reads the user's calculation kind and issue date, then holds one run's fine, interest and
 * correction. Kinds 1 to 3 push each debit into the host's shared calculator and read the three
 * amounts back. Kind 4 keeps the typed-in amounts. A failed read or store sets all three to
 * kFalhaCalculo: Falhou detects that mark, Soma counts it as 0, and TextoAcrescimo prints it once
 * as "Erro" and then zeroes it.
 */
#include "VoucherCore/BlocoMultaSindical.h"

#include <array>

#include "host/LedgerCoreLib.h"
#include "support/Texts.h"

namespace vouchers::core {

namespace rtl = host::rtl;
using host::ledgercore::ControleMultaJuro;

namespace {

// Indexed by kind minus one, so kind 1 selects "FEDERAL" and kind 3 selects "GRCS".
constexpr std::array<std::string_view, 3> kTiposCalculo = {"FEDERAL", "INSS", "GRCS"};
constexpr std::string_view kTabelaDebito = "DEBITOSINDICAL";
constexpr std::string_view kChaveDebito = "CHAVEDEBITOSIND";

}  // namespace

int LerTipoCalculo(std::string_view texto) {
  const int tipo = rtl::StrToIntDef(texto, 0);
  // "" and "x" fall back to 0 through StrToIntDef. "5" and "-1" parse, but they lie outside 0 to
  // 4, so they also become 0.
  return tipo >= 0 && tipo <= 4 ? tipo : 0;
}

rtl::TDateTime LerDataEmissao(std::string_view texto, bool obrigatoria) {
  // Text that is not a valid date, such as "31/02/2024", yields the default zero date, which the
  // check below rejects when the date is required.
  const rtl::TDateTime data = rtl::StrToDateDef(texto, rtl::TDateTime{});
  if (obrigatoria && data.IsZero()) {
    throw rtl::EConvertError("Data de emissão inválida: '" + std::string(texto) +
                             "'. Informe a data até a qual a multa e os juros são calculados.");
  }
  return data;
}

TBlocoMultaSindical::TBlocoMultaSindical(int tipo, Acrescimos informados)
    : tipo_(tipo), valores_(tipo == 4 ? informados : Acrescimos{}) {}

void TBlocoMultaSindical::Calcular(const DebitoSindical& d, rtl::TDateTime dataLimite, bool gravarPrevisao,
                                   host::printframe::TnrwReport& report) {
  // Kinds 0 and 4 return here, so no setter runs and the typed-in or zero amounts stay as they
  // are.
  if (!CalculaNoHost()) return;
  ControleMultaJuro().SetCodigoEmpresa(d.codigoEmpresa);
  ControleMultaJuro().SetCodigoEstab(d.codigoEstab);
  ControleMultaJuro().SetCodigoImposto(d.codigoImposto);
  ControleMultaJuro().SetVariacaoImposto(d.variacaoImposto);
  ControleMultaJuro().SetDataVencimento(d.dataVencimento);
  ControleMultaJuro().SetDataLimite(dataLimite);
  ControleMultaJuro().SetValorDebito(d.valorDebito);
  // Kind 2 reads kTiposCalculo[1], "INSS". The early return keeps this index within 0 to 2.
  ControleMultaJuro().SetTipoCalculo(kTiposCalculo[static_cast<std::size_t>(tipo_) - 1]);
  try {
    valores_.multa = ControleMultaJuro().ValorMulta();
    valores_.juros = ControleMultaJuro().ValorJuro();
    valores_.correcao = ControleMultaJuro().ValorCorrecao();
    if (gravarPrevisao) {
      ControleMultaJuro().GravarPrevisao(kTabelaDebito, kChaveDebito, d.codigoEmpresa, d.codigoEstab, d.chaveDebito,
                                         dataLimite, valores_.juros, valores_.multa, valores_.correcao);
    }
  } catch (const rtl::Exception& e) {
    // All three amounts are overwritten together, because Falhou needs the mark on every one of
    // them. Amounts already read before the throw are discarded too.
    valores_ = {kFalhaCalculo, kFalhaCalculo, kFalhaCalculo};
    report.MsgMensagem(0, e.Message());
  }
}

bool TBlocoMultaSindical::Falhou() const noexcept {
  return valores_.multa == kFalhaCalculo && valores_.juros == kFalhaCalculo && valores_.correcao == kFalhaCalculo;
}

double TBlocoMultaSindical::Soma() const noexcept {
  return Falhou() ? 0.0 : valores_.multa + valores_.juros + valores_.correcao;
}

std::string TextoAcrescimo(double& valor) {
  if (valor == kFalhaCalculo) {
    valor = 0.0;
    return "Erro";
  }
  return support::FormatarValor(valor);
}

}  // namespace vouchers::core
