// PostingCheckBookkeeping: the accounting postings the posting process would send to bookkeeping for the period,
// one line per posting, with the company's counts of postings, of debit and credit entries and of postings to be
// completed by hand (marked "*"), the debit and credit sums and their difference.
#pragma once

#include "PostingCheckCore/PostingCheck.h"

namespace plugins::PostingCheckBookkeeping {

using host::printframe::TnrwReport;
using host::uicore::TnClientDataSet;
using ledgers::postingcheck::Lancamento;

class TPostingCheckBookkeeping final : public ledgers::postingcheck::TPostingCheck {
public:
  explicit TPostingCheckBookkeeping(TnrwReport& report);
  ~TPostingCheckBookkeeping() override;

private:
  void VincularColunas(TnClientDataSet& contabeis) override;
  void ImprimirLancamento(TnClientDataSet& contabeis, const Lancamento& lancamento) override;
  void ImprimirTotais() override;

  int ixVALORLCTOCTB = -1;
  // The company's totals: its postings, those to be completed by hand, and the debit and credit entries with their
  // sums.
  int FLancamentos = 0;
  int FMarcados = 0;
  ledgers::postingcheck::Soma FDebitos;
  ledgers::postingcheck::Soma FCreditos;
};

}  // namespace plugins::PostingCheckBookkeeping
