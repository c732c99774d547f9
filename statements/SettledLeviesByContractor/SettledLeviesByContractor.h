// Statement of the social-security contributions paid for third parties: for each third party of the main dataset,
// the payments of the period of its social-security debits, whatever the company, grouped by tax group, with the fine
// and interest paid and their percentages; totals per tax group and per third party.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "LevyCore/Credit.h"
#include "LevyCore/Debit.h"
#include "LevyCore/Groups.h"
#include "LevyCore/Statement.h"
#include "host/PrintFrameLib.h"
#include "support/ThirdPartyWalk.h"

namespace plugins::SettledLeviesByContractor {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwBaseDll;
using host::printframe::TnrwReport;
using host::rtl::TObject;
using host::uicore::TnClientDataSet;
using levycore::TRecTotalCredito;

class TSettledLeviesByContractor final : public TnrwBaseDll, private support::ThirdPartySteps {
public:
  explicit TSettledLeviesByContractor(TnrwReport& report);
  ~TSettledLeviesByContractor() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamChange(TObject* sender, TnpqParamItem& item) override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;

private:
  // One third party's block on the third-party walk.
  void ImprimirTerceiro() override;

  TnClientDataSet& CarregarCreditos();
  void ImprimirLinhaEmBranco();
  void ImprimirTotal(const std::string& text, const TRecTotalCredito& total);

  levycore::Periodo FPeriodo;
  std::string FCodigoGrupoImposto;
  // Positions of the columns of curGPSTerceiro.
  levycore::CreditColumns FColunas;

  // What a run prints with; they live from the parameter checks to the clean-up. The walk keeps curGPSTerceiro.
  std::optional<levycore::CreditPrinters> FImpressao;
  std::unique_ptr<support::ThirdPartyWalk> FTerceiros;
};

}  // namespace plugins::SettledLeviesByContractor
