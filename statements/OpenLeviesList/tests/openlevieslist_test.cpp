// The statement of taxes payable by establishment, run through the built plug-in on small fixtures.
#include <algorithm>
#include <string>
#include <vector>

#include "LevyCore/testing/StatementTest.h"
#include "host/Rtl.h"
#include "host/testing/Harness.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using namespace levycore::testing;

// The taxes the fixtures use, beside the companies and establishments.
constexpr const char* kCadastros = R"sql(
INSERT INTO IMPOSTOGRUPO (CODIGOGRUPOIMPOSTO, DESCRGRUPOIMPOSTO) VALUES
  ('1', 'Federais'), ('1.01', 'IRPJ'), ('1.05', 'CSLL'), ('1.06', 'PIS'), ('5', 'GPS'), ('6', 'FGTS');
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (2089, 1, 'IRPJ', '1.01'), (2372, 1, 'CSLL', '1.05'), (8109, 1, 'PIS', '1.06'),
  (2100, 1, 'GPS Empresa', '5'), (1120, 1, 'GPS Segurado', '5'), (115, 1, 'FGTS Mensal', '6');
INSERT INTO FUNCIONARIO (CODIGOEMPRESA, CODIGOFUNCCONTR, NOMEFUNC) VALUES (1, 10, 'Ana'), (1, 11, 'Bruno');
)sql";

// Every test fills the tables with Exec and then runs the plug-in once per Statement call, on top
// of the company and establishment fixtures and kCadastros.
class OpenLeviesListTest : public levycore::testing::StatementTest {
protected:
  OpenLeviesListTest() : StatementTest("OpenLeviesList", {kEmpresasFiliais, kCadastros}) {}

  // What the statement printed, one line per section: T text, D debit, S total, F employee line.
  static std::vector<std::string> Transcript(const ReportRun& run) {
    std::vector<std::string> out;
    for (const auto& s : run.Events("section")) {
      const auto v = [&](std::string_view name) { return run.Var(s, name); };
      // Section numbers match OpenLeviesList.cpp: 10 text, 11 debit, 12 total, 13 employee. Other
      // sections, such as the page header 1, are left out of the transcript.
      switch (s.value("section", 0)) {
        case 10:
          out.push_back("T " + v("RTexto"));
          break;
        case 11:
          // A debit line shows key, amount, paid amount and total, so the open balance is the last
          // field: "200,00 | 50,00 | 150,00".
          out.push_back("D " + v("RChave") + " | " + v("RValorDebito") + " | " + v("RValorParcial") + " | " +
                        v("RValorTotal"));
          break;
        case 12:
          // A total line shows text, debit, fine, interest, total and paid amount. Fine and
          // interest are empty when the option is off, giving the " |  | " seen in most
          // transcripts.
          out.push_back("S " + v("RTexto") + " | " + v("RValorDebito") + " | " + v("RValorMulta") + " | " +
                        v("RValorJuros") + " | " + v("RValorTotal") + " | " + v("RvalorParcial"));
          break;
        case 13:
          // An employee line shows period, employee (blank per period), debit, total and an empty
          // paid amount.
          out.push_back("F " + v("RDataLctoCtr") + " |" + v("RFunc") + " | " + v("RValorDebito") + " | " +
                        v("RValorTotal") + " | " + v("RValorParcial"));
          break;
        default:
          break;
      }
    }
    return out;
  }

  static std::vector<std::string> Debits(const ReportRun& run) {
    std::vector<std::string> out;
    // Key and paid amount of each debit line in print order: "000002 120,50" is key 2 with 120,50
    // paid.
    for (const auto& s : run.Sections(11)) out.push_back(run.Var(s, "RChave") + " " + run.Var(s, "RValorParcial"));
    return out;
  }

  // The calculator's calls of a run, one list per debit (each starts with SetCodigoEmpresa); results show the due
  // date they ran from, or their error.
  static std::vector<std::vector<std::string>> CalculatorCalls(const ReportRun& run) {
    std::vector<std::vector<std::string>> out;
    for (const auto& e : run.Events("calculator")) {
      const std::string op = e.value("op", "");
      // Create and Destroy belong to no debit, so they are skipped.
      if (op == "Create" || op == "Destroy") continue;
      if (op == "SetCodigoEmpresa") out.emplace_back();
      // Calls before the first SetCodigoEmpresa belong to no debit and are dropped.
      if (out.empty()) continue;
      std::string call = op;
      // A failed call ends in "!", a result in "@" and the due date it ran from, and a setter in
      // "=" and its value. So "SetValorDebito=400.0" is the balance passed in.
      if (e.contains("error")) {
        call += "!";
      } else if (e.contains("dataVencimento")) {
        call += "@" + e["dataVencimento"].get<std::string>();
      } else if (e.contains("value")) {
        call += "=" + (e["value"].is_string() ? e["value"].get<std::string>() : e["value"].dump());
      }
      out.back().push_back(call);
    }
    return out;
  }
};

TEST_F(OpenLeviesListTest, EmptyMainDataSetValidatesAndPrintsNothing) {
  // With no establishments the main dataset is empty.
  Exec("DELETE FROM ESTAB;");
  // Both parameter sets are rejected in the next test; here nothing raises, because the run stops
  // at the empty main dataset before reading them.
  for (const Params& params :
       {Params{{"pTipoData", "0"}}, Params{{"pDataInicial", "31/03/2024"}, {"pDataFinal", "01/03/2024"}}}) {
    const auto run = Statement(params);
    EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_TRUE(run.Events("section").empty());
    EXPECT_TRUE(run.Events("header").empty());
  }
}

