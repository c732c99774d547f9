// KeyedNationalVoucher: one federal tax payment voucher (DARF) from the values typed on the parameter screen, printed
// through the federal voucher layouts. No table is read or written.
#pragma once

#include <string>

#include "OrigemDebitoFederal.h"
#include "host/PrintFrameLib.h"

namespace plugins::KeyedNationalVoucher {

using host::printframe::TnrwReport;
using host::printframe::TWinControl;

class TKeyedNationalVoucher final : public host::printframe::TnrwBaseDll {
public:
  explicit TKeyedNationalVoucher(TnrwReport& report);
  ~TKeyedNationalVoucher() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DepoisConfigurar(TWinControl* parent) override;

private:
  struct TValores;

  // Raises when a revenue code collected only through DCTFWeb is asked for a period from the cut-over on.
  void ValidarCompetenciaDCTFWeb();
  // The typed amounts, each read in the Brazilian form; raises naming the first that is not.
  TValores LerValores();
  void Imprimir(const TValores& valores);

  TVariaveisUnidade unidade_;
};

}  // namespace plugins::KeyedNationalVoucher
