// What the statements of taxes paid print per payment and per total: the amounts of a payment or of a total, the
// columns of a statement of payments (a payment joined to its debit, its tax and its tax group), the payment line
// with the fine and interest as percentages of the amount paid, and the tax-group blocks with their totals.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "LevyCore/Debit.h"
#include "host/UiCoreLib.h"

namespace levycore {

using host::uicore::TnClientDataSet;

// The amounts of one payment or of a total: paid, fine paid, interest paid.
struct TRecTotalCredito {
  double ValorCredito = 0;
  double ValorMulta = 0;
  double ValorJuros = 0;
};

inline void ZerarTotal(TRecTotalCredito& total) { total = TRecTotalCredito{}; }
inline void SomarTotal(TRecTotalCredito& total, const TRecTotalCredito& line) {
  total.ValorCredito += line.ValorCredito;
  total.ValorMulta += line.ValorMulta;
  total.ValorJuros += line.ValorJuros;
}

// `part` (a fine or interest paid) as a percentage of `whole` (the amount paid), rounded to cents; 0 when nothing
// was paid, so a payment of 0 reads "0,00" instead of a division by zero.
double Percentual(double part, double whole);

// TRecTotalCredito as a total line on its section, printed without a fit test: RTexto, RValorCredito, RValorMulta
// and RValorJuros ("#,##0.00").
class CreditTotalPrinter {
public:
  CreditTotalPrinter(StatementPrinter& printer, int section);
  void ImprimirTotal(std::string_view text, const TRecTotalCredito& total);

private:
  StatementPrinter& printer_;
  int section_;
  ReportVariable rTexto_, rValorCredito_, rValorMulta_, rValorJuros_;
};

// The positions of the eleven columns of a statement of payments (CHAVEDEBITO, DATAPAGAMENTO, VALORCREDITO,
// VALORMULTA, VALORJUROS, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAVENCIMENTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO,
// DESCRGRUPOIMPOSTO) and what a row of it holds.
struct CreditColumns {
  // Caches every position from the dataset just opened or refreshed.
  void Bind(TnClientDataSet& ds);
  // The current row's amounts, a null one counting as 0.
  TRecTotalCredito Valores(TnClientDataSet& ds) const;

  int ixCHAVEDEBITO = -1;
  int ixDATAPAGAMENTO = -1;
  int ixVALORCREDITO = -1;
  int ixVALORMULTA = -1;
  int ixVALORJUROS = -1;
  int ixCODIGOIMPOSTO = -1;
  int ixVARIACAOIMPOSTO = -1;
  int ixDATAVENCIMENTO = -1;
  int ixDESCRIMPOSTO = -1;
  int ixCODIGOGRUPOIMPOSTO = -1;
  int ixDESCRGRUPOIMPOSTO = -1;
};

// The payments of a statement of payments, from its first row: each on the payment section (RChave, RImposto,
// RDataVcto, RDataPgto, RValorCredito, RPercMulta, RValorMulta, RPercJuros, RValorJuros), and after the last one of
// each tax group (CODIGOGRUPOIMPOSTO, compared as text) "*** Total " + its DESCRGRUPOIMPOSTO and a blank line.
class CreditBlock {
public:
  CreditBlock(StatementPrinter& printer, CreditTotalPrinter& totals, int paymentSection);

  // Prints every row of `ds` as above and adds each payment to every total of `totals`.
  void ImprimirPagamentos(TnClientDataSet& ds, const CreditColumns& columns,
                          std::initializer_list<TRecTotalCredito*> totals);

private:
  void ImprimirPagamento(TnClientDataSet& ds, const CreditColumns& columns, const TRecTotalCredito& valores);

  StatementPrinter& printer_;
  CreditTotalPrinter& totals_;
  int paymentSection_;
  ReportVariable RChave, RImposto, RDataVcto, RDataPgto, RValorCredito, RPercMulta, RValorMulta, RPercJuros,
      RValorJuros;
  // Texts of the row in hand, written again for every row in the memory they already hold.
  std::string texto_, parte_, codigoGrupo_, descricaoGrupo_, proximoGrupo_;
};

// What a statement of payments prints with: its text lines (headings and blank lines), its total lines and its
// payment blocks, on their sections.
struct CreditPrinters {
  CreditPrinters(TnrwReport& report, int textSection, int paymentSection, int totalSection)
      : Texto(report, textSection), Totais(Texto, totalSection), Pagamentos(Texto, Totais, paymentSection) {}
  CreditPrinters(const CreditPrinters&) = delete;
  CreditPrinters& operator=(const CreditPrinters&) = delete;

  StatementPrinter Texto;
  CreditTotalPrinter Totais;
  CreditBlock Pagamentos;
};

}  // namespace levycore
