// KeyedPensionVoucher: one social-security payment voucher (GPS) from the values typed on the parameter screen,
// printed through the pension voucher layouts. No table is read or written. On the screen, entering the fine and
// interest field computes them through the host calculator.
#pragma once

#include <memory>
#include <string>

#include "host/LedgerCoreLib.h"
#include "host/PrintFrameLib.h"

namespace plugins::KeyedPensionVoucher {

class TKeyedPensionVoucher : public host::printframe::TnrwBaseDll {
public:
  explicit TKeyedPensionVoucher(host::printframe::TnrwReport& report);
  ~TKeyedPensionVoucher() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamEnter(host::rtl::TObject* sender, host::printframe::TnpqParamItem& item) override;
  void DoParamExit(host::rtl::TObject* sender, host::printframe::TnpqParamItem& item) override;
  void DepoisConfigurar(host::printframe::TWinControl* parent) override;

private:
  // The amounts of the screen's last fine and interest computation: while they stay the same, a value typed over
  // the computed one is kept.
  double FValorINSS = 0.0;
  double FValorOutras = 0.0;
  // The tax-code picker of the parameter screen.
  std::unique_ptr<host::ledgercore::TnControleImposto> FControleImposto;
};

}  // namespace plugins::KeyedPensionVoucher
