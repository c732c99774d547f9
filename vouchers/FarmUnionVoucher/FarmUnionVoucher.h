// FarmUnionVoucher: the contribution voucher of a rural workers' federation, one per row of the report's dataset
// (the contribution debits with their federation), printed as many times as asked, with the federation's address
// captions and the contribution, fine, interest and correction of the voucher. Nothing is written.
#pragma once

#include <string>

#include "host/PrintFrameLib.h"

namespace plugins::FarmUnionVoucher {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwReport;
using host::rtl::TObject;

class TFarmUnionVoucher final : public host::printframe::TnrwBaseDll {
public:
  explicit TFarmUnionVoucher(TnrwReport& report);
  ~TFarmUnionVoucher() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;
};

}  // namespace plugins::FarmUnionVoucher
