// The social-security voucher typed on the parameter screen: one voucher row of the host origin from the report's
// parameters.
#pragma once

#include <string>

#include "host/LedgerCoreLib.h"

namespace plugins::KeyedPensionVoucher {

// The origin of a voucher typed on the screen; the host's TnOrigemGPSCtr is the one that gathers registered debits.
class TnOrigemGPSDigitada : public host::ledgercore::TnOrigemGPS {
public:
  // Appends the typed voucher; whether the voucher dataset holds a row afterwards. A typed amount that is not in the
  // Brazilian form, or a competence that is no date, raises EConvertError before the row is made.
  bool Gerar() override;

private:
  // pDataPgto when fine and interest are computed (pCalcMultaJuros 1), otherwise pDataVencimento.
  host::rtl::TDateTime DataPagamento() const;
  // The competence of pCompet as "mm/yyyy"; the 13th salary (pTipoGPS 2) of a December competence as "13/yyyy".
  std::string RetornarCompetencia() const;
};

}  // namespace plugins::KeyedPensionVoucher
