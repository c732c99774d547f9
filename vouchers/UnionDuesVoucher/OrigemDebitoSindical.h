// The union voucher origin of the registered union debits: one voucher row per debit of DEBITOSINDICAL that the
// run's filters select, with the union's and the establishment's data, the contribution kind and, when totals print,
// the fine, interest and correction of the debit.
#pragma once

#include <string>

#include "host/LedgerCoreLib.h"

namespace plugins::UnionDuesVoucher {

class TnOrigemDebitoSindical : public host::ledgercore::TnOrigemGRCS {
public:
  // Appends the voucher rows; whether the voucher dataset holds any afterwards.
  bool Gerar() override;

private:
  // "Unico" for a company with one establishment, else "Princ" for establishment 1 and "Filial" for the others;
  // `quantidade` := the company's establishments. "Outro" when the count gives no value (quantidade unchanged).
  std::string TipoEstabelecimento(int codigoEmpresa, int codigoEstab, int& quantidade);
};

}  // namespace plugins::UnionDuesVoucher
