/*
 * Prints, for each third party of the main dataset, that party's open debits grouped by tax, with
 * a total per tax and one per party. ImprimirInterno reads the parameters, builds the printing
 * objects and hands control to the party walk, which calls ImprimirTerceiro for each party.
 * ImprimirTerceiro loads the party's debits through CarregarDebitos, prints a heading and walks
 * the rows in tax order. ImprimirDebito turns each row into a balance line, with fine and interest
 * when asked, and adds it to both running totals. FImpressao, FLinha and FTerceiros exist only
 * while ImprimirInterno runs, so the other methods may only be reached from inside it.
 */
#include "OpenLeviesByContractor.h"

#include <string_view>

#include "Statements.h"
#include "host/UiCoreLib.h"
#include "support/LedgerKind.h"
#include "support/Query.h"
#include "support/ScopeExit.h"
#include "support/Texts.h"

namespace plugins::OpenLeviesByContractor {

using namespace host;

namespace {

// Sections of the report definition.
constexpr int kSecaoTexto = 8;
// Each debit line prints in this section once FLinha has filled its variables.
constexpr int kSecaoDebito = 9;
// Passed to levycore::Impressao; the tests read the tax and party totals from this section.
constexpr int kSecaoTotal = 10;

// Heading of the party total. Each tax total builds its own heading from the tax title instead.
constexpr std::string_view kTotalTerceiro = "*** Total dos Débitos GPS - Terceiros";

// Labels switched by the fine and interest option.
constexpr levycore::LabelSwitch kColunasMultaJuros[] = {
    {.Name = "etiTituloDataBase", .Visibility = true},
    {.Name = "etiPercMulta", .Visibility = true},
    {.Name = "etiValorMulta", .Visibility = true},
    {.Name = "etiPercJuros", .Visibility = true},
    {.Name = "etiValorJuros", .Visibility = true},
    {.Name = "etiValorDebito", .LeftWith = 318, .LeftWithout = 606},
    {.Name = "etiValorDebito2", .LeftWith = 318, .LeftWithout = 606},
    {.Name = "etiValorDebito3", .LeftWith = 318, .LeftWithout = 606},
};

}  // namespace

TOpenLeviesByContractor::TOpenLeviesByContractor(TnrwReport& report) : TnrwBaseDll(report) {}
TOpenLeviesByContractor::~TOpenLeviesByContractor() = default;

std::string TOpenLeviesByContractor::Versao() { return "[versao: 1.1.27.0]"; }

// No parameter needs handling on entry or exit.
void TOpenLeviesByContractor::DoParamEnter(TObject*, TnpqParamItem&) {}
void TOpenLeviesByContractor::DoParamExit(TObject*, TnpqParamItem&) {}

// An empty main dataset returns before any parameter is read or any object is built, so nothing
// prints.
void TOpenLeviesByContractor::ImprimirInterno() {
  if (MainDataSet->IsEmpty()) return;
  // IniciarDebitos takes the report and the label switches. The tests show the fine and interest
  // labels visible with the option on, and the three debit columns at left 318 with it or 606
  // without.
  FParametros = levycore::IniciarDebitos(Report(), kColunasMultaJuros);

  // On every way out: the parties' query goes with the walk.
  support::ScopeExit limpeza([this] {
    // Released in reverse order of creation, so FLinha, which was built on FImpressao->Texto,
    // never outlives it.
    FTerceiros.reset();
    FLinha.reset();
    FImpressao.reset();
  });
  // The text goes to section 8 and the totals to section 10, and fine and interest follow the
  // parameter just read.
  FImpressao.emplace(Report(), kSecaoTexto, FParametros.CalcularJurosMulta, kSecaoTotal, false);
  // The line variables write into the same text object that ImprimirLinhaEmBranco and the headings
  // use.
  FLinha.emplace(FImpressao->Texto);
  FTerceiros = std::make_unique<support::ThirdPartyWalk>(Report(), MainDataSet);
  // The walk calls back into the ThirdPartySteps overrides, ImprimirTerceiro among them, while
  // FImpressao and FLinha are already set.
  FTerceiros->Run(*this);
}

void TOpenLeviesByContractor::ImprimirLinhaEmBranco() { FImpressao->Texto.LinhaEmBranco(); }

void TOpenLeviesByContractor::ImprimirTotal(const std::string& text, const TRecTotalDebito& total) {
  FImpressao->Totais.ImprimirTotal(text, total);
}

// The tests show this query opened once per run and re-run for each later party, so the column
// indexes are bound again on each call.
TnClientDataSet& TOpenLeviesByContractor::CarregarDebitos() {
  auto& ds = FTerceiros->Carregar(
      [this] {
        levycore::StatementBuilder sql(kSqlDebitos);
        // Datas decides which date the period applies to; in the tests, pTipoData 2 filters on the
        // due date.
        sql.AddDateCondition(FParametros.Datas, kSqlPorDataFinal, kSqlPorVencimento)
            .AddGroupCondition(kSqlGrupoImposto, FParametros.CodigoGrupoImposto)
            .Add(kSqlOrdem);
        return sql.Text();
      },
      rtl::VarArrayOf({FTerceiros->CodigoTerceiro(), FParametros.Datas.DataInicial, FParametros.Datas.DataFinal}));
  // The loop reads fields by these cached indexes rather than by name.
  support::BindColumns(ds, {{"CHAVEDEBITO", ixCHAVEDEBITO},
                            {"CODIGOIMPOSTO", ixCODIGOIMPOSTO},
                            {"VARIACAOIMPOSTO", ixVARIACAOIMPOSTO},
                            {"DATAVENCIMENTO", ixDATAVENCIMENTO},
                            {"DATALCTOCTR", ixDATALCTOCTR},
                            {"DATAFINAL", ixDATAFINAL},
                            {"VALORDEBITO", ixVALORDEBITO},
                            {"DESCRIMPOSTO", ixDESCRIMPOSTO},
                            {"CODIGOGRUPOIMPOSTO", ixCODIGOGRUPOIMPOSTO},
                            {"CODIGOEMPRESA", ixCODIGOEMPRESA}});
  return ds;
}

// Parties with no debit in the query return before the heading, so they leave no trace in the
// output.
void TOpenLeviesByContractor::ImprimirTerceiro() {
  auto& ds = CarregarDebitos();
  if (ds.IsEmpty()) return;
  const std::string textoTerceiro = FTerceiros->TextoTerceiro();
  // CpfTerceiro::Sempre prints the CPF label even when the party has none, as party 2 in the tests
  // shows.
  levycore::ImprimirCabecalhoTerceiro(*FTerceiros, FImpressao->Texto, levycore::CpfTerceiro::Sempre);

  TRecTotalDebito totalTerceiro;
  TRecTotalDebito totalImposto;
  std::string tituloImposto;
  // Payments are looked up by company and debit key, and the debit's own balance is reduced by
  // them.
  levycore::PaidLookup pagamentos(support::Kind::GPSFuncionario, levycore::PaidLookup::Creditos::PorChave);
  // A control break on (tax, variation). It works only because kSqlOrdem sorts by those columns
  // first.
  for (ds.First(); !ds.Eof();) {
    const int codigoImposto = ds.Fields(ixCODIGOIMPOSTO).AsInteger();
    const int variacaoImposto = ds.Fields(ixVARIACAOIMPOSTO).AsInteger();
    // An empty title marks the first row of a new tax group: the heading is printed and the tax
    // total is zeroed.
    if (tituloImposto.empty()) {
      tituloImposto = ds.Fields(ixCODIGOIMPOSTO).AsString() + "/" + ds.Fields(ixVARIACAOIMPOSTO).AsString() + " " +
                      ds.Fields(ixDESCRIMPOSTO).AsString();
      FImpressao->Texto.Texto(tituloImposto);
      ZerarTotal(totalImposto);
    }
    ImprimirDebito(ds, pagamentos, textoTerceiro, totalImposto, totalTerceiro);
    ds.Next();
    // The check runs after Next, on the following row. In the tests, keys 11 and 12 are tax 1007/1
    // and key 13 is 1163/1, so the 1007/1 total closes after key 12 at 330 + 100 = 430.
    if (ds.Eof() || ds.Fields(ixCODIGOIMPOSTO).AsInteger() != codigoImposto ||
        ds.Fields(ixVARIACAOIMPOSTO).AsInteger() != variacaoImposto) {
      ImprimirTotal("*** Total " + tituloImposto, totalImposto);
      ImprimirLinhaEmBranco();
      // Clearing the title makes the next row open a new group.
      tituloImposto.clear();
    }
  }
  // The party total is printed after the last group. It adds every line, for example 430 + 594 =
  // 1024 for party 1.
  ImprimirTotal(std::string(kTotalTerceiro), totalTerceiro);
  ImprimirLinhaEmBranco();
}

void TOpenLeviesByContractor::ImprimirDebito(TnClientDataSet& ds, levycore::PaidLookup& pagamentos,
                                             const std::string& textoTerceiro, TRecTotalDebito& totalImposto,
                                             TRecTotalDebito& totalTerceiro) {
  // A key is unique only within its company, so the company is part of the lookup. Company 2's key
  // 11 takes only its own 275 credit.
  const auto pago = pagamentos.Pago(ds.Fields(ixCODIGOEMPRESA).AsInteger(), ds.Fields(ixCHAVEDEBITO).AsInteger(),
                                    FParametros.Datas.DataFinal);
  // The balance can be negative when credits exceed the debit: 50 − 80 prints −30,00.
  const double saldo = ds.Fields(ixVALORDEBITO).AsFloat() - levycore::ValorPago(pago);

  levycore::FineInterest::Valores multaJuros;
  if (FParametros.CalcularJurosMulta) {
    levycore::FineInterest::Debito debito;
    debito.CodigoImposto = ds.Fields(ixCODIGOIMPOSTO).AsInteger();
    debito.VariacaoImposto = ds.Fields(ixVARIACAOIMPOSTO).AsInteger();
    // The due date is used both as the due date and as the date fines are counted from, up to the
    // base date parameter.
    debito.DataVencimento = debito.VencimentoCalculo = ds.Fields(ixDATAVENCIMENTO).AsDateTime();
    debito.DataLimite = FParametros.DataBase;
    debito.Saldo = saldo;
    // Calculation errors are reported under textoTerceiro, for example "Erro: 1  <name> -
    // <message>".
    multaJuros = FImpressao->MultaJuros.CalcularDebito(debito, levycore::FineInterest::Ordem::Terceiro, textoTerceiro);
  }

  // The line shows the balance, with no paid column.
  const TRecTotalDebito linha = levycore::LinhaDebito(saldo, 0, multaJuros);
  // FLinha and FImpressao are set only inside ImprimirInterno.
  auto& v = *FLinha;
  v.Escrever(FImpressao->MultaJuros, ds.Fields(ixDATAVENCIMENTO).AsString(), ds.Fields(ixCHAVEDEBITO).AsInteger(),
             ds.Fields(ixDATALCTOCTR).AsString(), ds.Fields(ixDATAFINAL).AsString(), linha, multaJuros);
  // Printed per row, after Escrever has filled the section's variables.
  FImpressao->Texto.Print(kSecaoDebito);

  // Both totals add the same line, so the tax totals of a party sum to its party total.
  SomarTotal(totalImposto, linha);
  SomarTotal(totalTerceiro, linha);
}

}  // namespace plugins::OpenLeviesByContractor
