/*
 * Prints the payment (credit) block of a levy statement and its totals. CreditColumns binds the
 * payment query's columns to indexes once, and CreditBlock then walks that query, filling one
 * payment line per row. CreditBlock adds each row to a running group total and to any outer totals
 * the caller passes in. When the tax group changes, it prints the group total through the shared
 * CreditTotalPrinter. The report variables are looked up by name in the constructors, so the
 * payment section and the total section share the same named slots.
 */
#include "LevyCore/Credit.h"

#include "host/Rtl.h"
#include "support/Query.h"
#include "support/Texts.h"

namespace levycore {

using namespace host;
using support::FormatarValor;

// Gives the share of part in whole as a percentage, rounded to two places; for example, 5 of 200
// gives 2.5.
double Percentual(double part, double whole) {
  // A zero base has no meaningful share, so a payment with no credit value shows 0% fine and
  // interest instead of dividing by zero.
  if (whole == 0) return 0;
  return uicore::RoundValor(part * 100 / whole, 2);
}

CreditTotalPrinter::CreditTotalPrinter(StatementPrinter& printer, int section)
    : printer_(printer),
      section_(section),
      rTexto_(printer.Variable("RTexto")),
      rValorCredito_(printer.Variable("RValorCredito")),
      rValorMulta_(printer.Variable("RValorMulta")),
      rValorJuros_(printer.Variable("RValorJuros")) {}

// Fills the caption and the three formatted sums into the shared slots, then prints the total
// section given at construction.
void CreditTotalPrinter::ImprimirTotal(std::string_view text, const TRecTotalCredito& total) {
  rTexto_.Set(text);
  rValorCredito_.Set(FormatarValor(total.ValorCredito));
  rValorMulta_.Set(FormatarValor(total.ValorMulta));
  rValorJuros_.Set(FormatarValor(total.ValorJuros));
  printer_.Print(section_);
}

// ---------------------------------------------------------------------------------------------------------------

void CreditColumns::Bind(TnClientDataSet& ds) {
  // Resolves each column name to its index once, so the per-row reads in Valores and
  // ImprimirPagamento go by position.
  support::BindColumns(ds, {{"CHAVEDEBITO", ixCHAVEDEBITO},
                            {"DATAPAGAMENTO", ixDATAPAGAMENTO},
                            {"VALORCREDITO", ixVALORCREDITO},
                            {"VALORMULTA", ixVALORMULTA},
                            {"VALORJUROS", ixVALORJUROS},
                            {"CODIGOIMPOSTO", ixCODIGOIMPOSTO},
                            {"VARIACAOIMPOSTO", ixVARIACAOIMPOSTO},
                            {"DATAVENCIMENTO", ixDATAVENCIMENTO},
                            {"DESCRIMPOSTO", ixDESCRIMPOSTO},
                            {"CODIGOGRUPOIMPOSTO", ixCODIGOGRUPOIMPOSTO},
                            {"DESCRGRUPOIMPOSTO", ixDESCRGRUPOIMPOSTO}});
}

TRecTotalCredito CreditColumns::Valores(TnClientDataSet& ds) const {
  // Returns the values in the order credit, fine, interest, which is the member order of
  // TRecTotalCredito.
  return {ds.Fields(ixVALORCREDITO).AsFloat(), ds.Fields(ixVALORMULTA).AsFloat(), ds.Fields(ixVALORJUROS).AsFloat()};
}

// ---------------------------------------------------------------------------------------------------------------

CreditBlock::CreditBlock(StatementPrinter& printer, CreditTotalPrinter& totals, int paymentSection)
    : printer_(printer),
      totals_(totals),
      paymentSection_(paymentSection),
      RChave(printer.Variable("RChave")),
      RImposto(printer.Variable("RImposto")),
      RDataVcto(printer.Variable("RDataVcto")),
      RDataPgto(printer.Variable("RDataPgto")),
      RValorCredito(printer.Variable("RValorCredito")),
      RPercMulta(printer.Variable("RPercMulta")),
      RValorMulta(printer.Variable("RValorMulta")),
      RPercJuros(printer.Variable("RPercJuros")),
      RValorJuros(printer.Variable("RValorJuros")) {}

// Relies on the rows coming sorted by CODIGOGRUPOIMPOSTO: a group whose rows are scattered gets
// one total for each run of rows.
void CreditBlock::ImprimirPagamentos(TnClientDataSet& ds, const CreditColumns& columns,
                                     std::initializer_list<TRecTotalCredito*> totals) {
  TRecTotalCredito totalGrupo;
  // The loop advances inside its body, because the group break has to look at the next row before
  // deciding.
  for (ds.First(); !ds.Eof();) {
    const TRecTotalCredito valores = columns.Valores(ds);
    ImprimirPagamento(ds, columns, valores);
    SomarTotal(totalGrupo, valores);
    for (TRecTotalCredito* total : totals) SomarTotal(*total, valores);
    // The group code and description are copied before Next, so the total caption names the group
    // just finished and not the next one.
    ds.Fields(columns.ixDESCRGRUPOIMPOSTO).AsString(descricaoGrupo_);
    ds.Fields(columns.ixCODIGOGRUPOIMPOSTO).AsString(codigoGrupo_);
    ds.Next();
    // At the end of the data the next code is left stale, but the Eof test below short-circuits
    // before it is compared.
    if (!ds.Eof()) ds.Fields(columns.ixCODIGOGRUPOIMPOSTO).AsString(proximoGrupo_);
    if (ds.Eof() || proximoGrupo_ != codigoGrupo_) {
      totals_.ImprimirTotal("*** Total " + descricaoGrupo_, totalGrupo);
      printer_.LinhaEmBranco();
      // The group total restarts at zero, while the caller's outer totals keep accumulating across
      // groups.
      ZerarTotal(totalGrupo);
    }
  }
}

// Builds each field in the reused texto_ and parte_ buffers and writes it to its slot, then prints
// one payment line.
void CreditBlock::ImprimirPagamento(TnClientDataSet& ds, const CreditColumns& c, const TRecTotalCredito& valores) {
  const auto valor = [this](ReportVariable& variable, double value) {
    FormatarValor(value, texto_);
    variable.Set(texto_);
  };
  const auto campo = [this, &ds](ReportVariable& variable, int index) {
    ds.Fields(index).AsString(texto_);
    variable.Set(texto_);
  };
  // Pads the debit key to six digits; for example, key 42 shows as 000042.
  rtl::FormatFloat(texto_, "000000", ds.Fields(c.ixCHAVEDEBITO).AsInteger());
  RChave.Set(texto_);
  // The tax text reads as code/variation description; for example, code 10 and variation 2 give
  // "10/2 " followed by the description.
  ds.Fields(c.ixCODIGOIMPOSTO).AsString(texto_);
  texto_ += '/';
  ds.Fields(c.ixVARIACAOIMPOSTO).AsString(parte_);
  texto_ += parte_;
  texto_ += ' ';
  ds.Fields(c.ixDESCRIMPOSTO).AsString(parte_);
  texto_ += parte_;
  RImposto.Set(texto_);
  campo(RDataVcto, c.ixDATAVENCIMENTO);
  campo(RDataPgto, c.ixDATAPAGAMENTO);
  valor(RValorCredito, valores.ValorCredito);
  // Fine and interest percentages are taken against the credit value of the same row.
  valor(RPercMulta, Percentual(valores.ValorMulta, valores.ValorCredito));
  valor(RValorMulta, valores.ValorMulta);
  valor(RPercJuros, Percentual(valores.ValorJuros, valores.ValorCredito));
  valor(RValorJuros, valores.ValorJuros);
  printer_.Print(paymentSection_);
}

}  // namespace levycore