TEST_F(OpenLeviesListTest, RejectedParametersRaiseTheirMessagesBeforeAnythingIsPrinted) {
  Exec(
      "INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES (1, 1, 1, 2089, 1, '2024-03-01', '2024-03-31', "
      "'2024-04-30', 10);");
  // When pTipoData 0 and reversed dates come together, the date-filter message wins. An empty
  // final date gets the same message as one before the start.
  const struct {
    Params params;
    const char* message;
  } cases[] = {
      {With(kMarco, {{"pTipoData", "0"}}), "Selecione um filtro para a data."},
      {{{"pDataInicial", "31/03/2024"}, {"pDataFinal", "01/03/2024"}},
       "A data final não pode ser menor que a inicial."},
      {{{"pDataInicial", "01/03/2024"}, {"pDataFinal", ""}}, "A data final não pode ser menor que a inicial."},
      {{{"pTipoData", "0"}, {"pDataInicial", "31/03/2024"}, {"pDataFinal", "01/03/2024"}},
       "Selecione um filtro para a data."},
  };
  for (const auto& c : cases) {
    const auto run = Statement(c.params);
    EXPECT_TRUE(run.outcome.raised);
    EXPECT_EQ(run.outcome.exceptionMessage, c.message);
    // No section and no label is produced by a rejected run, so nothing is printed by halves.
    EXPECT_TRUE(run.Events("section").empty());
    EXPECT_TRUE(run.Events("label").empty());
  }
}

TEST_F(OpenLeviesListTest, DateTypeSelectsThePeriodEndOrTheDueDate) {
  // 1: period end in March, due in April. 2: period end in February, due in March.
  Exec(
      "INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES "
      "(1, 1, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 10), "
      "(1, 2, 1, 2089, 1, '2024-02-01', '2024-02-29', '2024-03-20', 20);");
  // Empty, "abc" and "1" select by period end and list key 1, whose period ends 31/03. "2" and "7"
  // select by due date and list key 2, due 20/03. No credits exist, so every paid amount is 0,00.
  const struct {
    const char* tipoData;
    std::vector<std::string> listed;
  } cases[] = {
      {"", {"000001 0,00"}},  {"abc", {"000001 0,00"}}, {"1", {"000001 0,00"}},
      {"2", {"000002 0,00"}}, {"7", {"000002 0,00"}},
  };
  for (const auto& c : cases) {
    // pCodigoEmpresa 1 keeps the other fixture company out of the listing.
    const auto run = Statement(With(kMarco, {{"pTipoData", c.tipoData}, {"pCodigoEmpresa", "1"}}));
    EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_EQ(Debits(run), c.listed) << "pTipoData '" << c.tipoData << "'";
  }
}

// The establishment code selects one establishment; 0, empty or anything that is no whole number (which the
// report reads as 0) selects them all, each under its "Filial: " heading.
TEST_F(OpenLeviesListTest, TheEstablishmentCodeSelectsOneOrAll) {
  Exec(
      "INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES "
      "(1, 1, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 10), "
      "(1, 2, 2, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 20);");
  // Key 1 is in establishment 1 and key 2 in establishment 2, both of company 1; "2" alone lists
  // key 2.
  const struct {
    const char* estab;
    std::vector<std::string> listed;
  } cases[] = {
      {"2", {"000002 0,00"}},
      {"0", {"000001 0,00", "000002 0,00"}},
      {"", {"000001 0,00", "000002 0,00"}},
      {"abc", {"000001 0,00", "000002 0,00"}},
      {"1.5", {"000001 0,00", "000002 0,00"}},
  };
  for (const auto& c : cases) {
    const auto run = Statement(With(kMarco, {{"pCodigoEstab", c.estab}, {"pCodigoEmpresa", "1"}}));
    EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_EQ(Debits(run), c.listed) << "pCodigoEstab '" << c.estab << "'";
  }
}

// The balance rule: listed when nothing was paid up to the end of the period or when the balance is not zero in
// cents; the social-security kinds count their credits by posting date; debits below the limit never show.
TEST_F(OpenLeviesListTest, DebitsAreListedByWhatWasPaidUpToTheEndOfThePeriod) {
  Exec(R"sql(
INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                           DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO) VALUES
  (1, 1, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 0, 0),       -- nothing paid, amount 0
  (1, 2, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 300, 0),     -- partly paid
  (1, 3, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 300.3, 0),   -- paid in two credits
  (1, 4, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 300, 0),     -- the second credit came later
  (1, 5, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 100.004, 0), -- paid up to a tenth of a cent
  (1, 6, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 300, 1);     -- below the collection limit
INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                            VALORCREDITO) VALUES
  (1, 2, 1, 1, '2024-03-10', '2024-03-10', 120.5),
  (1, 3, 1, 1, '2024-03-10', '2024-03-10', 100.1), (1, 3, 2, 1, '2024-03-31', '2024-03-31', 200.2),
  (1, 4, 1, 1, '2024-03-10', '2024-03-10', 100), (1, 4, 2, 1, '2024-04-01', '2024-04-01', 200),
  (1, 5, 1, 1, '2024-03-10', '2024-03-10', 100),
  (2, 1, 1, 1, '2024-03-10', '2024-03-10', 50);                               -- another company's debit 1
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                       DATAFINAL, DATAVENCIMENTO, VALORDEBITO, TIPOGPS) VALUES
  (1, 11, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 500, 1),
  (1, 12, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 500, 1),
  (1, 13, 1, 1120, 1, '2024-03-01', '2024-03-31', '2024-04-20', 70, 5),
  (1, 14, 1, 1120, 1, '2024-03-01', '2024-03-31', '2024-04-20', 70, 7);    -- a third party's: in neither kind
INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                        VALORCREDITO) VALUES
  (1, 11, 1, 1, '2024-03-30', '2024-04-05', 500),  -- posted in the period, paid after it: counts
  (1, 12, 1, 1, '2024-04-02', '2024-03-30', 500),  -- paid in the period, posted after it: does not count
  (1, 13, 1, 1, '2024-03-30', '2024-04-05', 20);
)sql");
  // Company 1 and establishment 1 only, so the other company's credit for its own key 1 never
  // touches this key 1.
  const auto run = Statement(With(kMarco, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}}));
  EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // Key 1 (amount 0, nothing paid) stays. Key 2 stays with 300 and 120,50 paid. Key 3 drops: its
  // 100,10 + 200,20 were all posted by 31/03. Key 4 counts only the 100 of 10/03, because its 200
  // came on 01/04. Key 5 leaves 0,004 and drops. Key 6 is left out by FORMADEBITO.
  EXPECT_EQ(Debits(run),
            (std::vector<std::string>{"000001 0,00", "000002 120,50", "000004 100,00", "000012 0,00", "000013 20,00"}));
  // On the GPS side, key 11 drops because its credit was posted 30/03, even though paid later. Key
  // 12 stays with 0,00 because its credit was posted 02/04. Key 13 of the employee kind keeps 50
  // of 70. Key 14 appears nowhere.
  const auto lines = run.Sections(11);
  ASSERT_EQ(lines.size(), 5U);
  // The total is the debit less the paid amount: 300 − 120,50 = 179,50 and 70 − 20 = 50,00.
  EXPECT_EQ(run.Var(lines[1], "RValorTotal"), "179,50");
  EXPECT_EQ(run.Var(lines[4], "RValorTotal"), "50,00");
}

