/*
 * Prints the handover receipt one establishment at a time. CarregarDados opens the establishments
 * that have debits in the period, sorted by company name, company code and establishment, and
 * builds the debit statement that ImprimirInterno runs once per establishment. ImprimirFilial
 * prints each block and calls ImprimirCabecalhoFilial when the company or establishment changes;
 * that method looks the establishment up in a second cursor opened on first use. A hook on the
 * report prints the typed observation lines after every page header. FinalizarImpressao runs on
 * every exit of ImprimirInterno, unhooks the report and releases the cursors.
 */
#include "HandoverReceiptByCompany.h"

#include "LevyCore/Statement.h"
#include "host/ServiceCoreLib.h"
#include "support/Cobertura.h"
#include "support/Query.h"
#include "support/ScopeExit.h"
#include "support/Texts.h"

namespace plugins::HandoverReceiptByCompany {

namespace rtl = host::rtl;
namespace uicore = host::uicore;

namespace {

// Returned by Versao as the plug-in's version text.
constexpr std::string_view kVersao = "[versao: 1.1.28.0]";

// The debits of the period with their company's name: federal, state and municipal, nine holes filled in order.
constexpr std::string_view kSqlDebitos =
    "select D.CODIGOEMPRESA ,D.CHAVEDEBITOFED CHAVE ,D.CODIGOESTAB ,D.DATALCTOCTR ,D.DATAFINAL ,D.DATAVENCIMENTO "
    ",D.VALORDEBITO ,I.DESCRIMPOSTO ,E.NOMEEMPRESA , 'F' TIPODEBITO from DEBITOFEDERAL D join EMPRESA E on "
    "E.CODIGOEMPRESA = D.CODIGOEMPRESA join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO "
    "= D.VARIACAOIMPOSTO %s where D.%s between :DataIni and :DataFim and D.FORMADEBITO <> 1 %s union all select "
    "D.CODIGOEMPRESA ,D.CHAVEDEBITOEST CHAVE ,D.CODIGOESTAB ,D.DATALCTOCTR ,D.DATAFINAL ,D.DATAVENCIMENTO "
    ",D.VALORDEBITO ,I.DESCRIMPOSTO ,E.NOMEEMPRESA , 'E' TIPODEBITO from DEBITOESTADUAL D join EMPRESA E on "
    "E.CODIGOEMPRESA = D.CODIGOEMPRESA join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO "
    "= D.VARIACAOIMPOSTO %s where D.%s between :DataIni and :DataFim and D.FORMADEBITO <> 1 %s union all select "
    "D.CODIGOEMPRESA ,D.CHAVEDEBITOMUN CHAVE ,D.CODIGOESTAB ,D.DATALCTOCTR ,D.DATAFINAL ,D.DATAVENCIMENTO "
    ",D.VALORDEBITO ,I.DESCRIMPOSTO ,E.NOMEEMPRESA , 'M' TIPODEBITO from DEBITOMUNICIPAL D join EMPRESA E on "
    "E.CODIGOEMPRESA = D.CODIGOEMPRESA join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO "
    "= D.VARIACAOIMPOSTO %s where D.%s between :DataIni and :DataFim and D.FORMADEBITO <> 1 %s ";

// Company name first; the company code keeps two companies of the same name apart.
constexpr std::string_view kOrdemDebitos = "NOMEEMPRESA;CODIGOEMPRESA;CODIGOESTAB;DATALCTOCTR;DESCRIMPOSTO";
// The establishments with debits, in the order of their debits.
constexpr std::string_view kChavesFiliais = "NOMEEMPRESA, CODIGOEMPRESA, CODIGOESTAB";
// What each part of the debit statement gives of an establishment it counts: its company's one name.
constexpr std::string_view kColunasFiliais =
    "D.CODIGOEMPRESA CODIGOEMPRESA, D.CODIGOESTAB CODIGOESTAB, min(E.NOMEEMPRESA) NOMEEMPRESA";
// Index of curFiliais; it repeats the first three keys of kOrdemDebitos, so the blocks come out in
// the order a single sort of all debits would give.
constexpr std::string_view kOrdemFiliaisDebitos = "NOMEEMPRESA;CODIGOEMPRESA;CODIGOESTAB";

// The establishments of the selection with address and telephone, completed by their own where clause.
constexpr std::string_view kSqlFiliais =
    "select F.CODIGOEMPRESA ,F.CODIGOESTAB ,F.APELIDOESTAB ,F.DDDFONE ,F.NUMEROFONE ,TL.DESCRTIPOLOGRAD "
    ",F.ENDERECOESTAB ,F.NUMENDERESTAB ,F.COMPLENDERESTAB ,F.BAIRROENDERESTAB ,M.NOMEMUNIC ,M.SIGLAESTADO from "
    "ESTAB F join MUNICIPIO M on M.SIGLAESTADO = F.SIGLAESTADO and M.CODIGOMUNIC = F.CODIGOMUNIC  join "
    "TIPOLOGRADOURO  TL    on TL.CODIGOTIPOLOGRAD = F.CODIGOTIPOLOGRAD ";
// Index of curEmpresa, the key that FindKey looks up with the block's company and establishment
// codes.
constexpr std::string_view kOrdemFiliais = "CODIGOEMPRESA;CODIGOESTAB";

// Set into pTexto for the first debit line of each block only; ImprimirFilial clears it once that
// line prints.
constexpr std::string_view kRecebidoEm = "Recebido em:  ........./........../..........";
constexpr std::string_view kEndereco = "Endereço: ";
// Spacing before the telephone, which is appended after the address in the same pTexto line.
constexpr std::string_view kTelefone = "        Telefone: ";

// Section numbers of the report layout; section 1 is the page header that DoImprimirObservacao
// reacts to.
constexpr int kSecCabecalho = 1;
constexpr int kSecObservacoes = 8;
constexpr int kSecTituloColunas = 9;
constexpr int kSecDebito = 10;
constexpr int kSecTotal = 11;
constexpr int kSecFilial = 12;
constexpr int kSecObservacao = 13;
constexpr int kLinhas = 6;          // pLinha0 .. pLinha5
constexpr int kTamanhoEscrit = 30;  // pEscrit

// A company or establishment condition of the establishments' own where clause.
std::string FiltroFiliais(std::string_view coluna, const std::string& inclusao) {
  // Builds the condition from the typed inclusion text as whole numbers; a single "2" on
  // F.CODIGOESTAB gives (F.CODIGOESTAB = 2).
  return uicore::FilterInterval(coluna, inclusao, static_cast<int>(uicore::TnpqTypeInclusionExV::Inteiro), 0, false, 1);
}

}  // namespace

THandoverReceiptByCompany::THandoverReceiptByCompany(TnrwReport& report) : THandoverDll(report) {}
THandoverReceiptByCompany::~THandoverReceiptByCompany() = default;

std::string THandoverReceiptByCompany::Versao() { return std::string(kVersao); }

void THandoverReceiptByCompany::ImprimirInterno() {
  auto& params = Report().GetParams();
  FDataInicial = LerData("pDataInicial");
  FDataFinal = LerData("pDataFinal");
  support::InformarCobertura(Report(), {support::kPorFimPeriodo, support::kPorVencimento}, false);
  FListarValorLiquido = levycore::ParamInteiro(params, "pListarValorLiquido", 0) == 1;
  // Cleared before the guard is set, so a second call on the same object starts with no cursor or
  // observation from the first.
  curEmpresa.reset();
  curFiliais.reset();
  curDados.Release();
  FObservacao.clear();
  // Declared before any query opens, so FinalizarImpressao runs on the early return, at the normal
  // end and when a query or print throws.
  const support::ScopeExit fim([this] { FinalizarImpressao(); });

  CarregarDados();
  // No establishment has a debit in the period: nothing prints, not even a page header, and the
  // hook is never set.
  if (curFiliais->IsEmpty()) return;
  // Blank lines are skipped and the rest trimmed, so only filled lines print, with no gaps for
  // unused numbers.
  for (int i = 0; i < kLinhas; ++i) {
    const std::string linha = rtl::Trim(RepParam("pLinha" + std::to_string(i)));
    if (!linha.empty()) FObservacao.push_back(linha);
  }
  // pEscrit keeps only its first 30 characters for every section that prints it.
  RepParam("pEscrit", rtl::Copy(RepParam("pEscrit"), 1, kTamanhoEscrit));

  // Set only after the observation list is complete, because every page header printed from here
  // on reads it.
  Report().OnAfterSection.Set(this, [this](TnrwReport& sender, int section) { DoImprimirObservacao(sender, section); });
  auto& filiais = *curFiliais;
  int quantidade = 0;
  // The QUANTIDADE of every establishment adds up to the run's number of debits, the denominator
  // of the progress count.
  for (filiais.First(); !filiais.Eof(); filiais.Next()) quantidade += filiais.FieldByName("QUANTIDADE").AsInteger();
  // -1 matches no real code, so the first debit of the run always opens a block.
  FCodigoEmpresa = -1;
  FCodigoEstab = -1;
  int feitos = 0;
  // One establishment's debits at a time, its block whole: the establishments in the order of the debits.
  for (filiais.First(); !filiais.Eof(); filiais.Next()) {
    // Parameters in the order the debit statement takes them: period start and end, then the
    // establishment's company and code.
    auto& ds = curDados.Load(FSQLFilial,
                             rtl::VarArrayOf({FDataInicial, FDataFinal, filiais.FieldByName("CODIGOEMPRESA").Value(),
                                              filiais.FieldByName("CODIGOESTAB").Value()}));
    // Sort of the debits inside the block; the last keys put them in order of start date, then tax
    // description.
    ds.SetIndexFieldNames(kOrdemDebitos);
    // Column positions are looked up once per loaded data set and reused on every row by
    // ImprimirFilial and ImprimirCabecalhoFilial.
    support::BindColumns(ds, {{"NomeEmpresa", ixNomeEmpresa},
                              {"CodigoEmpresa", ixCodigoEmpresa},
                              {"CodigoEstab", ixCodigoEstab},
                              {"DescrImposto", ixDescrImposto},
                              {"DataVencimento", ixDataVencimento},
                              {"DataLctoCtr", ixDataLctoCtr},
                              {"DataFinal", ixDataFinal},
                              {"ValorDebito", ixValorDebito}});
    // Runs on the same data set before the block prints, and only when pListarValorLiquido is 1.
    if (FListarValorLiquido) CarregarValorLiquido(ds);
    ImprimirFilial(ds, feitos, quantidade);
  }
}

// The block of one establishment: its heading, a line per debit and the total.
void THandoverReceiptByCompany::ImprimirFilial(TnClientDataSet& ds, int& feitos, int quantidade) {
  auto& params = Report().GetParams();
  handovercore::VariavelRelatorio texto("pTexto"), periodo("pPeriodo"), imposto("pImposto"), vencimento("pDataVcto"),
      valorTotal("pValorTotal");
  // The block total lives in a local and restarts at zero when a new block opens.
  double total = 0;
  for (ds.First(); !ds.Eof();) {
    const auto& valor = ds.Fields(ixValorDebito);
    // A change of company or establishment opens a block; since each data set holds one
    // establishment, this happens on its first row.
    if (ds.Fields(ixCodigoEmpresa).AsInteger() != FCodigoEmpresa ||
        ds.Fields(ixCodigoEstab).AsInteger() != FCodigoEstab) {
      total = 0;
      FCodigoEmpresa = ds.Fields(ixCodigoEmpresa).AsInteger();
      FCodigoEstab = ds.Fields(ixCodigoEstab).AsInteger();
      // The heading prints before pTexto switches to the receipt text, because the heading carries
      // the address in pTexto.
      ImprimirCabecalhoFilial();
      texto.Set(params, kRecebidoEm);
    }
    periodo.Set(params, ds.Fields(ixDataLctoCtr).Text() + " a " + ds.Fields(ixDataFinal).Text());
    imposto.Set(params, ds.Fields(ixDescrImposto).AsString());
    vencimento.Set(params, ds.Fields(ixDataVencimento).Text());
    valorTotal.Set(params, support::FormatarValor(valor.AsFloat()));
    RepPrintSection(kSecDebito);
    // Rounded to two places on each addition, so 50.50 plus 100.00 totals 150.50 with no floating
    // residue carried on.
    total = rtl::RoundHalfAway(total + valor.AsFloat(), 2);
    texto.Set(params, "");

    // Counts every debit printed in the run against the total from ImprimirInterno: seven debits
    // give progress 1 through 7.
    Report().CSLShowProgress(++feitos, quantidade);
    ds.Next();
    // After the last row the total prints, reusing pValorTotal for the block's sum; an empty data
    // set prints neither lines nor total.
    if (ds.Eof()) {
      valorTotal.Set(params, support::FormatarValor(total));
      RepPrintSection(kSecTotal);
    }
  }
}

void THandoverReceiptByCompany::DoImprimirObservacao(TnrwReport&, int Section) {
  // Called after every section printed; only the page header triggers the observations, so they
  // repeat on each page.
  if (Section != kSecCabecalho) return;
  RepPrintSection(kSecObservacoes);
  for (const auto& linha : FObservacao) {
    RepParam("pObservacao", linha);
    RepPrintSection(kSecObservacao);
  }
  RepPrintSection(kSecTituloColunas);
}

void THandoverReceiptByCompany::CarregarDados() {
  // Can be called again: it drops any earlier establishment list and debit query before building
  // new ones.
  host::datacore::DestruirSQL(curFiliais);
  curDados.Release();
  auto& params = Report().GetParams();
  // The per-establishment statement, with the establishment condition filled into each of its
  // three parts.
  FSQLFilial = handovercore::MontarSqlDebitos(kSqlDebitos, params, handovercore::FiltroEstab::Sempre,
                                              handovercore::kCondicaoEstab);
  // The same debit statement grouped by company, establishment and name and bound only to the
  // period, so each establishment with debits is listed once.
  curFiliais = support::Open(handovercore::MontarSqlGrupos(kSqlDebitos, params, handovercore::FiltroEstab::Sempre,
                                                           kColunasFiliais, kChavesFiliais),
                             rtl::VarArrayOf({FDataInicial, FDataFinal}), support::sqloptions::kList);
  curFiliais->SetIndexFieldNames(kOrdemFiliaisDebitos);
}

void THandoverReceiptByCompany::ImprimirCabecalhoFilial() {
  // Opened on the first heading and kept for the rest of the run; FinalizarImpressao releases it.
  if (!curEmpresa) {
    auto& params = Report().GetParams();
    const std::string empresa = levycore::ParamTexto(params, "pCodigoEmpresa");
    const std::string estab = levycore::ParamTexto(params, "pCodigoEstab");
    std::string sql(kSqlFiliais);
    // Company and establishment filters combine with "and"; with neither typed, every
    // establishment is read.
    if (!empresa.empty()) sql += " where " + FiltroFiliais("F.CODIGOEMPRESA", empresa);
    if (!estab.empty()) sql += (empresa.empty() ? " where " : " and ") + FiltroFiliais("F.CODIGOESTAB", estab);
    curEmpresa = support::Open(sql, rtl::Null, support::sqloptions::kList);
    curEmpresa->SetIndexFieldNames(kOrdemFiliais);
  }
  auto& filiais = *curEmpresa;
  // An establishment missing from the list, such as one whose municipality is not registered and
  // so drops out of the join, gets no heading, but its debits still print.
  if (filiais.IsEmpty() || !filiais.FindKey({FCodigoEmpresa, FCodigoEstab})) return;

  // The column's text and the separator; nothing for a null column or one that holds "0".
  const auto ParteEndereco = [&filiais](std::string_view sep, std::string_view coluna) {
    const auto& campo = filiais.FieldByName(coluna);
    const std::string texto = campo.AsString();
    // Example: a number 0 and a null complement leave "Endereço: Rua Augusta, Consolação, São
    // Paulo / SP".
    return campo.IsNull() || texto == "0" ? std::string() : texto + std::string(sep);
  };
  // The company name comes from the current debit row of curDados, the data set that
  // ImprimirFilial is walking.
  RepParam("pNomeEmpresa", curDados.DataSet().Fields(ixNomeEmpresa).AsString() + " - " +
                               filiais.FieldByName("APELIDOESTAB").AsString());
  std::string texto = std::string(kEndereco) + ParteEndereco(" ", "DESCRTIPOLOGRAD") +
                      ParteEndereco(", ", "ENDERECOESTAB") + ParteEndereco(", ", "NUMENDERESTAB") +
                      ParteEndereco(", ", "COMPLENDERESTAB") + ParteEndereco(", ", "BAIRROENDERESTAB") +
                      ParteEndereco(" / ", "NOMEMUNIC") + ParteEndereco("", "SIGLAESTADO");
  // When NUMEROFONE is null, no telephone part is added at all.
  if (!filiais.FieldByName("NUMEROFONE").IsNull()) {
    texto += std::string(kTelefone) + host::servicecore::FormatarFone(filiais.FieldByName("DDDFONE").AsString(),
                                                                      filiais.FieldByName("NUMEROFONE").AsString(), "");
  }
  RepParam("pTexto", texto);
  RepPrintSection(kSecFilial);
}

void THandoverReceiptByCompany::FinalizarImpressao() {
  // Unhooked first, so no later section calls back into this object once its lists are gone.
  Report().OnAfterSection.Set(this, nullptr);
  curDados.Release();
  host::datacore::DestruirSQL(curFiliais);
  host::datacore::DestruirSQL(curEmpresa);
  FObservacao.clear();
}

}  // namespace plugins::HandoverReceiptByCompany
