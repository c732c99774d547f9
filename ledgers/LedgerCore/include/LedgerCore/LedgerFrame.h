// What every ledger prints around its detail lines: heading and blank lines, the ruler, total lines, and the loop
// over a block of debits or credits with a subtotal per tax code and variation.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/PrintFrameLib.h"

namespace ledgers::core {

using host::printframe::TnpqParamItem;
using host::printframe::TnrwReport;
using host::uicore::TnClientDataSet;

// What every ledger reads before it prints: the period (pTipoData, the date column chosen, 1 the period end; both
// ends included), the tax groups and, for the ledgers by establishment, the establishments.
struct ParametrosLedger {
  int tipoData = 0;
  host::rtl::TDateTime dataInicial;
  host::rtl::TDateTime dataFinal;
  std::string codigoGrupoImposto;      // trimmed pCodigoGrupoImposto
  bool multiplaSelecaoFilial = false;  // pCodigoEstab empty or 0: every establishment, each under its heading
  std::string codigoEstab;             // trimmed pCodigoEstab, for the page header
};
// Reads pTipoData, pDataInicial and pDataFinal and checks them in this order, raising with the parameter's message
// before anything is printed; then pCodigoEstab (only `porEstabelecimento`) and pCodigoGrupoImposto.
ParametrosLedger ValidarParametros(TnrwReport& report, bool porEstabelecimento);

// The ruler line: 134 underscores.
inline constexpr std::string_view kRegua =
    "______________________________________________________________________________________________________________"
    "________________________";
static_assert(kRegua.size() == 134);

// The variables of the frame lines, looked up once for the run.
class LedgerFrame {
public:
  explicit LedgerFrame(TnrwReport& report);

  TnrwReport& Report() noexcept { return report_; }
  TnpqParamItem& RQuebra() noexcept { return rQuebra_; }
  TnpqParamItem& RTexto() noexcept { return rTexto_; }

  // The variable set to the empty text, then the section printed only if it fits.
  void ImprimirLinhaEmBranco(int secao, TnpqParamItem& variavel);
  // Only if the section fits: the variable set to the ruler and the section printed.
  void ImprimirRegua(int secao, TnpqParamItem& variavel);
  // A heading line: the variable set to the text and the section printed, without a fit test.
  void ImprimirTitulo(int secao, TnpqParamItem& variavel, std::string_view texto);
  // RTexto and RTotal ("#,##0.00"), then the section, without a fit test.
  void ImprimirTotal(int secao, std::string_view texto, double total);

private:
  TnrwReport& report_;
  TnpqParamItem& rQuebra_;
  TnpqParamItem& rTexto_;
  TnpqParamItem& rTotal_;
};

// Positions, in a block's query, of the amount summed and of the tax columns the subtotals break on.
struct PosicoesImposto {
  int valor = -1;
  int codigoImposto = -1;
  int variacaoImposto = -1;
  int descrImposto = -1;
};
// Looked up after every opening or refresh; the tax columns only when the block has tax subtotals.
PosicoesImposto PosicoesDe(TnClientDataSet& ds, std::string_view campoValor, bool subtotais);

struct LacoImposto {
  int secaoAjuste = 14;   // fit-tested before each row: a row that no longer fits starts a new page
  int secaoTotal = 12;    // section of the tax total lines
  bool subtotais = true;  // a total "*** Total  " + DESCRIMPOSTO after each run of equal (code, variation)
};

// Walks the block from its first row: fit test, detail, amount summed, the tax total when the next row has another
// tax code or variation (or there is none), a blank line. Returns the block's sum.
double ImprimirComSubtotais(LedgerFrame& quadro, TnClientDataSet& ds, const PosicoesImposto& posicoes,
                            const LacoImposto& laco, const std::function<void()>& detalhe,
                            const std::function<void()>& linhaEmBranco);

}  // namespace ledgers::core
