// The ledger core on its own: code texts and the amount form every ledger prints.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "LedgerCore/CodeTexts.h"
#include "LedgerCore/DetailLine.h"
#include "host/Rtl.h"

namespace {

using namespace ledgers::core;

// Checks the ledger core's code-to-text tables and its amount and date formatting, each test
// standing alone. Each CodeCase row names a table for failure messages, holds the lookup as a
// one-argument function, and pairs a code with the text it must give. Rows probe each table's
// edges as well as its entries, so a lookup that widens or shifts its range fails. The third test
// compares FormatarValor and FormatarData with the runtime's FormatFloat and FormatDateTime over
// fixed, random and boundary inputs.
struct CodeCase {
  const char* table;
  std::function<std::string(int)> texto;
  int codigo;
  const char* esperado;
};

// Each wrapper fixes the FormaTipoGPS so DescricaoTipoGPS fits the std::function<std::string(int)>
// slot of CodeCase.
std::string Empresa(int codigo) { return DescricaoTipoGPS(codigo, FormaTipoGPS::EmpresaFuncionario); }
std::string Terceiros(int codigo) { return DescricaoTipoGPS(codigo, FormaTipoGPS::Terceiros); }

TEST(LedgerCodeTexts, EveryTableGivesItsTextsAndEmptyOrItsDefaultOutsideIt) {
  // Most tables give empty text outside their range, but crédito falls back to "Pagamento Normal"
  // for 7 and -3. The two GPS forms cover different codes: empresa maps 1, 5 to "Folha Normal" and
  // 2, 6 to "13º Salário", while 7 and 8 have text only in the terceiros form.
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
    // EXPECT_EQ keeps going after a mismatch, so one run reports every bad row, tagged with its
    // table and code.
    EXPECT_EQ(c.texto(c.codigo), c.esperado) << c.table << " " << c.codigo;
  }
}

// Amounts use dots for thousands, a comma for decimals and two rounded decimals. For example,
// 1234567.891 becomes "1.234.567,89", and -0.004 rounds to zero and prints as "0,00" with no minus
// sign.
TEST(LedgerCodeTexts, AmountsPrintInTheBrazilianFormWithTwoDecimals) {
  EXPECT_EQ(FormatarValor(1234.5), "1.234,50");
  EXPECT_EQ(FormatarValor(0), "0,00");
  EXPECT_EQ(FormatarValor(-1234.5), "-1.234,50");
  EXPECT_EQ(FormatarValor(1234567.891), "1.234.567,89");
  EXPECT_EQ(FormatarValor(0.005), "0,01");
  EXPECT_EQ(FormatarValor(-0.004), "0,00");
}

// The ledgers write amounts and dates without going through the runtime's pattern interpreter; the texts must be
// the runtime's, digit for digit, halves and carries included.
TEST(LedgerCodeTexts, AmountAndDateTextsAreTheRuntimesForEveryValue) {
  namespace rtl = host::rtl;
  // Fixed inputs include signed zero, NaN, the infinities, and decimal halves such as 2.675 and
  // 1.005 that a double holds only approximately.
  std::vector<double> valores = {0.0,
                                 -0.0,
                                 0.005,
                                 -0.005,
                                 0.015,
                                 1.005,
                                 2.675,
                                 0.125,
                                 9.995,
                                 99.995,
                                 999.995,
                                 999999.995,
                                 0.0049999,
                                 1e-300,
                                 123456789012.345,
                                 1e14,
                                 999999999999999.0,
                                 1e15,
                                 1e300,
                                 -1e15,
                                 0.1 + 0.2,
                                 1234.5,
                                 -98765.4321,
                                 NAN,
                                 INFINITY,
                                 -INFINITY};
  // A fixed seed makes the random values the same on every run, so a failure can be reproduced.
  std::mt19937_64 gerador(20240131);
  // Whole cents from -10^10 to 10^10, so after dividing by 100 the amounts reach 100,000,000.00 in
  // either sign.
  std::uniform_int_distribution<std::int64_t> centavos(-10'000'000'000, 10'000'000'000);
  std::uniform_real_distribution<double> expoente(-6, 16);
  for (int i = 0; i < 50000; ++i) {
    valores.push_back(static_cast<double>(centavos(gerador)) / 100.0);
    valores.push_back(std::pow(10.0, expoente(gerador)) * (i % 2 ? 1 : -1));
    // Half cents and their neighbours, where the two roundings could part.
    const double meio = static_cast<double>(centavos(gerador)) / 100.0 + 0.005;
    valores.push_back(meio);
    // The doubles just toward zero and just toward +1e300 of each half cent test both sides of the
    // rounding point.
    valores.push_back(std::nextafter(meio, 0.0));
    valores.push_back(std::nextafter(meio, 1e300));
    valores.push_back(meio * 1.0000001);
  }
  // Values just below and just above each of these magnitudes.
  for (const double limite : {1e9, 1e13, 1e15}) {
    valores.push_back(std::nextafter(limite, 0.0) - 0.005);
    valores.push_back(limite + 0.005);
  }
  for (const double v : valores) {
    // ASSERT_EQ stops at the first mismatch among the 300,000 random values. std::hexfloat prints
    // the exact double that failed.
    ASSERT_EQ(FormatarValor(v), rtl::FormatFloat("#,##0.00", v)) << std::hexfloat << v;
  }
  // A step of 97.25 makes the fractional part cycle through .0, .25, .5 and .75. That checks that
  // a time of day never changes the printed date.
  for (double dia = -693593; dia <= 2958465; dia += 97.25) {
    ASSERT_EQ(FormatarData(rtl::TDateTime{dia}), rtl::FormatDateTime("dd/mm/yyyy", rtl::TDateTime{dia})) << dia;
  }
  EXPECT_EQ(FormatarData(rtl::EncodeDate(2024, 2, 29)), "29/02/2024");
  // Year 1 must still print with four digits, "0001".
  EXPECT_EQ(FormatarData(rtl::EncodeDate(1, 1, 1)), "01/01/0001");
}

}  // namespace
