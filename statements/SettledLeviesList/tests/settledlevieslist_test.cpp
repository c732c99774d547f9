// The statement of taxes paid by establishment, run through the built plug-in on small fixtures.
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "LevyCore/testing/SettledStatements.h"
#include "host/testing/Harness.h"
#include "support/testing/QueryPlan.h"

namespace {

using host::testing::ReportRun;
using namespace levycore::testing;

// The taxes and tax groups the fixtures use, beside the companies and establishments.
constexpr const char* kCadastros = R"sql(
INSERT INTO IMPOSTOGRUPO (CODIGOGRUPOIMPOSTO, DESCRGRUPOIMPOSTO) VALUES
  ('1', 'Federais'), ('1.01', 'IRPJ'), ('1.06', 'PIS'), ('4.01', 'Sindical Empresa'),
  ('4.02', 'Sindical Funcionários'), ('4.03', 'Sindical Terceiros'), ('5', 'GPS'), ('6', 'FGTS');
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (2089, 1, 'IRPJ', '1.01'), (8109, 1, 'PIS', '1.06'), (30, 1, 'Contribuição Patronal', '4.01'),
  (31, 1, 'Contribuição Sindical', '4.02'), (32, 1, 'Contribuição Autônomos', '4.03'),
  (2100, 1, 'GPS Empresa', '5'), (115, 1, 'FGTS Mensal', '6');
)sql";

// A federal debit of March of the establishment, and its payments.
std::string Federal(int empresa, int chave, int estab, int imposto = 2089) {
  // A debit of 1000 with its period ending 31/03/2024 and due 30/04/2024. The tax defaults to 2089
  // (IRPJ, group 1.01), and 8109 gives PIS (group 1.06).
  return "INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
         "DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES (" +
         std::to_string(empresa) + ", " + std::to_string(chave) + ", " + std::to_string(estab) + ", " +
         std::to_string(imposto) + ", 1, '2024-03-01', '2024-03-31', '2024-04-30', 1000);";
}
// Head of a payment insert. Callers append the value tuples (company, key, SEQ, establishment,
// posting date, payment date, amount, fine, interest) and the closing semicolon.
constexpr const char* kCreditoFederal =
    "INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, "
    "VALORCREDITO, VALORMULTA, VALORJUROS) VALUES ";

class SettledLeviesListTest : public levycore::testing::StatementTest {
protected:
  // Seeded with the shared companies and establishments plus this file's taxes and tax groups.
  SettledLeviesListTest() : StatementTest("SettledLeviesList", {kEmpresasFiliais, kCadastros}) {}

  static std::vector<std::string> Transcript(const ReportRun& run) {
    // 10, 11 and 12 are the plug-in's text, payment and total sections.
    return levycore::testing::Transcript(run, 10, 11, 12);
  }
  static std::vector<std::string> Payments(const ReportRun& run) { return levycore::testing::Payments(run, 11); }
};

// With ESTAB emptied, the main dataset has no rows, so even rejected parameters raise nothing, and
// no header or section is produced.
TEST_F(SettledLeviesListTest, EmptyMainDataSetValidatesNothingAndPrintsNothing) {
  Exec("DELETE FROM ESTAB;");
  for (const auto& c : levycore::testing::kRejeicoes) {
    const auto run = Statement(c.params);
    EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_TRUE(run.Events("section").empty());
    EXPECT_TRUE(run.Events("header").empty());
  }
}

// With a debit present, each rejection raises its message, and no kind statement (text starting
// "select C.") is ever sent.
TEST_F(SettledLeviesListTest, RejectedParametersRaiseTheirMessagesBeforeAnythingIsOpened) {
  Exec(Federal(1, 1, 1));
  for (const auto& c : levycore::testing::kRejeicoes) {
    const auto run = Statement(c.params);
    EXPECT_TRUE(run.outcome.raised);
    EXPECT_EQ(run.outcome.exceptionMessage, c.message);
    EXPECT_TRUE(run.Events("section").empty());
    for (const auto& e : run.Events("statement")) EXPECT_FALSE(e.value("sql", "").starts_with("select C."));
  }
}