TEST_F(OpenLeviesListTest, StatementByEstablishmentWithTaxKindEstablishmentAndCompanyTotals) {
  Exec(R"sql(
INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                           DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (1, 101, 1, 2089, 1, '2024-01-01', '2024-03-31', '2024-04-30', 1000),
  (1, 104, 1, 2089, 1, '2024-01-01', '2024-03-31', '2024-04-30', 500),
  (1, 102, 1, 8109, 1, '2024-03-01', '2024-03-31', '2024-04-25', 200),
  (1, 105, 2, 2089, 1, '2024-01-01', '2024-03-31', '2024-04-30', 600);
INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                            VALORCREDITO) VALUES
  (1, 104, 1, 1, '2024-03-20', '2024-03-20', 500), (1, 102, 1, 1, '2024-03-20', '2024-03-20', 50);
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                       DATAFINAL, DATAVENCIMENTO, VALORDEBITO, TIPOGPS) VALUES
  (1, 201, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 800, 1),
  (2, 202, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 300, 2);
INSERT INTO DEBITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                        DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (1, 301, 1, 115, 1, '2024-03-01', '2024-03-31', '2024-04-07', 400);
INSERT INTO CREDITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                         VALORCREDITO) VALUES (1, 301, 1, 1, '2024-03-25', '2024-03-25', 400);
INSERT INTO DEBITOFGTSFUNC (CODIGOEMPRESA, CODIGOESTAB, CODIGOFUNCCONTR, DATALCTOCTR, VALORDEVIDO, VALORADICDEVIDO,
                            CHAVEDEBITOFGTS) VALUES
  (1, 1, 10, '2024-03-01', 250, 0, NULL), (1, 1, 11, '2024-03-01', 150, 10, NULL), (1, 1, 11, '2024-02-01', 99, 0, NULL);
)sql");
  const auto run = Statement(kMarco);
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // Establishment 1: federal 1000 + 200 = 1.200,00, with key 104 fully paid and dropped; GPS 800.
  // FGTS key 301 is paid in full and drops, but the employees add 250 + 150 + 10 = 410; the 99 of
  // February is outside March. That gives 2.410,00 debit, 2.360,00 total and 50,00 paid.
  // Establishment 2's 600 brings the company to 3.010,00 and 2.960,00.
  const std::vector<std::string> expected = {
      "T Filial: 0001  Alfa Comércio Ltda - Alfa Centro",
      "T ",
      "T GRUPO: 1 FEDERAIS",
      "T ",
      "T 2089/1 IRPJ",
      "D 000101 | 1.000,00 | 0,00 | 1.000,00",
      "S *** Total 2089/1 IRPJ | 1.000,00 |  |  | 1.000,00 | 0,00",
      "T ",
      "T 8109/1 PIS",
      "D 000102 | 200,00 | 50,00 | 150,00",
      "S *** Total 8109/1 PIS | 200,00 |  |  | 150,00 | 50,00",
      "T ",
      "S *** Total dos Débitos Federais | 1.200,00 |  |  | 1.150,00 | 50,00",
      "T ",
      "T GRUPO: 5 GPS - EMPRESA",
      "T ",
      "T 2100/1 GPS Empresa",
      "D 000201 | 800,00 | 0,00 | 800,00",
      "S *** Total 2100/1 GPS Empresa | 800,00 |  |  | 800,00 | 0,00",
      "T ",
      "S *** Total dos Débitos GPS - Empresa | 800,00 |  |  | 800,00 | 0,00",
      "T ",
      "T GRUPO: 6 FGTS",
      "T ",
      "T Funcionários Declarados",
      "F 01/03/2024 | | 410,00 | 410,00 | ",
      "S *** Total Funcionários Declarados | 410,00 |  |  | 410,00 | 0,00",
      "T ",
      "S *** Total dos Débitos FGTS | 410,00 |  |  | 410,00 | 0,00",
      "T ",
      "S *** Total Filial: 0001  Alfa Centro | 2.410,00 |  |  | 2.360,00 | 50,00",
      "T ",
      "T Filial: 0002  Alfa Comércio Ltda - Filial - Alfa Norte",
      "T ",
      "T GRUPO: 1 FEDERAIS",
      "T ",
      "T 2089/1 IRPJ",
      "D 000105 | 600,00 | 0,00 | 600,00",
      "S *** Total 2089/1 IRPJ | 600,00 |  |  | 600,00 | 0,00",
      "T ",
      "S *** Total dos Débitos Federais | 600,00 |  |  | 600,00 | 0,00",
      "T ",
      "S *** Total Filial: 0002  Alfa Norte | 600,00 |  |  | 600,00 | 0,00",
      "S *** Total Empresa  | 3.010,00 |  |  | 2.960,00 | 50,00",
      "T Filial: 0001  Beta Serviços S.A. - Beta",
      "T ",
      "T GRUPO: 5 GPS - EMPRESA",
      "T ",
      "T 2100/1 GPS Empresa",
      "D 000202 | 300,00 | 0,00 | 300,00",
      "S *** Total 2100/1 GPS Empresa | 300,00 |  |  | 300,00 | 0,00",
      "T ",
      "S *** Total dos Débitos GPS - Empresa | 300,00 |  |  | 300,00 | 0,00",
      "T ",
      "S *** Total Filial: 0001  Beta | 300,00 |  |  | 300,00 | 0,00",
      "S *** Total Empresa  | 300,00 |  |  | 300,00 | 0,00",
  };
  EXPECT_EQ(Transcript(run), expected);

  // Each kind's statement is opened once and re-run for the two later establishments; all are released.
  const auto use = UseOf(run, "select D.CHAVEDEBITO");
  EXPECT_EQ(use.opened, 9);
  EXPECT_EQ(use.refreshed, 18);
  EXPECT_EQ(use.released, 9);
  // The company header follows the establishment rows and hangs on the page header.
  const auto headers = run.Events("header");
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers.front().value("company", 0), 1);

  // One establishment asked for: no "Filial: " heading, its total still prints.
  const auto one = Statement(With(kMarco, {{"pCodigoEstab", "2"}}));
  EXPECT_EQ(Transcript(one), (std::vector<std::string>{
                                 "T GRUPO: 1 FEDERAIS",
                                 "T ",
                                 "T 2089/1 IRPJ",
                                 "D 000105 | 600,00 | 0,00 | 600,00",
                                 "S *** Total 2089/1 IRPJ | 600,00 |  |  | 600,00 | 0,00",
                                 "T ",
                                 "S *** Total dos Débitos Federais | 600,00 |  |  | 600,00 | 0,00",
                                 "T ",
                                 "S *** Total Filial: 0002  Alfa Norte | 600,00 |  |  | 600,00 | 0,00",
                                 "S *** Total Empresa  | 600,00 |  |  | 600,00 | 0,00",
                             }));
  // The header names the selected establishment.
  EXPECT_EQ(one.Events("header").front().value("estab", ""), "2");
}

