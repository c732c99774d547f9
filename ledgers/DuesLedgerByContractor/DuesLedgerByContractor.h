// DuesLedgerByContractor: the social-security debits of each self-employed third party (TIPOGPS 7 and 8) of the
// period, of every company, grouped by tax with subtotals and the party's total.
#pragma once

#include <memory>
#include <string>

#include "LedgerCore/DetailLine.h"
#include "LedgerCore/LedgerFrame.h"
#include "LedgerCore/ThirdPartyLedger.h"
#include "host/PrintFrameLib.h"

namespace plugins::DuesLedgerByContractor {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwReport;
using host::rtl::TDateTime;
using host::rtl::TObject;
using host::uicore::TnClientDataSet;

class TDuesLedgerByContractor final : public host::printframe::TnrwBaseDll,
                                      private ledgers::core::ThirdPartyLedgerSource {
public:
  explicit TDuesLedgerByContractor(TnrwReport& report);
  ~TDuesLedgerByContractor() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamChange(TObject* sender, TnpqParamItem& item) override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;

private:
  void ValidarParametros();
  std::string MontarSqlDebitos() const;

  // What this ledger gives the walk of third parties.
  TnClientDataSet& Carregar(support::ThirdPartyWalk& terceiro) override;
  std::string Cabecalho(const support::ThirdPartyWalk& terceiro) const override;
  void ImprimirDetalhe(TnClientDataSet& ds) override;

  ledgers::core::ParametrosLedger FParametros;
  // The employees' social-security block bound to the query's columns after every opening and refresh.
  ledgers::core::DetalheVinculado FDetalhe;
  std::unique_ptr<ledgers::core::EscritorDetalhe> FEscritor;  // lives for one run
};

}  // namespace plugins::DuesLedgerByContractor
