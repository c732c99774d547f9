// PaymentsLedgerByContractor: the payments of the social-security debits of each self-employed third party
// (TIPOGPS 7 and 8) in the period, of every company, grouped by tax with subtotals and the party's total.
#pragma once

#include <memory>
#include <string>

#include "LedgerCore/CreditLines.h"
#include "LedgerCore/DetailLine.h"
#include "LedgerCore/LedgerFrame.h"
#include "LedgerCore/ThirdPartyLedger.h"
#include "host/PrintFrameLib.h"

namespace plugins::PaymentsLedgerByContractor {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwReport;
using host::rtl::TDateTime;
using host::rtl::TObject;
using host::uicore::TnClientDataSet;

class TPaymentsLedgerByContractor final : public host::printframe::TnrwBaseDll,
                                          private ledgers::core::ThirdPartyLedgerSource {
public:
  explicit TPaymentsLedgerByContractor(TnrwReport& report);
  ~TPaymentsLedgerByContractor() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamChange(TObject* sender, TnpqParamItem& item) override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;

private:
  void ValidarParametros();
  std::string MontarSqlCreditos() const;

  // What this ledger gives the walk of third parties. CarregarCreditos opens the query at the first party (and
  // looks up its columns once) and re-runs it for the others.
  TnClientDataSet& Carregar(support::ThirdPartyWalk& terceiro) override;
  std::string Cabecalho(const support::ThirdPartyWalk& terceiro) const override;
  void ImprimirDetalhe(TnClientDataSet& ds) override;

  ledgers::core::ParametrosLedger FParametros;
  // The social-security payment block bound to the query's columns, and the observation's position.
  ledgers::core::DetalheVinculado FDetalhe;
  int ixOBSERVCREDITO = -1;
  // For one run.
  std::unique_ptr<ledgers::core::EscritorDetalhe> FEscritor;
  std::unique_ptr<ledgers::core::creditos::LinhaObservacao> FObservacao;
};

}  // namespace plugins::PaymentsLedgerByContractor
