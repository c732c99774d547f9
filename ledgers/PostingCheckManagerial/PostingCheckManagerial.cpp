#include "PostingCheckManagerial.h"

#include "host/LedgerCoreLib.h"
#include "host/Rtl.h"
#include "support/Query.h"
#include "support/Texts.h"

namespace plugins::PostingCheckManagerial {

namespace rtl = host::rtl;
namespace postingcheck = ledgers::postingcheck;
using host::ledgercore::TnCtrDMLctoCtrGer;
using host::uicore::TField;
using host::uicore::ValorParaFiltro;
using postingcheck::Fonte;

namespace {

constexpr postingcheck::ParametroProcesso kParametrosProcesso[] = {
    {"pMovimento", Fonte::Parametro, "pMovimento"},
    {"pCreditoFederal", Fonte::Opcao, "1"},
    {"pCreditoEstadual", Fonte::Opcao, "2"},
    {"pCreditoMunicipal", Fonte::Opcao, "3"},
};

// The variables of a line's account and its name, on the debit and on the credit side.
struct Lado {
  const char* conta;
  const char* nome;
};
constexpr Lado kLadoDebito{"R5", "R10"};
constexpr Lado kLadoCredito{"R6", "R11"};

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
  Variavel("R1", lancamento.prefixo);
  Variavel("R2", lancamento.numero);
  Variavel("R3", lancamento.data);
  Variavel("R8", lancamento.historico);
  Variavel("R9", lancamento.conferencia);

  // The managerial postings that split this accounting posting.
  TnClientDataSet& gerenciais = *FGerenciais;
  gerenciais.SetFilter("CODIGOEMPRESA = " + ValorParaFiltro(EmpresaAtual()) +
                       " and CHAVEORIGEM = " + ValorParaFiltro(lancamento.chave) +
                       " and SEQ = " + ValorParaFiltro(contabeis.Fields(ixSEQ).AsInteger()));
  gerenciais.SetFiltered(true);
  for (gerenciais.First(); !gerenciais.Eof(); gerenciais.Next()) {
    const double valor = gerenciais.Fields(ixVALORLCTOGER).AsFloat();
    const bool debito = gerenciais.Fields(ixNATURLCTOCTB).AsInteger() == kNaturezaDebito;
    const TField& conta = debito ? lancamento.contaDebito : lancamento.contaCredito;
    const Lado& lado = debito ? kLadoDebito : kLadoCredito;
    const Lado& outro = debito ? kLadoCredito : kLadoDebito;
    Variavel(lado.conta, conta.AsString());
    Variavel(lado.nome, NomeConta(conta));
    Variavel(outro.conta, "");
    Variavel(outro.nome, "");
    (debito ? FDebitos : FCreditos).Somar(valor);
    Variavel("R4", gerenciais.Fields(ixCODIGOCENTROCUSTO).AsString());
    Variavel("R7", support::FormatarValor(valor));
    RepPrintSection(8);
    MarcarImpresso();
    ++FLinhas;
  }
}

void TPostingCheckManagerial::ImprimirTotais() {
  Variavel("R1", rtl::IntToStr(FLinhas));
  Variavel("R2", rtl::IntToStr(FDebitos.lancamentos));
  Variavel("R3", rtl::IntToStr(FCreditos.lancamentos));
  Variavel("R5", support::FormatarValor(FDebitos.valor));
  Variavel("R6", support::FormatarValor(FCreditos.valor));
  RepPrintSection(12);
  FLinhas = 0;
  FDebitos = {};
  FCreditos = {};
}

}  // namespace plugins::PostingCheckManagerial
