/*
 * Prints the third-party ledger. Executar runs the third-party walk over this object. For each
 * party, ImprimirTerceiro loads its dataset, returns early when it is empty, and otherwise prints
 * a header, the details with per-tax subtotals, the party's total and, if it fits, a footer.
 */
#include "LedgerCore/ThirdPartyLedger.h"

namespace ledgers::core {

ThirdPartyLedger::ThirdPartyLedger(TnrwReport& report, TnClientDataSet* main, ThirdPartyLedgerSource& fonte,
                                   ThirdPartyLedgerTexts textos)
    : report_(report),
      terceiros_(report, main),
      fonte_(fonte),
      textos_(textos),
      quadro_(report),
      quebra_(report.GetParams().Param(textos.variavelQuebra)) {}

void ThirdPartyLedger::Executar() { terceiros_.Run(*this); }

void ThirdPartyLedger::ImprimirTerceiro() {
  TnClientDataSet& ds = fonte_.Carregar(terceiros_);
  // Subtotals are always on here. The positions are resolved before the empty check, so the tax
  // fields must exist even for a party with no rows.
  const PosicoesImposto posicoes = PosicoesDe(ds, textos_.campoValor, true);
  if (ds.IsEmpty()) return;

  // The page breaks before the header only when the texts ask for it and the adjustment section
  // does not fit.
  if (textos_.ajusteAntesCabecalho && !report_.CanPrintSection(kSecaoTerceiroAjuste)) report_.SetCSLIsPageEnd(true);
  quadro_.ImprimirTitulo(kSecaoTerceiroQuebra, quebra_, fonte_.Cabecalho(terceiros_));
  ImprimirLinhaEmBranco();
  const LacoImposto laco{kSecaoTerceiroAjuste, kSecaoTerceiroTotal, true};
  const double total = ImprimirComSubtotais(
      quadro_, ds, posicoes, laco, [&] { fonte_.ImprimirDetalhe(ds); }, [this] { ImprimirLinhaEmBranco(); });
  quadro_.ImprimirTotal(kSecaoTerceiroTotal, textos_.totalTerceiro, total);
  // The footer is printed only if its section fits on the page.
  if (report_.CanPrintSection(kSecaoTerceiroRodape)) report_.RepPrintSection(kSecaoTerceiroRodape);
}

}  // namespace ledgers::core