// Empty text, non-numeric text and 1 take the debit's period end and list debit 1. Both 2 and 7
// take the payment date and list debit 2, paid 20/03.
TEST_F(SettledLeviesListTest, DateTypeSelectsThePeriodEndOfTheDebitOrThePaymentDate) {
  // 1: period end in March, paid in April. 2: period end in February, paid in March.
  Exec(Federal(1, 1, 1) +
       "INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
       "DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES "
       "(1, 2, 1, 2089, 1, '2024-02-01', '2024-02-29', '2024-03-20', 20);" +
       kCreditoFederal + "(1, 1, 1, 1, '2024-04-30', '2024-04-30', 10, 0, 0), " +
       "(1, 2, 1, 1, '2024-03-20', '2024-03-20', 20, 0, 0);");
  const struct {
    const char* tipoData;
    std::vector<std::string> listed;
  } cases[] = {
      {"", {"000001 30/04/2024"}},  {"abc", {"000001 30/04/2024"}}, {"1", {"000001 30/04/2024"}},
      {"2", {"000002 20/03/2024"}}, {"7", {"000002 20/03/2024"}},
  };
  for (const auto& c : cases) {
    // Company 1 alone, so only its establishments print.
    const auto run = Statement(With(kMarco, {{"pTipoData", c.tipoData}, {"pCodigoEmpresa", "1"}}));
    EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_EQ(Payments(run), c.listed) << "pTipoData '" << c.tipoData << "'";
  }
}

// Debit 101 is paid twice, in April and in May, and both payments are listed because the period is
// on the debit's period end. Payment 102 names no establishment and goes to its debit's
// establishment 1. FORMADEBITO 0 and 1 are both listed.
TEST_F(SettledLeviesListTest, StatementWithGroupKindEstablishmentAndCompanyTotals) {
  Exec(R"sql(
INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                           DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO) VALUES
  (1, 101, 1, 2089, 1, '2024-01-01', '2024-03-31', '2024-04-30', 500, 0),
  (1, 102, 1, 8109, 1, '2024-03-01', '2024-03-31', '2024-04-25', 150, 1);
INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                            VALORCREDITO, VALORMULTA, VALORJUROS) VALUES
  (1, 101, 2, 1, '2024-05-10', '2024-05-10', 200, NULL, NULL),
  (1, 101, 1, 1, '2024-04-30', '2024-04-30', 300, 6, 3),
  (1, 102, 1, NULL, '2024-04-25', '2024-04-25', 150, 3, 1.5);
INSERT INTO DEBITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                            DATAFINAL, DATAVENCIMENTO, VALORDEBITO, TIPODEBITO) VALUES
  (1, 401, 1, 31, 1, '2024-03-01', '2024-03-31', '2024-04-30', 80, 2);
INSERT INTO CREDITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                             VALORCREDITO, VALORMULTA, VALORJUROS) VALUES
  (1, 401, 1, 1, '2024-04-30', '2024-04-30', 80, 0, 0);
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                       DATAFINAL, DATAVENCIMENTO, VALORDEBITO, TIPOGPS) VALUES
  (1, 201, 2, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 500, 1);
INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO,
                        VALORMULTA, VALORJUROS) VALUES
  (1, 201, 1, 2, '2024-04-22', '2024-04-22', 500, 10, 5.5);
)sql");
  const auto run = Statement(kMarco);
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // Totals trace as follows: Federais 500 + 150 = 650; establishment 1 is 650 + 80 = 730; the
  // company is 730 + 500 = 1.230, with fines 9 + 10 = 19 and interest 4,5 + 5,5 = 10. A blank line
  // separates the establishments but does not follow the last one.
  const std::vector<std::string> expected = {
      "T Filial: 0001  Alfa Comércio Ltda - Alfa Centro",
      "T ",
      "T GRUPO: 1.FEDERAIS",
      "T ",
      "P 000101 | 2089/1 IRPJ | 30/04/2024 | 30/04/2024 | 300,00 | 2,00 | 6,00 | 1,00 | 3,00",
      "P 000101 | 2089/1 IRPJ | 30/04/2024 | 10/05/2024 | 200,00 | 0,00 | 0,00 | 0,00 | 0,00",
      "S *** Total IRPJ | 500,00 | 6,00 | 3,00",
      "T ",
      "P 000102 | 8109/1 PIS | 25/04/2024 | 25/04/2024 | 150,00 | 2,00 | 3,00 | 1,00 | 1,50",
      "S *** Total PIS | 150,00 | 3,00 | 1,50",
      "T ",
      "S *** Total dos Débitos Federais | 650,00 | 9,00 | 4,50",
      "T ",
      "T GRUPO: 4.02 SINDICAIS - FUNCIONÁRIO",
      "T ",
      "P 000401 | 31/1 Contribuição Sindical | 30/04/2024 | 30/04/2024 | 80,00 | 0,00 | 0,00 | 0,00 | 0,00",
      "S *** Total Sindical Funcionários | 80,00 | 0,00 | 0,00",
      "T ",
      "S *** Total dos Débitos Sindicais - Funcionário | 80,00 | 0,00 | 0,00",
      "T ",
      "S *** Total Filial: 0001  Alfa Centro | 730,00 | 9,00 | 4,50",
      "T ",
      "T Filial: 0002  Alfa Comércio Ltda - Filial - Alfa Norte",
      "T ",
      "T GRUPO: 5 GPS - EMPRESA",
      "T ",
      "P 000201 | 2100/1 GPS Empresa | 20/04/2024 | 22/04/2024 | 500,00 | 2,00 | 10,00 | 1,10 | 5,50",
      "S *** Total GPS | 500,00 | 10,00 | 5,50",
      "T ",
      "S *** Total dos Débitos GPS - Empresa | 500,00 | 10,00 | 5,50",
      "T ",
      "S *** Total Filial: 0002  Alfa Norte | 500,00 | 10,00 | 5,50",
      "S *** Total Empresa  | 1.230,00 | 19,00 | 10,00",
  };
  EXPECT_EQ(Transcript(run), expected);

  // Each kind's statement is opened once and re-run for the two later establishments; all are released.
  const auto use = UseOf(run, "select C.CHAVEDEBITO");
  // There are 27 loads, nine kinds over three establishments: the first establishment opens each
  // kind and the other two refresh it.
  EXPECT_EQ(use.opened, 9);
  EXPECT_EQ(use.refreshed, 18);
  EXPECT_EQ(use.released, 9);
  const auto headers = run.Events("header");
  ASSERT_FALSE(headers.empty());
  // The report header is filled for company 1.
  EXPECT_EQ(headers.front().value("company", 0), 1);
}

