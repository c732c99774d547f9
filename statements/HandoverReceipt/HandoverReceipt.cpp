/*
 * Prints the handover receipts. For each establishment with debits under the parameters'
 * conditions, it prints receipts for every copy, listing the debits and then the free items, one
 * or two items per line, normally two receipts to a page. ImprimirInterno reads the parameters,
 * builds the per-establishment debit statement and opens a cursor over the establishments with
 * their debit counts. ImprimirItens then walks an in-memory item dataset that CarregarItens
 * refills one establishment at a time, and ProximoItem moves to the next establishment when the
 * items run out. Headers are cached per establishment and item descriptions per tax and dates;
 * FinalizarImpressao releases all of this however the run ends.
 */
#include "HandoverReceipt.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "LevyCore/Statement.h"
#include "host/ServiceCoreLib.h"
#include "support/Cobertura.h"
#include "support/ScopeExit.h"
#include "support/Texts.h"

namespace plugins::HandoverReceipt {

namespace rtl = host::rtl;
namespace uicore = host::uicore;
namespace servicecore = host::servicecore;
using host::uicore::TFieldDef;
using host::uicore::TFieldType;

namespace {

constexpr std::string_view kVersao = "[versao: 1.1.19.0]";

// The debits of the period: federal, state and municipal, each part with its nine holes filled in order.
constexpr std::string_view kSqlDebitos =
    "select D.CODIGOEMPRESA ,D.CHAVEDEBITOFED CHAVE ,D.CODIGOESTAB ,D.DATALCTOCTR ,D.DATAFINAL ,D.DATAVENCIMENTO "
    ",D.VALORDEBITO ,I.DESCRIMPOSTO , 'F' TIPODEBITO from DEBITOFEDERAL D join IMPOSTO I on I.CODIGOIMPOSTO = "
    "D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO %s where D.%s between :DataIni and :DataFim and "
    "D.FORMADEBITO <> 1 %s union all select D.CODIGOEMPRESA ,D.CHAVEDEBITOEST CHAVE ,D.CODIGOESTAB "
    ",D.DATALCTOCTR ,D.DATAFINAL ,D.DATAVENCIMENTO ,D.VALORDEBITO ,I.DESCRIMPOSTO , 'E' TIPODEBITO from "
    "DEBITOESTADUAL D join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = "
    "D.VARIACAOIMPOSTO %s where D.%s between :DataIni and :DataFim and D.FORMADEBITO <> 1 %s union all select "
    "D.CODIGOEMPRESA ,D.CHAVEDEBITOMUN CHAVE ,D.CODIGOESTAB ,D.DATALCTOCTR ,D.DATAFINAL ,D.DATAVENCIMENTO "
    ",D.VALORDEBITO ,I.DESCRIMPOSTO , 'M' TIPODEBITO from DEBITOMUNICIPAL D join IMPOSTO I on I.CODIGOIMPOSTO = "
    "D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO %s where D.%s between :DataIni and :DataFim and "
    "D.FORMADEBITO <> 1 %s ";

// The establishments with debits, counted by the parts of the debit statement.
constexpr std::string_view kColunasEstabs = "D.CODIGOEMPRESA CODIGOEMPRESA, D.CODIGOESTAB CODIGOESTAB";
// These are the aliases that kColunasEstabs gives, so the outer query can group and order on them
// after the parts have been counted.
constexpr std::string_view kChavesEstabs = "CODIGOEMPRESA, CODIGOESTAB";

// The header of a receipt: the establishment with its street type and municipality.
constexpr std::string_view kSqlCabecalho =
    " select F.CodigoEmpresa ,F.CodigoEstab ,F.TipoInscr ,F.InscrFederal ,F.EnderecoEstab ,TL.DescrTipoLograd "
    ",F.ComplEnderEstab ,F.NumEnderEstab ,F.DDDFone ,F.NumeroFone ,F.SiglaEstado ,F.NomeEstab ,M.NomeMunic from "
    "ESTAB F join TipoLogradouro TL   on TL.CodigoTipoLograd = F.CodigoTipoLograd join Municipio M on "
    "M.SiglaEstado = F.Siglaestado and M.CodigoMunic = F.CodigoMunic where F.CodigoEmpresa = :CodigoEmpresa and "
    "F.CodigoEstab = :CodigoEstab order by F.CodigoEmpresa, F.CodigoEstab ";

// The logo of the company of pCodigoEmpresaLogo (with its head office).
constexpr std::string_view kSqlLogo =
    "select EMP.CODIGOEMPRESA, EMP.NOMEEMPRESA, EMP.LOGOTIPOEMPRESA, EST.ENDERECOESTAB, EST.SIGLAESTADO, "
    "MUN.NOMEMUNIC from EMPRESA EMP, ESTAB EST, MUNICIPIO MUN where EMP.CODIGOEMPRESA = EST.CODIGOEMPRESA and "
    "EST.SIGLAESTADO = MUN.SIGLAESTADO and EST.CODIGOMUNIC = MUN.CODIGOMUNIC and EST.CODIGOESTAB = 1 and "
    "EMP.CODIGOEMPRESA = :pCodigoEmpresaLogo ";

// Sections of the report definition.
constexpr int kSecCabecalho = 1;
constexpr int kSecTitulo = 8;
// Sections 9, 10 and 15 are printed when pColuna is nonzero, and sections 12, 13 and 14 otherwise.
constexpr int kSecTituloDuasColunas = 9;
constexpr int kSecItensDuasColunas = 10;
constexpr int kSecRodape = 11;
constexpr int kSecTituloUmaColuna = 12;
constexpr int kSecItemUmaColuna = 13;
constexpr int kSecBrancoUmaColuna = 14;
constexpr int kSecBrancoDuasColunas = 15;

// More item lines than this make every receipt a page of its own.
constexpr int kItensDoisRecibos = 15;
constexpr int kOutros = 6;           // free items pOutros1 .. pOutros6
constexpr int kTamanhoDesc = 70;     // characters of an item's description
constexpr int kTamanhoCliente = 32;  // pCliente
constexpr int kTamanhoEscrit = 30;   // pEscrit
// The item descriptions kept for reuse: taxes times periods of a few years, with room to spare.
constexpr std::size_t kDescricoesGuardadas = 4096;

// Label geometry with and without the logo.
constexpr int kLeftComLogo = 202;
// With the logo, the title starts at 202 and spans 575; without it, it starts at 23 and spans 754.
// Both end at 777.
constexpr int kWidthTituloComLogo = 575;
constexpr int kLeftSemLogo = 23;
constexpr int kWidthTituloSemLogo = 754;
// These header labels move to the title's left position but keep their width.
constexpr std::string_view kEtiquetasCabecalho[] = {"etiNomeEmpresa", "etiCNPJ", "etiEndereco", "etiTelefone"};

// The columns of the item dataset and its index.
constexpr std::string_view kCodigoEmpresa = "CodigoEmpresa";
constexpr std::string_view kCodigoEstab = "CodigoEstab";
constexpr std::string_view kSeq = "Seq";
constexpr std::string_view kDesc = "Desc";
constexpr std::string_view kQuant = "Quant";
constexpr std::string_view kVcto = "Vcto";
constexpr std::string_view kCompet = "Compet";
constexpr std::string_view kValor = "Valor";

}  // namespace

THandoverReceipt::THandoverReceipt(TnrwReport& report) : THandoverDll(report) {}
THandoverReceipt::~THandoverReceipt() = default;

std::string THandoverReceipt::Versao() { return std::string(kVersao); }

// Reads every parameter and resets the previous run's cursors and caches before anything is
// printed. CriarItens and MontarSQL must run before ImprimirItens, because CarregarItens uses
// FItens, FCampos, FSQLEstab and FOutros.
void THandoverReceipt::ImprimirInterno() {
  auto& params = Report().GetParams();
  FTipoImpressao = RepParam("pOrigem");
  // pItens is the item-line limit per receipt, and 0 means no limit. pCopia is the number of
  // copies, 1 when missing.
  const int itens = levycore::ParamInteiro(params, "pItens", 0);
  FQuantCopias = levycore::ParamInteiro(params, "pCopia", 1);
  FColuna = levycore::ParamInteiro(params, "pColuna", 0);
  FListarValorLiquido = levycore::ParamInteiro(params, "pListarValorLiquido", 0) == 1;
  // The client and office texts are written back truncated to 32 and 30 characters, so the layout
  // prints the shortened values.
  params.SetValues("pCliente", rtl::Copy(params.GetValues("pCliente"), 1, kTamanhoCliente));
  params.SetValues("pEscrit", rtl::Copy(params.GetValues("pEscrit"), 1, kTamanhoEscrit));
  FDataInicial = LerData("pDataInicial");
  FDataFinal = LerData("pDataFinal");
  // pCompet is the "mm/yyyy" of the initial date. An empty pDataInicial gives the zero date here,
  // since LerData returns it for blank text.
  RepParam("pCompet", rtl::FormatDateTime("mm/yyyy", FDataInicial));
  support::InformarCobertura(Report(), {support::kPorFimPeriodo, support::kPorVencimento}, false);
  FCopias = 0;
  // The logo is placed only for origin "G"; otherwise the logo and label geometry are left as the
  // report defines them.
  if (FTipoImpressao == "G") ImpressaoLogoEmpresa();

  // DoAdd follows every printed section from here on; FinalizarImpressao removes it.
  Report().OnAfterSection.Set(this, [this](TnrwReport& sender, int section) { DoAdd(sender, section); });
  curEstabs.reset();
  curImposto.Release();
  curEmpresa.Release();
  FCabecalhoCarregado.reset();
  FCabecalho = {};
  // Finalisation also runs on the early return below and when printing raises.
  const support::ScopeExit fim([this] { FinalizarImpressao(); });

  CriarItens();
  MontarSQL();
  if (FSQL.empty()) return;
  // The debits are read one establishment at a time, so that a run holds the items of one receipt's establishment,
  // whatever the number of debits of the period.
  curEstabs =
      support::Open(handovercore::MontarSqlGrupos(kSqlDebitos, Report().GetParams(),
                                                  handovercore::FiltroEstab::ComEmpresa, kColunasEstabs, kChavesEstabs),
                    rtl::VarArrayOf({FDataInicial, FDataFinal}), support::sqloptions::kList);
  // `itens` is the pItens limit read above.
  ImprimirItens(itens);
}

// Every time the header section (1) is printed, the report title and the column-title section that
// matches pColuna follow it.
void THandoverReceipt::DoAdd(TnrwReport&, int Section) {
  if (Section != kSecCabecalho) return;
  RepPrintSection(kSecTitulo);
  RepPrintSection(FColuna != 0 ? kSecTituloDuasColunas : kSecTituloUmaColuna);
}

// FSQL carries the parameters' company and establishment conditions. FSQLEstab replaces them with
// the single-establishment equality and takes :CodigoEmpresa and :CodigoEstab after the two period
// dates, matching the value order in CarregarItens.
void THandoverReceipt::MontarSQL() {
  auto& params = Report().GetParams();
  FSQL = handovercore::MontarSqlDebitos(kSqlDebitos, params, handovercore::FiltroEstab::ComEmpresa);
  FSQLEstab = handovercore::MontarSqlDebitos(kSqlDebitos, params, handovercore::FiltroEstab::ComEmpresa,
                                             handovercore::kCondicaoEstab);
  FOutros.clear();
  // Blank pOutros entries are skipped and the others are kept in number order, so pOutros1 and
  // pOutros3 alone give two free items.
  for (int k = 1; k <= kOutros; ++k) {
    const std::string nome = "pOutros" + std::to_string(k);
    if (!rtl::Trim(params.GetValues(nome)).empty()) FOutros.push_back(rtl::Copy(RepParam(nome), 1, kTamanhoDesc));
  }
}

// FCampos holds pointers into this dataset's fields, in the field order of the definition; they
// are valid only while FItens lives.
void THandoverReceipt::CriarItens() {
  FItens = std::make_unique<TnClientDataSet>();
  FItens->FieldDefs() = {
      {std::string(kCodigoEmpresa), TFieldType::ftInteger, 0}, {std::string(kCodigoEstab), TFieldType::ftInteger, 0},
      {std::string(kSeq), TFieldType::ftInteger, 0},           {std::string(kDesc), TFieldType::ftString, kTamanhoDesc},
      {std::string(kQuant), TFieldType::ftInteger, 0},         {std::string(kVcto), TFieldType::ftDateTime, 0},
      {std::string(kCompet), TFieldType::ftDateTime, 0},       {std::string(kValor), TFieldType::ftFloat, 0}};
  FItens->IndexDefs().push_back({"ixIndice", "CodigoEmpresa;CodigoEstab;Seq;Vcto", "Vcto"});
  FItens->CreateDataSet();
  auto& itens = *FItens;
  FCampos = {&itens.FieldByName(kCodigoEmpresa), &itens.FieldByName(kCodigoEstab), &itens.FieldByName(kSeq),
             &itens.FieldByName(kDesc),          &itens.FieldByName(kQuant),       &itens.FieldByName(kVcto),
             &itens.FieldByName(kCompet),        &itens.FieldByName(kValor)};
}

// Mixes the two dates' hashes and then combines them with the tax name's hash. Equal keys always
// hash alike, as the description map requires.
std::size_t THandoverReceipt::HashDescricao::operator()(const ChaveDescricao& chave) const noexcept {
  const std::size_t datas = std::hash<double>{}(chave.lancamento) * 31 + std::hash<double>{}(chave.final);
  return std::hash<std::string>{}(chave.imposto) ^ (datas + 0x9e3779b97f4a7c15ULL + (datas << 6));
}

// The description is the tax name, " - " and the formatted launch and final dates, cut to 70
// characters. When the cache reaches 4096 entries it is emptied before the new entry is inserted.
// The returned reference must therefore be used before the next call.
const std::string& THandoverReceipt::DescricaoItem(const TField& imposto, const TField& lancamento,
                                                   const TField& final) {
  ChaveDescricao chave{imposto.AsString(), lancamento.AsDateTime().Value, final.AsDateTime().Value};
  const auto achada = FDescricoes.find(chave);
  if (achada != FDescricoes.end()) return achada->second;
  if (FDescricoes.size() == kDescricoesGuardadas) FDescricoes.clear();
  const std::string desc =
      chave.imposto + " - " +
      servicecore::FormatarDescDataDebitosNCtr(TDateTime(chave.lancamento), TDateTime(chave.final));
  return FDescricoes.emplace(std::move(chave), rtl::Copy(desc, 1, kTamanhoDesc)).first->second;
}

// Every debit gives one item per copy; the establishment then gets its free items once per copy. The items are
// ordered once they are all in, which places them as inserting each into the order would (equal keys in the order
// they came), without moving the rows already placed at every insert.
void THandoverReceipt::CarregarItens() {
  auto& estabs = *curEstabs;
  // Binds the period and then the company and establishment of the current curEstabs row, so only
  // that establishment's debits are read.
  auto& ds =
      curImposto.Load(FSQLEstab, rtl::VarArrayOf({FDataInicial, FDataFinal, estabs.FieldByName("CODIGOEMPRESA").Value(),
                                                  estabs.FieldByName("CODIGOESTAB").Value()}));
  // When net values are asked for, VALORDEBITO is replaced before the items copy it.
  if (FListarValorLiquido) CarregarValorLiquido(ds);
  int ixCodigoEmpresa = 0, ixCodigoEstab = 0, ixDescrImposto = 0, ixDataVencimento = 0, ixDataLctoCtr = 0,
      ixDataFinal = 0, ixValorDebito = 0;
  support::BindColumns(ds, {{"CodigoEmpresa", ixCodigoEmpresa},
                            {"CodigoEstab", ixCodigoEstab},
                            {"DescrImposto", ixDescrImposto},
                            {"DataVencimento", ixDataVencimento},
                            {"DataLctoCtr", ixDataLctoCtr},
                            {"DATAFINAL", ixDataFinal},
                            {"ValorDebito", ixValorDebito}});
  auto& itens = *FItens;
  const auto& campos = FCampos;
  itens.SetIndexName("");
  // Drops the previous establishment's items; FItens holds one establishment at a time.
  itens.EmptyDataSet();
  // Leaves the appended row open with quantity 1, so the caller can set the dates and value before
  // Post.
  const auto acrescentar = [&](const rtl::Variant& empresa, const rtl::Variant& estab, int seq,
                               const std::string& desc) {
    itens.Append();
    campos.empresa->SetValue(empresa);
    campos.estab->SetValue(estab);
    campos.seq->SetAsInteger(seq);
    campos.desc->SetAsString(desc);
    campos.quant->SetAsInteger(1);
  };

  const auto& empresa = ds.Fields(ixCodigoEmpresa);
  const auto& estab = ds.Fields(ixCodigoEstab);
  const auto& vencimento = ds.Fields(ixDataVencimento);
  const auto& lancamento = ds.Fields(ixDataLctoCtr);
  const auto& valor = ds.Fields(ixValorDebito);
  for (ds.First(); !ds.Eof(); ds.Next()) {
    const std::string& desc = DescricaoItem(ds.Fields(ixDescrImposto), lancamento, ds.Fields(ixDataFinal));
    // Each debit gives one row per copy, numbered by Seq. For example, 3 debits and 2 copies give
    // 6 rows, and the index then orders the three Seq 1 rows before the three Seq 2 rows. A pCopia
    // of 0 or less gives no rows.
    for (int n = 1; n <= FQuantCopias; ++n) {
      acrescentar(empresa.Value(), estab.Value(), n, desc);
      campos.vcto->SetValue(vencimento.Value());
      campos.compet->SetValue(lancamento.Value());
      campos.valor->SetValue(valor.Value());
      itens.Post();
    }
  }
  // Free items take the establishment's codes from curEstabs and have no due date, competence or
  // value, so ValoresItem writes an empty value for them.
  if (!FOutros.empty()) {
    const rtl::Variant empresaEstab = estabs.FieldByName("CODIGOEMPRESA").Value();
    const rtl::Variant codigoEstab = estabs.FieldByName("CODIGOESTAB").Value();
    for (const auto& desc : FOutros) {
      for (int n = 1; n <= FQuantCopias; ++n) {
        acrescentar(empresaEstab, codigoEstab, n, desc);
        itens.Post();
      }
    }
  }
  // Restoring the index sorts the rows by company, establishment, Seq and Vcto; First places the
  // cursor on the first item to print.
  itens.SetIndexName("ixIndice");
  itens.First();
}

// When the last establishment's items are used up, FItens stays at Eof, which ends the loop in
// ImprimirItens.
void THandoverReceipt::ProximoItem() {
  FItens->Next();
  if (!FItens->Eof()) return;
  curEstabs->Next();
  if (!curEstabs->Eof()) CarregarItens();
}

// The due date is written only when it is set and not the zero date. Otherwise it is blanked only
// when `limparVencimento` is true; in two columns, imprimirPar blanks pVcto2 and pVcto4 after each
// pair instead.
void THandoverReceipt::ValoresItem(VariaveisColuna& coluna, bool limparVencimento) {
  auto& params = Report().GetParams();
  const auto& desc = *FCampos.desc;
  const auto& valor = *FCampos.valor;
  const auto& quant = *FCampos.quant;
  const auto& vcto = *FCampos.vcto;
  const bool temVencimento = !vcto.IsNull() && !vcto.AsDateTime().IsZero();
  coluna.desc.Set(params, desc.AsString());
  // A null value, as on a free item, prints empty; a quantity of 0 or null also prints empty.
  coluna.val.Set(params, valor.IsNull() ? std::string() : support::FormatarValor(valor.AsFloat()));
  coluna.cont.Set(params, quant.IsNull() || quant.AsInteger() == 0 ? std::string() : quant.AsString());
  if (temVencimento) {
    coluna.vcto.Set(params, support::FormatarData(vcto.AsDateTime()));
  } else if (limparVencimento) {
    coluna.vcto.Set(params, "");
  }
}

// The receipts: for each establishment and copy the items in index order, `itens` item lines per receipt (0: no
// limit), two receipts per page unless a receipt has more than 15 lines.
void THandoverReceipt::ImprimirItens(int itens) {
  auto& ds = *FItens;
  auto& params = Report().GetParams();
  // Every item counts in the progress, the establishments' free items as well.
  auto& estabs = *curEstabs;
  // `total` is only the progress bar's end. For example, an establishment with 5 debits, 2 free
  // items and 2 copies adds (5 + 2) * 2 = 14.
  const int copias = std::max(FQuantCopias, 0);
  int total = 0;
  for (estabs.First(); !estabs.Eof(); estabs.Next())
    total += (estabs.FieldByName("QUANTIDADE").AsInteger() + static_cast<int>(FOutros.size())) * copias;
  // There is nothing to print when no establishment has debits or when the copy count is 0 or
  // less.
  if (total == 0) return;
  estabs.First();
  CarregarItens();
  const bool duasColunas = FColuna != 0;
  const bool limite = itens > 0;
  auto& empresaCampo = *FCampos.empresa;
  auto& estabCampo = *FCampos.estab;
  auto& seqCampo = *FCampos.seq;
  // There is one variable set for one-column lines, and there are two (left and right) for the
  // halves of a pair line.
  VariaveisColuna unica(""), esquerda("2"), direita("4");

  int linhas = 0;
  int pares = 0;
  // In two columns, `passo` is 2 while the left half of a pair is pending and 4 while the right
  // half is pending. A receipt's used lines are then counted in `pares`, not in `linhas`.
  int passo = duasColunas ? 2 : 1;
  int recibosNaPagina = 0;
  int progresso = 0;
  int empresaAnterior = -1;
  int estabAnterior = -1;
  int seqAnterior = 0;
  const auto imprimirPar = [&] {
    RepPrintSection(kSecItensDuasColunas);
    params.SetValues("pVcto2", "");
    params.SetValues("pVcto4", "");
  };

  while (!ds.Eof()) {
    const int empresa = empresaCampo.AsInteger();
    const int estab = estabCampo.AsInteger();
    if (empresa != empresaAnterior && estab != estabAnterior) ImpressaoCabecalho(empresa, estab, false);
    linhas += passo;
    if (!duasColunas) {
      ValoresItem(unica, true);
      RepPrintSection(kSecItemUmaColuna);
    } else {
      ValoresItem(passo == 2 ? esquerda : direita, false);
      // The pair is printed only once its right half is filled; a left half left alone at a
      // receipt's end is completed below.
      if (passo == 4) {
        imprimirPar();
        ++pares;
        passo = 2;
      } else {
        passo = 4;
      }
    }

    seqAnterior = seqCampo.AsInteger();
    empresaAnterior = empresa;
    estabAnterior = estab;
    ProximoItem();
    ++progresso;
    RepShowProgress(progresso, total);  // the receipts are printed whole: a stop is not taken

    // A receipt ends at the last item, at a change of copy (Seq), when the limit is reached, or at
    // a change of establishment within the limit. For example, with a limit of 3 and 5 items, one
    // receipt holds 3 lines and the next holds 2 lines and 1 blank line.
    int usados = duasColunas ? pares : linhas;
    const bool fimDosItens = ds.Eof();
    const bool outroEstab =
        !fimDosItens && (empresaCampo.AsInteger() != empresaAnterior || estabCampo.AsInteger() != estabAnterior);
    const bool outraCopia = !fimDosItens && seqCampo.AsInteger() != seqAnterior;
    const bool fimDoRecibo =
        fimDosItens || outraCopia || (limite && usados == itens) || (limite && outroEstab && usados <= itens);
    if (!fimDoRecibo) continue;

    // A half-filled pair is printed with its right half blanked, so that it does not repeat the
    // previous pair's right item, and it counts as a used line.
    if (duasColunas && passo == 4) {
      LimparColunaDireita();
      imprimirPar();
      ++usados;
      passo = 2;
    }
    // Fills the receipt up to the limit with blank lines; with no limit (0), the count is negative
    // and nothing is printed.
    for (int branco = itens - usados; branco >= 1; --branco)
      RepPrintSection(duasColunas ? kSecBrancoDuasColunas : kSecBrancoUmaColuna);
    linhas = 0;
    pares = 0;
    ++recibosNaPagina;
    RepPrintSection(kSecRodape);

    const int empresaSeguinte = fimDosItens ? empresaAnterior : empresaCampo.AsInteger();
    const int estabSeguinte = fimDosItens ? estabAnterior : estabCampo.AsInteger();
    // After two receipts, or after every receipt when the limit is above 15, the next
    // establishment's header values are loaded without printing and the page ends.
    if (recibosNaPagina == 2 || itens > kItensDoisRecibos) {
      ImpressaoCabecalho(empresaSeguinte, estabSeguinte, false);
      RepEndOfPage(true);
      recibosNaPagina = 0;
    }
    // The first receipt of a page is followed by the header section for the second one, which
    // DoAdd completes with the titles.
    if (recibosNaPagina == 1 && !fimDosItens) ImpressaoCabecalho(empresaSeguinte, estabSeguinte, true);
  }
}

// Blanks the right half of a pair line before a half-filled pair is printed.
void THandoverReceipt::LimparColunaDireita() {
  auto& params = Report().GetParams();
  for (const char* nome : {"pDesc4", "pVal4", "pCont4", "pVcto4"}) params.SetValues(nome, "");
}

void THandoverReceipt::ImpressaoCabecalho(int _ACodigoEmpresa, int _ACodigoEstab, bool _AFlagImprimeCab) {
  // The header is asked for the same establishment at every receipt and page end. Within the run's read
  // transaction its query would return the same row, so the query is re-run and the values made only for another
  // establishment; for the same one the values made are written again, as making them would write them.
  const std::pair chave{_ACodigoEmpresa, _ACodigoEstab};
  // The cached key is cleared before the query, so a load or formatting failure does not leave the
  // previous values claimed for the new establishment.
  if (FCabecalhoCarregado != chave) {
    FCabecalhoCarregado.reset();
    curEmpresa.Load(kSqlCabecalho, rtl::VarArrayOf({_ACodigoEmpresa, _ACodigoEstab}),
                    support::sqloptions::kEstablishmentHeader);
    ValoresCabecalho(curEmpresa.DataSet());
    FCabecalhoCarregado = chave;
  }
  auto& params = Report().GetParams();
  // Every cached value is written again on each call, including when the establishment has not
  // changed.
  for (const auto& [nome, valor] : FCabecalho.valores) params.SetValues(nome, valor);
  // The phone label follows the cached flag, so it is hidden for an establishment without a phone
  // number.
  Report().LabelByName("etiTelefone").SetVisible(FCabecalho.telefoneVisivel);
  if (_AFlagImprimeCab) RepPrintSection(kSecCabecalho);
}

// Gathers the header variables in `valores` and sets telefoneVisivel; the values are written to
// the parameters only by ImpressaoCabecalho.
void THandoverReceipt::ValoresCabecalho(TnClientDataSet& cab) {
  auto& valores = FCabecalho.valores;
  valores.clear();
  FCabecalho.telefoneVisivel = false;
  if (cab.IsEmpty()) {
    // An establishment without street type or municipality: an empty header.
    for (const char* nome : {"pNomeEmpresa", "pCnpj", "pEnder", "pTelefone"}) valores.emplace_back(nome, "");
    return;
  }
  const auto texto = [&cab](std::string_view coluna) { return cab.FieldByName(coluna).AsString(); };
  valores.emplace_back("pNomeEmpresa", texto("NomeEstab"));
  // A stored kind other than CPF and CEI formats as a CNPJ.
  const int tipoInscr = cab.FieldByName("TipoInscr").AsInteger();
  const auto tipo = uicore::TipoInscrFederalGravado(tipoInscr).value_or(uicore::TnTipoInscrFederal::CNPJ);
  valores.emplace_back("pCnpj",
                       host::printframe::FormatarInscrFed(
                           tipoInscr, servicecore::FormatarInscrFederal(tipo, texto("InscrFederal"), false), true));
  // The address is the street type, street, number, complement, " - ", the municipality and the
  // state, separated by single spaces. An empty complement leaves two spaces before the " - ".
  valores.emplace_back("pEnder", texto("DescrTipoLograd") + " " + texto("EnderecoEstab") + " " +
                                     texto("NumEnderEstab") + " " + texto("ComplEnderEstab") + " - " +
                                     texto("NomeMunic") + " " + texto("SiglaEstado"));
  // Without a phone number, neither pTelefone nor pTelefoneFormatado is written, and the label
  // stays hidden.
  if (rtl::Trim(texto("NumeroFone")).empty()) return;
  valores.emplace_back("pTelefone", texto("DDDFone") + " " + texto("NumeroFone"));
  // The receipt prints the telephone masked; pTelefone keeps the digits as the layout has always had them.
  valores.emplace_back("pTelefoneFormatado", servicecore::FormatarFone(texto("DDDFone"), texto("NumeroFone"), ""));
  FCabecalho.telefoneVisivel = true;
}

void THandoverReceipt::ImpressaoLogoEmpresa() {
  auto& report = Report();
  bool mostrado = false;
  // The logo query runs only when a logo company code was given; it reads that company's
  // establishment 1.
  if (!rtl::Trim(report.GetParams().GetValues("pCodigoEmpresaLogo")).empty()) {
    auto logo = support::Open(kSqlLogo, rtl::Variant(rtl::Trim(RepParam("pCodigoEmpresaLogo"))),
                              support::sqloptions::kCompanyLogo);
    const support::ScopeExit liberar([&logo] { host::datacore::DestruirSQL(logo); });
    const auto& campo = logo->FieldByName("LOGOTIPOEMPRESA");
    if (!campo.IsNull()) {
      const std::string bytes = campo.AsString();
      const std::string classe = host::printframe::GetGraphicClass(bytes);
      // Bytes whose graphic class is not recognised are kept as raw data with an empty class;
      // recognised ones are loaded as a picture of that class.
      report.Picture() = classe.empty()
                             ? host::printframe::TnpqPicture{"", std::vector<std::uint8_t>(bytes.begin(), bytes.end())}
                             : host::printframe::LoadPicture(classe, bytes);
      report.ImageByName("Logo").SetImage(report.Picture());
      mostrado = true;
    }
  }
  // The title and header labels move right to make room for the logo only when a logo was shown.
  report.ImageByName("Logo").SetVisible(mostrado);
  auto& titulo = report.LabelByName("etiTitulo");
  titulo.SetWidth(mostrado ? kWidthTituloComLogo : kWidthTituloSemLogo);
  titulo.SetLeft(mostrado ? kLeftComLogo : kLeftSemLogo);
  for (const auto nome : kEtiquetasCabecalho) report.LabelByName(nome).SetLeft(mostrado ? kLeftComLogo : kLeftSemLogo);
}

// FCampos is cleared before FItens is destroyed, so no field pointers are left pointing into a
// freed dataset. The section handler is removed, so later sections of the report no longer reach
// DoAdd.
void THandoverReceipt::FinalizarImpressao() {
  FCampos = {};
  FDescricoes.clear();
  FItens.reset();
  curImposto.Release();
  host::datacore::DestruirSQL(curEstabs);
  curEmpresa.Release();
  FCabecalhoCarregado.reset();
  FCabecalho = {};
  Report().OnAfterSection.Set(this, nullptr);
}

}  // namespace plugins::HandoverReceipt
