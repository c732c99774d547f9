// The ledgers of third parties: for each third party of the walk (support::ThirdPartyWalk), its social-security
// debits or payments of the period under a heading, grouped by tax with subtotals, the party's total and a closing
// band. No page header, no establishment, no total over the parties; a
// party with nothing in the period prints nothing.
#pragma once

#include <string>
#include <string_view>

#include "LedgerCore/LedgerFrame.h"
#include "support/Query.h"
#include "support/ThirdPartyWalk.h"

namespace ledgers::core {

// Sections of the third-party ledgers' report definitions.
inline constexpr int kSecaoTerceiroQuebra = 8;       // heading and blank lines
inline constexpr int kSecaoTerceiroDetalhe = 9;      // detail line
inline constexpr int kSecaoTerceiroTotal = 10;       // total line (RTexto, RTotal)
inline constexpr int kSecaoTerceiroRodape = 11;      // closing band of a party, printed when it fits
inline constexpr int kSecaoTerceiroAjuste = 12;      // never printed: its fit is tested before each row
inline constexpr int kSecaoTerceiroObservacao = 13;  // a payment's observation (RObservacao)

// What the ledger of debits and the ledger of payments differ in.
class ThirdPartyLedgerSource {
public:
  // Opens (the first party) or re-runs the current party's query through the walk; it stands on its first row.
  virtual TnClientDataSet& Carregar(support::ThirdPartyWalk& terceiro) = 0;
  // The heading of the current party.
  virtual std::string Cabecalho(const support::ThirdPartyWalk& terceiro) const = 0;
  // The detail lines of the query's current row.
  virtual void ImprimirDetalhe(TnClientDataSet& ds) = 0;

protected:
  ~ThirdPartyLedgerSource() = default;
};

struct ThirdPartyLedgerTexts {
  std::string_view campoValor;      // the amount summed: "VALORDEBITO"
  std::string_view variavelQuebra;  // the heading's variable, emptied for blank lines: "RQuebra"
  std::string_view totalTerceiro;   // the party's total: "*** Total dos Débitos GPS - Terceiro"
  bool ajusteAntesCabecalho;        // a heading that no longer fits (section 12) starts a new page
};

class ThirdPartyLedger final : private support::ThirdPartySteps {
public:
  ThirdPartyLedger(TnrwReport& report, TnClientDataSet* main, ThirdPartyLedgerSource& fonte,
                   ThirdPartyLedgerTexts textos);

  // The whole run over the main dataset; the parties' query is released with the ledger.
  void Executar();

private:
  void ImprimirTerceiro() override;
  void ImprimirLinhaEmBranco() { quadro_.ImprimirLinhaEmBranco(kSecaoTerceiroQuebra, quebra_); }

  TnrwReport& report_;
  support::ThirdPartyWalk terceiros_;  // its query is curGPSTerceiro
  ThirdPartyLedgerSource& fonte_;
  const ThirdPartyLedgerTexts textos_;
  LedgerFrame quadro_;
  TnpqParamItem& quebra_;
};

}  // namespace ledgers::core
