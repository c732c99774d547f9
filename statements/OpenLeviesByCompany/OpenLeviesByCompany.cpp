/*
 * Prints, for each tax group the walk visits, the debits of every debit kind that are not fully
 * paid, in company and establishment blocks, with establishment, group and grand totals.
 * ImprimirInterno reads the options and builds the printer, line variables, establishment lookup
 * and group walk, then hands control to TaxGroupWalk::Run, which calls back CabecalhoGrupo,
 * ImprimirGrupo and TotalGrupo. ImprimirGrupo runs one reusable query per kind, and ImprimirDebito
 * prints each open row. FecharBloco ends a block when the company or establishment changes, adding
 * FGTS declared employees once per establishment. FTotalGrupo, FTotalGeral and the block total
 * grow as lines print, so the totals need no second pass.
 */
#include "OpenLeviesByCompany.h"

#include <string_view>

#include "LevyCore/Walk.h"
#include "host/DataCoreLib.h"
#include "host/UiCoreLib.h"
#include "support/ScopeExit.h"
#include "support/Texts.h"

namespace plugins::OpenLeviesByCompany {

using namespace host;

namespace {

// Sections of the report definition.
constexpr int kSecaoTexto = 8;
constexpr int kSecaoDebito = 9;
constexpr int kSecaoTotal = 10;
constexpr int kSecaoLimite = 11;  // never printed: when it no longer fits, headings start a new page
constexpr int kSecaoFuncionario = 12;
constexpr int kSecaoSeparador = 13;
constexpr int kSecaoEmpresa = 14;

// The group list is read from IMPOSTOGRUPO in code order. The same fit section guards group
// headings and the separator, so near a page end a heading moves to a new page and the separator
// can be dropped, as the page test expects.
constexpr levycore::TaxGroupWalk::Layout kGrupos{
    .lista = {.select = "select I.CODIGOGRUPOIMPOSTO ,I.DESCRGRUPOIMPOSTO from IMPOSTOGRUPO I ",
              .column = "I.CODIGOGRUPOIMPOSTO",
              .order = " order by I.CODIGOGRUPOIMPOSTO "},
    .fitSection = kSecaoLimite,
    .separatorSection = kSecaoSeparador,
    .separatorFitSection = kSecaoLimite,
    .progressFirst = true,
};

constexpr std::string_view kTituloFuncionarios = "    Funcionário(s) Declarado(s)";
constexpr std::string_view kTotalFuncionarios = "    *** Total Funcionário(s) Declarado(s)";
// The last period total of a block is indented four spaces and the earlier ones are not;
// ImprimirFuncionariosDeclarados picks between the two by its ultimo flag.
constexpr std::string_view kTotalPeriodo = "*** Total Período";
constexpr std::string_view kTotalPeriodoFinal = "    *** Total Período";
constexpr std::string_view kTotalFilial = "    *** Total da Filial: ";
constexpr std::string_view kTotalGeral = "*** Total Geral dos Tributos";

// Labels switched by the fine and interest option.
constexpr levycore::LabelSwitch kColunasMultaJuros[] = {
    {.Name = "etiPercMulta", .Visibility = true},
    {.Name = "RPercMulta", .Visibility = true},
    {.Name = "RpercMulta2", .Visibility = true},
    {.Name = "etiValorMulta", .Visibility = true},
    {.Name = "RValorMulta", .Visibility = true},
    {.Name = "RValorMulta2", .Visibility = true},
    {.Name = "etiPercJuros", .Visibility = true},
    {.Name = "RPercJuros", .Visibility = true},
    {.Name = "RPercJuros2", .Visibility = true},
    {.Name = "etiValorJuros", .Visibility = true},
    {.Name = "RValorJuros", .Visibility = true},
    {.Name = "RValorJuros2", .Visibility = true},
    {.Name = "etiValorDebito", .LeftWith = 342, .LeftWithout = 468, .WidthWith = 60, .WidthWithout = 102},
    {.Name = "RValorDebito", .LeftWith = 342, .LeftWithout = 468, .WidthWith = 60, .WidthWithout = 102},
    {.Name = "RValorDebito2", .LeftWith = 342, .LeftWithout = 468, .WidthWith = 60, .WidthWithout = 102},
    {.Name = "RValorDebito3", .LeftWith = 342, .LeftWithout = 468, .WidthWith = 60, .WidthWithout = 102},
    {.Name = "etiPgtoParcial", .LeftWith = 408, .LeftWithout = 576, .WidthWith = 72, .WidthWithout = 102},
    {.Name = "RValorParcial", .LeftWith = 408, .LeftWithout = 576, .WidthWith = 72, .WidthWithout = 102},
    {.Name = "RValorParcial2", .LeftWith = 408, .LeftWithout = 576, .WidthWith = 72, .WidthWithout = 102},
    {.Name = "etiValorTotal", .LeftWith = 726, .LeftWithout = 684, .WidthWith = 60, .WidthWithout = 102},
    {.Name = "RValorTotal", .LeftWith = 726, .LeftWithout = 684, .WidthWith = 60, .WidthWithout = 102},
    {.Name = "RValorTotal2", .LeftWith = 726, .LeftWithout = 684, .WidthWith = 60, .WidthWithout = 102},
    {.Name = "etiChaveLcto", .LeftWith = 42, .LeftWithout = 42, .WidthWith = 36, .WidthWithout = 60},
    {.Name = "RChaveLcto", .LeftWith = 42, .LeftWithout = 42, .WidthWith = 36, .WidthWithout = 60},
    {.Name = "etiPerApuracao", .LeftWith = 84, .LeftWithout = 108, .WidthWith = 78, .WidthWithout = 90},
    {.Name = "RPerApuracao", .LeftWith = 84, .LeftWithout = 108, .WidthWith = 78, .WidthWithout = 90},
    {.Name = "etiVencimento", .LeftWith = 168, .LeftWithout = 204, .WidthWith = 60, .WidthWithout = 72},
    {.Name = "RVencimento", .LeftWith = 168, .LeftWithout = 204, .WidthWith = 60, .WidthWithout = 72},
    {.Name = "etiObs", .LeftWith = 234, .LeftWithout = 282, .WidthWith = 102, .WidthWithout = 180},
    {.Name = "RObs", .LeftWith = 234, .LeftWithout = 282, .WidthWith = 102, .WidthWithout = 180},
};

}  // namespace

TOpenLeviesByCompany::TOpenLeviesByCompany(TnrwReport& report) : TnrwBaseDll(report) {}
TOpenLeviesByCompany::~TOpenLeviesByCompany() = default;

std::string TOpenLeviesByCompany::Versao() { return "[versao: 1.1.27.0]"; }

// Neither parameter hook does anything for this statement.
void TOpenLeviesByCompany::DoParamEnter(TObject*, TnpqParamItem&) {}
void TOpenLeviesByCompany::DoParamExit(TObject*, TnpqParamItem&) {}

void TOpenLeviesByCompany::ImprimirInterno() {
  // An empty main dataset ends the run before any option is read or any print object is built, so
  // the clean-up below never runs for it.
  if (MainDataSet->IsEmpty()) return;
  // IniciarDebitos is given the label table, and its result supplies the dates, base date, group
  // filter and fine-and-interest flag used below; the test shows the listed labels hidden or moved
  // by that flag.
  FParametros = levycore::IniciarDebitos(Report(), kColunasMultaJuros);
  auto& params = Report().GetParams();
  // Only the value 1 turns establishment totals on; a missing parameter reads as 0.
  FTotalizarEstab = levycore::ParamInteiro(params, "pTotalEstab", 0) == 1;
  // pTipoFGTSFunc 1 lists declared amounts per employee; pFuncionariosDeclarados chooses no list
  // (0), the whole list (1) or positive amounts only (2).
  FTipoFGTSFunc = levycore::ParamInteiro(params, "pTipoFGTSFunc", 0);
  FFuncionariosDeclarados = levycore::ParamInteiro(params, "pFuncionariosDeclarados", 0);
  // The code filters stay as text and go unchanged to the statement builder in MontarSqlDebitos.
  FCodigoEmpresaFiltro = levycore::ParamTexto(params, "pCodigoEmpresa");
  FCodigoEstabFiltro = levycore::ParamTexto(params, "pCodigoEstab");

  // On every way out: the kind queries, then the group list.
  support::ScopeExit limpeza([this] {
    FConsultas.Release();
    FGrupos.reset();
    FEstabelecimentos.reset();
    FLinha.reset();
    FImpressao.reset();
  });
  // FLinha binds to FImpressao->Texto, so FImpressao must exist first; the clean-up resets them in
  // reverse order.
  FImpressao.emplace(Report(), kSecaoTexto, FParametros.CalcularJurosMulta, kSecaoTotal);
  FLinha.emplace(FImpressao->Texto);
  FEstabelecimentos.emplace(*MainDataSet);
  FGrupos = std::make_unique<levycore::TaxGroupWalk>(Report(), kGrupos, FParametros.CodigoGrupoImposto);

  // The grand total starts at zero on every run because the object can run more than once.
  ZerarTotal(FTotalGeral);
  FGrupos->Run(*this);
  // The grand total prints only if the walk printed some group; otherwise the walk's own output is
  // all there is.
  if (FGrupos->AlgumGrupoImpresso()) {
    ImprimirLinhaEmBranco();
    ImprimirTotal(std::string(kTotalGeral), FTotalGeral);
  }
}

// Slot i of kTiposDebito pairs with FConsultas[i], so kinds print in table order and each reuses
// the query its slot opened in the first group.
void TOpenLeviesByCompany::ImprimirGrupo() {
  for (std::size_t slot = 0; slot < std::size(kTiposDebito); ++slot)
    ImprimirDebitos(kTiposDebito[slot], FConsultas[slot]);
}

void TOpenLeviesByCompany::CabecalhoGrupo() {
  // FDescrImposto is kept for TotalGrupo's label; for example "Grupo: 1.01 - IRPJ" becomes "***
  // Total Grupo: 1.01 - IRPJ".
  FDescrImposto = "Grupo: " + FGrupos->CodigoGrupo() + " - " + FGrupos->DescrGrupo();
  ImprimirTexto(FDescrImposto);
  // The group total starts at zero at each heading and is added to the grand total in TotalGrupo.
  ZerarTotal(FTotalGrupo);
}

void TOpenLeviesByCompany::TotalGrupo() {
  // The group total joins the grand total before it prints, so the grand total needs no list of
  // groups.
  SomarTotal(FTotalGeral, FTotalGrupo);
  ImprimirTotal("*** Total " + FDescrImposto, FTotalGrupo);
}

void TOpenLeviesByCompany::ImprimirTexto(std::string_view text) { FImpressao->Texto.Texto(text); }

void TOpenLeviesByCompany::ImprimirLinhaEmBranco() { FImpressao->Texto.LinhaEmBranco(); }

void TOpenLeviesByCompany::ImprimirTotal(const std::string& text, const TRecTotalDebito& total) {
  FImpressao->Totais.ImprimirTotal(text, total);
}

// True when the five amounts add up to more than zero; a block whose amounts are all zero prints
// no establishment total.
bool TOpenLeviesByCompany::TotalPositivo(const TRecTotalDebito& total) {
  return total.ValorDebito + total.ValorMulta + total.ValorJuros + total.ValorTotal + total.ValorParcial > 0;
}

std::string TOpenLeviesByCompany::MontarSqlDebitos(const KindStatement& tipo) const {
  // Appends the company and establishment filters, then the date condition from FParametros.Datas,
  // then the shared order and the kind's own order. The test with pTipoData 2 lists a debit due in
  // the period whose period ended before it.
  levycore::StatementBuilder sql(tipo.sql);
  sql.AddCodeFilter(kSqlColunaEmpresa, FCodigoEmpresaFiltro, 1, kQuebraLinha)
      .AddCodeFilter(kSqlColunaEstab, FCodigoEstabFiltro, 1, kQuebraLinha)
      .AddDateCondition(FParametros.Datas, kSqlPorDataFinal, kSqlPorVencimento)
      .Add(kSqlOrdem)
      .Add(tipo.order);
  return sql.Text();
}

TnClientDataSet& TOpenLeviesByCompany::CarregarDebitos(const KindStatement& tipo, ReusableQuery& query) {
  // The lambda supplies the SQL text; the group code and period dates are the parameters. The test
  // counts one open per kind in a run and one refresh per kind for each later group.
  auto& ds =
      query.Load([&] { return MontarSqlDebitos(tipo); },
                 rtl::VarArrayOf({FGrupos->CodigoGrupo(), FParametros.Datas.DataInicial, FParametros.Datas.DataFinal}),
                 support::sqloptions::kGroupKinds);
  // Column positions are bound again after each load because the ix members are shared by every
  // kind and read by ImprimirDebito and PeriodoApuracao.
  support::BindColumns(ds, {{"CHAVEDEBITO", ixChaveDebito},
                            {"CODIGOEMPRESA", ixCodigoEmpresa},
                            {"CODIGOESTAB", ixCodigoEstab},
                            {"CODIGOIMPOSTO", ixCodigoImposto},
                            {"VARIACAOIMPOSTO", ixVariacaoImposto},
                            {"DATAVENCIMENTO", ixDataVencimento},
                            {"DATALCTOCTR", ixDataLctoCTR},
                            {"DATAFINAL", ixDataFinal},
                            {"VALORDEBITO", ixValorDebito}});
  // -1 for a kind without an observation column; ImprimirDebito then prints an empty observation.
  ixObservDebito = TemObservacao(tipo.kind) ? support::PositionOf(ds, "OBSERVDEBITO") : -1;
  return ds;
}

void TOpenLeviesByCompany::ImprimirDebitos(const KindStatement& tipo, ReusableQuery& query) {
  auto& ds = CarregarDebitos(tipo, query);
  // A kind with no rows leaves the group untouched, so a group with no rows in any kind prints
  // nothing.
  if (ds.IsEmpty()) return;
  // Called before knowing whether any row is open: the test's PIS group, all paid, still prints
  // its heading and a zero total.
  FGrupos->AbrirGrupo();

  // A fresh block per kind, so one establishment with debits of two kinds gets two headings, each
  // with the kind's caption.
  BlocoFilial bloco;
  levycore::PaidLookup pagamentos(tipo.kind, levycore::PaidLookup::Creditos::PorDataPagamento);
  // Each row prints before the cursor moves; the block closes when the next row has another
  // company or establishment, or at the end. Rows of one establishment must be adjacent, or it
  // gets more than one block.
  for (ds.First(); !ds.Eof();) {
    ImprimirDebito(tipo, ds, pagamentos, bloco);
    ds.Next();
    // A block never opened (every row of the establishment paid) is never closed, so it prints no
    // declared employees and no establishment total.
    if (bloco.Aberto && (ds.Eof() || ds.Fields(ixCodigoEmpresa).AsInteger() != bloco.CodigoEmpresa ||
                         ds.Fields(ixCodigoEstab).AsInteger() != bloco.CodigoEstab)) {
      FecharBloco(tipo.kind, bloco);
    }
  }
}

void TOpenLeviesByCompany::ImprimirDebito(const KindStatement& tipo, TnClientDataSet& ds,
                                          levycore::PaidLookup& pagamentos, BlocoFilial& bloco) {
  const int codigoEmpresa = ds.Fields(ixCodigoEmpresa).AsInteger();
  const int codigoEstab = ds.Fields(ixCodigoEstab).AsInteger();
  const double valorDebito = ds.Fields(ixValorDebito).AsFloat();
  // Payments are matched by company and debit key up to the period's final date; the test's credit
  // for another company's key 102 is not counted.
  const auto pago = pagamentos.Pago(codigoEmpresa, ds.Fields(ixChaveDebito).AsInteger(), FParametros.Datas.DataFinal);
  // A row that is not open is skipped before any heading, so a block appears only with its first
  // open debit.
  if (!levycore::EmAberto(valorDebito, pago)) return;

  auto& v = *FLinha;
  // A heading prints for the first open row and whenever the company or establishment differs from
  // the open block.
  if (!bloco.Aberto || codigoEmpresa != bloco.CodigoEmpresa || codigoEstab != bloco.CodigoEstab) {
    bloco.Aberto = true;
    bloco.CodigoEmpresa = codigoEmpresa;
    bloco.CodigoEstab = codigoEstab;
    // The heading joins the establishment description and the kind caption, for example "0002
    // Beta Serviços S.A. - Beta" and "   Sindical - Empresa". It also labels the establishment
    // total and fine-and-interest errors.
    bloco.Cabecalho =
        FEstabelecimentos->DescricaoFilial(codigoEmpresa, codigoEstab, levycore::EstablishmentLookup::Codigo::Empresa) +
        std::string(tipo.caption);
    v.REmpresa.Set("Empresa: " + bloco.Cabecalho);
    // The fit check comes before the heading, so a heading near the page end starts a new page
    // instead of standing alone.
    levycore::QuebrarPaginaSeNaoCouber(Report(), kSecaoLimite, false);
    FImpressao->Texto.Print(kSecaoEmpresa);
    // The establishment total starts at zero at each heading and counts only while the option is
    // on.
    if (FTotalizarEstab) ZerarTotal(bloco.TotalEstab);
  }

  const double valorPago = levycore::ValorPago(pago);
  levycore::FineInterest::Valores multaJuros;
  if (FParametros.CalcularJurosMulta) {
    levycore::FineInterest::Debito debito;
    debito.CodigoEmpresa = codigoEmpresa;
    debito.CodigoEstab = codigoEstab;
    debito.CodigoImposto = ds.Fields(ixCodigoImposto).AsInteger();
    debito.VariacaoImposto = ds.Fields(ixVariacaoImposto).AsInteger();
    debito.DataVencimento = debito.VencimentoCalculo = ds.Fields(ixDataVencimento).AsDateTime();
    debito.DataLimite = FParametros.DataBase;
    // Fine and interest apply to the open balance: in the test a debit of 1000 paid 400 has a
    // balance of 600, and the 20% fine gives 120.
    debito.Saldo = valorDebito - valorPago;
    // A failed calculation is reported under the block heading; the test expects "Erro:    GPS -
    // Empresa - Taxa indisponível".
    multaJuros = FImpressao->MultaJuros.CalcularDebito(debito, levycore::FineInterest::Ordem::Empresa, bloco.Cabecalho);
  }

  // For example, a debit of 500 with 200 paid gives a line total of 300 without fine or interest.
  const TRecTotalDebito linha = levycore::LinhaDebito(valorDebito, valorPago, multaJuros);
  // The key is padded to six digits: 101 prints as "000101".
  v.RChave.Set(rtl::FormatFloat("000000", ds.Fields(ixChaveDebito).AsInteger()));
  v.RPeriodoApuracao.Set(PeriodoApuracao(ds));
  v.RDataVcto.Set(ds.Fields(ixDataVencimento).AsString());
  v.RObservacao.Set(ixObservDebito >= 0 ? ds.Fields(ixObservDebito).AsString() : std::string());
  v.RValorDebito.Set(support::FormatarValor(valorDebito));
  v.Rvalorparcial.Set(support::FormatarValor(valorPago));
  v.MultaJuros.Escrever(FImpressao->MultaJuros, linha, multaJuros);
  FImpressao->Texto.Print(kSecaoDebito);

  // Every printed line joins the group total; it joins the establishment total only while that
  // option is on.
  if (FTotalizarEstab) SomarTotal(bloco.TotalEstab, linha);
  SomarTotal(FTotalGrupo, linha);
}

// "dd a dd/mm": the first day of the debit's period and the day and month of its end; empty without either date.
std::string TOpenLeviesByCompany::PeriodoApuracao(TnClientDataSet& ds) const {
  auto& inicio = ds.Fields(ixDataLctoCTR);
  auto& fim = ds.Fields(ixDataFinal);
  // Without either date the period is empty: the test's GPS row with a null DATALCTOCTR prints an
  // empty period.
  if (inicio.IsNull() || fim.IsNull()) return {};
  const TDateTime final = fim.AsDateTime();
  // For DATALCTOCTR 2024-03-01 and DATAFINAL 2024-03-31 this gives "01 a 31/03".
  return rtl::FormatFloat("00", rtl::DayOf(inicio.AsDateTime())) + " a " + rtl::FormatFloat("00", rtl::DayOf(final)) +
         "/" + rtl::FormatFloat("00", rtl::MonthOf(final));
}

void TOpenLeviesByCompany::FecharBloco(Kind kind, BlocoFilial& bloco) {
  // Only FGTS blocks get declared employees, and they come before the establishment total so their
  // amounts are part of it.
  if (kind == Kind::FGTS) {
    ImprimirFuncionariosDeclarados(bloco.CodigoEmpresa, bloco.CodigoEstab, FParametros.Datas.DataInicial,
                                   FParametros.Datas.DataFinal, bloco);
  }
  // The establishment total prints only with the option on and a positive sum, followed by a blank
  // line.
  if (FTotalizarEstab && TotalPositivo(bloco.TotalEstab)) {
    ImprimirTotal(std::string(kTotalFilial) + bloco.Cabecalho, bloco.TotalEstab);
    ImprimirLinhaEmBranco();
  }
  // Clearing Aberto lets the next open row with a new key print a fresh heading.
  bloco.Aberto = false;
}

// The FGTS amounts declared per employee of the block's company and establishment, once in a run: a second group
// with FGTS debits of the same establishment would print and count them twice.
void TOpenLeviesByCompany::ImprimirFuncionariosDeclarados(int codigoEmpresa, int codigoEstab, TDateTime de,
                                                          TDateTime ate, BlocoFilial& bloco) {
  // The insert fails for a pair already seen, so the second and later FGTS blocks of that
  // establishment return here.
  if (!FFuncionariosImpressos.emplace(codigoEmpresa, codigoEstab).second) return;
  // 1 selects the per-employee query; the flag also adds the employee to each printed line.
  const bool porFuncionario = FTipoFGTSFunc == 1;
  levycore::DeclaredEmployees funcionarios(
      porFuncionario ? levycore::kSqlFuncionariosPorFuncionario : kSqlFuncionariosPorPeriodo,
      rtl::VarArrayOf({codigoEmpresa, codigoEstab, de, ate}), support::sqloptions::kDeclaredEmployeesReread,
      porFuncionario);
  auto& ds = funcionarios.DataSet();
  bool algumPositivo = false;
  // The scan stops at the first positive amount; only whether one exists matters.
  for (ds.First(); !ds.Eof() && !algumPositivo; ds.Next()) algumPositivo = funcionarios.Valor() > 0;
  // With option 2 the heading and closing total print only if some amount is positive; with 0
  // neither prints, though period totals still do.
  const bool listar = FFuncionariosDeclarados == 1 || (FFuncionariosDeclarados == 2 && algumPositivo);
  if (listar) ImprimirTexto(kTituloFuncionarios);

  // The closing total of the list sums every amount, printed or not.
  TRecTotalDebito totalBloco;
  levycore::ImprimirFuncionariosDeclarados(
      funcionarios,
      [&](const TRecTotalDebito& linha) {
        std::string texto = funcionarios.DataLctoCtrTexto();
        if (porFuncionario) texto += "  " + funcionarios.Funcionario();
        // Option 1 prints every line; option 2 prints only positive lines, and only if the block
        // has one.
        if (FFuncionariosDeclarados == 1 || (FFuncionariosDeclarados == 2 && algumPositivo && linha.ValorDebito > 0)) {
          auto& v = *FLinha;
          v.RTexto.Set(texto);
          v.RValorDebito.Set(support::FormatarValor(linha.ValorDebito));
          v.MultaJuros.RValorTotal.Set(support::FormatarValor(linha.ValorTotal));
          FImpressao->Texto.Print(kSecaoFuncionario);
        }
        // Amounts count in the establishment, group and list totals whether or not their line
        // printed; the tests expect 300 + 155 = 455 even with option 0.
        if (FTotalizarEstab) SomarTotal(bloco.TotalEstab, linha);
        SomarTotal(FTotalGrupo, linha);
        SomarTotal(totalBloco, linha);
      },
      [this](const TRecTotalDebito& total, bool ultimo) {
        // Each period total but the last is followed by a blank line.
        ImprimirTotal(std::string(ultimo ? kTotalPeriodoFinal : kTotalPeriodo), total);
        if (!ultimo) ImprimirLinhaEmBranco();
      });
  // The list's closing total prints only when its heading did.
  if (listar) {
    ImprimirTotal(std::string(kTotalFuncionarios), totalBloco);
    ImprimirLinhaEmBranco();
  }
}

}  // namespace plugins::OpenLeviesByCompany
