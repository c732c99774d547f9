// CityTaxVoucher: the payment voucher of municipal tax debits, one per row of the report's dataset (the debits with
// their establishment and municipality), printed as many times as asked. With fine and interest, from the host
// calculator or typed in, the voucher's amount, due date and forecasts are written back to the debit before its
// voucher prints, each row in a write transaction of its own.
#pragma once

#include <string>

#include "host/PrintFrameLib.h"

namespace plugins::CityTaxVoucher {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwReport;
using host::printframe::TWinControl;
using host::rtl::TObject;

class TCityTaxVoucher final : public host::printframe::TnrwBaseDll {
public:
  explicit TCityTaxVoucher(TnrwReport& report);
  ~TCityTaxVoucher() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DepoisConfigurar(TWinControl* parent) override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;
};

}  // namespace plugins::CityTaxVoucher
