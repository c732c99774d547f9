/*
 * Computes a debit's balance rounded to the cent. Builds the message for a debit that gets no
 * voucher by filling the formatted company code and the debit key into a fixed text.
 */
#include "VoucherCore/SaldoDebito.h"

#include <string_view>

#include "host/Rtl.h"
#include "support/Texts.h"

namespace vouchers::core {

namespace rtl = host::rtl;

namespace {

constexpr std::string_view kGuiaNaoGerada = "Empresa %s, débito %s: guia não gerada, os pagamentos cobrem o débito.";

}  // namespace

double SaldoDevido(double valorDebito, double valorPago) { return rtl::RoundHalfAway(valorDebito - valorPago, 2); }

std::string GuiaNaoGerada(int codigoEmpresa, int chaveDebito) {
  return rtl::Format(kGuiaNaoGerada, {support::FormatarCodigo(codigoEmpresa), rtl::IntToStr(chaveDebito)});
}

}  // namespace vouchers::core