// The fine and interest paid as percentages of the amount paid, rounded to cents; a null amount counts as 0 and a
// payment of 0 shows 0 per cent.
TEST_F(SettledLeviesListTest, PercentagesOfTheAmountPaid) {
  // Worked cases: 6 / 300 gives 2,00 %; 0,01 / 200 = 0,005 % prints 0,01, and 0,03 / 200 = 0,015 %
  // prints 0,02; 246,91 / 1.234,56 gives 20,00 %. A null fine counts as 0, and an amount of 0 or
  // null shows 0,00 %.
  const struct {
    const char* valores;  // VALORCREDITO, VALORMULTA, VALORJUROS
    const char* printed;  // RValorCredito | RPercMulta | RValorMulta | RPercJuros | RValorJuros
  } cases[] = {
      {"300, 6, 3", "300,00 | 2,00 | 6,00 | 1,00 | 3,00"},
      {"333.33, 10, 0.02", "333,33 | 3,00 | 10,00 | 0,01 | 0,02"},
      {"200, 0.01, 0.03", "200,00 | 0,01 | 0,01 | 0,02 | 0,03"},
      {"1234.56, 246.91, 12.35", "1.234,56 | 20,00 | 246,91 | 1,00 | 12,35"},
      {"100, NULL, 2.5", "100,00 | 0,00 | 0,00 | 2,50 | 2,50"},
      {"0, 5, 2", "0,00 | 0,00 | 5,00 | 0,00 | 2,00"},
      {"NULL, 5, NULL", "0,00 | 0,00 | 5,00 | 0,00 | 0,00"},
  };
  std::string sql;
  std::vector<std::string> expected;
  int chave = 0;
  // Keys 1 to 7 all use tax 2089, so the lines print in case order, since the statement orders by
  // debit key within a group.
  for (const auto& c : cases) {
    ++chave;
    sql += Federal(2, chave, 1) + kCreditoFederal + "(2, " + std::to_string(chave) +
           ", 1, 1, '2024-04-30', '2024-04-30', " + c.valores + ");";
    expected.push_back(c.printed);
  }
  Exec(sql);
  const auto run = Statement(With(kMarco, {{"pCodigoEmpresa", "2"}}));
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  std::vector<std::string> printed;
  for (const auto& s : run.Sections(11)) {
    printed.push_back(run.Var(s, "RValorCredito") + " | " + run.Var(s, "RPercMulta") + " | " +
                      run.Var(s, "RValorMulta") + " | " + run.Var(s, "RPercJuros") + " | " + run.Var(s, "RValorJuros"));
  }
  EXPECT_EQ(printed, expected);
  const auto totals = run.Sections(12);
  ASSERT_FALSE(totals.empty());
  // Sums over the cases: amounts 300 + 333,33 + 200 + 1.234,56 + 100 = 2.167,89; fines 6 + 10 +
  // 0,01 + 246,91 + 5 + 5 = 272,92; interest 3 + 0,02 + 0,03 + 12,35 + 2,5 + 2 = 19,90.
  EXPECT_EQ(run.Var(totals.back(), "RValorCredito"), "2.167,89");
  EXPECT_EQ(run.Var(totals.back(), "RValorMulta"), "272,92");
  EXPECT_EQ(run.Var(totals.back(), "RValorJuros"), "19,90");
}

// Each kind takes its own debits of the shared tables: the union debits by TIPODEBITO, the social-security debits by
// TIPOGPS (third parties' 7 and 8 in none); the debit's form does not matter.
TEST_F(SettledLeviesListTest, EachKindTakesItsOwnDebits) {
  // Union debits of TIPODEBITO 1, 2 and 3, each with a different FORMADEBITO, plus ten GPS debits
  // whose key N is also their TIPOGPS; every debit is paid once.
  Exec(R"sql(
INSERT INTO DEBITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                            DATAFINAL, DATAVENCIMENTO, VALORDEBITO, TIPODEBITO, FORMADEBITO) VALUES
  (2, 1, 1, 30, 1, '2024-03-01', '2024-03-31', '2024-04-30', 10, 1, 1),
  (2, 2, 1, 31, 1, '2024-03-01', '2024-03-31', '2024-04-30', 10, 2, 0),
  (2, 3, 1, 32, 1, '2024-03-01', '2024-03-31', '2024-04-30', 10, 3, 2);
INSERT INTO CREDITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                             VALORCREDITO) VALUES
  (2, 1, 1, 1, '2024-04-30', '2024-04-30', 10), (2, 2, 1, 1, '2024-04-30', '2024-04-30', 10),
  (2, 3, 1, 1, '2024-04-30', '2024-04-30', 10);
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                       DATAFINAL, DATAVENCIMENTO, VALORDEBITO, TIPOGPS)
  WITH RECURSIVE T(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM T WHERE N < 10)
  SELECT 2, N, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 10, N FROM T;
INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO)
  SELECT 2, CHAVEDEBITOGPS, 1, 1, '2024-04-20', '2024-04-20', 10 FROM DEBITOGPS;
)sql");
  const auto run = Statement(kMarco);
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  std::vector<std::string> blocks;
  for (const auto& s : run.Events("section")) {
    const int section = s.value("section", 0);
    const std::string texto = run.Var(s, "RTexto");
    // Each "GRUPO: " heading opens a block, and the payment lines after it append their keys; this
    // relies on a heading coming before any payment line.
    if (section == 10 && texto.starts_with("GRUPO: ")) blocks.push_back(texto + ":");
    if (section == 11) blocks.back() += " " + run.Var(s, "RChave");
  }
  // GPS keys 7 and 8 appear in no block; 5 and 6 go to the employee GPS kind, and the other GPS
  // keys go to the employer kind.
  EXPECT_EQ(blocks, (std::vector<std::string>{
                        "GRUPO: 4.01 SINDICAIS - EMPRESA: 000001",
                        "GRUPO: 4.02 SINDICAIS - FUNCIONÁRIO: 000002",
                        "GRUPO: 4.03 SINDICAIS - TERCEIRO: 000003",
                        "GRUPO: 5 GPS - EMPRESA: 000001 000002 000003 000004 000009 000010",
                        "GRUPO: 5 GPS - FUNCIONÁRIO: 000005 000006",
                    }));
}

