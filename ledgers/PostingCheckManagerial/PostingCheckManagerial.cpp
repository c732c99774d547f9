/*
 * Lists, for each accounting posting, the managerial postings that split it, through overrides of
 * TPostingCheck. PrepararModulos must run first, because it sets FGerenciais and both
 * VincularColunas and ImprimirLancamento dereference it. ImprimirLancamento narrows that dataset
 * to one posting's company, origin key and SEQ. It prints section 8 for each split and adds each
 * one to FLinhas, FDebitos and FCreditos. ImprimirTotais prints those totals in section 12 and
 * clears them for the next company.
 */
#include "PostingCheckManagerial.h"

#include "host/LedgerCoreLib.h"
#include "host/Rtl.h"
#include "support/Query.h"
#include "support/Texts.h"

namespace plugins::PostingCheckManagerial {

namespace rtl = host::rtl;
namespace postingcheck = ledgers::postingcheck;
using host::ledgercore::TnCtrDMLctoCtrGer;
using host::uicore::ValorParaFiltro;
using postingcheck::Fonte;

namespace {

// These are the parameters handed to the posting process. pMovimento is copied from the report's
// own parameter, and each credit flag comes from option 1, 2 or 3. With pContabilizar "1;3" the
// tests expect federal 1, state 0 and municipal 1.
constexpr postingcheck::ParametroProcesso kParametrosProcesso[] = {
    {"pMovimento", Fonte::Parametro, "pMovimento"},
    {"pCreditoFederal", Fonte::Opcao, "1"},
    {"pCreditoEstadual", Fonte::Opcao, "2"},
    {"pCreditoMunicipal", Fonte::Opcao, "3"},
};

// The variables of a line's account and its name, on the debit and on the credit side.
struct Lado {
  std::size_t conta;
  std::size_t nome;
};
constexpr Lado kLadoDebito{5, 10};
constexpr Lado kLadoCredito{6, 11};

// This is the NATURLCTOCTB value that means debit; a split with any other value prints and sums as
// a credit.
constexpr int kNaturezaDebito = 1;

}  // namespace

TPostingCheckManagerial::TPostingCheckManagerial(TnrwReport& report) : TPostingCheck(report, kParametrosProcesso) {}
TPostingCheckManagerial::~TPostingCheckManagerial() = default;

void TPostingCheckManagerial::PrepararModulos() {
  FGerenciais = &Preparar(postingcheck::kModuloLctoGer, &TnCtrDMLctoCtrGer::cdsLctoGer);
}

void TPostingCheckManagerial::VincularColunas(TnClientDataSet& contabeis) {
  support::BindColumns(contabeis, {{"SEQ", ixSEQ}});
  support::BindColumns(
      *FGerenciais,
      {{"CODIGOCENTROCUSTO", ixCODIGOCENTROCUSTO}, {"NATURLCTOCTB", ixNATURLCTOCTB}, {"VALORLCTOGER", ixVALORLCTOGER}});
}

void TPostingCheckManagerial::ImprimirLancamento(TnClientDataSet& contabeis, const Lancamento& lancamento) {
  Variavel(1, lancamento.prefixo);
  Variavel(2, lancamento.numero);
  Variavel(3, lancamento.data);
  Variavel(8, lancamento.historico);
  Variavel(9, lancamento.conferencia);

  // The managerial postings that split this accounting posting.
  TnClientDataSet& gerenciais = *FGerenciais;
  FFiltro.assign("CODIGOEMPRESA = ");
  FFiltro += ValorParaFiltro(EmpresaAtual());
  FFiltro += " and CHAVEORIGEM = ";
  FFiltro += ValorParaFiltro(lancamento.chave);
  FFiltro += " and SEQ = ";
  FFiltro += ValorParaFiltro(contabeis.Fields(ixSEQ).AsInteger());
  gerenciais.SetFilter(FFiltro);
  gerenciais.SetFiltered(true);
  for (gerenciais.First(); !gerenciais.Eof(); gerenciais.Next()) {
    const double valor = gerenciais.Fields(ixVALORLCTOGER).AsFloat();
    const bool debito = gerenciais.Fields(ixNATURLCTOCTB).AsInteger() == kNaturezaDebito;
    const postingcheck::Conta& conta = debito ? lancamento.debito : lancamento.credito;
    const Lado& lado = debito ? kLadoDebito : kLadoCredito;
    const Lado& outro = debito ? kLadoCredito : kLadoDebito;
    Variavel(lado.conta, conta.codigo);
    Variavel(lado.nome, conta.nome);
    // Clearing the other side keeps the previous split's account and name from showing on this
    // line.
    Variavel(outro.conta, "");
    Variavel(outro.nome, "");
    (debito ? FDebitos : FCreditos).Somar(valor);
    Variavel(4, gerenciais.Fields(ixCODIGOCENTROCUSTO).AsString());
    Variavel(7, support::FormatarValor(valor));
    RepPrintSection(8);
    MarcarImpresso();
    ++FLinhas;
  }
}

void TPostingCheckManagerial::ImprimirTotais() {
  Variavel(1, rtl::IntToStr(FLinhas));
  Variavel(2, rtl::IntToStr(FDebitos.lancamentos));
  Variavel(3, rtl::IntToStr(FCreditos.lancamentos));
  Variavel(5, support::FormatarValor(FDebitos.valor));
  Variavel(6, support::FormatarValor(FCreditos.valor));
  RepPrintSection(12);
  // The counts are reset here so the next company's totals start from zero.
  FLinhas = 0;
  FDebitos = {};
  FCreditos = {};
}

}  // namespace plugins::PostingCheckManagerial
