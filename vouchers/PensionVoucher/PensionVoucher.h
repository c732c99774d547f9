// Social-security payment vouchers (GPS) of the registered social-security debits: the host's debit origin gathers
// one voucher row per debit to pay, inside a read-write transaction (it stores the fine and interest forecasts),
// and a host pension voucher layout prints them; the origin's warnings close the run's message list.
#pragma once

#include <memory>
#include <string>

#include "host/LedgerCoreLib.h"
#include "host/PrintFrameLib.h"

namespace plugins::PensionVoucher {

class TPensionVoucher : public host::printframe::TnrwBaseDll {
public:
  explicit TPensionVoucher(host::printframe::TnrwReport& report);
  ~TPensionVoucher() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DepoisConfigurar(host::printframe::TWinControl* parent) override;

private:
  // The tax-code picker of the parameter screen.
  std::unique_ptr<host::ledgercore::TnControleImposto> FControleImposto;
};

}  // namespace plugins::PensionVoucher
