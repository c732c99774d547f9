/*
 * Holds the pieces shared by the ledgers. ValidarParametros reads and checks the report parameters
 * before printing. LedgerFrame writes the break, text and total parameters and prints sections.
 * ImprimirComSubtotais walks a dataset from its first row, calling a detail callback per row and
 * summing the value column. It prints a subtotal whenever the tax code or variation changes and
 * returns the grand total.
 */
#include "LedgerCore/LedgerFrame.h"

#include <string>

#include "host/Rtl.h"
#include "support/Texts.h"

namespace ledgers::core {

namespace rtl = host::rtl;

ParametrosLedger ValidarParametros(TnrwReport& report, bool porEstabelecimento) {
  auto& params = report.GetParams();
  ParametrosLedger p;
  // An empty, unparsable or zero date type falls back to 0 and is rejected.
  p.tipoData = rtl::StrToIntDef(params.GetValues("pTipoData"), 0);
  if (p.tipoData == 0) throw rtl::Exception("Nenhum tipo de data foi selecionado");
  // An unparsable date becomes the zero TDateTime, which the next check rejects.
  p.dataInicial = rtl::StrToDateDef(params.GetValues("pDataInicial"), rtl::TDateTime{});
  if (p.dataInicial.IsZero()) throw rtl::Exception("Data inicial inválida.");
  p.dataFinal = rtl::StrToDateDef(params.GetValues("pDataFinal"), rtl::TDateTime{});
  if (p.dataFinal.IsZero()) throw rtl::Exception("Data final inválida.");
  // Equal initial and final dates are accepted.
  if (p.dataFinal < p.dataInicial) throw rtl::Exception("Data inicial deve ser inferior a data final.");
  if (porEstabelecimento) {
    const std::string codigoEstab = params.GetValues("pCodigoEstab");
    // A code that is 0 or does not parse as a number selects multiple establishments; "12" selects
    // one, stored trimmed.
    p.multiplaSelecaoFilial = rtl::StrToIntDef(codigoEstab, 0) == 0;
    p.codigoEstab = rtl::Trim(codigoEstab);
  }
  p.codigoGrupoImposto = rtl::Trim(params.GetValues("pCodigoGrupoImposto"));
  return p;
}

LedgerFrame::LedgerFrame(TnrwReport& report)
    : report_(report),
      rQuebra_(report.GetParams().Param("RQuebra")),
      rTexto_(report.GetParams().Param("RTexto")),
      rTotal_(report.GetParams().Param("RTotal")) {}

void LedgerFrame::ImprimirLinhaEmBranco(int secao, TnpqParamItem& variavel) {
  variavel.SetAsString("");
  // The variable is cleared even when the section does not fit and no line prints.
  if (report_.CanPrintSection(secao)) report_.RepPrintSection(secao);
}

void LedgerFrame::ImprimirRegua(int secao, TnpqParamItem& variavel) {
  // When the ruler does not fit, nothing is written, not even the variable.
  if (!report_.CanPrintSection(secao)) return;
  variavel.SetAsString(kRegua);
  report_.RepPrintSection(secao);
}

void LedgerFrame::ImprimirTitulo(int secao, TnpqParamItem& variavel, std::string_view texto) {
  variavel.SetAsString(texto);
  report_.RepPrintSection(secao);
}

void LedgerFrame::ImprimirTotal(int secao, std::string_view texto, double total) {
  rTexto_.SetAsString(texto);
  rTotal_.SetAsString(support::FormatarValor(total));
  report_.RepPrintSection(secao);
}

// The tax positions are looked up only with subtotals; the loop reads them only under the same
// flag.
PosicoesImposto PosicoesDe(TnClientDataSet& ds, std::string_view campoValor, bool subtotais) {
  PosicoesImposto p;
  p.valor = ds.FieldByName(campoValor).Index();
  if (subtotais) {
    p.codigoImposto = ds.FieldByName("CODIGOIMPOSTO").Index();
    p.variacaoImposto = ds.FieldByName("VARIACAOIMPOSTO").Index();
    p.descrImposto = ds.FieldByName("DESCRIMPOSTO").Index();
  }
  return p;
}

double ImprimirComSubtotais(LedgerFrame& quadro, TnClientDataSet& ds, const PosicoesImposto& posicoes,
                            const LacoImposto& laco, const std::function<void()>& detalhe,
                            const std::function<void()>& linhaEmBranco) {
  TnrwReport& report = quadro.Report();
  double totalGrupoImposto = 0;
  double total = 0;
  int codigoImposto = 0;
  int variacaoImposto = 0;
  std::string descrImposto;
  ds.First();
  while (!ds.Eof()) {
    // Checked before each row's detail, so a row's lines start on a fresh page when the adjustment
    // section no longer fits.
    if (!report.CanPrintSection(laco.secaoAjuste)) report.SetCSLIsPageEnd(true);
    detalhe();
    const double valor = ds.Fields(posicoes.valor).AsFloat();
    totalGrupoImposto += valor;
    total += valor;
    if (laco.subtotais) {
      codigoImposto = ds.Fields(posicoes.codigoImposto).AsInteger();
      variacaoImposto = ds.Fields(posicoes.variacaoImposto).AsInteger();
      // The current row's tax keys are saved before Next so they can be compared with the
      // following row.
      ds.Fields(posicoes.descrImposto).AsString(descrImposto);
    }
    ds.Next();
    // Example: rows with tax (10,1), (10,1), (20,1) print a subtotal after the second row and
    // another at the end. Groups follow row order, and the subtotal's description comes from the
    // group's last row.
    if (laco.subtotais && (ds.Eof() || ds.Fields(posicoes.codigoImposto).AsInteger() != codigoImposto ||
                           ds.Fields(posicoes.variacaoImposto).AsInteger() != variacaoImposto)) {
      quadro.ImprimirTotal(laco.secaoTotal, "*** Total  " + descrImposto, totalGrupoImposto);
      totalGrupoImposto = 0;
    }
    // The blank line follows every row, after any subtotal that row closed.
    linhaEmBranco();
  }
  return total;
}

}  // namespace ledgers::core
