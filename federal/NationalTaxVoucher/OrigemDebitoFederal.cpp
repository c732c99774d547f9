// Selection of the registered federal debits, the loaders of what the voucher rows need, the DCTFWeb rules, and the
// fine and interest of each voucher with its forecast stored on the debit.
#include "OrigemDebitoFederal.h"

#include "Textos.h"
#include "host/PrintFrameLib.h"
#include "host/ServiceCoreLib.h"
#include "host/UiCoreLib.h"
#include "support/Query.h"
#include "support/ScopeExit.h"
#include "support/Transaction.h"

namespace plugins::NationalTaxVoucher {

namespace rtl = host::rtl;
namespace campos = federal::campos;
namespace uicore = host::uicore;
namespace datacore = host::datacore;
namespace ledgercore = host::ledgercore;
using rtl::VarArrayOf;
using rtl::Variant;

namespace {

// The three cut-over dates are compared inclusively: a debit whose date equals a cut-over already
// counts as issued through DCTFWeb.
TDateTime CorteDCTFWeb() { return rtl::EncodeDate(2023, 5, 1); }
TDateTime CorteDCTFWebVencimento() { return rtl::EncodeDate(2023, 6, 1); }
TDateTime CortePisDCTFWeb() { return rtl::EncodeDate(2024, 1, 1); }

// Whether a list "|a|b|c|" holds the code.
bool Contem(std::string_view lista, std::string_view codigo) {
  // Wrapping the code in bars keeps a code from matching inside a longer one; for example, looking
  // for "12" in "|123|12|" matches only "|12|", not the start of "|123|".
  std::string item = "|";
  item.append(codigo).append("|");
  return lista.find(item) != std::string_view::npos;
}

}  // namespace

// Fixed Brazilian settings, whatever the process locale.
double TnOrigemDebitoFederal::LerValor(const std::string& texto) {
  // Only the thousands dots are removed and the decimal comma is left to the parser, so "1.234,56"
  // becomes "1234,56" and reads as 1234.56; text that still fails to parse gives 0.
  return rtl::StrToFloatDef(rtl::StringReplace(texto, ".", "", rtl::ReplaceFlags::All), 0.0);
}

// The group dictionaries are filled here, so Gerar can look up the formatter and caption routine
// of any group code without a further set-up call.
TnOrigemDebitoFederal::TnOrigemDebitoFederal(TVariaveisUnidade& unidade) : unidade_(unidade) { AfterConstruction(); }

TnOrigemDebitoFederal::~TnOrigemDebitoFederal() {
  // The hook is removed when Gerar ends; this covers an origin freed while it still stands.
  auto& vouchers = VoucherDataSet();
  // The hook is cleared only when this origin set it, so a hook that another origin installed on
  // the shared voucher dataset stays in place.
  if (vouchers.OnNewRecord.Owner() == this) vouchers.OnNewRecord.Clear();
}

// The dictionaries of the group table: row formatter, caption routine and withheld-tax types by group code.
void TnOrigemDebitoFederal::AfterConstruction() {
  // emplace keeps the first entry for a code, so a group code repeated in the table uses its first
  // row. Groups without withheld types get no FTipoImposto entry, which CarregarNFDebito reads as
  // an empty type filter.
  for (const auto& g : Grupos()) {
    FProcessarImposto.emplace(g.codigo, g.formatar);
    FConfigurarCaptions.emplace(g.codigo, g.captions);
    if (!g.tiposRetidos.empty()) FTipoImposto.emplace(g.codigo, g.tiposRetidos);
  }
}

std::string TnOrigemDebitoFederal::Parametro(std::string_view name) const {
  // Without a parameter set every value reads as empty, so the StrTo...Def defaults in Gerar
  // apply.
  auto* params = GetnpqPowerParam();
  return params ? params->GetValues(name) : std::string();
}

const TnOrigemDebitoFederal::TGrupo* TnOrigemDebitoFederal::Grupo(std::string_view codigo) {
  for (const auto& g : Grupos()) {
    // The match ignores case; an unknown group gives nullptr, which GrupoComRetencao and
    // GrupoComNotasRetidas both read as false.
    if (rtl::SameText(g.codigo, codigo)) return &g;
  }
  return nullptr;
}

bool TnOrigemDebitoFederal::GrupoComRetencao() const {
  const auto* g = Grupo(FCodigoGrupo);
  return g != nullptr && g->comRetencao;
}

bool TnOrigemDebitoFederal::GrupoComNotasRetidas() const {
  const auto* g = Grupo(FCodigoGrupo);
  return g != nullptr && !g->tiposRetidos.empty();
}

// ---------------------------------------------------------------------------------------------------------------
bool TnOrigemDebitoFederal::Gerar() {
  // With no current company nothing is read or opened and the result is false.
  if (unidade_.CodigoEmpresaAtual == 0) return false;
  // The check runs before any dataset is opened, so a rejected code ends the whole run through the
  // exception, and the release below has nothing to undo.
  VerificarCodigosDCTFWeb(rtl::Trim(Parametro("pCodigoImposto")),
                          rtl::StrToDateDef(Parametro("pDataInicial"), TDateTime{}),
                          rtl::StrToDateDef(Parametro("pDataFinal"), TDateTime{}));

  // Every dataset of this call is released and the new-record hook removed on every way out.
  const support::ScopeExit liberar([this] {
    // The same releases run on a normal return and on an exception from any loader or formatter,
    // so no dataset of this run outlives it.
    datacore::DestruirSQL(curDados);
    datacore::DestruirSQL(curNotas);
    datacore::DestruirSQL(curEstab);
    datacore::DestruirSQL(curEmpreend);
    auto& vouchers = VoucherDataSet();
    if (vouchers.OnNewRecord.Owner() == this) vouchers.OnNewRecord.Clear();
  });

  // Datasets left by an earlier call are released before the new parameters are read, so
  // CarregarDebitos and CarregarNFDebito always open fresh statements on their first
  // establishment.
  datacore::DestruirSQL(curDados);
  datacore::DestruirSQL(curNotas);
  FCodigoGrupo = Parametro("pImposto");
  FDataInicial = rtl::StrToDateDef(Parametro("pDataInicial"), TDateTime{});
  FDataFinal = rtl::StrToDateDef(Parametro("pDataFinal"), TDateTime{});
  // An order outside 1, 3 and 5 sorts by tax code first (see CarregarDebitos).
  FOrdem = rtl::StrToIntDef(Parametro("pOrdem"), 1);
  FImpValor10 = rtl::StrToIntDef(Parametro("pImpValorTotal"), 0) == 1;
  // A value outside the enumerators falls to the default branch of both limit filters, which keeps
  // only forms 0 and 2.
  FImpInferior = static_cast<TnInfLimite>(rtl::StrToIntDef(Parametro("pImpInferior"), 0));
  FTipoData = rtl::StrToIntDef(Parametro("pTipoData"), 1);
  FCalculaMultaJuros = rtl::StrToIntDef(Parametro("pCalculaMultaJuros"), 0) == 1;
  FDataBase = rtl::StrToDateDef(Parametro("pDataBase"), TDateTime{});
  FListarValorLiquido = rtl::StrToIntDef(Parametro("pListarValorLiquido"), 0) == 1;
  FChaves = rtl::Trim(Parametro("pChaveDebitoFed"));

  // Only the establishments of the current company are listed; every row of this dataset drives
  // one pass of the loop below.
  curEstab = support::Open(std::string(kSqlEstabelecimentos) + std::string(kSqlEstabelecimentosEmpresa) +
                               uicore::ValorParaSQL(Variant(unidade_.CodigoEmpresaAtual)),
                           rtl::Null, support::sqloptions::kList);
  // For group 1.10 the names are loaded once for the company and the whole period, not once per
  // establishment.
  if (FCodigoGrupo == "1.10") CarregarNomeEmpreendimento(unidade_.CodigoEmpresaAtual, FDataInicial, FDataFinal);

  bool result = false;
  const std::string filtroEstab = rtl::Trim(Parametro("pCodigoEstab"));
  for (curEstab->First(); !curEstab->Eof(); curEstab->Next()) {
    const int codigoEmpresa = curEstab->FieldByName("CODIGOEMPRESA").AsInteger();
    const int codigoEstab = curEstab->FieldByName("CODIGOESTAB").AsInteger();
    // By default every establishment prints the head office inscription under establishment 1;
    // group 1.03 replaces both with the establishment's own values and alone applies the
    // pCodigoEstab filter.
    FInscrFederal = GetInscrFederalMatriz(codigoEmpresa);
    FCodigoEstab = 1;
    if (FCodigoGrupo == "1.03") {
      FInscrFederal = curEstab->FieldByName("INSCRFEDERAL").AsString();
      FCodigoEstab = codigoEstab;
      if (!filtroEstab.empty() && !uicore::CheckInInclusion(Variant(codigoEstab), filtroEstab, 1)) continue;
    }
    CarregarDebitos();
    // New voucher rows take their company from the establishment row that is current when they are
    // added, so the hook must be set before the formatter runs.
    VoucherDataSet().OnNewRecord.Set(this, [this](uicore::TnClientDataSet& ds) { AtribuirCodigoEmpresa(ds); });
    // Credits are subtracted before the formatter reads VALORDEBITO, so the printed values are net
    // only when pListarValorLiquido is 1.
    if (FListarValorLiquido) DimimuirCreditoDoDebito(codigoEmpresa);
    if (GrupoComNotasRetidas()) CarregarNFDebito();
    // One establishment with a selected debit is enough for the result to be true; the formatter
    // still runs for establishments without one.
    if (HaDebitoSelecionado()) result = true;
    // The formatter is called through a member pointer; a group code with no entry writes no rows
    // for that establishment.
    if (const auto it = FProcessarImposto.find(FCodigoGrupo); it != FProcessarImposto.end()) (this->*it->second)();
  }
  // Captions are set once, after every establishment has been written.
  if (const auto it = FConfigurarCaptions.find(FCodigoGrupo); it != FConfigurarCaptions.end()) {
    (this->*it->second)();
  }
  return result;
}

void TnOrigemDebitoFederal::AtribuirCodigoEmpresa(uicore::TnClientDataSet& dataset) {
  dataset.FieldByName("CODIGOEMPRESA").SetAsString(curEstab->FieldByName("CODIGOEMPRESA").AsString());
}

// The debit statement is kept open for the next establishment and run again with its values while its text stays.
void TnOrigemDebitoFederal::CarregarDebitos() {
  const Variant values =
      VarArrayOf({curEstab->FieldByName("CODIGOEMPRESA").AsInteger(), curEstab->FieldByName("CODIGOESTAB").AsInteger(),
                  FDataInicial, FDataFinal, FCodigoGrupo});
  const std::string sql = MontarSqlDebitos();
  // Within one Gerar call the text depends only on parameters that do not change, so from the
  // second establishment on the open statement is refreshed with the new values instead of being
  // prepared again.
  if (curDados && curDados->Active() && curDados->CommandText() == sql) {
    datacore::RefreshSQL(*curDados, values, true);
  } else {
    datacore::DestruirSQL(curDados);
    curDados = support::Open(sql, values, support::sqloptions::kVoucherOrigin);
  }
  // For example, FOrdem 2 or 4 gives "CodigoImposto;DataFinal", and 1, 3 or 5 gives
  // "DataFinal;CodigoImposto".
  curDados->SetIndexFieldNames(FOrdem == 1 || FOrdem == 3 || FOrdem == 5 ? "DataFinal;CodigoImposto"
                                                                         : "CodigoImposto;DataFinal");
}

std::string TnOrigemDebitoFederal::MontarSqlDebitos() const {
  // For group 1.02 with retention, the first part keeps only the withheld IRRF origins under the
  // 10,00 limit, and the UNION ALL part adds every other origin under the IRRF table minimum.
  std::string sql = MontarSqlBaseDebitos() + MontarFiltroLimite();
  if (GrupoComRetencao() && FCodigoGrupo == "1.02") {
    sql += MontarFiltroOrigemIRRF() + " Union all " + MontarSqlBaseDebitos() + MontarFiltroLimiteIRRF();
  }
  return sql;
}

// The chosen column replaces "%s" in the debit and invoice statements, so the period filter and
// the DCTFWeb test follow the same date kind.
std::string TnOrigemDebitoFederal::ColunaData() const { return FTipoData == 1 ? "D.DATAFINAL" : "D.DATAVENCIMENTO"; }

std::string TnOrigemDebitoFederal::MontarSqlBaseDebitos() const {
  // Group 1.03 uses its own IPI statement; every other group uses the common one.
  std::string sql = rtl::StringReplace(FCodigoGrupo == "1.03" ? kSqlDebitosIPI : kSqlDebitos, "%s", ColunaData());
  // The filter parameters reach the statement only as conditions the host builds from validated items. The keys
  // are the exception: the statement runs once per establishment, and a list of thousands of keys written into it
  // would be read by the database again at each run, so they are checked here, where the statement is made, and
  // applied to the debits loaded (DebitoSelecionado).
  if (!FChaves.empty()) uicore::CheckInInclusion(Variant(), FChaves, 1);
  // Code and variation filter only together; when just one of them is given, neither is applied.
  const std::string codigo = rtl::Trim(Parametro("pCodigoImposto"));
  const std::string variacao = rtl::Trim(Parametro("pVariacaoImposto"));
  if (!codigo.empty() && !variacao.empty()) {
    sql += " and D.CODIGOIMPOSTO = " + uicore::ValorParaSQL(Variant(codigo), uicore::TFieldType::ftInteger) +
           std::string(kCRLF) +
           " and D.VARIACAOIMPOSTO = " + uicore::ValorParaSQL(Variant(variacao), uicore::TFieldType::ftInteger) +
           std::string(kCRLF);
  }
  // The debit situation filter is built by the host from pSituacao and appended last, after the
  // code filter.
  sql += uicore::FilterInterval("D.SITUACAODEBITO", Parametro("pSituacao"), 2, 0, true, 0);
  return sql;
}

std::string TnOrigemDebitoFederal::MontarFiltroLimite() const {
  // For ilDebitoPeriodo, a form 1 debit of 9,99 is dropped and one of 10,00 kept, while form 0
  // debits are always kept; ilDebitoInferiorPeriodo keeps only the form 1 debits under 10,00.
  const std::string dez = uicore::ValorParaSQL(Variant(10));
  switch (FImpInferior) {
    case TnInfLimite::ilDebitoPeriodo:
      return " and ((D.FORMADEBITO = 0) or ((D.FORMADEBITO = 1) and (D.VALORDEBITO >= " + dez + "))) " +
             std::string(kCRLF);
    case TnInfLimite::ilDebitoInferiorPeriodo:
      return " and D.FORMADEBITO = 1 and D.VALORDEBITO < " + dez + " " + std::string(kCRLF);
    default:
      return " and D.FORMADEBITO in (0, 2) ";
  }
}

std::string TnOrigemDebitoFederal::MontarFiltroOrigemIRRF() const {
  return " and D.CHAVEORIGEM in (" + uicore::ValorParaSQL(Variant(kOrigemIRRFRet2006)) + ", " +
         uicore::ValorParaSQL(Variant(kOrigemIRRFRetSai)) + ") ";
}

// The debits of other origins than the withheld invoices take the minimum of the IRRF table instead of 10,00.
std::string TnOrigemDebitoFederal::MontarFiltroLimiteIRRF() const {
  // The explicit null test is needed because NOT IN yields unknown for a null CHAVEORIGEM, which
  // would drop debits without an origin.
  std::string sql = " and (D.CHAVEORIGEM not in (" + uicore::ValorParaSQL(Variant(kOrigemIRRFRet2006)) + ", " +
                    uicore::ValorParaSQL(Variant(kOrigemIRRFRetSai)) + ") " + "or (D.CHAVEORIGEM is null))";
  // The minimum is taken from the IRRF table in force at the start of the period.
  const std::string minimo =
      uicore::ValorParaSQL(Variant(ledgercore::PegarValorMinimoRecolhimentoTabelaIRRF(FDataInicial)));
  switch (FImpInferior) {
    case TnInfLimite::ilDebitoPeriodo:
      // Unlike MontarFiltroLimite, this branch applies the minimum to every form, not only to form
      // 1.
      return sql + " and D.VALORDEBITO >= " + minimo + std::string(kCRLF);
    case TnInfLimite::ilDebitoInferiorPeriodo:
      return sql + " and D.FORMADEBITO = 1 and D.VALORDEBITO < " + minimo + " " + std::string(kCRLF);
    default:
      return sql + " and D.FORMADEBITO in (0, 2) ";
  }
}

// A code named on the screen that is issued only through DCTFWeb for a period that reaches the cut-over.
void TnOrigemDebitoFederal::VerificarCodigosDCTFWeb(const std::string& codigo, TDateTime inicio, TDateTime fim) {
  // Either end of the period at or after the cut-over is enough; only a period lying wholly before
  // it passes.
  if (Contem(kCodigosDCTFWeb, codigo) && (inicio >= CorteDCTFWeb() || fim >= CorteDCTFWeb())) {
    throw rtl::Exception(std::string(kMsgDCTFWebDarf));
  }
  if (Contem(kCodigoPisDCTFWeb, codigo) && (inicio >= CortePisDCTFWeb() || fim >= CortePisDCTFWeb())) {
    throw rtl::Exception(std::string(kMsgDCTFWebPis));
  }
}

// The host keeps the parsed keys, so each debit is one look-up however long the list.
bool TnOrigemDebitoFederal::DebitoSelecionado() const {
  // With no keys every loaded debit counts as selected.
  return FChaves.empty() || uicore::CheckInInclusion(curDados->FieldByName("CHAVEDEBITOFED").Value(), FChaves, 1);
}

bool TnOrigemDebitoFederal::HaDebitoSelecionado() {
  // Without keys emptiness decides at once; with keys the loop leaves the cursor on the first
  // selected debit, or at Eof when none is selected.
  if (FChaves.empty()) return !curDados->IsEmpty();
  for (curDados->First(); !curDados->Eof(); curDados->Next()) {
    if (DebitoSelecionado()) return true;
  }
  return false;
}

bool TnOrigemDebitoFederal::DebitoPermitido() {
  const std::string codigo = curDados->FieldByName("CODIGOIMPOSTO").AsString();
  const TDateTime dataFinal = curDados->FieldByName("DATAFINAL").AsDateTime();
  const TDateTime vencimento = curDados->FieldByName("DATAVENCIMENTO").AsDateTime();
  if (Contem(kCodigosDCTFWeb, codigo)) {
    // With the period-end date the first cut-over applies; with the due date the later due-date
    // cut-over applies. A blocked debit only raises the flag, so the message can be shown once,
    // after the run.
    const bool passa = FTipoData == 1 ? dataFinal >= CorteDCTFWeb() : vencimento >= CorteDCTFWebVencimento();
    if (passa) FExibeMensagemDarf = true;
    return !passa;
  }
  if (Contem(kCodigoPisDCTFWeb, codigo)) {
    // The PIS codes use a single cut-over, whichever date kind was chosen.
    const bool passa = (FTipoData == 1 ? dataFinal : vencimento) >= CortePisDCTFWeb();
    if (passa) FExibeMensagemPis = true;
    return !passa;
  }
  return true;
}

void TnOrigemDebitoFederal::CarregarNFDebito() {
  // The invoices are loaded per company and period, without the establishment, so every
  // establishment of the company reloads the same rows.
  const Variant values = VarArrayOf({curEstab->FieldByName("CODIGOEMPRESA").AsInteger(), FDataInicial, FDataFinal});
  const auto tipos = FTipoImposto.find(FCodigoGrupo);
  const std::string sql =
      rtl::StringReplace(kSqlNotasDebito, "%s", ColunaData()) +
      uicore::FilterInterval("RDF.TIPOIMPOSTORETIDO", tipos == FTipoImposto.end() ? "" : tipos->second, 2, true, 3) +
      std::string(kSqlNotasDebitoOrdem);
  if (curNotas && curNotas->Active() && curNotas->CommandText() == sql) {
    datacore::RefreshSQL(*curNotas, values, true);
  } else {
    datacore::DestruirSQL(curNotas);
    curNotas = support::Open(sql, values, support::sqloptions::kVoucherOrigin);
  }
  // The field index is read again after each open or refresh, so the formatter can reach NumeroNF
  // by position.
  ixNumeroNF = curNotas->FieldByName("NumeroNF").Index();
}

void TnOrigemDebitoFederal::CarregarNomeEmpreendimento(int codigoEmpresa, TDateTime inicio, TDateTime fim) {
  // The previous names are released first, so only the current company's enterprises are open.
  datacore::DestruirSQL(curEmpreend);
  curEmpreend =
      support::Open(kSqlEmpreendimentos, VarArrayOf({codigoEmpresa, inicio, fim}), support::sqloptions::kVoucherOrigin);
}

// The loaded debits net of their paid credits; nothing reaches the database.
void TnOrigemDebitoFederal::DimimuirCreditoDoDebito(int codigoEmpresa) {
  // One reusable query serves every debit, so the credit sum is run again with each key instead of
  // being prepared once per debit.
  support::ReusableQuery soma;
  for (curDados->First(); !curDados->Eof(); curDados->Next()) {
    if (!DebitoSelecionado()) continue;
    const Variant values = VarArrayOf({codigoEmpresa, curDados->FieldByName("CHAVEDEBITOFED").AsInteger()});
    const auto& creditos = soma.Load(kSqlSomaCreditos, values).Fields(0);
    // A null sum, meaning no paid credits, leaves the debit unchanged; for example, a debit of
    // 100,00 with credits of 30,00 becomes 70,00.
    if (creditos.IsNull()) continue;
    auto& valor = curDados->FieldByName("VALORDEBITO");
    curDados->Edit();
    valor.SetAsFloat(valor.AsFloat() - creditos.AsFloat());
    curDados->Post();
  }
}

// The inscription printed on the voucher; for a CEI, the partner answering for the company.
std::string TnOrigemDebitoFederal::RetornarInscr(int tipo, std::string inscricao) {
  // The inscription, its kind and the result are written to the debug log on every call.
  uicore::LogDebug("AInscrFed: " + inscricao);
  uicore::LogDebug("Tipo: " + rtl::IntToStr(tipo));
  // For kind 3, "0" is printed when either no responsible partner is set or the partner row is
  // missing; a partner whose stored kind or inscription is empty keeps the values passed in.
  if (tipo == 3) {
    auto& lookup = datacore::nDMSQLDataSet();
    const std::string empresa = uicore::ValorParaSQL(curEstab->FieldByName("CODIGOEMPRESA"), "=");
    const Variant socio = lookup.PegarValorCampo("CFGEMPRESAGEM", "SOCIORESPCNPJ", empresa);
    if (socio.AsString().empty()) {
      inscricao = "0";
    } else {
      const Variant dados = lookup.PegarValorCampo("SOCIO", "TIPOINSCR, INSCRFEDERAL",
                                                   empresa + " and CODIGOSOCIO = " + uicore::ValorParaSQL(socio));
      if (dados.IsNull()) {
        inscricao = "0";
      } else {
        if (!dados[0].AsString().empty()) tipo = dados[0].AsInteger();
        if (!dados[1].AsString().empty()) inscricao = dados[1].AsString();
      }
    }
  }
  // A stored kind outside CPF, CNPJ and CEI prints the inscription as it stands.
  const auto kind = uicore::TipoInscrFederalGravado(tipo);
  const std::string result = kind ? host::servicecore::FormatarInscrFederal(*kind, inscricao, false) : inscricao;
  uicore::LogDebug("Result: " + result);
  return result;
}

// The head office's inscription: first among the establishments loaded, then in the database, "0" without one.
std::string TnOrigemDebitoFederal::GetInscrFederalMatriz(int codigoEmpresa) {
  // The search runs on a separate dataset filled from curEstab, so the index and current row of
  // curEstab, which the Gerar loop walks, are not moved.
  const auto copia = std::make_unique<uicore::TnClientDataSet>();
  copia->CopyFrom(*curEstab);
  copia->SetIndexFieldNames("CodigoEmpresa;CodigoEstab");
  // Establishment 1 of the company is taken as the head office.
  if (copia->FindKey({Variant(codigoEmpresa), Variant(1)})) return copia->FieldByName("InscrFederal").AsString();
  const Variant inscricao = datacore::nDMSQLDataSet().PegarValorCampo(
      "ESTAB", "InscrFederal",
      "CodigoEmpresa = " + uicore::ValorParaSQL(Variant(codigoEmpresa)) + " and CodigoEstab = 1");
  const std::string texto = inscricao.AsString();
  return texto.empty() ? "0" : texto;
}

// ---------------------------------------------------------------------------------------------------------------
// Fine and interest of the voucher row being written (current debit and establishment).
void TnOrigemDebitoFederal::CarregarMultaJuros(TDateTime dataApuracao) {
  auto& v = VoucherDataSet();
  const int periodoDCTF = curDados->FieldByName("PERIODOAPURACAODCTF").AsInteger();
  // Without a base date there is no limit date: nothing is computed or stored on the Selic path either.
  if (FCalculaMultaJuros && FImpValor10 && periodoDCTF == 7 && !FDataBase.IsZero()) {
    CalcularMultaJurosSelic(dataApuracao);
    return;
  }
  const TDateTime vencimento = curDados->FieldByName("DATAVENCIMENTO").AsDateTime();
  // Only a debit already due before the base date is computed; with no base date this test does
  // not pass, so the boxes fall to the defaults below.
  if (FCalculaMultaJuros && FImpValor10 && vencimento < FDataBase) {
    const TDateTime dataFinal = curDados->FieldByName("DATAFINAL").AsDateTime();
    // A zero assessment date falls back to the debit's period end.
    TDateTime apuracao = dataApuracao.IsZero() ? dataFinal : dataApuracao;
    const int empresa = curEstab->FieldByName("CODIGOEMPRESA").AsInteger();
    const int estab = curEstab->FieldByName("CODIGOESTAB").AsInteger();
    const int imposto = curDados->FieldByName("CODIGOIMPOSTO").AsInteger();
    const int variacao = curDados->FieldByName("VARIACAOIMPOSTO").AsInteger();
    const double valor = curDados->FieldByName("VALORDEBITO").AsFloat();
    v.FieldByName(campos::kValor8)
        .SetAsString(Calcular(empresa, estab, imposto, variacao, vencimento, FDataBase, apuracao, valor, "Multa"));
    const int quota = curDados->FieldByName("NUMEROQUOTA").AsInteger();
    // For DCTF period 6 quotas 2 and 3, the fine keeps the given assessment date, but the interest
    // runs from the period end.
    if (periodoDCTF == 6 && (quota == 2 || quota == 3)) apuracao = dataFinal;
    v.FieldByName(campos::kValor9)
        .SetAsString(Calcular(empresa, estab, imposto, variacao, vencimento, FDataBase, apuracao, valor, "Juros"));
    // The forecast is stored only when both amounts were computed; a single "Erro" leaves the
    // debit without one.
    if (v.FieldByName(campos::kValor8).AsString() != "Erro" && v.FieldByName(campos::kValor9).AsString() != "Erro") {
      GravarPrevisao();
    }
    return;
  }
  for (const std::string_view campo : {campos::kValor8, campos::kValor9}) {
    auto& f = v.FieldByName(campo);
    // Boxes left empty by the formatter show "0,00" only when pImpValorTotal is 1; a value the
    // formatter already wrote is kept.
    if (f.AsString().empty() && FImpValor10) f.SetAsString("0,00");
  }
  // Without the calculation the interest box is emptied even after being set to "0,00" above,
  // while the fine box keeps it.
  if (!FCalculaMultaJuros) v.FieldByName(campos::kValor9).Clear();
}

// Debits whose interest runs from the period end (DCTF period 7): no overdue test.
void TnOrigemDebitoFederal::CalcularMultaJurosSelic(TDateTime) {
  auto& v = VoucherDataSet();
  // The assessment date argument is ignored; the period end is always used, and the interest comes
  // from the annual routine.
  const TDateTime apuracao = curDados->FieldByName("DATAFINAL").AsDateTime();
  const int empresa = curEstab->FieldByName("CODIGOEMPRESA").AsInteger();
  const int estab = curEstab->FieldByName("CODIGOESTAB").AsInteger();
  const int imposto = curDados->FieldByName("CODIGOIMPOSTO").AsInteger();
  const int variacao = curDados->FieldByName("VARIACAOIMPOSTO").AsInteger();
  const TDateTime vencimento = curDados->FieldByName("DATAVENCIMENTO").AsDateTime();
  const double valor = curDados->FieldByName("VALORDEBITO").AsFloat();
  v.FieldByName(campos::kValor8)
      .SetAsString(Calcular(empresa, estab, imposto, variacao, vencimento, FDataBase, apuracao, valor, "Multa"));
  v.FieldByName(campos::kValor9)
      .SetAsString(Calcular(empresa, estab, imposto, variacao, vencimento, FDataBase, apuracao, valor, "JurosAnual"));
  if (v.FieldByName(campos::kValor8).AsString() != "Erro" && v.FieldByName(campos::kValor9).AsString() != "Erro")
    GravarPrevisao();
}

// One amount of the host calculator; a failure is listed as a warning and the box reads "Erro".
std::string TnOrigemDebitoFederal::Calcular(int codigoEmpresa, int codigoEstab, int codigoImposto, int variacaoImposto,
                                            TDateTime dataVencimento, TDateTime dataLimite, TDateTime dataApuracao,
                                            double valor, std::string_view tipo) {
  // All eight inputs are set before each amount, so nothing from the previous debit is reused by
  // the shared calculator.
  auto& calculo = ledgercore::ControleMultaJuro();
  calculo.SetCodigoEmpresa(codigoEmpresa);
  calculo.SetCodigoEstab(codigoEstab);
  calculo.SetCodigoImposto(codigoImposto);
  calculo.SetVariacaoImposto(variacaoImposto);
  calculo.SetDataVencimento(dataVencimento);
  calculo.SetDataApuracao(dataApuracao);
  calculo.SetDataLimite(dataLimite);
  calculo.SetValorDebito(valor);
  try {
    double resultado = 0;
    // Any type other than "Multa" and "Juros" is computed as annual interest.
    if (tipo == "Multa") {
      resultado = calculo.ValorMulta();
    } else if (tipo == "Juros") {
      resultado = calculo.ValorJuro();
    } else {
      resultado = calculo.ValorJuroAnual();
    }
    // The amount is written as text in kFormatoValor, and GravarPrevisao reads it back with
    // LerValor.
    return rtl::FormatFloat(kFormatoValor, resultado);
  } catch (const rtl::Exception& e) {
    // A warning is listed only when a report is attached; "Erro" is returned either way, so the
    // forecast is skipped.
    if (auto* report = GetReport()) report->MsgMensagem(0, e.Message());
    return "Erro";
  }
}

// The forecast goes onto the debit in a read-write transaction; the run then reads on in a new read-only one.
void TnOrigemDebitoFederal::GravarPrevisao() {
  auto& v = VoucherDataSet();
  // The amounts are read back from the printed boxes, so the stored forecast matches the voucher;
  // for example, "1.234,56" is stored as 1234.56.
  const double multa = LerValor(v.FieldByName(campos::kValor8).AsString());
  const double juros = LerValor(v.FieldByName(campos::kValor9).AsString());
  support::WriteTransaction transacao(support::transactions::kForecast);
  ledgercore::ControleMultaJuro().GravarPrevisao(
      "DEBITOFEDERAL", "CHAVEDEBITOFED", curEstab->FieldByName("CODIGOEMPRESA").AsInteger(),
      curEstab->FieldByName("CODIGOESTAB").AsInteger(), curDados->FieldByName("CHAVEDEBITOFED").AsInteger(), FDataBase,
      juros, multa, 0);
  // The commit comes only after the forecast call returns, so an exception in that call skips it.
  transacao.Commit();
}

}  // namespace plugins::NationalTaxVoucher
