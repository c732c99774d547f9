/*
 * Prints a payroll debit list from the report's main dataset for lists that derive from
 * TPayrollList and supply the column map, totalisers, ordering, detail line and accumulated-debit
 * sub-list. ImprimirInterno reads the period and the integer parameters, picks the heading and
 * detail bands, loads the company warnings, sorts the dataset on the break columns and passes each
 * row through the TnQuebra engine. The engine's callbacks print group headings and totals through
 * ImprimirCabecalhoQuebra and ImprimirTotalQuebra. The detail variables R1 to R10 are parameter
 * items looked up once and cached in FDetalhe. The break engine, warnings, sub-list query and
 * section handler last one run and are released by a scope guard.
 */
#include "PayrollCore/PayrollList.h"

#include <string>

#include "host/Rtl.h"
#include "host/UiCoreLib.h"
#include "support/ScopeExit.h"
#include "support/Texts.h"

namespace ledgers::payroll {

namespace rtl = host::rtl;
namespace uicore = host::uicore;

namespace {

// Raised by ImprimirPeriodo when the start date is after a non-empty end date.
constexpr std::string_view kMsgPeriodo = "A data inicial deve ser inferior a data final.";
constexpr std::string_view kDebitoAcumulado = "Débito Acumulado";
constexpr std::string_view kQuantidadeRegistros = "Quantidade de Registros:";
constexpr std::string_view kTotal = "Total ";
constexpr std::string_view kSeparadorNome = "  -  ";

// %0:s receives the company filter built by CarregarAvisos, or nothing, which selects every
// cfgempresafpa row with gerardebitofolhactr at '0'.
constexpr std::string_view kSqlAvisos =
    "select c.codigoempresa from cfgempresafpa c where c.gerardebitofolhactr = '0' %0:s ";
constexpr std::string_view kColunaEmpresaAvisos = "c.codigoempresa";
constexpr std::string_view kAvisoNaoGeraDebito =
    "Empresa configurada para Não gerar Débito da Folha no Controle de Tributos";

// Sections of the report definition.
constexpr int kSecaoCabecalhoPagina = 1;
constexpr int kSecaoReserva = 2;  // never printed: the room a heading or total keeps below it
constexpr int kSecaoCabecalhoQuebra = 8;
constexpr int kSecaoTotalQuebra = 10;
constexpr int kSecaoSeparador = 11;
constexpr int kSecaoCabecalhoDebitosAcumulados = 17;
constexpr int kSecaoDebitoAcumulado = 18;

// Column headings and detail line by the deepest break: 0 to 2 (and any value outside 0 to 4), employee, movement
// type.
constexpr int kCabecalhoPadrao = 12, kDetalhePadrao = 9;
constexpr int kCabecalhoFuncionario = 13, kDetalheFuncionario = 14;
constexpr int kCabecalhoTipoMovimento = 15, kDetalheTipoMovimento = 16;

// Turns a break level into the integer scale that pQuebra and pQuebraPagina use, where tnqEmpresa
// is 0 and tnqTipoMovimento 4; being constexpr, it can serve as a case label.
constexpr std::int64_t Nivel(TnQuebras quebra) { return static_cast<std::int64_t>(quebra); }

// The label that goes before the inscription in the page header; an inscription of any other type
// is shown bare.
std::string PrefixoInscricao(uicore::TnTipoInscrFederal tipo) {
  switch (tipo) {
    case uicore::TnTipoInscrFederal::CPF:
      return "CPF: ";
    case uicore::TnTipoInscrFederal::CNPJ:
      return "CNPJ: ";
    case uicore::TnTipoInscrFederal::CEI:
      return "CEI: ";
    default:
      return "";
  }
}

}  // namespace

// Binds each column pointer to the dataset field of the same name; ImprimirInterno keeps the map
// returned by MapearCampos in FCampos for the run.
void TnMapDebitoFolha::Mapear(uicore::FieldBinder& bind) {
  bind("ChaveDebitoFolha", ChaveDebitoFolha);
  bind("TipoMovimento", TipoMovimento);
  bind("DescrTipoMovimento", DescrTipoMovimento);
  bind("SituacaoDebito", SituacaoDebito);
  bind("DescrSituacaoDebito", DescrSituacaoDebito);
  bind("CodigoEmpresa", CodigoEmpresa);
  bind("CodigoEstab", CodigoEstab);
  bind("NomeEstab", NomeEstab);
  bind("InscrFederal", InscrFederal);
  bind("CodigoFuncContr", CodigoFuncContr);
  bind("NomeFunc", NomeFunc);
  bind("ClassifOrgan", ClassifOrgan);
  bind("DescrOrgan", DescrOrgan);
  bind("DataLctoCtr", DataLctoCtr);
  bind("DataVencimento", DataVencimento);
  bind("ValorDebito", ValorDebito);
  bind("ChaveAcum", ChaveAcum);
}

TPayrollList::TPayrollList(TnrwReport& report, std::int64_t subLista, std::string_view selecao)
    : TnrwBaseDll(report), FSubLista(subLista), FSelecao(selecao) {}
TPayrollList::~TPayrollList() = default;

void TPayrollList::DoParamEnter(TObject*, TnpqParamItem&) {}
void TPayrollList::DoParamExit(TObject*, TnpqParamItem&) {}

// Prints the column-heading band picked by DefinirBandas right after each page header, so every
// page opens with headings that match the detail band.
void TPayrollList::DoAfterSection(TObject*, int section) {
  if (section == kSecaoCabecalhoPagina) RepPrintSection(FBandaCabecalho);
}

void TPayrollList::ImprimirInterno() {
  // An empty dataset prints nothing: the period is not checked, no parameters are read and no
  // warnings are loaded.
  if (MainDataSet->IsEmpty()) return;
  ImprimirPeriodo();
  TnClientDataSet& dataSet = host::datacore::CDS(*MainDataSet);
  // FCampos must be set before ConfigurarQuebras and before any title callback reads it.
  FCampos = &MapearCampos(dataSet);
  FQuebra = ParametroInteiro("pQuebra");
  FQuebraPagina = ParametroInteiro("pQuebraPagina");
  FOrdenar = ParametroInteiro("pOrdenar");
  FDebitoAcumulado = ParametroInteiro("pDebitoAcumulado");
  // The bands depend on FQuebra, so this call must follow the read of pQuebra.
  DefinirBandas();
  FAvisos = std::make_unique<TnAviso>();
  ConfigurarQuebras(dataSet);

  // Registered after ConfigurarQuebras, so the cleanup runs whether the loop ends normally or by
  // an exception. The warnings are listed into the report's messages before FAvisos is freed, and
  // the section handler is detached so that it can no longer call into this object.
  support::ScopeExit limpeza([this] {
    FAvisos->Listar(Report().ListaMensagem());
    FAvisos.reset();
    Quebra.reset();
    FDebitosAcumulados.Release();
    Report().OnAfterSection.Set(nullptr, nullptr);
  });
  CarregarAvisos();
  Report().OnAfterSection.Set(this, [this](TnrwReport& sender, int section) { DoAfterSection(&sender, section); });

  const int quantidade = dataSet.RecordCount();
  dataSet.First();
  // i counts rows from 1 for CSLShowProgress; each row goes through AntesDoBloco, the engine's
  // IniciarBloco, the list's detail and FinalizarBloco, in that order.
  for (int i = 1; !dataSet.Eof(); ++i) {
    AntesDoBloco();
    Quebra->IniciarBloco();
    ImprimirDetalhe();
    Quebra->FinalizarBloco();
    Report().CSLShowProgress(i, quantidade);
    dataSet.Next();
  }
}

void TPayrollList::ImprimirPeriodo() {
  // A missing or unreadable date becomes the zero date.
  FDataInicial = rtl::StrToDateDef(RepParam("pDataInicial"), TDateTime{});
  FDataFinal = rtl::StrToDateDef(RepParam("pDataFinal"), TDateTime{});
  // An empty end date turns the check off: 10/02 to 01/02 throws, but 10/02 with no end date does
  // not.
  if (FDataInicial > FDataFinal && !FDataFinal.IsZero()) throw rtl::Exception(std::string(kMsgPeriodo));
  // RP carries the period text for the page header, built from both dates and the selection date
  // name.
  RepParam("RP", support::TextoCobertura(FDataInicial, FDataFinal, FSelecao, nullptr));
}

// An empty or non-numeric text counts as 0.
std::int64_t TPayrollList::ParametroInteiro(std::string_view nome) {
  // For example, " 3 " gives 3 and "x" gives 0.
  return rtl::StrToInt64Def(rtl::Trim(Report().GetParams().Param(nome).GetAsString()), 0);
}

// The dataset is sorted once, on the break columns, then the order columns, then the debit key.
void TPayrollList::ConfigurarQuebras(TnClientDataSet& dataSet) {
  // The callbacks capture this; the cleanup in ImprimirInterno resets the engine that holds them.
  Quebra = std::make_unique<TnQuebra>();
  Quebra->OnCabecalhoQuebra.Set(this, [this](const std::string& titulo) { ImprimirCabecalhoQuebra(titulo); });
  Quebra->OnTotalQuebra.Set(
      this, [this](const std::string& titulo, bool quebraPagina, const TnDoubleArray& totais, int quantidade) {
        ImprimirTotalQuebra(titulo, quebraPagina, totais, quantidade);
      });
  AdicionarTotalizadores(*Quebra);

  // Breaks are added outer to inner, and the index lists their columns in the same order, so each
  // group's rows are contiguous. With pQuebra 3 the index starts
  // CODIGOEMPRESA;CODIGOESTAB;CLASSIFORGAN;CodigoFuncContr. With 4 the employee is skipped and
  // TIPOMOVIMENTO follows. A value above 4 keeps only establishment and organisational unit, and
  // one below 1 only the company.
  std::string indice = "CODIGOEMPRESA";
  Quebra->AddQuebra("Empresa", FCampos->CodigoEmpresa, [this] { return TituloEmpresa(); });
  if (FQuebra >= Nivel(TnQuebras::tnqFilial)) {
    indice += ";CODIGOESTAB";
    Quebra->AddQuebra("Filial", FCampos->CodigoEstab, [this] { return TituloFilial(); });
  }
  if (FQuebra >= Nivel(TnQuebras::tnqOrganograma)) {
    indice += ";CLASSIFORGAN";
    Quebra->AddQuebra("Organograma", FCampos->ClassifOrgan, [this] { return TituloOrganograma(); });
  }
  if (FQuebra == Nivel(TnQuebras::tnqFuncionario)) {
    indice += ";CodigoFuncContr";
    Quebra->AddQuebra("Funcionário", FCampos->CodigoFuncContr, [this] { return TituloFuncionario(); });
  }
  if (FQuebra == Nivel(TnQuebras::tnqTipoMovimento)) {
    indice += ";TIPOMOVIMENTO";
    Quebra->AddQuebra("Tipo Movimento", FCampos->TipoMovimento, [this] { return TituloTipoMovimento(); });
  }
  // The ordering is appended as it stands: an empty one yields ";CHAVEDEBITOFOLHA", so a non-empty
  // one must begin with ";".
  indice += ConfigurarOrdenacao();
  dataSet.SetIndexFieldNames(indice);
  // A null field, from a pQuebraPagina outside 0 to 4, gives no page break by level.
  Quebra->SetFieldQuebraPagina(CampoQuebraPagina());
}

std::string TPayrollList::ConfigurarOrdenacao() const {
  // The debit key comes last, so rows with equal break and order columns still print in a fixed
  // order.
  return std::string(ColunasOrdenacao(FOrdenar)) + ";CHAVEDEBITOFOLHA";
}

// Set whether or not that level is among the breaks: the engine ends pages only on a level's key.
TField* TPayrollList::CampoQuebraPagina() const {
  switch (FQuebraPagina) {
    case Nivel(TnQuebras::tnqEmpresa):
      return FCampos->CodigoEmpresa;
    case Nivel(TnQuebras::tnqFilial):
      return FCampos->CodigoEstab;
    case Nivel(TnQuebras::tnqOrganograma):
      return FCampos->ClassifOrgan;
    case Nivel(TnQuebras::tnqFuncionario):
      return FCampos->CodigoFuncContr;
    case Nivel(TnQuebras::tnqTipoMovimento):
      return FCampos->TipoMovimento;
    default:
      return nullptr;
  }
}

void TPayrollList::DefinirBandas() {
  if (FQuebra == Nivel(TnQuebras::tnqFuncionario)) {
    FBandaCabecalho = kCabecalhoFuncionario;
    FBandaDetalhe = kDetalheFuncionario;
  } else if (FQuebra == Nivel(TnQuebras::tnqTipoMovimento)) {
    FBandaCabecalho = kCabecalhoTipoMovimento;
    FBandaDetalhe = kDetalheTipoMovimento;
  } else {
    FBandaCabecalho = kCabecalhoPadrao;
    FBandaDetalhe = kDetalhePadrao;
  }
}

void TPayrollList::CarregarAvisos() {
  // With no company selected the filter stays empty, and every configured company gets a warning.
  const std::string empresas = RepParam("pCodigoEmpresa");
  std::string filtro;
  if (!empresas.empty()) filtro = uicore::FilterInterval(kColunaEmpresaAvisos, empresas, 1, true, -1);
  host::datacore::DataSetPtr avisos =
      support::Open(rtl::Format(kSqlAvisos, {filtro}), rtl::Null, support::sqloptions::kWarnings);
  // Frees the warning query on every exit, including one caused by a failing AddAviso.
  support::ScopeExit liberar([&avisos] { host::datacore::DestruirSQL(avisos); });
  // Exibir is on only when at least one company matched.
  FAvisos->Exibir = !avisos->IsEmpty();
  for (avisos->First(); !avisos->Eof(); avisos->Next()) {
    // One warning per matching company, keyed by the code in the query's first column.
    FAvisos->AddAviso(kAvisoNaoGeraDebito, avisos->Fields(0).AsInteger());
  }
}

void TPayrollList::Detalhe(std::size_t n, std::string_view texto) {
  // n runs from 1 to 10; 0 or a value above 10 makes at throw std::out_of_range. The item is
  // looked up on first use (n 3 looks up "R3") and reused for the rest of the run.
  TnpqParamItem*& item = FDetalhe.at(n - 1);
  if (item == nullptr) item = &Report().GetParams().Param(std::string(1, 'R').append(std::to_string(n)));
  item->SetAsString(texto);
}

void TPayrollList::DetalheTexto(std::size_t n, const TField& campo) {
  campo.AsString(FTextoDetalhe);
  Detalhe(n, FTextoDetalhe);
}

void TPayrollList::DetalheNome(std::size_t n, const TField& nomeFunc) {
  nomeFunc.AsString(FTextoDetalhe);
  // A row without an employee name prints "Débito Acumulado" instead of an empty name.
  Detalhe(n, FTextoDetalhe.empty() ? kDebitoAcumulado : std::string_view(FTextoDetalhe));
}

void TPayrollList::DetalheData(std::size_t n, const TField& campo) {
  support::FormatarData(campo, FTextoDetalhe);
  Detalhe(n, FTextoDetalhe);
}

void TPayrollList::DetalheValor(std::size_t n, double valor) {
  support::FormatarValor(valor, FTextoDetalhe);
  Detalhe(n, FTextoDetalhe);
}

void TPayrollList::ImprimirSeparador() { RepPrintSection(kSecaoSeparador); }

void TPayrollList::ImprimirDebitosAcumulados() {
  // Only the list whose sub-list value equals pDebitoAcumulado prints the sub-list.
  if (FDebitoAcumulado != FSubLista) return;
  // The statement's parameters are the current line's company and debit key.
  const rtl::Variant valores =
      rtl::VarArrayOf({FCampos->CodigoEmpresa->AsInteger(), FCampos->ChaveDebitoFolha->AsInteger()});
  TnClientDataSet& debitos = FDebitosAcumulados.Load(SqlDebitosAcumulados(), valores, support::sqloptions::kList);
  // Columns are bound once, after the first load, and kept for later loads of the same query.
  if (!FDebitosAcumuladosVinculados) {
    VincularDebitosAcumulados(debitos);
    FDebitosAcumuladosVinculados = true;
  }
  // With no accumulated debits, neither the heading nor the separator prints.
  if (debitos.IsEmpty()) return;
  RepPrintSection(kSecaoCabecalhoDebitosAcumulados);
  for (; !debitos.Eof(); debitos.Next()) {
    PreencherDebitoAcumulado(debitos);
    RepPrintSection(kSecaoDebitoAcumulado);
  }
  ImprimirSeparador();
}

// The company prints no heading; its inscription and name go to the page header, and a company after the first
// starts a page of its own so that the header names the company whose lines follow.
std::string TPayrollList::TituloEmpresa() {
  const std::string inscricao = FCampos->InscrFederal->AsString();
  const auto nome = host::datacore::nDMSQLDataSet().PegarValorCampo(
      "EMPRESA", "NOMEEMPRESA", "CODIGOEMPRESA = " + uicore::ValorParaSQL(FCampos->CodigoEmpresa->AsInteger()));
  // For example, a CNPJ inscription gives "CNPJ: " and the inscription, then "  -  " and the name
  // when the company table has one.
  std::string cabecalho = PrefixoInscricao(uicore::TipoInscrFederal(inscricao)) + inscricao;
  if (!nome.IsNull()) cabecalho.append(kSeparadorNome).append(nome.AsString());
  RepParam("RI", cabecalho);
  // The first company does not end a page; each later one does, unless a page end is already
  // pending.
  if (FEmpresaIniciada && !Report().GetCSLIsPageEnd()) Report().SetCSLIsPageEnd(true);
  FEmpresaIniciada = true;
  // The empty title makes ImprimirCabecalhoQuebra print no heading for the company.
  return "";
}

std::string TPayrollList::TituloFilial() const {
  return "Filial: " + FCampos->CodigoEstab->AsString() + " - " + FCampos->NomeEstab->AsString();
}

std::string TPayrollList::TituloOrganograma() const {
  return "Organograma: " + FCampos->ClassifOrgan->AsString() + " - " + FCampos->DescrOrgan->AsString();
}

std::string TPayrollList::TituloFuncionario() const {
  return "Funcionário: " + FCampos->CodigoFuncContr->AsString() + " - " + FCampos->NomeFunc->AsString();
}

std::string TPayrollList::TituloTipoMovimento() const {
  return "Tipo Movimento: " + FCampos->TipoMovimento->AsString() + " - " + FCampos->DescrTipoMovimento->AsString();
}

void TPayrollList::ImprimirCabecalhoQuebra(const std::string& titulo) {
  // A blank title, such as the company's, prints no heading.
  if (rtl::Trim(titulo).empty()) return;
  RepParam("R0", titulo);
  // When the heading and the room reserved below it no longer fit, the page ends first, so the
  // heading is not left alone at the bottom of a page.
  if (!Report().CanPrintSection({kSecaoCabecalhoQuebra, kSecaoReserva})) Report().SetCSLIsPageEnd(true);
  RepPrintSection(kSecaoCabecalhoQuebra);
}

void TPayrollList::ImprimirTotalQuebra(const std::string& titulo, bool quebraPagina, const TnDoubleArray& totais,
                                       int quantidade) {
  // The hook runs before R0 to R2 and the totals are set.
  AoFecharGrupo();
  RepParam("R0", kQuantidadeRegistros);
  RepParam("R1", rtl::IntToStr(quantidade));
  // R2 is "Total " followed by the title the engine passes for the closing level.
  RepParam("R2", std::string(kTotal) + titulo);
  PreencherTotais(totais);
  // The same reserve check as the heading: when the totals and the reserved room no longer fit,
  // the page ends first.
  if (!Report().CanPrintSection({kSecaoTotalQuebra, kSecaoReserva})) Report().SetCSLIsPageEnd(true);
  RepPrintSection(kSecaoTotalQuebra);
  ImprimirSeparador();
  // A page break requested for this level comes after the separator, so the totals stay on the
  // closing group's page.
  if (quebraPagina) RepEndOfPage(true);
}

}  // namespace ledgers::payroll
