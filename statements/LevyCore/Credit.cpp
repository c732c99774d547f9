#include "LevyCore/Credit.h"

#include "host/Rtl.h"
#include "support/Query.h"
#include "support/Texts.h"

namespace levycore {

using namespace host;
using support::FormatarValor;

double Percentual(double part, double whole) {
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

void CreditTotalPrinter::ImprimirTotal(std::string_view text, const TRecTotalCredito& total) {
  rTexto_.Set(text);
  rValorCredito_.Set(FormatarValor(total.ValorCredito));
  rValorMulta_.Set(FormatarValor(total.ValorMulta));
  rValorJuros_.Set(FormatarValor(total.ValorJuros));
  printer_.Print(section_);
}

// ---------------------------------------------------------------------------------------------------------------

void CreditColumns::Bind(TnClientDataSet& ds) {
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

void CreditBlock::ImprimirPagamentos(TnClientDataSet& ds, const CreditColumns& columns,
                                     std::initializer_list<TRecTotalCredito*> totals) {
  TRecTotalCredito totalGrupo;
  for (ds.First(); !ds.Eof();) {
    const TRecTotalCredito valores = columns.Valores(ds);
    ImprimirPagamento(ds, columns, valores);
    SomarTotal(totalGrupo, valores);
    for (TRecTotalCredito* total : totals) SomarTotal(*total, valores);
    const std::string descricaoGrupo = ds.Fields(columns.ixDESCRGRUPOIMPOSTO).AsString();
    const std::string codigoGrupo = ds.Fields(columns.ixCODIGOGRUPOIMPOSTO).AsString();
    ds.Next();
    if (ds.Eof() || ds.Fields(columns.ixCODIGOGRUPOIMPOSTO).AsString() != codigoGrupo) {
      totals_.ImprimirTotal("*** Total " + descricaoGrupo, totalGrupo);
      printer_.LinhaEmBranco();
      ZerarTotal(totalGrupo);
    }
  }
}

void CreditBlock::ImprimirPagamento(TnClientDataSet& ds, const CreditColumns& c, const TRecTotalCredito& valores) {
  RChave.Set(rtl::FormatFloat("000000", ds.Fields(c.ixCHAVEDEBITO).AsInteger()));
  RImposto.Set(ds.Fields(c.ixCODIGOIMPOSTO).AsString() + "/" + ds.Fields(c.ixVARIACAOIMPOSTO).AsString() + " " +
               ds.Fields(c.ixDESCRIMPOSTO).AsString());
  RDataVcto.Set(ds.Fields(c.ixDATAVENCIMENTO).AsString());
  RDataPgto.Set(ds.Fields(c.ixDATAPAGAMENTO).AsString());
  RValorCredito.Set(FormatarValor(valores.ValorCredito));
  RPercMulta.Set(FormatarValor(Percentual(valores.ValorMulta, valores.ValorCredito)));
  RValorMulta.Set(FormatarValor(valores.ValorMulta));
  RPercJuros.Set(FormatarValor(Percentual(valores.ValorJuros, valores.ValorCredito)));
  RValorJuros.Set(FormatarValor(valores.ValorJuros));
  printer_.Print(paymentSection_);
}

}  // namespace levycore
