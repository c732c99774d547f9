// PostingCheckManagerial: the managerial (cost-centre) postings the posting process would send to bookkeeping for
// the period, one line per managerial posting under its accounting posting, with the company's line counts and
// debit and credit sums.
#pragma once

#include <string>

#include "PostingCheckCore/PostingCheck.h"

namespace plugins::PostingCheckManagerial {

using host::printframe::TnrwReport;
using host::uicore::TnClientDataSet;
using ledgers::postingcheck::Lancamento;

class TPostingCheckManagerial final : public ledgers::postingcheck::TPostingCheck {
public:
  explicit TPostingCheckManagerial(TnrwReport& report);
  ~TPostingCheckManagerial() override;

private:
  void PrepararModulos() override;
  void VincularColunas(TnClientDataSet& contabeis) override;
  void ImprimirLancamento(TnClientDataSet& contabeis, const Lancamento& lancamento) override;
  void ImprimirTotais() override;

  TnClientDataSet* FGerenciais = nullptr;  // the host's, prepared after each run of the process
  int ixSEQ = -1;
  int ixCODIGOCENTROCUSTO = -1;
  int ixNATURLCTOCTB = -1;
  int ixVALORLCTOGER = -1;
  std::string FFiltro;  // the filter of the managerial postings of a posting, written again for each
  // The company's totals: its lines, and the debit and credit lines with their sums.
  int FLinhas = 0;
  ledgers::postingcheck::Soma FDebitos;
  ledgers::postingcheck::Soma FCreditos;
};

}  // namespace plugins::PostingCheckManagerial
