/*
 * Prints the debits still open for each establishment that the walk visits, kind by kind in the
 * order of kTiposDebito, and for FGTS also the declared employee amounts, under four levels of
 * totals. ImprimirInterno reads the parameters, builds the printer, the line variables and the
 * establishment walk, and hands control to the walk, which calls back the EstablishmentSteps
 * overrides below. For each establishment, ImprimirEstab runs each kind's reusable query through
 * CarregarDebitos. ImprimirDebitos groups the rows into tax blocks, and ImprimirDebito filters,
 * prices and prints one row. Every printed line is added to the block, kind, establishment and
 * company totals, which the callbacks print and reset.
 */
#include "OpenLeviesList.h"

#include <string_view>

#include "host/DataCoreLib.h"
#include "host/UiCoreLib.h"
#include "support/ScopeExit.h"
#include "support/Texts.h"

namespace plugins::OpenLeviesList {

using namespace host;

namespace {

// Sections of the report definition.
constexpr int kSecaoTexto = 10;
constexpr int kSecaoDebito = 11;
constexpr int kSecaoTotal = 12;
// Sections 11 and 13 are printed here directly; 10 and 12 are handed to the printer for its text
// and total lines.
constexpr int kSecaoFuncionario = 13;

// FGTS amounts declared per employee and not yet gathered into a debit, summed per period (per employee: the
// levy core's statement).
constexpr std::string_view kSqlFuncionariosPorPeriodo =
    " select DF.CODIGOESTAB ,DF.DATALCTOCTR ,sum(DF.VALORDEVIDO) VALORDEVIDO ,sum(DF.VALORADICDEVIDO) VALORADICDEVIDO "
    "from DEBITOFGTSFUNC DF where DF.CHAVEDEBITOFGTS is null and DF.CODIGOEMPRESA = :pCodigoEmpresa and DF.CODIGOESTAB "
    "= :pCodigoEstab and DF.DATALCTOCTR between :pDataInicial and :pDataFinal group by DF.CODIGOESTAB ,DF.DATALCTOCTR "
    "order by DF.CODIGOESTAB ,DF.DATALCTOCTR ";

// Printed as the heading of the employee listing and again inside its closing "*** Total" line.
constexpr std::string_view kTituloFuncionarios = "Funcionários Declarados";

// Labels switched by the fine and interest option.
constexpr levycore::LabelSwitch kColunasMultaJuros[] = {
    {.Name = "etiTituloDataBase", .Visibility = true},
    {.Name = "etiPercMulta", .Visibility = true},
    {.Name = "etiValorMulta", .Visibility = true},
    {.Name = "etiPercJuros", .Visibility = true},
    {.Name = "etiValorJuros", .Visibility = true},
    {.Name = "etiValorJuros2", .Visibility = true},
    {.Name = "etiValorJuros3", .Visibility = true},
    {.Name = "etiValorDebito", .LeftWith = 318, .LeftWithout = 550},
    {.Name = "etiValorDebito2", .LeftWith = 318, .LeftWithout = 550},
    {.Name = "etiValorDebito3", .LeftWith = 318, .LeftWithout = 550},
    {.Name = "etiValorDebito4", .LeftWith = 318, .LeftWithout = 550},
    {.Name = "pgtoparcial", .LeftWith = 406, .LeftWithout = 645},
    {.Name = "etivalorparcial", .LeftWith = 412, .LeftWithout = 650},
    {.Name = "etivalorparcial2", .LeftWith = 412, .LeftWithout = 650},
    {.Name = "etivalorparcial3", .LeftWith = 412, .LeftWithout = 650},
};

}  // namespace

TOpenLeviesList::TOpenLeviesList(TnrwReport& report) : TnrwBaseDll(report) {}
TOpenLeviesList::~TOpenLeviesList() = default;

std::string TOpenLeviesList::Versao() { return "[versao: 1.1.27.0]"; }

// No parameter needs work when its field is entered or left.
void TOpenLeviesList::DoParamEnter(TObject*, TnpqParamItem&) {}
void TOpenLeviesList::DoParamExit(TObject*, TnpqParamItem&) {}

void TOpenLeviesList::ImprimirInterno() {
  // An empty main dataset ends the run before the parameters are read. With no establishments,
  // even parameters that would be rejected raise nothing, as the first test shows.
  if (MainDataSet->IsEmpty()) return;
  // FParametros supplies everything read from it below: Datas, CodigoGrupoImposto,
  // CalcularJurosMulta and DataBase.
  FParametros = levycore::IniciarDebitos(Report(), kColunasMultaJuros);
  // Defaults to 0. Only 1 lists the declared FGTS amounts per employee; any other value lists them
  // per period.
  FTipoFGTSFunc = levycore::ParamInteiro(Report().GetParams(), "pTipoFGTSFunc", 0);

  // On every way out: the kind queries first, then the header printer and its handler.
  support::ScopeExit limpeza([this] {
    LiberarConsultas();
    FEstabelecimentos.reset();
    // FLinha's variables were made from FImpressao->Texto, so they are dropped before the printer.
    FLinha.reset();
    FImpressao.reset();
  });
  // The printer owns the text lines (section 10) and the totals (section 12), and gets the
  // fine-and-interest option.
  FImpressao.emplace(Report(), kSecaoTexto, FParametros.CalcularJurosMulta, kSecaoTotal);
  FLinha.emplace(FImpressao->Texto);
  // The walk covers every establishment when the code is empty, 0 or not a whole number, because
  // StrToIntDef turns it into 0. The tests show "abc" and "1.5" listing both establishments.
  const std::string codigoEstab = rtl::Trim(RepParam("pCodigoEstab"));
  FEstabelecimentos = std::make_unique<support::EstablishmentWalk>(Report(), MainDataSet, *this,
                                                                   rtl::StrToIntDef(codigoEstab, 0) == 0, codigoEstab);

  // Cleared here for the first company, and by TotalEmpresa after each company has printed.
  ZerarTotal(FTotalEmpresa);
  FEstabelecimentos->Run(*this);
}

// Each establishment's total starts from zero, while the company total keeps adding.
void TOpenLeviesList::InicioEstab() { ZerarTotal(FTotalEstab); }

void TOpenLeviesList::ImprimirEstab() {
  // Rows of kTiposDebito and slots of FConsultas share the index, so each kind reruns its own
  // query for every establishment. The tests count 9 opens and 18 reruns over three
  // establishments.
  for (std::size_t slot = 0; slot < std::size(kTiposDebito); ++slot)
    ImprimirDebitos(kTiposDebito[slot], FConsultas[slot]);
}

void TOpenLeviesList::Filial() { levycore::ImprimirFilial(FImpressao->Texto, *FEstabelecimentos); }

void TOpenLeviesList::TotalFilial() { ImprimirTotal(levycore::TextoTotalFilial(*FEstabelecimentos), FTotalEstab); }

void TOpenLeviesList::TotalEmpresa() {
  // Printed, then cleared, so the next company starts from zero. In the tests the second company's
  // total is 300,00, not 3.310,00.
  ImprimirTotal(std::string(levycore::kTextoTotalEmpresa), FTotalEmpresa);
  ZerarTotal(FTotalEmpresa);
}

// A blank line separates establishments; the tests show none between one company's total and the
// next company's first heading.
void TOpenLeviesList::EntreFiliais() { ImprimirLinhaEmBranco(); }

void TOpenLeviesList::LiberarConsultas() { FConsultas.Release(); }

void TOpenLeviesList::ImprimirLinhaEmBranco() { FImpressao->Texto.LinhaEmBranco(); }

void TOpenLeviesList::ImprimirTotal(const std::string& text, const TRecTotalDebito& total) {
  FImpressao->Totais.ImprimirTotal(text, total);
}

std::string TOpenLeviesList::MontarSqlDebitos(const KindStatement& tipo) const { return std::string(tipo.sql); }

std::string TOpenLeviesList::MontarOrdemDebitos(const KindStatement& tipo) const {
  // For federal this gives " order by I.CODIGOGRUPOIMPOSTO, D.CODIGOIMPOSTO, D.VARIACAOIMPOSTO
  // , D.CHAVEDEBITOFED ".
  return std::string(kSqlOrdem) + std::string(tipo.order);
}

TnClientDataSet& TOpenLeviesList::CarregarDebitos(const KindStatement& tipo, ReusableQuery& query) {
  // The order matters: the kind's select, then the condition on period end or due date, then the
  // tax-group condition, and the order text last, since nothing may follow it.
  levycore::StatementBuilder sql(MontarSqlDebitos(tipo));
  sql.AddDateCondition(FParametros.Datas, kSqlPorDataFinal, kSqlPorVencimento)
      .AddGroupCondition(kSqlGrupoImposto, FParametros.CodigoGrupoImposto)
      .Add(MontarOrdemDebitos(tipo));
  // The company and establishment fill :CodigoEmpresa and :CodigoEstab; the period start and end
  // follow them. The same ReusableQuery is loaded again for each later establishment.
  auto& ds =
      query.Load(sql.Text(), rtl::VarArrayOf({FEstabelecimentos->CodigoEmpresa(), FEstabelecimentos->CodigoEstab(),
                                              FParametros.Datas.DataInicial, FParametros.Datas.DataFinal}));
  // Column positions are looked up after every load and kept in the ix fields that ImprimirDebito
  // and VencimentoPrimeiraQuota read.
  support::BindColumns(ds, {{"CHAVEDEBITO", ixCHAVEDEBITO},
                            {"CODIGOIMPOSTO", ixCODIGOIMPOSTO},
                            {"VARIACAOIMPOSTO", ixVARIACAOIMPOSTO},
                            {"DATAVENCIMENTO", ixDATAVENCIMENTO},
                            {"DATALCTOCTR", ixDATALCTOCTR},
                            {"DATAFINAL", ixDATAFINAL},
                            {"VALORDEBITO", ixVALORDEBITO},
                            {"DESCRIMPOSTO", ixDESCRIMPOSTO},
                            {"CODIGOGRUPOIMPOSTO", ixCODIGOGRUPOIMPOSTO}});
  // Only the federal select has NUMEROQUOTA. The -1 of other kinds is never read, because
  // DebitoComQuota tests the kind before the column.
  ixNUMEROQUOTA = tipo.kind == Kind::Federal ? support::PositionOf(ds, "NUMEROQUOTA") : -1;
  return ds;
}

void TOpenLeviesList::ImprimirDebitos(const KindStatement& tipo, ReusableQuery& query) {
  auto& ds = CarregarDebitos(tipo, query);
  // A kind with no rows prints nothing, not even its heading. A kind whose rows are all paid still
  // prints its heading and zero totals, as the tests show.
  if (ds.IsEmpty()) return;
  const Kind kind = tipo.kind;
  const std::string caption(tipo.caption);
  FEstabelecimentos->ImprimirFilial();
  const int numero = static_cast<int>(kind);
  // Kinds numbered below 4 show their own number as the group; from 4 on, the current row's group
  // code is shown. In the tests federal prints "GRUPO: 1", and GPS company prints "GRUPO: 5" from
  // its tax group "5".
  const std::string grupo = numero >= 4 ? ds.Fields(ixCODIGOGRUPOIMPOSTO).AsString() : rtl::IntToStr(numero);
  FImpressao->Texto.Texto("GRUPO: " + grupo + " " + rtl::AnsiUpperCase(caption));
  ImprimirLinhaEmBranco();

  // The kind total. The tax block's total lives in bloco and is cleared each time a new tax opens.
  TRecTotalDebito totalKind;
  BlocoImposto bloco;
  // The company code, two spaces and the establishment nickname; the tests show it in "Erro: 0002
  // Beta - ..." when the calculator fails.
  const std::string textoErro =
      support::FormatarCodigo(FEstabelecimentos->CodigoEmpresa()) + "  " + FEstabelecimentos->ApelidoEstab();
  levycore::PaidLookup pagamentos(kind, levycore::PaidLookup::Creditos::PorData);
  for (ds.First(); !ds.Eof();) {
    ImprimirDebito(kind, ds, pagamentos, bloco, totalKind, textoErro);
    ds.Next();
    // A block closes when the next row has another tax or variation, or at the end. A block opens
    // only for an open debit, so a tax whose debits are all paid prints no heading and no tax
    // total.
    if (bloco.Aberto && (ds.Eof() || ds.Fields(ixCODIGOIMPOSTO).AsInteger() != bloco.CodigoImposto ||
                         ds.Fields(ixVARIACAOIMPOSTO).AsInteger() != bloco.VariacaoImposto)) {
      ImprimirTotal("*** Total " + bloco.Titulo, bloco.Total);
      ImprimirLinhaEmBranco();
      bloco.Aberto = false;
    }
  }
  // The employee amounts are listed after the FGTS debits and added into totalKind before the kind
  // total prints.
  if (kind == Kind::FGTS) ImprimirFuncionariosDeclarados(totalKind);
  ImprimirTotal("*** Total dos Débitos " + caption, totalKind);
  ImprimirLinhaEmBranco();
  FEstabelecimentos->MarcarImpresso();
}

void TOpenLeviesList::ImprimirDebito(Kind kind, TnClientDataSet& ds, levycore::PaidLookup& pagamentos,
                                     BlocoImposto& bloco, TRecTotalDebito& totalKind, const std::string& textoErro) {
  const double valorDebito = ds.Fields(ixVALORDEBITO).AsFloat();
  const auto pago = pagamentos.Pago(FEstabelecimentos->CodigoEmpresa(), ds.Fields(ixCHAVEDEBITO).AsInteger(),
                                    FParametros.Datas.DataFinal);
  // Debits without an open balance are skipped before they open a block or touch a total. In the
  // tests, 300,30 paid as 100,10 + 200,20 drops out, as does 100,004 paid with 100. A debit of 0
  // with nothing paid is listed.
  if (!levycore::EmAberto(valorDebito, pago)) return;

  const int codigoImposto = ds.Fields(ixCODIGOIMPOSTO).AsInteger();
  const int variacaoImposto = ds.Fields(ixVARIACAOIMPOSTO).AsInteger();
  // A change of tax or variation starts a block: its heading (code/variation and description, such
  // as "2089/1 IRPJ") prints once and its total is cleared.
  if (!bloco.Aberto || codigoImposto != bloco.CodigoImposto || variacaoImposto != bloco.VariacaoImposto) {
    bloco.Aberto = true;
    bloco.CodigoImposto = codigoImposto;
    bloco.VariacaoImposto = variacaoImposto;
    bloco.Titulo = ds.Fields(ixCODIGOIMPOSTO).AsString() + "/" + ds.Fields(ixVARIACAOIMPOSTO).AsString() + " " +
                   ds.Fields(ixDESCRIMPOSTO).AsString();
    ZerarTotal(bloco.Total);
    FImpressao->Texto.Texto(bloco.Titulo);
  }

  const double valorPago = levycore::ValorPago(pago);
  levycore::FineInterest::Valores multaJuros;
  // With the option off, multaJuros keeps its default values and the calculator is never called.
  if (FParametros.CalcularJurosMulta) {
    levycore::FineInterest::Debito debito;
    debito.CodigoEmpresa = FEstabelecimentos->CodigoEmpresa();
    debito.CodigoEstab = FEstabelecimentos->CodigoEstab();
    debito.CodigoImposto = codigoImposto;
    debito.VariacaoImposto = variacaoImposto;
    debito.DataVencimento = ds.Fields(ixDATAVENCIMENTO).AsDateTime();
    // A federal instalment is charged from its first quota's due date, while DataVencimento stays
    // its own. In the tests, a 2089/1 debit due 31/05/2024 with quota 2 and period start
    // 01/01/2024 runs from 30/04/2024.
    debito.VencimentoCalculo = DebitoComQuota(kind, ds) ? VencimentoPrimeiraQuota(ds) : debito.DataVencimento;
    debito.DataLimite = FParametros.DataBase;
    // The calculator prices the open balance: a debit of 500 with 100 paid is sent as 400.
    debito.Saldo = valorDebito - valorPago;
    multaJuros =
        FImpressao->MultaJuros.CalcularDebito(debito, levycore::FineInterest::Ordem::Estabelecimento, textoErro);
  }

  const TRecTotalDebito linha = levycore::LinhaDebito(valorDebito, valorPago, multaJuros);
  auto& v = *FLinha;
  v.Escrever(FImpressao->MultaJuros, ds.Fields(ixDATAVENCIMENTO).AsString(), ds.Fields(ixCHAVEDEBITO).AsInteger(),
             ds.Fields(ixDATALCTOCTR).AsString(), ds.Fields(ixDATAFINAL).AsString(), linha, multaJuros);
  // The paid amount shows on every debit line, as 0,00 when nothing was paid.
  v.RValorParcial.Set(support::FormatarValor(valorPago));
  FImpressao->Texto.Print(kSecaoDebito);

  // Each line is added to all four levels, so every total equals the sum of the lines under it.
  // For example, PIS 200 paid 50 adds 150 to each level.
  SomarTotal(bloco.Total, linha);
  SomarTotal(totalKind, linha);
  SomarTotal(FTotalEstab, linha);
  SomarTotal(FTotalEmpresa, linha);
}

bool TOpenLeviesList::DebitoComQuota(Kind kind, TnClientDataSet& ds) const {
  // ixNUMEROQUOTA is set only for federal loads, so the kind check must come first.
  return kind == Kind::Federal && ds.Fields(ixNUMEROQUOTA).AsInteger() != 0;
}

// The due date of the first quota of an instalment debit, for the debit's own tax, variation and period start (the
// debit's own due date when none is registered); looked up once per key.
TDateTime TOpenLeviesList::VencimentoPrimeiraQuota(TnClientDataSet& ds) {
  const int codigo = ds.Fields(ixCODIGOIMPOSTO).AsInteger();
  const int variacao = ds.Fields(ixVARIACAOIMPOSTO).AsInteger();
  const TDateTime periodo = ds.Fields(ixDATALCTOCTR).AsDateTime();
  // The period's double value is part of the key, so debits with the same tax, variation and
  // period start share one entry.
  const auto key = std::make_tuple(codigo, variacao, periodo.Value);
  auto it = FVencimentosPrimeiraQuota.find(key);
  // The map is never cleared, so each key is queried once per object, across all establishments
  // and companies. The tests see three lookups for four instalment debits.
  if (it == FVencimentosPrimeiraQuota.end()) {
    const auto vencimento = datacore::nDMSQLDataSet().PegarValorCampo(
        "IMPOSTOVENCIMENTO", "VENCIMENTOQUOTA1",
        " CODIGOIMPOSTO = " + uicore::ValorParaSQL(codigo) +
            " and VARIACAOIMPOSTO = " + uicore::ValorParaSQL(variacao) +
            " and PERIODOAPURACAOINICIAL = " + uicore::ValorParaSQL(periodo, uicore::TFieldType::ftDate));
    it = FVencimentosPrimeiraQuota.emplace(key, vencimento).first;
  }
  // In the tests, key 3, with period start 01/04/2024 and no registered row, falls back to its own
  // due date of 31/07/2024.
  return it->second.IsNull() ? ds.Fields(ixDATAVENCIMENTO).AsDateTime() : it->second.AsDateTime();
}

void TOpenLeviesList::ImprimirFuncionariosDeclarados(TRecTotalDebito& totalKind) {
  // Only 1 lists per employee and fills RFunc; any other value uses the per-period sums of
  // kSqlFuncionariosPorPeriodo.
  const bool porFuncionario = FTipoFGTSFunc == 1;
  levycore::DeclaredEmployees funcionarios(
      porFuncionario ? levycore::kSqlFuncionariosPorFuncionario : kSqlFuncionariosPorPeriodo,
      rtl::VarArrayOf({FEstabelecimentos->CodigoEmpresa(), FEstabelecimentos->CodigoEstab(),
                       FParametros.Datas.DataInicial, FParametros.Datas.DataFinal}),
      support::sqloptions::kDeclaredEmployees, porFuncionario);
  // The heading prints even when nothing is declared; the listing then ends with a zero total, as
  // for the second establishment in the tests.
  FImpressao->Texto.Texto(kTituloFuncionarios);

  // The listing's own total, kept apart from the debit blocks and printed at the end.
  TRecTotalDebito totalBloco;
  levycore::ImprimirFuncionariosDeclarados(
      funcionarios,
      [&](const TRecTotalDebito& linha) {
        // An employee line carries no fine or interest, so its amount is shown as both debit and
        // total. In the tests, 50 due plus 5 additional prints 55,00.
        const std::string valor = support::FormatarValor(linha.ValorDebito);
        auto& v = *FLinha;
        // Every column is set, so nothing from the last debit line shows through on an employee
        // line.
        v.RDataVcto.Set("");
        v.RChave.Set("");
        v.RDataLctoCtr.Set(funcionarios.DataLctoCtrTexto());
        v.RDataFinal.Set("");
        v.RValorDebito.Set(valor);
        v.MultaJuros.RPercMulta.Set("");
        v.MultaJuros.RValorMulta.Set("");
        v.MultaJuros.RPercJuros.Set("");
        v.MultaJuros.RValorJuros.Set("");
        v.MultaJuros.RValorTotal.Set(valor);
        // When listing per period, the employee column is blank.
        v.RFunc.Set(porFuncionario ? funcionarios.Funcionario() : std::string());
        // No paid amount belongs to an employee line: the total line before it must not show through.
        v.RValorParcial.Set("");
        // Added at all four levels. In the tests the 410,00 declared for March reaches the FGTS
        // kind, the establishment and the company.
        SomarTotal(totalBloco, linha);
        SomarTotal(totalKind, linha);
        SomarTotal(FTotalEstab, linha);
        SomarTotal(FTotalEmpresa, linha);
        FImpressao->Texto.Print(kSecaoFuncionario);
      },
      [this](const TRecTotalDebito& total, bool) {
        ImprimirTotal("*** Total Período", total);
        ImprimirLinhaEmBranco();
      });
  ImprimirTotal("*** Total " + std::string(kTituloFuncionarios), totalBloco);
  ImprimirLinhaEmBranco();
}

}  // namespace plugins::OpenLeviesList