TEST_F(OpenLeviesListTest, KindWithEveryDebitPaidStillPrintsItsHeadingsAndZeroTotals) {
  Exec(
      "INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES "
      "(2, 1, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 75);"
      "INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, "
      "VALORCREDITO) VALUES (2, 1, 1, 1, '2024-03-15', '2024-03-15', 75);");
  // The other company's only debit is paid 75 of 75. The kind query returns a row, so the heading
  // and zero totals print, but no tax block, which opens only for an open debit.
  const auto run = Statement(kMarco);
  EXPECT_EQ(Transcript(run), (std::vector<std::string>{
                                 "T Filial: 0001  Beta Serviços S.A. - Beta",
                                 "T ",
                                 "T GRUPO: 1 FEDERAIS",
                                 "T ",
                                 "S *** Total dos Débitos Federais | 0,00 |  |  | 0,00 | 0,00",
                                 "T ",
                                 "S *** Total Filial: 0001  Beta | 0,00 |  |  | 0,00 | 0,00",
                                 "S *** Total Empresa  | 0,00 |  |  | 0,00 | 0,00",
                             }));
}

TEST_F(OpenLeviesListTest, BlankLinesAreLeftOutWhenTheyNoLongerFitThePage) {
  Exec(
      "INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES "
      "(2, 1, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 75);");
  // Page header band and company header take 6 lines: "Filial", blank and "GRUPO" fill a 9-line page.
  // The blank lines after the group and after the tax total would open the next pages: left out. The one before the
  // establishment total still fits its page, and a page long enough keeps all three.
  const auto run = Statement(kMarco, 9);
  EXPECT_EQ(Transcript(run), (std::vector<std::string>{
                                 "T Filial: 0001  Beta Serviços S.A. - Beta",
                                 "T ",
                                 "T GRUPO: 1 FEDERAIS",
                                 "T 2089/1 IRPJ",
                                 "D 000001 | 75,00 | 0,00 | 75,00",
                                 "S *** Total 2089/1 IRPJ | 75,00 |  |  | 75,00 | 0,00",
                                 "S *** Total dos Débitos Federais | 75,00 |  |  | 75,00 | 0,00",
                                 "T ",
                                 "S *** Total Filial: 0001  Beta | 75,00 |  |  | 75,00 | 0,00",
                                 "S *** Total Empresa  | 75,00 |  |  | 75,00 | 0,00",
                             }));
  // The three page breaks come from the 9-line page. The roomy run keeps four blank lines: after
  // the establishment heading, the group heading, the tax total and the kind total.
  EXPECT_EQ(run.Events("pageBreak").size(), 3U);
  const auto roomy = Transcript(Statement(kMarco));
  EXPECT_EQ(std::count(roomy.begin(), roomy.end(), "T "), 4);
}

TEST_F(OpenLeviesListTest, WithoutFineAndInterestTheirColumnsAreEmptyAndHidden) {
  Exec(
      "INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES "
      "(2, 1, 1, 2089, 1, '2023-03-01', '2023-03-31', '2023-04-28', 75);");
  // Only "1" turns fine and interest on; "0", empty and "2" all leave them off.
  for (const char* option : {"0", "", "2", "1"}) {
    const bool on = std::string(option) == "1";
    const auto run = Statement({{"pDataInicial", "01/03/2023"},
                                {"pDataFinal", "31/03/2023"},
                                {"pCalcularJurosMulta", option},
                                {"pDataBase", "31/05/2023"}});
    const auto lines = run.Sections(11);
    ASSERT_EQ(lines.size(), 1U);
    const auto& line = lines.front();
    // Off: the line's fine and interest fields stay empty and no calculator event is recorded.
    EXPECT_EQ(run.Var(line, "RPercMulta").empty(), !on) << option;
    EXPECT_EQ(run.Var(line, "RValorJuros").empty(), !on) << option;
    EXPECT_EQ(run.Events("calculator").empty(), !on) << option;
    const Json labels = line.at("labels");
    for (const char* name : {"etiTituloDataBase", "etiPercMulta", "etiValorMulta", "etiPercJuros", "etiValorJuros",
                             "etiValorJuros2", "etiValorJuros3"}) {
      EXPECT_EQ(labels.at(name).at("visible"), on) << name;
    }
    // The debit and paid-amount labels stay visible and only move: 318 with fine and interest and
    // 550 without. The paid-amount labels move between 406/412 and 645/650.
    for (const char* name : {"etiValorDebito", "etiValorDebito2", "etiValorDebito3", "etiValorDebito4"}) {
      EXPECT_EQ(labels.at(name).at("left"), on ? 318 : 550) << name;
      EXPECT_TRUE(labels.at(name).at("visible")) << name;
    }
    EXPECT_EQ(labels.at("pgtoparcial").at("left"), on ? 406 : 645);
    for (const char* name : {"etivalorparcial", "etivalorparcial2", "etivalorparcial3"}) {
      EXPECT_EQ(labels.at(name).at("left"), on ? 412 : 650) << name;
    }
    const auto totals = run.Sections(12);
    ASSERT_FALSE(totals.empty());
    // With one debit, the totals' first fine equals the line's fine, or is empty when off.
    EXPECT_EQ(run.Var(totals.front(), "RValorMulta"), on ? run.Var(line, "RValorMulta") : "");
  }
}

