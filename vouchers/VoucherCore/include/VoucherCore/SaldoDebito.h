// What a registered debit still owes when a voucher is printed for it: its amount less the principal of its
// payments, to the cent. A debit its payments cover gets no voucher, and the run says so in its message list.
#pragma once

#include <string>

namespace vouchers::core {

// The registered amount less the principal paid, rounded half away from zero to the cent.
double SaldoDevido(double valorDebito, double valorPago);

// Only a balance above 0,00 is billed: a voucher for nothing or for a refund would have the client pay twice.
inline bool HaSaldo(double saldo) noexcept { return saldo > 0.0; }

// "Empresa 0001, débito 1301: guia não gerada, os pagamentos cobrem o débito."
std::string GuiaNaoGerada(int codigoEmpresa, int chaveDebito);

}  // namespace vouchers::core
