#include "PagamentosPorDebito.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace plugins::WagePaymentsList {

namespace {
constexpr std::size_t kVagasIniciais = 64;
}  // namespace

PagamentosPorDebito::Soma PagamentosPorDebito::Adicionar(std::int64_t chave, double valor) {
  // At most half of the vagas taken, so that a search ends soon at a free one.
  if ((ocupadas_ + 1) * 2 > vagas_.size()) Crescer();
  Vaga& vaga = Procurar(chave);
  const bool primeiro = vaga.geracao != geracao_;
  if (primeiro) {
    vaga = Vaga{chave, 0, geracao_};
    ++ocupadas_;
  }
  vaga.pago += valor;
  return {vaga.pago, primeiro};
}

void PagamentosPorDebito::Esvaziar() noexcept {
  ocupadas_ = 0;
  if (++geracao_ != 0) return;
  // The generations came round: every vaga is marked free again.
  for (Vaga& vaga : vagas_) vaga.geracao = 0;
  geracao_ = 1;
}

// The vaga of the debit, or the free one where it goes.
PagamentosPorDebito::Vaga& PagamentosPorDebito::Procurar(std::int64_t chave) noexcept {
  const std::size_t mascara = vagas_.size() - 1;
  // Fibonacci hashing: the key's high bits after the product spread consecutive keys over the table.
  std::size_t i = static_cast<std::size_t>((static_cast<std::uint64_t>(chave) * 0x9E3779B97F4A7C15ULL) >>
                                           (64 - std::countr_zero(vagas_.size())));
  while (vagas_[i].geracao == geracao_ && vagas_[i].chave != chave) i = (i + 1) & mascara;
  return vagas_[i];
}

void PagamentosPorDebito::Crescer() {
  std::vector<Vaga> antigas = std::exchange(vagas_, std::vector<Vaga>(std::max(kVagasIniciais, vagas_.size() * 2)));
  for (const Vaga& vaga : antigas) {
    if (vaga.geracao == geracao_) Procurar(vaga.chave) = vaga;
  }
}

}  // namespace plugins::WagePaymentsList
