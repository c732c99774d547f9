// Union-contribution vouchers from the registered union debits: the voucher origin gathers one row per debit and a
// host union voucher layout prints them.
#pragma once

#include <string>

#include "host/PrintFrameLib.h"

namespace plugins::UnionDuesVoucher {

class TUnionDuesVoucher : public host::printframe::TnrwBaseDll {
public:
  using TnrwBaseDll::TnrwBaseDll;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamEnter(host::rtl::TObject* sender, host::printframe::TnpqParamItem& item) override;
  void DoParamExit(host::rtl::TObject* sender, host::printframe::TnpqParamItem& item) override;

  // The registered name of the layout pModelo selects; for a model without one, the run's action name from its
  // fourth character on.
  std::string BuscarNomeInternoRelatorio();
};

}  // namespace plugins::UnionDuesVoucher
