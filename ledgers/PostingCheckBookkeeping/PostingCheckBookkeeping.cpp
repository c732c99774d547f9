/*
 * Prints the bookkeeping variant of the posting check and declares the process parameters it adds.
 * For each posting handed to ImprimirLancamento, it prints a section 8 line with ten variables and
 * counts the posting. ImprimirTotais prints the counts, the sums and their difference as section
 * 12, then zeroes them, so each call covers only the postings printed since the previous call.
 */
#include "PostingCheckBookkeeping.h"

#include "host/Rtl.h"
#include "host/UiCoreLib.h"
#include "support/Query.h"
#include "support/Texts.h"

namespace plugins::PostingCheckBookkeeping {

namespace rtl = host::rtl;
namespace postingcheck = ledgers::postingcheck;
using host::uicore::RoundValor;
using postingcheck::Fonte;

namespace {

// Parametro entries copy the report parameter of that name. Opcao entries carry an option value:
// with pContabilizar 4, the process receives pCreditoFolha 1 and the other three 0.
constexpr postingcheck::ParametroProcesso kParametrosProcesso[] = {
    {"pTipoData", Fonte::Parametro, "pTipoData"}, {"pMovimento", Fonte::Parametro, "pMovimento"},
    {"pCreditoFederal", Fonte::Opcao, "1"},       {"pCreditoEstadual", Fonte::Opcao, "2"},
    {"pCreditoMunicipal", Fonte::Opcao, "3"},     {"pCreditoFolha", Fonte::Opcao, "4"},
};

// INFORMAR 1: the posting is to be completed by hand.
constexpr int kCompletarManualmente = 1;
constexpr std::string_view kMarca = "*";

}  // namespace

TPostingCheckBookkeeping::TPostingCheckBookkeeping(TnrwReport& report) : TPostingCheck(report, kParametrosProcesso) {}
TPostingCheckBookkeeping::~TPostingCheckBookkeeping() = default;

void TPostingCheckBookkeeping::VincularColunas(TnClientDataSet& contabeis) {
  support::BindColumns(contabeis, {{"VALORLCTOCTB", ixVALORLCTOCTB}});
}

void TPostingCheckBookkeeping::ImprimirLancamento(TnClientDataSet& contabeis, const Lancamento& lancamento) {
  const bool marcado = lancamento.informar == kCompletarManualmente;
  const double valor = contabeis.Fields(ixVALORLCTOCTB).AsFloat();
  // A posting to be completed by hand gets the mark, so the prefix "CP" prints as "*CP".
  Variavel(1, (marcado ? std::string(kMarca) : std::string()) + lancamento.prefixo);
  Variavel(2, lancamento.numero);
  Variavel(3, lancamento.data);
  Variavel(4, lancamento.debito.codigo);
  Variavel(5, lancamento.credito.codigo);
  Variavel(6, support::FormatarValor(valor));
  Variavel(7, lancamento.historico);
  Variavel(8, lancamento.conferencia);
  Variavel(9, lancamento.debito.nome);
  Variavel(10, lancamento.credito.nome);
  RepPrintSection(8);
  MarcarImpresso();

  // A posting with both accounts counts on both sides.
  ++FLancamentos;
  // A posting is counted once in FLancamentos but once on each side it has. For example, postings
  // of 100.10 with a debit only, 0.20 with both sides and 0.10 with a credit only give 3 postings,
  // 2 debits summing 100.30 and 2 credits summing 0.30.
  if (!lancamento.debito.nula) FDebitos.Somar(valor);
  if (!lancamento.credito.nula) FCreditos.Somar(valor);
  if (marcado) ++FMarcados;
}

void TPostingCheckBookkeeping::ImprimirTotais() {
  Variavel(1, rtl::IntToStr(FLancamentos));
  Variavel(2, rtl::IntToStr(FDebitos.lancamentos));
  Variavel(3, rtl::IntToStr(FCreditos.lancamentos));
  Variavel(4, rtl::IntToStr(FMarcados));
  Variavel(5, support::FormatarValor(FDebitos.valor));
  Variavel(6, support::FormatarValor(FCreditos.valor));
  // Rounding to two places keeps floating-point residue out of the difference, so 100.30 minus
  // 0.30 prints as 100,00.
  Variavel(7, support::FormatarValor(RoundValor(FDebitos.valor - FCreditos.valor, 2)));
  RepPrintSection(12);
  FLancamentos = 0;
  FMarcados = 0;
  FDebitos = {};
  FCreditos = {};
}

}  // namespace plugins::PostingCheckBookkeeping
