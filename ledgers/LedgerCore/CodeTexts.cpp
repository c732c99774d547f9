/*
 * Turns integer codes read from dataset columns into the texts the ledgers print. Each public
 * function hands a fixed table and its first code to one shared lookup. The lookup subtracts the
 * first code to get an index and returns the stored text, or a fallback text when the index falls
 * outside the table. Every table starts at code 1 except the debit form table, which starts at 0.
 * The GPS type picks one of two ten-entry tables by the requested form.
 */
#include "LedgerCore/CodeTexts.h"

#include <array>
#include <string_view>

namespace ledgers::core {

namespace {

// The text of `codigo` in a table that starts at `primeiro`, or `outro` outside it.
template <std::size_t N>
std::string Texto(const std::array<std::string_view, N>& tabela, int primeiro, int codigo,
                  std::string_view outro = {}) {
  // Example: codigo 3 with primeiro 1 gives index 2, the third entry of the table.
  const long i = static_cast<long>(codigo) - primeiro;
  // A negative index and one past the end both give `outro`, which is empty unless the caller
  // passes a fallback. For example, codigo 0 in a table starting at 1 gives -1.
  if (i < 0 || i >= static_cast<long>(N)) return std::string(outro);
  return std::string(tabela[static_cast<std::size_t>(i)]);
}

// These three tables each cover three consecutive codes. The situation and quota tables are read
// from code 1, the form table from code 0 (see the wrappers below).
constexpr std::array<std::string_view, 3> kSituacaoDebito{"Aberto", "Pagamento Parcial", "Quitado"};
constexpr std::array<std::string_view, 3> kFormaDebito{"Normal", "Fora do Limite", "Acumulado"};
constexpr std::array<std::string_view, 3> kNumeroQuota{"1ª Quota", "2ª Quota", "3ª Quota"};

// Codes 1 to 10; 9 has no text in either form.
constexpr std::array<std::string_view, 10> kTipoGPSEmpresaFuncionario{"Folha Normal",
                                                                      "13º Salário",
                                                                      "Pgto Ret. Outras Emp",
                                                                      "Receb. com Retenção",
                                                                      "Folha Normal",
                                                                      "13º Salário",
                                                                      "",
                                                                      "",
                                                                      "",
                                                                      "Folha Complementar - Diferença de Salário"};
// Only codes 7 and 8 have text in the third-parties reading. Every other code from 1 to 10 gives
// an empty string, the same as a code outside the table.
constexpr std::array<std::string_view, 10> kTipoGPSTerceiros{"", "", "", "", "", "", "Folha Normal", "13º Salário",
                                                             "", ""};

// Code 1 is the first entry and code 21 the last, so the index is always the code minus one.
constexpr std::array<std::string_view, 21> kTipoMovimento{
    "Cálculo Normal",
    "Folha Complementar",
    "Adiantamento Salarial",
    "Vales",
    "Férias Normais",
    "Férias Coletivas",
    "Diferença Férias",
    "Rescisão Normal",
    "Rescisão Complementar",
    "Inform. Ficha Financeira",
    "13º Salário",
    "Adiantamento de Férias",
    "Abono Salarial",
    "Participação nos Lucros e Resultados",
    "Resilição",
    "Pensão Judicial Normal",
    "Pensão Judicial S/Férias",
    "Pensão Judicial S/13o Salário",
    "Pensão Judicial S/Adto. 13o Salário",
    "Pensão Judicial S/Férias Rescisão",
    "Pensão Judicial S/Participação Lucros e Resultados",
};

// Codes 1 to 6. Code 0 and any other code get the wrapper's fallback instead.
constexpr std::array<std::string_view, 6> kTipoCredito{"Pagamento de DARF",    "Compensação Pagamento Indevido",
                                                       "Outras Compensações",  "Parcelamento de Débitos",
                                                       "Suspensão de Débitos", "Dedução com DARF (CIDE)"};

}  // namespace

std::string DescricaoSituacaoDebito(int codigo) { return Texto(kSituacaoDebito, 1, codigo); }
// The table starts at 0, so code 0 is "Normal", 2 is "Acumulado" and 3 is already outside (empty).
std::string DescricaoFormaDebito(int codigo) { return Texto(kFormaDebito, 0, codigo); }
std::string DescricaoNumeroQuota(int codigo) { return Texto(kNumeroQuota, 1, codigo); }

// Every form other than Terceiros reads the company/employee table. For example, code 7 is "Folha
// Normal" for Terceiros but empty otherwise.
std::string DescricaoTipoGPS(int codigo, FormaTipoGPS forma) {
  return forma == FormaTipoGPS::Terceiros ? Texto(kTipoGPSTerceiros, 1, codigo)
                                          : Texto(kTipoGPSEmpresaFuncionario, 1, codigo);
}

std::string DescricaoTipoMovimento(int codigo) { return Texto(kTipoMovimento, 1, codigo); }
// Here the fallback is not empty. Code 0 gives index -1 and code 7 gives index 6 (equal to the
// size); both return "Pagamento Normal".
std::string DescricaoTipoCredito(int codigo) { return Texto(kTipoCredito, 1, codigo, "Pagamento Normal"); }

}  // namespace ledgers::core
