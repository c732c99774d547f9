// Texts of the coded columns of registered debits and credits, as the ledgers print them.
#pragma once

#include <string>

namespace ledgers::core {

// SITUACAODEBITO: 1 "Aberto", 2 "Pagamento Parcial", 3 "Quitado"; any other code empty.
std::string DescricaoSituacaoDebito(int codigo);
// FORMADEBITO: 0 "Normal", 1 "Fora do Limite", 2 "Acumulado"; any other code empty.
std::string DescricaoFormaDebito(int codigo);
// NUMEROQUOTA of a federal debit: 1 to 3 "Nª Quota"; any other code empty.
std::string DescricaoNumeroQuota(int codigo);

// TIPOGPS of a social-security debit is read one way for company and employee debits and another for the debits
// of third parties (self-employed contributors).
enum class FormaTipoGPS { EmpresaFuncionario, Terceiros };
std::string DescricaoTipoGPS(int codigo, FormaTipoGPS forma);

// TIPOMOVIMENTO of a payroll debit, 1 to 21; any other code empty.
std::string DescricaoTipoMovimento(int codigo);
// TIPOCREDITO of a federal credit, 1 to 6; any other code, 0 included, "Pagamento Normal".
std::string DescricaoTipoCredito(int codigo);

}  // namespace ledgers::core
