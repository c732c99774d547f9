// The ledger core on its own: the code texts every ledger prints.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LedgerCore/CodeTexts.h"

namespace {

using namespace ledgers::core;

// One expectation: texto is the function under test, called with codigo, and must give esperado
// exactly; table only labels a failure message.
struct CodeCase {
  const char* table;
  std::function<std::string(int)> texto;
  int codigo;
  const char* esperado;
};

// Binds DescricaoTipoGPS to one reading each, so it fits the table's int-to-string slot beside the
// other functions. The two readings disagree on the same code: 1 is "Folha Normal" for
// EmpresaFuncionario but empty for Terceiros, and 7 is the reverse.
std::string Empresa(int codigo) { return DescricaoTipoGPS(codigo, FormaTipoGPS::EmpresaFuncionario); }
std::string Terceiros(int codigo) { return DescricaoTipoGPS(codigo, FormaTipoGPS::Terceiros); }

TEST(LedgerCodeTexts, EveryTableGivesItsTextsAndEmptyOrItsDefaultOutsideIt) {
  // Each table is probed inside and just past its ends. Situação, forma and quota give the empty
  // text outside, while the credit type falls back to "Pagamento Normal" even at 7 and -3. For the
  // company reading, 5 and 6 repeat the texts of 1 and 2, and among the probed codes above 6 only
  // 10 has a text.
  const CodeCase cases[] = {
      {"situação", DescricaoSituacaoDebito, 0, ""},
      {"situação", DescricaoSituacaoDebito, 1, "Aberto"},
      {"situação", DescricaoSituacaoDebito, 2, "Pagamento Parcial"},
      {"situação", DescricaoSituacaoDebito, 3, "Quitado"},
      {"situação", DescricaoSituacaoDebito, 4, ""},
      {"forma", DescricaoFormaDebito, -1, ""},
      {"forma", DescricaoFormaDebito, 0, "Normal"},
      {"forma", DescricaoFormaDebito, 1, "Fora do Limite"},
      {"forma", DescricaoFormaDebito, 2, "Acumulado"},
      {"forma", DescricaoFormaDebito, 3, ""},
      {"quota", DescricaoNumeroQuota, 0, ""},
      {"quota", DescricaoNumeroQuota, 1, "1ª Quota"},
      {"quota", DescricaoNumeroQuota, 2, "2ª Quota"},
      {"quota", DescricaoNumeroQuota, 3, "3ª Quota"},
      {"quota", DescricaoNumeroQuota, 4, ""},
      {"gps empresa", Empresa, 0, ""},
      {"gps empresa", Empresa, 1, "Folha Normal"},
      {"gps empresa", Empresa, 2, "13º Salário"},
      {"gps empresa", Empresa, 3, "Pgto Ret. Outras Emp"},
      {"gps empresa", Empresa, 4, "Receb. com Retenção"},
      {"gps empresa", Empresa, 5, "Folha Normal"},
      {"gps empresa", Empresa, 6, "13º Salário"},
      {"gps empresa", Empresa, 7, ""},
      {"gps empresa", Empresa, 8, ""},
      {"gps empresa", Empresa, 9, ""},
      {"gps empresa", Empresa, 10, "Folha Complementar - Diferença de Salário"},
      {"gps empresa", Empresa, 11, ""},
      {"gps terceiros", Terceiros, 1, ""},
      {"gps terceiros", Terceiros, 6, ""},
      {"gps terceiros", Terceiros, 7, "Folha Normal"},
      {"gps terceiros", Terceiros, 8, "13º Salário"},
      {"gps terceiros", Terceiros, 9, ""},
      {"gps terceiros", Terceiros, 10, ""},
      {"movimento", DescricaoTipoMovimento, 0, ""},
      {"movimento", DescricaoTipoMovimento, 1, "Cálculo Normal"},
      {"movimento", DescricaoTipoMovimento, 10, "Inform. Ficha Financeira"},
      {"movimento", DescricaoTipoMovimento, 11, "13º Salário"},
      {"movimento", DescricaoTipoMovimento, 14, "Participação nos Lucros e Resultados"},
      {"movimento", DescricaoTipoMovimento, 18, "Pensão Judicial S/13o Salário"},
      {"movimento", DescricaoTipoMovimento, 19, "Pensão Judicial S/Adto. 13o Salário"},
      {"movimento", DescricaoTipoMovimento, 21, "Pensão Judicial S/Participação Lucros e Resultados"},
      {"movimento", DescricaoTipoMovimento, 22, ""},
      {"crédito", DescricaoTipoCredito, 0, "Pagamento Normal"},
      {"crédito", DescricaoTipoCredito, 1, "Pagamento de DARF"},
      {"crédito", DescricaoTipoCredito, 4, "Parcelamento de Débitos"},
      {"crédito", DescricaoTipoCredito, 6, "Dedução com DARF (CIDE)"},
      {"crédito", DescricaoTipoCredito, 7, "Pagamento Normal"},
      {"crédito", DescricaoTipoCredito, -3, "Pagamento Normal"},
  };
  for (const auto& c : cases) {
    // The table name and code in the message tell which case failed, e.g. "forma 3"; EXPECT_EQ
    // lets the loop go on, so every mismatch of one run is reported.
    EXPECT_EQ(c.texto(c.codigo), c.esperado) << c.table << " " << c.codigo;
  }
}

}  // namespace