// The calculator is set up per debit in a fixed order, on the open balance; an instalment is charged from the first
// quota's due date of its own tax and period (its own due date when none is registered), and the 30/11/2008 rule
// looks at the debit's own due date.
TEST_F(OpenLeviesListTest, FineAndInterestFeedTheCalculatorPerDebit) {
  Exec(R"sql(
INSERT INTO IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, VENCIMENTOQUOTA1) VALUES
  (2089, 1, '2024-01-01', '2024-04-30'), (2372, 1, '2024-01-01', '2024-04-15'), (2089, 1, '2023-10-01', '2024-01-31');
INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                           DATAFINAL, DATAVENCIMENTO, VALORDEBITO, NUMEROQUOTA) VALUES
  (1, 1, 1, 2089, 1, '2024-01-01', '2024-03-31', '2024-05-31', 1000, 2),
  (1, 2, 1, 2089, 1, '2024-01-01', '2024-03-31', '2024-06-28', 1000, 3),
  (1, 3, 1, 2089, 1, '2024-04-01', '2024-06-30', '2024-07-31', 1000, 1),
  (1, 4, 1, 2372, 1, '2024-01-01', '2024-03-31', '2024-06-28', 600, 3),
  (1, 5, 1, 8109, 1, '2008-10-01', '2008-10-31', '2008-11-30', 400, 0),
  (1, 6, 1, 8109, 1, '2008-11-01', '2008-11-30', '2008-12-01', 500, 0);
INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                            VALORCREDITO) VALUES (1, 6, 1, 1, '2008-12-10', '2008-12-10', 100);
)sql");
  // The period covers every key, and the base date becomes SetDataLimite=2024-08-31 in each list.
  const auto run = Statement({{"pDataInicial", "01/01/2008"},
                              {"pDataFinal", "31/12/2024"},
                              {"pCodigoEmpresa", "1"},
                              {"pCodigoEstab", "1"},
                              {"pCalcularJurosMulta", "1"},
                              {"pDataBase", "31/08/2024"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const auto head = [](int imposto, const char* vencimento) {
    return std::vector<std::string>{"SetCodigoEmpresa=1",
                                    "SetCodigoEstab=1",
                                    "SetCodigoImposto=" + std::to_string(imposto),
                                    "SetVariacaoImposto=1",
                                    "SetDataLimite=2024-08-31",
                                    std::string("SetDataVencimento=") + vencimento,
                                    std::string("SetDataApuracao=") + vencimento};
  };
  const auto tail = [](std::vector<std::string> calls, std::vector<std::string> rest) {
    calls.insert(calls.end(), rest.begin(), rest.end());
    return calls;
  };
  // Statement order: group 1.01 (2089: keys 1, 2, 3), 1.05 (2372: key 4), 1.06 (8109: keys 5, 6).
  const std::vector<std::vector<std::string>> expected = {
      tail(head(2089, "2024-04-30"), {"setFormaCalcINSS=1", "SetValorDebito=1000.0", "ValorMulta@2024-04-30",
                                      "setFormaCalcINSS=1", "ValorJuro@2024-04-30"}),
      tail(head(2089, "2024-04-30"), {"setFormaCalcINSS=1", "SetValorDebito=1000.0", "ValorMulta@2024-04-30",
                                      "setFormaCalcINSS=1", "ValorJuro@2024-04-30"}),
      tail(head(2089, "2024-07-31"), {"setFormaCalcINSS=1", "SetValorDebito=1000.0", "ValorMulta@2024-07-31",
                                      "setFormaCalcINSS=1", "ValorJuro@2024-07-31"}),
      tail(head(2372, "2024-04-15"), {"setFormaCalcINSS=1", "SetValorDebito=600.0", "ValorMulta@2024-04-15",
                                      "setFormaCalcINSS=1", "ValorJuro@2024-04-15"}),
      tail(head(8109, "2008-11-30"), {"SetDeclaradoGFIP=2", "setFormaCalcINSS=0", "SetValorDebito=400.0",
                                      "ValorMulta@2008-11-30", "setFormaCalcINSS=1", "ValorJuro@2008-11-30"}),
      tail(head(8109, "2008-12-01"), {"setFormaCalcINSS=1", "SetValorDebito=400.0", "ValorMulta@2008-12-01",
                                      "setFormaCalcINSS=1", "ValorJuro@2008-12-01"}),
  };
  EXPECT_EQ(CalculatorCalls(run), expected);

  // One first-quota lookup per tax, variation and period start.
  int lookups = 0;
  for (const auto& e : run.Events("statement"))
    lookups += e.value("sql", "").find("IMPOSTOVENCIMENTO") != std::string::npos;
  EXPECT_EQ(lookups, 3);

  // The line shows what the calculator answered; the total adds it to the open balance.
  std::vector<Json> results;
  for (const auto& e : run.Events("calculator")) {
    if (e.contains("percentual")) results.push_back(e);
  }
  const auto lines = run.Sections(11);
  ASSERT_EQ(lines.size(), 6U);
  // Each of the six debits yields a fine result and an interest result, 12 in all; results 10 and
  // 11 belong to key 6, the last line.
  ASSERT_EQ(results.size(), 12U);
  const auto amount = [](const Json& e) { return host::rtl::FormatFloat("#,##0.00", e.at("value").get<double>()); };
  const auto percent = [](const Json& e) {
    return host::rtl::FormatFloat("#,##0.00", e.at("percentual").get<double>());
  };
  const auto& last = lines[5];
  const Json& fine = results[10];
  const Json& interest = results[11];
  EXPECT_EQ(run.Var(last, "RPercMulta"), percent(fine));
  EXPECT_EQ(run.Var(last, "RValorMulta"), amount(fine));
  EXPECT_EQ(run.Var(last, "RPercJuros"), percent(interest));
  EXPECT_EQ(run.Var(last, "RValorJuros"), amount(interest));
  // The line total is the open balance plus both results: 400 + fine + interest.
  EXPECT_EQ(run.Var(last, "RValorTotal"), host::rtl::FormatFloat("#,##0.00", 400 + fine.at("value").get<double>() +
                                                                                 interest.at("value").get<double>()));
  EXPECT_EQ(run.Var(last, "RPercMulta"), "20,00");
}

// A debit paid above its amount is listed with its negative balance; it bears no fine or interest, so every total
// still adds up to its lines.
TEST_F(OpenLeviesListTest, OverpaidDebitBearsNoFineOrInterestAndTheTotalsAddUp) {
  Exec(R"sql(
INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                           DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (2, 1, 1, 2089, 1, '2023-03-01', '2023-03-31', '2023-04-28', 100),
  (2, 2, 1, 2089, 1, '2023-03-01', '2023-03-31', '2023-04-28', 1000);
INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                            VALORCREDITO) VALUES (2, 1, 1, 1, '2023-03-20', '2023-03-20', 130);
)sql");
  // Key 1 is 100 paid with 130: it is still listed, with balance −30. Key 2's 1000 is unpaid.
  const auto run = Statement({{"pDataInicial", "01/03/2023"},
                              {"pDataFinal", "31/03/2023"},
                              {"pCalcularJurosMulta", "1"},
                              {"pDataBase", "31/05/2023"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_TRUE(run.Messages().empty());
  const auto lines = run.Sections(11);
  ASSERT_EQ(lines.size(), 2U);
  for (const char* name : {"RPercMulta", "RValorMulta", "RPercJuros", "RValorJuros"})
    EXPECT_EQ(run.Var(lines[0], name), "0,00") << name;
  EXPECT_EQ(run.Var(lines[0], "RValorTotal"), "-30,00");
  // The calculator runs for the open debit only.
  int calls = 0;
  // Only key 2 reaches the calculator; key 1's zeros come without a call.
  for (const auto& e : run.Events("calculator")) calls += e.value("op", "") == "SetCodigoEmpresa";
  EXPECT_EQ(calls, 1);

  // Turns "1.100,00" into 1100.0 by dropping the thousands dots and making the comma a point.
  const auto amount = [&](const Json& s, std::string_view name) {
    std::string text = run.Var(s, name);
    std::erase(text, '.');
    std::replace(text.begin(), text.end(), ',', '.');
    return std::stod(text);
  };
  double multa = 0, juros = 0, total = 0;
  for (const auto& l : lines) {
    multa += amount(l, "RValorMulta");
    juros += amount(l, "RValorJuros");
    total += amount(l, "RValorTotal");
  }
  EXPECT_GT(multa, 0);
  const auto totals = run.Sections(12);
  // Each total matches the sum of the two lines: debit 100 + 1000 = 1.100,00 and paid 130,00.
  ASSERT_EQ(totals.size(), 4U);  // tax, kind, establishment, company
  for (const auto& t : totals) {
    EXPECT_NEAR(amount(t, "RValorMulta"), multa, 0.005) << run.Var(t, "RTexto");
    EXPECT_NEAR(amount(t, "RValorJuros"), juros, 0.005) << run.Var(t, "RTexto");
    EXPECT_NEAR(amount(t, "RValorTotal"), total, 0.005) << run.Var(t, "RTexto");
    EXPECT_EQ(run.Var(t, "RValorDebito"), "1.100,00");
    EXPECT_EQ(run.Var(t, "RvalorParcial"), "130,00");
  }
}

TEST_F(OpenLeviesListTest, CalculatorFailureShowsErroAndOneMessageAndTheRunGoesOn) {
  Exec(R"sql(
INSERT INTO NH_FALHA (SERVICO, MENSAGEM) VALUES ('ValorMulta', 'Regra de multa indisponível');
INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                           DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (2, 1, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 1000);
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                       DATAFINAL, DATAVENCIMENTO, VALORDEBITO, TIPOGPS) VALUES
  (1, 2, 2, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 800, 1);
)sql");
  // Company 2 only, so company 1's GPS debit is left out and a single line remains.
  const auto run =
      Statement(With(kMarco, {{"pCodigoEmpresa", "2"}, {"pCalcularJurosMulta", "1"}, {"pDataBase", "31/05/2024"}}));
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const auto lines = run.Sections(11);
  ASSERT_EQ(lines.size(), 1U);
  // The failed fine shows "Erro!" as its percent and 0,00 as its value, while interest is still
  // computed.
  EXPECT_EQ(run.Var(lines[0], "RPercMulta"), "Erro!");
  EXPECT_EQ(run.Var(lines[0], "RValorMulta"), "0,00");
  EXPECT_NE(run.Var(lines[0], "RPercJuros"), "Erro!");
  EXPECT_NE(run.Var(lines[0], "RValorJuros"), "0,00");
  // One message, built from the company code 0002, two spaces and the nickname, followed by the
  // calculator's text.
  EXPECT_EQ(run.Messages(), (std::vector<std::string>{"Erro: 0002  Beta - Regra de multa indisponível"}));
  EXPECT_TRUE(run.record.at("messages").at("visible"));
  const auto totals = run.Sections(12);
  ASSERT_FALSE(totals.empty());
  EXPECT_EQ(run.Var(totals.back(), "RTexto"), "*** Total Empresa ");
  // The failed fine adds nothing, so the company total's fine stays 0,00.
  EXPECT_EQ(run.Var(totals.back(), "RValorMulta"), "0,00");
}

TEST_F(OpenLeviesListTest, DeclaredEmployeesPerEmployeeOrPerPeriod) {
  Exec(R"sql(
INSERT INTO DEBITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                        DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (1, 1, 1, 115, 1, '2024-02-01', '2024-02-29', '2024-03-07', 300),
  (1, 2, 2, 115, 1, '2024-02-01', '2024-02-29', '2024-03-07', 40);
INSERT INTO CREDITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                         VALORCREDITO) VALUES (1, 1, 1, 1, '2024-03-05', '2024-03-05', 100);
INSERT INTO DEBITOFGTSFUNC (CODIGOEMPRESA, CODIGOESTAB, CODIGOFUNCCONTR, DATALCTOCTR, VALORDEVIDO, VALORADICDEVIDO,
                            CHAVEDEBITOFGTS) VALUES
  (1, 1, 10, '2024-02-01', 100, 0, NULL), (1, 1, 11, '2024-02-01', 50, 5, NULL),
  (1, 1, 10, '2024-03-01', 120, NULL, NULL), (1, 1, 11, '2024-03-01', 80, 0, 7);
)sql");
  // February and March, company 1, both establishments.
  const Params period = {{"pDataInicial", "01/02/2024"}, {"pDataFinal", "31/03/2024"}, {"pCodigoEmpresa", "1"}};
  // Establishment 1: key 1's 300 with 100 paid leaves 200, and the employee listing follows its
  // tax total.
  const std::vector<std::string> debit = {
      "T Filial: 0001  Alfa Comércio Ltda - Alfa Centro",
      "T ",
      "T GRUPO: 6 FGTS",
      "T ",
      "T 115/1 FGTS Mensal",
      "D 000001 | 300,00 | 100,00 | 200,00",
      "S *** Total 115/1 FGTS Mensal | 300,00 |  |  | 200,00 | 100,00",
      "T ",
      "T Funcionários Declarados",
  };
  // Establishment 2 has FGTS key 2 (40) but no declared amounts, so its listing prints a heading
  // and a zero total. The company then holds 575 + 40 = 615 debit and 475 + 40 = 515 total.
  const std::vector<std::string> secondEstab = {
      "T Filial: 0002  Alfa Comércio Ltda - Filial - Alfa Norte",
      "T ",
      "T GRUPO: 6 FGTS",
      "T ",
      "T 115/1 FGTS Mensal",
      "D 000002 | 40,00 | 0,00 | 40,00",
      "S *** Total 115/1 FGTS Mensal | 40,00 |  |  | 40,00 | 0,00",
      "T ",
      "T Funcionários Declarados",
      "S *** Total Funcionários Declarados | 0,00 |  |  | 0,00 | 0,00",
      "T ",
      "S *** Total dos Débitos FGTS | 40,00 |  |  | 40,00 | 0,00",
      "T ",
      "S *** Total Filial: 0002  Alfa Norte | 40,00 |  |  | 40,00 | 0,00",
      "S *** Total Empresa  | 615,00 |  |  | 515,00 | 100,00",
  };
  const auto expect = [&](const Params& params, const std::vector<std::string>& employees) {
    std::vector<std::string> expected = debit;
    expected.insert(expected.end(), employees.begin(), employees.end());
    // Kind and establishment totals: 300 + 275 = 575 debit and 200 + 275 = 475 total, with 100
    // paid.
    expected.insert(expected.end(), {
                                        "S *** Total dos Débitos FGTS | 575,00 |  |  | 475,00 | 100,00",
                                        "T ",
                                        "S *** Total Filial: 0001  Alfa Centro | 575,00 |  |  | 475,00 | 100,00",
                                        "T ",
                                    });
    expected.insert(expected.end(), secondEstab.begin(), secondEstab.end());
    const auto run = Statement(params);
    EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_EQ(Transcript(run), expected);
  };
  // Per employee: February is 100 plus employee 11's 50 + 5, giving 155. March is employee 10's
  // 120, whose additional is NULL. Employee 11's March 80 already belongs to debit 7 and is left
  // out. 155 + 120 = 275.
  expect(With(period, {{"pTipoFGTSFunc", "1"}}),
         {
             "F 01/02/2024 |        10 - Ana | 100,00 | 100,00 | ",
             "F 01/02/2024 |        11 - Bruno | 55,00 | 55,00 | ",
             "S *** Total Período | 155,00 |  |  | 155,00 | 0,00",
             "T ",
             "F 01/03/2024 |        10 - Ana | 120,00 | 120,00 | ",
             "S *** Total Período | 120,00 |  |  | 120,00 | 0,00",
             "T ",
             "S *** Total Funcionários Declarados | 275,00 |  |  | 275,00 | 0,00",
             "T ",
         });
  // Per period, the same sums print as one line per month, with no employee and no period total.
  expect(period, {
                     "F 01/02/2024 | | 155,00 | 155,00 | ",
                     "F 01/03/2024 | | 120,00 | 120,00 | ",
                     "S *** Total Funcionários Declarados | 275,00 |  |  | 275,00 | 0,00",
                     "T ",
                 });
}

// An amount declared for an employee without a record still prints, with its code and no name, and counts: the
// per-employee listing adds up to the same totals as the listing per period.
TEST_F(OpenLeviesListTest, DeclaredAmountOfAnEmployeeWithoutARecordStillCounts) {
  // Employee 99 has no FUNCIONARIO row.
  Exec(R"sql(
INSERT INTO DEBITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                        DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (1, 1, 1, 115, 1, '2024-03-01', '2024-03-31', '2024-04-07', 300);
INSERT INTO DEBITOFGTSFUNC (CODIGOEMPRESA, CODIGOESTAB, CODIGOFUNCCONTR, DATALCTOCTR, VALORDEVIDO, VALORADICDEVIDO,
                            CHAVEDEBITOFGTS) VALUES (1, 1, 10, '2024-03-01', 100, 0, NULL), (1, 1, 99, '2024-03-01', 50, 0, NULL);
)sql");
  std::vector<std::string> totals;
  for (const char* tipo : {"1", "0"}) {
    const auto run = Statement(With(kMarco, {{"pTipoFGTSFunc", tipo}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}}));
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    std::vector<std::string> employees;
    for (const auto& s : run.Sections(13)) employees.push_back(run.Var(s, "RFunc") + " " + run.Var(s, "RValorDebito"));
    // Per employee, 99 prints with its code and an empty name; per period, 100 + 50 become one
    // 150,00 line.
    const std::vector<std::string> expected =
        std::string(tipo) == "1" ? std::vector<std::string>{"        10 - Ana 100,00", "        99 -  50,00"}
                                 : std::vector<std::string>{" 150,00"};
    EXPECT_EQ(employees, expected);
    totals.push_back(run.Var(run.Sections(12).back(), "RValorDebito"));
  }
  // The company total is 300 + 100 + 50 = 450 in both modes.
  EXPECT_EQ(totals, (std::vector<std::string>{"450,00", "450,00"}));
}

TEST_F(OpenLeviesListTest, FailureInTheMiddleOfTheRunReleasesEverythingAndReachesTheHost) {
  Exec(R"sql(
INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                           DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (1, 1, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 10);
INSERT INTO DEBITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                        DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (1, 2, 1, 115, 1, '2024-03-01', '2024-03-31', '2024-04-07', 20);
DROP TABLE FUNCIONARIO;
)sql");
  // Both debits print before the per-employee query fails on the dropped table.
  const auto run = Statement(With(kMarco, {{"pTipoFGTSFunc", "1"}}));  // the leak check is in Statement()
  EXPECT_TRUE(run.outcome.raised);
  EXPECT_EQ(run.outcome.exceptionClass, "EDatabaseError");
  EXPECT_EQ(Debits(run), (std::vector<std::string>{"000001 0,00", "000002 0,00"}));
  // The EDatabaseError reaches the host, and the scope exit in ImprimirInterno still releases all
  // nine kind queries.
  EXPECT_EQ(UseOf(run, "select D.CHAVEDEBITO").released, 9);
}

// The tax-group text reaches the statements only through the host's builder, which accepts group codes alone.
TEST_F(OpenLeviesListTest, TaxGroupsRestrictTheDebitsThroughTheHostBuilder) {
  Exec(
      "INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES "
      "(2, 1, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 10), "
      "(2, 2, 1, 8109, 1, '2024-03-01', '2024-03-31', '2024-04-30', 20);");
  // " 1.06 " with spaces selects PIS's group only; "1" selects both IRPJ (1.01) and PIS (1.06).
  const auto pis = Statement(With(kMarco, {{"pCodigoGrupoImposto", " 1.06 "}}));
  EXPECT_EQ(Debits(pis), (std::vector<std::string>{"000002 0,00"}));
  const auto all = Statement(With(kMarco, {{"pCodigoGrupoImposto", "1"}}));
  EXPECT_EQ(Debits(all), (std::vector<std::string>{"000001 0,00", "000002 0,00"}));

  // A text that is not a list of group codes raises EConvertError before any debit line, and no
  // executed statement contains it.
  const auto hostile = Statement(With(kMarco, {{"pCodigoGrupoImposto", "1.06' or '1' = '1"}}));
  EXPECT_TRUE(hostile.outcome.raised);
  EXPECT_EQ(hostile.outcome.exceptionClass, "EConvertError");
  EXPECT_TRUE(hostile.Sections(11).empty());
  for (const auto& e : hostile.Events("statement")) EXPECT_EQ(e.value("sql", "").find("' or '"), std::string::npos);
}

// The page header names one company: a company's lines start on a page of their own, even where the page has room
// for them, and the header says what the statement covers and when it was printed.
TEST_F(OpenLeviesListTest, EachCompanyStartsAPageWhoseHeaderSaysWhatItCovers) {
  Exec(
      "INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES "
      "(1, 1, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 10), "
      "(1, 2, 2, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 20), "
      "(2, 3, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 30);");
  // A fixed clock gives a known "Emitido em" text; it is reset right after the run.
  host::rtl::SetClock([] { return host::rtl::StrToDateTime("13/12/2026 10:00:00"); });
  const auto run = Statement(With(kMarco, {{"pCalcularJurosMulta", "1"}, {"pDataBase", "30/06/2024"}}));
  host::rtl::SetClock({});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;

  std::vector<std::string> pages;
  for (const auto& s : run.Sections(11))
    pages.push_back(run.Var(s, "RChave") + "@" + std::to_string(s.value("page", 0)));
  // Page 1 still has room, but company 2's key 3 starts page 2 while company 1's keys 1 and 2
  // share page 1.
  EXPECT_EQ(pages, (std::vector<std::string>{"000001@1", "000002@1", "000003@2"}));
  std::vector<std::string> headers;
  for (const auto& h : run.Events("header"))
    headers.push_back(std::to_string(h.value("company", 0)) + "@" + std::to_string(h.value("page", 0)));
  EXPECT_EQ(headers, (std::vector<std::string>{"1@1", "2@2"}));

  const auto heading = run.Sections(1);
  ASSERT_EQ(heading.size(), 2u);
  // The coverage text names the period, selection by period end, the base date of fine and
  // interest, and the fixed print time.
  EXPECT_EQ(run.Var(heading.back(), "RCobertura"),
            "Período: 01/03/2024 a 31/03/2024, pelo fim do período de apuração   Multa e juros até: 30/06/2024   "
            "Emitido em: 13/12/2026 10:00");
  // Selected on the due date, without fine and interest.
  const auto plain = Statement({{"pDataInicial", "01/04/2024"}, {"pDataFinal", "30/04/2024"}, {"pTipoData", "2"}});
  ASSERT_FALSE(plain.Sections(1).empty());
  EXPECT_TRUE(plain.Var(plain.Sections(1).front(), "RCobertura")
                  .starts_with("Período: 01/04/2024 a 30/04/2024, pelo vencimento   Emitido em: "));
}

}  // namespace