// A payment belongs to its own establishment, or to its debit's when it names none; an establishment or a company
// without payments prints nothing, and one establishment asked for prints without its heading but with its total.
TEST_F(SettledLeviesListTest, PaymentsGoToTheirEstablishment) {
  // Debit 1 of establishment 1 is paid by establishment 2. Debit 2 of establishment 2 is paid once
  // with no establishment, so the payment goes to 2, and once by establishment 1. Company 2's
  // debit has no payments, so company 2 prints nothing.
  Exec(Federal(1, 1, 1) + Federal(1, 2, 2) + Federal(2, 3, 1) + kCreditoFederal +
       "(1, 1, 1, 2, '2024-04-10', '2024-04-10', 10, 0, 0), (1, 2, 1, NULL, '2024-04-11', '2024-04-11', 20, 0, 0), "
       "(1, 2, 2, 1, '2024-04-12', '2024-04-12', 40, 0, 0);");
  const auto all = Statement(kMarco);
  const std::vector<std::string> expected = {
      "T Filial: 0001  Alfa Comércio Ltda - Alfa Centro",
      "T ",
      "T GRUPO: 1.FEDERAIS",
      "T ",
      "P 000002 | 2089/1 IRPJ | 30/04/2024 | 12/04/2024 | 40,00 | 0,00 | 0,00 | 0,00 | 0,00",
      "S *** Total IRPJ | 40,00 | 0,00 | 0,00",
      "T ",
      "S *** Total dos Débitos Federais | 40,00 | 0,00 | 0,00",
      "T ",
      "S *** Total Filial: 0001  Alfa Centro | 40,00 | 0,00 | 0,00",
      "T ",
      "T Filial: 0002  Alfa Comércio Ltda - Filial - Alfa Norte",
      "T ",
      "T GRUPO: 1.FEDERAIS",
      "T ",
      "P 000001 | 2089/1 IRPJ | 30/04/2024 | 10/04/2024 | 10,00 | 0,00 | 0,00 | 0,00 | 0,00",
      "P 000002 | 2089/1 IRPJ | 30/04/2024 | 11/04/2024 | 20,00 | 0,00 | 0,00 | 0,00 | 0,00",
      "S *** Total IRPJ | 30,00 | 0,00 | 0,00",
      "T ",
      "S *** Total dos Débitos Federais | 30,00 | 0,00 | 0,00",
      "T ",
      "S *** Total Filial: 0002  Alfa Norte | 30,00 | 0,00 | 0,00",
      "S *** Total Empresa  | 70,00 | 0,00 | 0,00",
  };
  // Both establishments' totals add to the company's 70,00.
  EXPECT_EQ(Transcript(all), expected);

  // The second establishment alone: its block without the "Filial: " heading, and a company total of its own.
  const auto one = Statement(With(kMarco, {{"pCodigoEstab", "2"}}));
  // From index 13 the slice skips establishment 1 and the second establishment's heading with its
  // blank line; it ends before the 70,00 company total, which is replaced by 30,00.
  std::vector<std::string> second(expected.begin() + 13, expected.end() - 1);
  second.push_back("S *** Total Empresa  | 30,00 | 0,00 | 0,00");
  EXPECT_EQ(Transcript(one), second);
  // The header names the establishment asked for.
  EXPECT_EQ(one.Events("header").front().value("estab", ""), "2");
}

