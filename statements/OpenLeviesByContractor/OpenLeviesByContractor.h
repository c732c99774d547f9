// Statement of the social-security debits of third parties that are not settled: for each third party of the main
// dataset, its self-employed debits of the period grouped by tax, with the open balance and, when asked, fine and
// interest to a base date; a total per tax and per party.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "LevyCore/Debit.h"
#include "LevyCore/Groups.h"
#include "LevyCore/Statement.h"
#include "host/PrintFrameLib.h"
#include "support/ThirdPartyWalk.h"

namespace plugins::OpenLeviesByContractor {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwBaseDll;
using host::printframe::TnrwReport;
using host::rtl::TDateTime;
using host::rtl::TObject;
using host::uicore::TnClientDataSet;
using levycore::TRecTotalDebito;

class TOpenLeviesByContractor final : public TnrwBaseDll, private support::ThirdPartySteps {
public:
  explicit TOpenLeviesByContractor(TnrwReport& report);
  ~TOpenLeviesByContractor() override;

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamEnter(TObject* sender, TnpqParamItem& item) override;
  void DoParamExit(TObject* sender, TnpqParamItem& item) override;

private:
  // The variables of a debit line.
  using VariaveisLinha = levycore::VariaveisDebitoPeriodo;

  // The party's block (ImprimirTerceiro).
  void ImprimirTerceiro() override;
  TnClientDataSet& CarregarDebitos();
  void ImprimirDebito(TnClientDataSet& query, levycore::PaidLookup& pagamentos, const std::string& textoTerceiro,
                      TRecTotalDebito& totalImposto, TRecTotalDebito& totalTerceiro);
  void ImprimirLinhaEmBranco();
  void ImprimirTotal(const std::string& text, const TRecTotalDebito& total);

  levycore::ParametrosDebitos FParametros;

  int ixCHAVEDEBITO = -1;
  int ixCODIGOIMPOSTO = -1;
  int ixVARIACAOIMPOSTO = -1;
  int ixDATAVENCIMENTO = -1;
  int ixDATALCTOCTR = -1;
  int ixDATAFINAL = -1;
  int ixVALORDEBITO = -1;
  int ixDESCRIMPOSTO = -1;
  int ixCODIGOGRUPOIMPOSTO = -1;
  int ixCODIGOEMPRESA = -1;

  // What a run prints with; they live from the parameter checks to the clean-up. The walk owns curGPSTerceiro.
  std::optional<levycore::Impressao> FImpressao;
  std::optional<VariaveisLinha> FLinha;
  std::unique_ptr<support::ThirdPartyWalk> FTerceiros;
};

}  // namespace plugins::OpenLeviesByContractor
