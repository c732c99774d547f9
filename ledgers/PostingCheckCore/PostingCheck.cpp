/*
 * Runs a posting check over the report's period. It validates the dates, creates the host's
 * posting process once and writes its parameters, then, for each establishment row of the main
 * dataset, sets company and establishment, runs the process and walks the accounting postings it
 * prepared. Each posting becomes a Lancamento (origin key pieces, date, history text, check
 * column, debit and credit accounts with chart names) passed to the derived check's
 * ImprimirLancamento, after PrepararModulos and VincularColunas for that establishment. The chart
 * of accounts and the account-name cache are reloaded when the company changes, and FecharEmpresa
 * prints a company's totals after its last establishment once a line was printed.
 */
#include "PostingCheckCore/PostingCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "host/LedgerCoreLib.h"
#include "support/Cobertura.h"
#include "support/ScopeExit.h"
#include "support/Texts.h"

namespace ledgers::postingcheck {

namespace rtl = host::rtl;
namespace datacore = host::datacore;
using host::datacore::DataSetPtr;
using host::ledgercore::TnCtrDMLctoCtrCtb;
using host::printframe::TnDMPowerParam;

namespace {

constexpr std::string_view kMsgDataInicial = "Data inicial inválida.";
constexpr std::string_view kMsgDataFinal = "Data final inválida.";
constexpr std::string_view kMsgPeriodo = "Data inicial deve ser anteior a data final.";
constexpr std::string_view kMsgModuloAusente = "Módulo do sistema não disponível: ";

// Loaded through curPlanoEspec with the company code as the only bound value.
constexpr std::string_view kSqlPlanoEspec =
    "select CONTACTB, DESCRCONTA from PLANOESPEC where CODIGOEMPRESA = :CodigoEmpresa";
constexpr std::string_view kSqlHistorico = "select CODIGOHISTCTB, DESCRHISTCTB from HISTORICOCTB";
// The chart of accounts is opened once and re-run for each company.

// What every check hands the posting process first.
constexpr ParametroProcesso kParametrosComuns[] = {
    {"pDataInicial", Fonte::DataInicial, ""},
    {"pDataFinal", Fonte::DataFinal, ""},
    {"pIndividual", Fonte::Texto, "0"},
    {"pGravarLctoCtb", Fonte::Texto, "0"},
    {"pConferencia", Fonte::Parametro, "pConferencia"},
};

// Index field lists for SetIndexFieldNames, chosen by pOrdenacao 1 and 2.
constexpr std::string_view kOrdemOrigem = "CHAVEORIGEM;DATALCTOCTB";
constexpr std::string_view kOrdemData = "DATALCTOCTB;CHAVEORIGEM";
constexpr std::string_view kTotalEmpresa = "Total da Empresa: ";
// Check column outside check mode: INFORMAR 2 shows kInformado, any other value kNaoInformado.
constexpr std::string_view kInformado = "Sim";
constexpr std::string_view kNaoInformado = "Não";

// The header printer's settings: its bands and flags.
constexpr std::array<std::uint8_t, 2> kBandasCabecalho{13, 13};
constexpr int kBandaCabecalho = 14;

// The piece of the key as a whole number, written without its leading zeros, added to `numero`. A piece of digits
// alone in a key of plain characters, as keys are, is its own text once the zeros before it are dropped; any other
// goes through StrToInt, which raises for a piece that is no 32-bit integer.
void AcrescentarNumero(std::string_view chave, int inicio, int tamanho, std::string& numero) {
  // Two digit strings of equal length compare as text in the same order as their values, so this
  // bounds the piece without converting it.
  constexpr std::string_view kMaiorInteiro = "2147483647";
  const auto inicioByte = static_cast<std::size_t>(inicio - 1);
  if (inicioByte < chave.size() &&
      std::all_of(chave.begin(), chave.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    // substr stops at the end of the key: key "NF12345" from position 3 with length 10 gives
    // "12345".
    const std::string_view peca = chave.substr(inicioByte, static_cast<std::size_t>(tamanho));
    if (!peca.empty() &&
        std::all_of(peca.begin(), peca.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      // At least one digit is kept: "0000012345" gives zeros 5 and "12345"; "0000000000" gives
      // min(npos, 9) = 9 and "0".
      const std::size_t zeros = std::min(peca.find_first_not_of('0'), peca.size() - 1);
      const std::string_view digitos = peca.substr(zeros);
      // Eleven or more digits, or ten above kMaiorInteiro, fall through to StrToInt.
      if (digitos.size() < kMaiorInteiro.size() ||
          (digitos.size() == kMaiorInteiro.size() && digitos <= kMaiorInteiro)) {
        numero += digitos;
        return;
      }
    }
  }
  numero += rtl::IntToStr(rtl::StrToInt(rtl::Copy(chave, inicio, tamanho)));
}

}  // namespace

// rtl::Copy counts from 1, so this is characters 1 and 2.
std::string PrefixoOrigem(std::string_view chave) { return rtl::Copy(chave, 1, 2); }

std::string NumeroOrigem(std::string_view chave, bool doisNumeros) {
  std::string numero;
  // Characters 3 to 12; for "NF0000000123000070001" this appends "123".
  AcrescentarNumero(chave, 3, 10, numero);
  if (doisNumeros) {
    numero += '/';
    // Characters 13 to 17; the same key then yields "123/7".
    AcrescentarNumero(chave, 13, 5, numero);
  }
  return numero;
}

std::string SufixoOrigem(std::string_view chave) {
  // Starts at Length - 3 and takes four characters; for a 21-character key ending "0001" it reads
  // "0001", giving 1 and the text "1". Text that is no number gives 0.
  return rtl::FloatToStr(rtl::StrToFloatDef(rtl::Copy(chave, rtl::Length(chave) - 3, 4), 0));
}

// FParametros is a span, so the array it views must outlive the check.
TPostingCheck::TPostingCheck(TnrwReport& report, ParametrosProcesso parametros)
    : TnrwBaseDll(report), FParametros(parametros) {}
TPostingCheck::~TPostingCheck() = default;

std::string TPostingCheck::Versao() { return "[versao: 1.1.21.0]"; }

void TPostingCheck::DoParamChange(TObject*, TnpqParamItem&) {}
void TPostingCheck::DoParamEnter(TObject*, TnpqParamItem&) {}
void TPostingCheck::DoParamExit(TObject*, TnpqParamItem&) {}

// FCabecalho is reset when a run ends, so outside a run this does nothing.
void TPostingCheck::DoAfterSection(TnrwReport& sender, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho(&sender);
}

// Used for parameters whose source is Fonte::Opcao.
int TPostingCheck::VerificarOpcao(std::string_view opcao) {
  return rtl::AnsiContainsText(RepParam("pContabilizar"), opcao) ? 1 : 0;
}

void TPostingCheck::ModuloAusente(std::string_view nome) {
  throw rtl::Exception(std::string(kMsgModuloAusente) + std::string(nome) + ".");
}

TnClientDataSet& TPostingCheck::SemFiltro(TnClientDataSet& dataset) {
  // Clearing the filter lets the walk see every posting the process produced, whatever filter a
  // module kept.
  dataset.SetFiltered(false);
  dataset.SetFilter("");
  return dataset;
}

void TPostingCheck::CarregarPlanoEspec(int codigoEmpresa) {
  // Names of the previous company's accounts are dropped before any lookup in the new chart.
  FNomesConta.clear();
  // ixPE_DESCRCONTA stays -1 until the first load binds it; later loads reuse the index and the
  // binding.
  const bool primeira = ixPE_DESCRCONTA < 0;
  TnClientDataSet& plano =
      curPlanoEspec.Load(kSqlPlanoEspec, rtl::VarArrayOf({codigoEmpresa}), support::sqloptions::kChartOfAccounts);
  if (primeira) {
    plano.SetIndexFieldNames("CONTACTB");
    support::BindColumns(plano, {{"DESCRCONTA", ixPE_DESCRCONTA}});
  }
}

void TPostingCheck::Variavel(std::size_t n, std::string_view texto) {
  // n counts from 1; at() raises std::out_of_range for 0 or anything above kVariaveis.
  TnpqParamItem*& item = FVariaveis.at(n - 1);
  if (item == nullptr) {
    std::string nome(1, 'R');
    // n = 3 gives the parameter name "R3".
    nome += std::to_string(n);
    item = &Report().GetParams().Param(nome);
  }
  item->SetAsString(texto);
}

void TPostingCheck::LerConta(const TField& campo, Conta& conta) {
  const bool nula = campo.IsNull();
  // FContaLida is a reused buffer; the swap below hands it to conta.codigo and takes the old code
  // back as the next buffer.
  campo.AsString(FContaLida);
  // The same account as the posting before it keeps the name found for it.
  if (!nula && !conta.nula && FContaLida == conta.codigo) return;
  conta.nula = nula;
  conta.codigo.swap(FContaLida);
  // nome views FSemNome or an FNomesConta value; map values survive rehashing but not the clear in
  // CarregarPlanoEspec, and a Lancamento is made anew for each establishment.
  conta.nome = FSemNome;
  if (conta.nula) return;
  auto it = FNomesConta.find(conta.codigo);
  if (it == FNomesConta.end()) {
    TnClientDataSet& plano = curPlanoEspec.DataSet();
    // An account missing from the chart is cached with an empty name, so it is searched for once.
    std::string nome = plano.FindKey({conta.codigo}) ? plano.Fields(ixPE_DESCRCONTA).AsString() : std::string();
    it = FNomesConta.emplace(conta.codigo, std::move(nome)).first;
  }
  conta.nome = it->second;
}

// The common parameters are written first, then the check's own, each in list order.
void TPostingCheck::EscreverParametros(TnpqPowerParam& processo, TDateTime dataInicial, TDateTime dataFinal) {
  auto escrever = [&](const ParametroProcesso& p) {
    TnpqParamItem& item = processo.Param(p.nome);
    switch (p.fonte) {
      case Fonte::DataInicial:
        item.SetAsDate(dataInicial);
        break;
      case Fonte::DataFinal:
        item.SetAsDate(dataFinal);
        break;
      case Fonte::Texto:
        item.SetAsString(p.valor);
        break;
      case Fonte::Parametro:
        item.SetAsString(RepParam(p.valor));
        break;
      case Fonte::Opcao:
        item.SetAsInteger(VerificarOpcao(p.valor));
        break;
    }
  };
  for (const auto& p : kParametrosComuns) escrever(p);
  for (const auto& p : FParametros) escrever(p);
}

// Writes R1 with the company total label, prints sections 10 and 11, lets the check print and
// reset its totals, then sets the header up for the following company.
void TPostingCheck::FecharEmpresa(const std::string& nomeEmpresa, int proximaEmpresa, bool fim) {
  Variavel(1, std::string(kTotalEmpresa) + support::FormatarCodigo(FEmpresa) + " " + nomeEmpresa);
  RepPrintSection(10);
  RepPrintSection(11);
  ImprimirTotais();
  FCabecalho->Executar(proximaEmpresa);
  // The last company asks for no new page; any other starts one unless a page end is already
  // pending.
  if (!Report().GetCSLIsPageEnd() && !fim) Report().SetCSLIsPageEnd(true);
  // Page numbering restarts for the next company, and FImpresso is cleared so it gets totals only
  // if it prints a line.
  Report().SetPageNo(0);
  FImpresso = false;
}

void TPostingCheck::ImprimirInterno() {
  // With no rows the run returns before the dates are checked, so invalid dates raise nothing.
  if (MainDataSet == nullptr || MainDataSet->IsEmpty()) return;
  TnClientDataSet& estabs = *MainDataSet;
  int progresso = 0;
  const int registros = estabs.RecordCount();

  auto& parametros = Report().GetParams();
  // A failed parse yields the zero TDateTime, which marks the date as invalid.
  const TDateTime dataInicial = rtl::StrToDateDef(parametros.GetValues("pDataInicial"), TDateTime{});
  if (dataInicial.IsZero()) throw rtl::Exception(std::string(kMsgDataInicial));
  const TDateTime dataFinal = rtl::StrToDateDef(parametros.GetValues("pDataFinal"), TDateTime{});
  if (dataFinal.IsZero()) throw rtl::Exception(std::string(kMsgDataFinal));
  // Equal dates are a one-day period and pass.
  if (dataInicial > dataFinal) throw rtl::Exception(std::string(kMsgPeriodo));
  support::InformarCobertura(Report(), {support::kPorLancamento, support::kPorLancamento}, false);
  // Only "1" selects check mode; a missing or unparsable value counts as 0.
  const bool conferencia = rtl::StrToIntDef(RepParam("pConferencia"), 0) == 1;

  // Everything the run makes is released on every way out, in this order; the prepared modules are the host's.
  std::unique_ptr<host::printframe::TDataModule> processo;
  // Opened on the first posting's history lookup, so a run with no postings never opens it.
  DataSetPtr historico;
  // The header is destroyed before the section handler is cleared.
  support::ScopeExit limpeza([&] {
    FCabecalho.reset();
    processo.reset();
    datacore::DestruirSQL(historico);
    curPlanoEspec.Release();
    Report().OnAfterSection.Clear();
  });

  FCabecalho =
      std::make_unique<TnCabecalhoRelatorio>(Report(), false, false, true, false, true, kBandasCabecalho,
                                             kBandaCabecalho, 1, 1, rtl::Trim(RepParam("pCodigoEstab")), "", false);
  Report().OnAfterSection.Set(this, [this](TnrwReport& sender, int section) { DoAfterSection(sender, section); });
  FImpresso = false;
  // Only movement "C" adds the second number to NumeroOrigem.
  const bool doisNumeros = RepParam("pMovimento") == "C";

  // The standard history with the posting's complement; the complement alone for a code not registered. Each code
  // is searched for once: the postings repeat a few histories.
  int ixDESCRHISTCTB = -1;
  // Codes not in HISTORICOCTB are cached as nullopt, so a missing code is also searched for once.
  std::unordered_map<int, std::optional<std::string>> historicos;
  auto DescricaoHistorico = [&](int codigo, const std::string& complemento, std::string& texto) {
    if (!historico) {
      historico = support::Open(kSqlHistorico, rtl::Null, support::sqloptions::kList);
      historico->SetIndexFieldNames("CODIGOHISTCTB");
      support::BindColumns(*historico, {{"DESCRHISTCTB", ixDESCRHISTCTB}});
    }
    auto [descricao, nova] = historicos.try_emplace(codigo);
    // Only a code seen for the first time is looked up; try_emplace leaves it nullopt when FindKey
    // fails.
    if (nova && historico->FindKey({codigo})) descricao->second = historico->Fields(ixDESCRHISTCTB).AsString();
    if (!descricao->second) {
      texto = complemento;
    } else {
      host::uicore::MontarHist(*descricao->second, complemento, texto);
    }
  };
  // 1 by origin, 2 (the default) by date; any other number leaves the process's own order.
  auto OrdemLancamentos = [&]() -> std::string_view {
    // A missing or unparsable pOrdenacao counts as 2.
    switch (rtl::StrToIntDef(parametros.GetValues("pOrdenacao"), 2)) {
      case 1:
        return kOrdemOrigem;
      case 2:
        return kOrdemData;
      default:
        return {};
    }
  };

  // One process instance serves every establishment; only pCodigoEmpresa and pCodigoEstab change
  // between runs.
  processo = datacore::CriarDMNovo(kProcessoContabilizacao, nullptr);
  auto* contabilizacao = datacore::As<TnDMPowerParam>(processo.get());
  if (contabilizacao == nullptr) ModuloAusente(kProcessoContabilizacao);
  TnpqPowerParam& parametrosProcesso = contabilizacao->Params();
  EscreverParametros(parametrosProcesso, dataInicial, dataFinal);

  int ixCODIGOEMPRESA = -1;
  int ixCODIGOESTAB = -1;
  int ixNOMEEMPRESA = -1;
  support::BindColumns(
      estabs, {{"CODIGOEMPRESA", ixCODIGOEMPRESA}, {"CODIGOESTAB", ixCODIGOESTAB}, {"NOMEEMPRESA", ixNOMEEMPRESA}});
  int ixCHAVEORIGEM = -1;
  int ixDATALCTOCTB = -1;
  int ixCONTACTBDEB = -1;
  int ixCONTACTBCRED = -1;
  int ixCODIGOHISTCTB = -1;
  int ixCOMPLHIST = -1;
  int ixINFORMAR = -1;

  // -1 makes the first row load its company's chart.
  FEmpresa = -1;
  estabs.First();
  while (!estabs.Eof()) {
    const int empresa = estabs.Fields(ixCODIGOEMPRESA).AsInteger();
    // Reloading only on change relies on a company's rows being adjacent.
    if (empresa != FEmpresa) CarregarPlanoEspec(empresa);
    FEmpresa = empresa;
    const int estab = estabs.Fields(ixCODIGOESTAB).AsInteger();
    const std::string nomeEmpresa = estabs.Fields(ixNOMEEMPRESA).AsString();
    FCabecalho->Executar(FEmpresa);

    parametrosProcesso.Param("pCodigoEmpresa").SetValue(FEmpresa);
    parametrosProcesso.Param("pCodigoEstab").SetValue(estab);
    contabilizacao->Executar();

    // Taken after Executar, so it holds this establishment's postings.
    TnClientDataSet& contabeis = Preparar(kModuloLctoCtb, &TnCtrDMLctoCtrCtb::cdsLctoCtb);
    PrepararModulos();
    contabeis.SetIndexFieldNames(OrdemLancamentos());
    support::BindColumns(contabeis, {{"CHAVEORIGEM", ixCHAVEORIGEM},
                                     {"DATALCTOCTB", ixDATALCTOCTB},
                                     {"CONTACTBDEB", ixCONTACTBDEB},
                                     {"CONTACTBCRED", ixCONTACTBCRED},
                                     {"CODIGOHISTCTB", ixCODIGOHISTCTB},
                                     {"COMPLHIST", ixCOMPLHIST},
                                     {"INFORMAR", ixINFORMAR}});
    VincularColunas(contabeis);

    // One posting's texts, written again for each posting of the establishment.
    Lancamento lancamento;
    // Reused buffer for COMPLHIST across the establishment's postings.
    std::string complemento;
    for (contabeis.First(); !contabeis.Eof(); contabeis.Next()) {
      contabeis.Fields(ixCHAVEORIGEM).AsString(lancamento.chave);
      // A reference into lancamento, refreshed by the read above for each posting.
      const std::string& chave = lancamento.chave;
      lancamento.informar = contabeis.Fields(ixINFORMAR).AsInteger();
      lancamento.prefixo = PrefixoOrigem(chave);
      lancamento.numero = NumeroOrigem(chave, doisNumeros);
      contabeis.Fields(ixDATALCTOCTB).AsString(lancamento.data);
      contabeis.Fields(ixCOMPLHIST).AsString(complemento);
      DescricaoHistorico(contabeis.Fields(ixCODIGOHISTCTB).AsInteger(), complemento, lancamento.historico);
      lancamento.conferencia =
          conferencia ? SufixoOrigem(chave) : std::string(lancamento.informar == 2 ? kInformado : kNaoInformado);
      // debito and credito still hold the previous posting's accounts, so a repeated account skips
      // the name lookup.
      LerConta(contabeis.Fields(ixCONTACTBDEB), lancamento.debito);
      LerConta(contabeis.Fields(ixCONTACTBCRED), lancamento.credito);
      ImprimirLancamento(contabeis, lancamento);
    }

    // Progress counts establishment rows, not postings.
    Report().CSLShowProgress(++progresso, registros);
    estabs.Next();
    // At the end the cursor stays on the last row: the header is set up for the last company again.
    const int proximaEmpresa = estabs.Fields(ixCODIGOEMPRESA).AsInteger();
    // Company 1 with two establishments: after the first the next code is still 1, so nothing
    // closes; after the second it is 2 and the totals print. A company that printed no line gets
    // neither totals nor a page break.
    if (FImpresso && (estabs.Eof() || proximaEmpresa != FEmpresa)) {
      FecharEmpresa(nomeEmpresa, proximaEmpresa, estabs.Eof());
    }
  }
}

}  // namespace ledgers::postingcheck