// Each kind's payments are read in two parts, each as one range of the payments' index (narrowed to the payment dates
// when the period is on them) with every payment then finding its debit by key, and the two parts merged in order:
// nothing is copied first into a temporary table.
TEST_F(SettledLeviesListTest, PaymentsAreReadStraightFromTheirIndexRangesAndJoinedToTheirDebits) {
  // Runs once with the period on the debit's period end and once with it on payment dates; the
  // last argument to PlanoDasPartes is true in the second case.
  Exec(Federal(1, 1, 1) + kCreditoFederal + "(1, 1, 1, 1, '2024-04-10', '2024-04-10', 10, 0, 0);");
  for (const char* tipoData : {"1", "2"}) {
    SCOPED_TRACE(tipoData);
    const auto run = Statement(With(kMarco, {{"pTipoData", tipoData}}));
    std::set<std::string> consultas;  // each kind's statement, run once per establishment
    for (const auto& e : run.Events("statement")) {
      const std::string sql = e.value("sql", "");
      // Each kind's text comes once per establishment; only its first occurrence has its query
      // plan checked.
      if (!sql.starts_with("select C.CHAVEDEBITO") || !consultas.insert(sql).second) continue;
      EXPECT_EQ(support::testing::PlanoDasPartes(db.Handle(), sql, tipoData == std::string("2")),
                support::testing::kPartesDiretas)
          << sql;
    }
    // Nine distinct statements, one for each kind.
    EXPECT_EQ(consultas.size(), 9u);
  }
}

// Dropping CREDITOFGTS makes the last kind, FGTS, fail with EDatabaseError after the federal
// payment has already printed.
TEST_F(SettledLeviesListTest, FailureInTheMiddleOfTheRunReleasesEverythingAndReachesTheHost) {
  Exec(Federal(1, 1, 1) + kCreditoFederal + "(1, 1, 1, 1, '2024-04-10', '2024-04-10', 10, 0, 0);" +
       "DROP TABLE CREDITOFGTS;");
  const auto run = Statement(kMarco);  // the leak check is in Statement()
  EXPECT_TRUE(run.outcome.raised);
  EXPECT_EQ(run.outcome.exceptionClass, "EDatabaseError");
  EXPECT_EQ(Payments(run), (std::vector<std::string>{"000001 10/04/2024"}));
  // Released 8 times: once for each kind before FGTS, whose statement fails.
  EXPECT_EQ(UseOf(run, "select C.CHAVEDEBITO").released, 8);
}

// The tax-group text reaches the statements only through the host's builder, which accepts group codes alone.
TEST_F(SettledLeviesListTest, TaxGroupsRestrictThePaymentsThroughTheHostBuilder) {
  // Going by the results, the group text is trimmed, and group "1" also keeps the payments of its
  // subgroups 1.01 and 1.06.
  Exec(Federal(2, 1, 1) + Federal(2, 2, 1, 8109) + kCreditoFederal +
       "(2, 1, 1, 1, '2024-04-10', '2024-04-10', 10, 0, 0), (2, 2, 1, 1, '2024-04-11', '2024-04-11', 20, 0, 0);");
  const auto pis = Statement(With(kMarco, {{"pCodigoGrupoImposto", " 1.06 "}}));
  EXPECT_EQ(Payments(pis), (std::vector<std::string>{"000002 11/04/2024"}));
  const auto all = Statement(With(kMarco, {{"pCodigoGrupoImposto", "1"}}));
  EXPECT_EQ(Payments(all), (std::vector<std::string>{"000001 10/04/2024", "000002 11/04/2024"}));

  // Text that is not a group code raises EConvertError, no payment line prints, and no statement
  // sent contains the quoted text.
  const auto hostile = Statement(With(kMarco, {{"pCodigoGrupoImposto", "1.06' or '1' = '1"}}));
  EXPECT_TRUE(hostile.outcome.raised);
  EXPECT_EQ(hostile.outcome.exceptionClass, "EConvertError");
  EXPECT_TRUE(hostile.Sections(11).empty());
  for (const auto& e : hostile.Events("statement")) EXPECT_EQ(e.value("sql", "").find("' or '"), std::string::npos);
}

}  // namespace
