// The running sum of the payments listed so far of each debit of one group, keyed by the debit's key: an open-
// addressing table kept for the run, its slots reused from group to group and emptied at once by a new generation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plugins::WagePaymentsList {

class PagamentosPorDebito {
public:
  // Adds a payment of the debit `chave`: the debit's sum of payments with this one, and whether it is the first of
  // the debit since the table was last emptied.
  struct Soma {
    double pago;
    bool primeiro;
  };
  Soma Adicionar(std::int64_t chave, double valor);
  void Esvaziar() noexcept;

private:
  struct Vaga {
    std::int64_t chave = 0;
    double pago = 0;
    std::uint32_t geracao = 0;  // the vaga holds a debit of the current group when it equals geracao_
  };
  Vaga& Procurar(std::int64_t chave) noexcept;
  void Crescer();

  std::vector<Vaga> vagas_;
  std::uint32_t geracao_ = 1;
  std::size_t ocupadas_ = 0;
};

}  // namespace plugins::WagePaymentsList
