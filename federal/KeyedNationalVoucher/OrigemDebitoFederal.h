// The voucher origin of the typed-in federal voucher: the run appends the one row; Gerar sets the title and the
// captions of the form by the tax group.
#pragma once

#include <string>

#include "host/LedgerCoreLib.h"

namespace plugins::KeyedNationalVoucher {

// What a run sets before the origin works (set afresh by every run).
struct TVariaveisUnidade {
  int ModeloGuia = 1;       // pModelo, 1 when empty or not a number
  std::string CodigoGrupo;  // the tax group of the screen
  bool EhSimples = false;   // CodigoGrupo is the simple-national group
};

class TnOrigemDebitoFederal final : public host::ledgercore::TnOrigemDARF {
public:
  explicit TnOrigemDebitoFederal(const TVariaveisUnidade& unidade) : unidade_(unidade) {}

  bool Gerar() override;

private:
  const TVariaveisUnidade& unidade_;
};

}  // namespace plugins::KeyedNationalVoucher
