// The statement of taxes payable by company, run through the built plug-in on small fixtures.
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "LevyCore/testing/StatementTest.h"
#include "host/testing/Harness.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using namespace levycore::testing;

// The groups and taxes the fixtures use, beside the companies and establishments.
constexpr const char* kCadastros = R"sql(
INSERT INTO IMPOSTOGRUPO (CODIGOGRUPOIMPOSTO, DESCRGRUPOIMPOSTO) VALUES
  ('1', 'Tributos Federais'), ('1.01', 'IRPJ'), ('1.06', 'PIS'), ('4.01', 'Sindical Patronal'), ('5', 'GPS'),
  ('6', 'FGTS'), ('6.01', 'FGTS Rescisório');
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (2089, 1, 'IRPJ', '1.01'), (8109, 1, 'PIS', '1.06'), (7001, 1, 'Sindical Patronal', '4.01'),
  (2100, 1, 'GPS Empresa', '5'), (115, 1, 'FGTS Mensal', '6'), (116, 1, 'FGTS Rescisório', '6.01');
INSERT INTO FUNCIONARIO (CODIGOEMPRESA, CODIGOFUNCCONTR, NOMEFUNC) VALUES (1, 10, 'Ana'), (1, 11, 'Bruno');
)sql";

// Builds one DEBITOFEDERAL insert with March 2024 as the period and 30 April as the due date; the
// observation is placed inside single quotes as given.
std::string Federal(int empresa, int chave, int estab, int imposto, double valor, const char* observacao = "") {
  return "INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
         "DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, OBSERVDEBITO) VALUES (" +
         std::to_string(empresa) + ", " + std::to_string(chave) + ", " + std::to_string(estab) + ", " +
         std::to_string(imposto) + ", 1, '2024-03-01', '2024-03-31', '2024-04-30', " + std::to_string(valor) + ", '" +
         observacao + "');";
}

// Runs the built plug-in against fixtures holding companies, establishments and the groups and
// taxes above.
class OpenLeviesByCompanyTest : public levycore::testing::StatementTest {
protected:
  // Each test starts from the company fixtures plus kCadastros.
  OpenLeviesByCompanyTest() : StatementTest("OpenLeviesByCompany", {kEmpresasFiliais, kCadastros}) {}

  // What the statement printed, one line per section: T text, E company heading, D debit, S total, F employee line,
  // "---" the separator; "|" where a new page began.
  static std::vector<std::string> Transcript(const ReportRun& run) {
    // Turns the run's recorded events into one string per printed section, so whole statements can
    // be compared as lists.
    std::vector<std::string> out;
    bool first = true;
    for (const auto& e : run.record.at("events")) {
      const std::string type = e.value("type", "");
      // The first page event is skipped, so "|" marks only the pages after the first.
      if (type == "page" && !std::exchange(first, false)) out.emplace_back("|");
      // Non-section events and section 1 are skipped, leaving only the statement's own sections.
      if (type != "section" || e.value("section", 0) == 1) continue;  // the page header band
      const auto v = [&](std::string_view name) { return run.Var(e, name); };
      switch (e.value("section", 0)) {
        case 8:
          out.push_back("T " + v("RTexto"));
          break;
        // A debit line shows key, period, observation, debit, paid and line total, the columns the
        // tests compare.
        case 9:
          out.push_back("D " + v("RChave") + " | " + v("RPeriodoApuracao") + " | " + v("RObservacao") + " | " +
                        v("RValorDebito") + " | " + v("Rvalorparcial") + " | " + v("RValorTotal"));
          break;
        case 10:
          out.push_back("S " + v("RTexto") + " | " + v("RValorDebito") + " | " + v("RvalorParcial") + " | " +
                        v("RValorTotal"));
          break;
        case 12:
          out.push_back("F " + v("RTexto") + " | " + v("RValorDebito"));
          break;
        case 13:
          out.emplace_back("---");
          break;
        case 14:
          out.push_back("E " + v("REmpresa"));
          break;
        // Any other section becomes "? n", so an unexpected section makes a comparison fail.
        default:
          out.push_back("? " + std::to_string(e.value("section", 0)));
      }
    }
    return out;
  }

  // The keys of the printed debit lines in print order, used by the selection cases.
  static std::vector<std::string> Keys(const ReportRun& run) {
    std::vector<std::string> out;
    for (const auto& s : run.Sections(9)) out.push_back(run.Var(s, "RChave"));
    return out;
  }
};

// The named test checks that an empty main dataset prints nothing and that the two rejected
// parameter sets raise their messages.
TEST_F(OpenLeviesByCompanyTest, EmptyMainDataSetPrintsNothingAndRejectedParametersRaiseTheirMessages) {
  Exec(Federal(1, 1, 1, 2089, 10));
  // A missing date filter and an end date before the start each have their own message; removing
  // every ESTAB row leaves the main dataset empty.
  ExpectRejectedUnlessEmpty({{With(kMarco, {{"pTipoData", "0"}}), "Selecione um filtro para a data."},
                             {{{"pDataInicial", "31/03/2024"}, {"pDataFinal", "01/03/2024"}},
                              "A data final não pode ser menor que a inicial."}},
                            "DELETE FROM ESTAB;");
}

// Two groups with rows for two companies, a group with rows all paid, groups without rows; establishment totals.
TEST_F(OpenLeviesByCompanyTest, GroupsWithCompanyBlocksEstablishmentGroupAndGrandTotals) {
  // Keys 101 and 102 belong to company 1, establishment 1; 103 to company 2; 104 is the PIS debit
  // of establishment 2, which is later fully paid.
  Exec(Federal(1, 101, 1, 2089, 1000, "Trimestre") + Federal(1, 102, 1, 2089, 500) + Federal(2, 103, 1, 2089, 300) +
       Federal(1, 104, 2, 8109, 80));
  // Debit 102 is paid 200 of 500 and debit 104 all of its 80; the 999 credit is for company 2, so
  // it must not touch company 1's debit 102.
  Exec(R"sql(
INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                            VALORCREDITO) VALUES
  (1, 102, 1, 1, '2024-03-10', '2024-03-10', 200),
  (1, 104, 1, 2, '2024-03-10', '2024-03-10', 80),
  (2, 102, 1, 1, '2024-03-10', '2024-03-10', 999);   -- another company's key 102: not this debit's
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                       DATAFINAL, DATAVENCIMENTO, VALORDEBITO, OBSERVDEBITO, TIPOGPS) VALUES
  (1, 201, 2, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 700, 'Folha', 1),
  (2, 202, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 90, NULL, 10);
INSERT INTO DEBITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                            DATAFINAL, DATAVENCIMENTO, VALORDEBITO, TIPODEBITO) VALUES
  (2, 301, 1, 7001, 1, '2024-03-01', '2024-03-31', '2024-04-30', 40, 1);
)sql");
  // pTotalEstab 1 turns on the establishment totals expected below.
  const auto run = Statement(With(kMarco, {{"pTotalEstab", "1"}}));
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // The IRPJ group totals 1000 + 500 + 300 = 1800 with 200 paid; with 40 sindical and 700 + 90 GPS
  // the grand total is 2630, open 2430. Groups 1 and 6 have no rows, so they print nothing.
  const std::vector<std::string> expected = {
      "T Grupo: 1.01 - IRPJ",
      "E Empresa: 0001  Alfa Comércio Ltda - Alfa Centro",
      "D 000101 | 01 a 31/03 | Trimestre | 1.000,00 | 0,00 | 1.000,00",
      "D 000102 | 01 a 31/03 |  | 500,00 | 200,00 | 300,00",
      "S     *** Total da Filial: 0001  Alfa Comércio Ltda - Alfa Centro | 1.500,00 | 200,00 | 1.300,00",
      "T ",
      "E Empresa: 0002  Beta Serviços S.A. - Beta",
      "D 000103 | 01 a 31/03 |  | 300,00 | 0,00 | 300,00",
      "S     *** Total da Filial: 0002  Beta Serviços S.A. - Beta | 300,00 | 0,00 | 300,00",
      "T ",
      "S *** Total Grupo: 1.01 - IRPJ | 1.800,00 | 200,00 | 1.600,00",
      "---",
      "T Grupo: 1.06 - PIS",  // every debit paid: the heading and a zero total
      "S *** Total Grupo: 1.06 - PIS | 0,00 | 0,00 | 0,00",
      "---",
      "T Grupo: 4.01 - Sindical Patronal",
      "E Empresa: 0002  Beta Serviços S.A. - Beta   Sindical - Empresa",
      "D 000301 | 01 a 31/03 |  | 40,00 | 0,00 | 40,00",
      "S     *** Total da Filial: 0002  Beta Serviços S.A. - Beta   Sindical - Empresa | 40,00 | 0,00 | 40,00",
      "T ",
      "S *** Total Grupo: 4.01 - Sindical Patronal | 40,00 | 0,00 | 40,00",
      "---",
      "T Grupo: 5 - GPS",
      "E Empresa: 0001  Alfa Comércio Ltda - Filial - Alfa Norte   GPS - Empresa",
      "D 000201 | 01 a 31/03 | Folha | 700,00 | 0,00 | 700,00",
      "S     *** Total da Filial: 0001  Alfa Comércio Ltda - Filial - Alfa Norte   GPS - Empresa | 700,00 | 0,00 | "
      "700,00",
      "T ",
      "E Empresa: 0002  Beta Serviços S.A. - Beta   GPS - Empresa",
      "D 000202 | 01 a 31/03 |  | 90,00 | 0,00 | 90,00",
      "S     *** Total da Filial: 0002  Beta Serviços S.A. - Beta   GPS - Empresa | 90,00 | 0,00 | 90,00",
      "T ",
      "S *** Total Grupo: 5 - GPS | 790,00 | 0,00 | 790,00",
      "---",
      "T ",
      "S *** Total Geral dos Tributos | 2.630,00 | 200,00 | 2.430,00",
  };
  EXPECT_EQ(Transcript(run), expected);

  // One query per kind for the whole run, re-run for every later group; all released with the group list.
  const auto use = UseOf(run, "select D.CHAVEDEBITO");
  // Nine opens, one per kind query of the run.
  EXPECT_EQ(use.opened, 9);
  // Six refreshes per kind: the seven groups in kCadastros, less the first group where each query
  // opened.
  EXPECT_EQ(use.refreshed, 9 * 6);
  int released = 0;
  for (const auto& e : run.Events("release")) released += !e.value("sql", "").empty();
  // The nine kind queries plus the group list are released, ten statements in all.
  EXPECT_EQ(released, 10);

  // Without establishment totals the blocks follow each other; the group total still adds them all.
  const auto plain = Statement(kMarco);
  const auto lines = Transcript(plain);
  // Without establishment totals no "S" line or blank "T" line follows a block, yet the group
  // total is the same 1800.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
            (std::vector<std::string>{"T Grupo: 1.01 - IRPJ", "E Empresa: 0001  Alfa Comércio Ltda - Alfa Centro",
                                      "D 000101 | 01 a 31/03 | Trimestre | 1.000,00 | 0,00 | 1.000,00",
                                      "D 000102 | 01 a 31/03 |  | 500,00 | 200,00 | 300,00",
                                      "E Empresa: 0002  Beta Serviços S.A. - Beta",
                                      "D 000103 | 01 a 31/03 |  | 300,00 | 0,00 | 300,00",
                                      "S *** Total Grupo: 1.01 - IRPJ | 1.800,00 | 200,00 | 1.600,00"}));
  // The grand total does not depend on the establishment option.
  EXPECT_EQ(lines.back(), "S *** Total Geral dos Tributos | 2.630,00 | 200,00 | 2.430,00");
}

// Checks which GPS rows each selection of date mode, company, establishment and group prints.
TEST_F(OpenLeviesByCompanyTest, SelectionOfKindsCompaniesEstablishmentsAndGroups) {
  // All rows are GPS debits of 10; the comments mark those the kind's query leaves out or that
  // belong to a different date mode.
  Exec(R"sql(
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                       DATAFINAL, DATAVENCIMENTO, VALORDEBITO, TIPOGPS, FORMADEBITO) VALUES
  (1, 1, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 10, 1, 0),
  (1, 2, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 10, 3, 0),   -- co-operative: not listed
  (1, 3, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 10, 4, 0),
  (1, 4, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 10, 9, 0),
  (1, 5, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 10, 7, 0),   -- a third party's
  (1, 6, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 10, 5, 0),   -- the employees' kind
  (1, 7, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 10, 2, 1),   -- below the collection limit
  (1, 8, 2, 2100, 1, NULL, '2024-03-31', '2024-04-20', 10, 2, 0),
  (2, 9, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 10, 2, 0),
  (1, 10, 1, 2100, 1, '2024-02-01', '2024-02-29', '2024-03-20', 10, 1, 0);  -- due in the period, ended before
)sql");
  const struct {
    Params params;
    std::vector<std::string> keys;
  } cases[] = {
      {kMarco, {"000001", "000004", "000008", "000009", "000006"}},
      {With(kMarco, {{"pTipoData", "2"}}), {"000010"}},
      {With(kMarco, {{"pCodigoEmpresa", " 1 "}}), {"000001", "000004", "000008", "000006"}},
      {With(kMarco, {{"pCodigoEmpresa", "1;2"}, {"pCodigoEstab", "2-5"}}), {"000008"}},
      {With(kMarco, {{"pCodigoGrupoImposto", "1;6"}}), {}},
      {With(kMarco, {{"pCodigoGrupoImposto", "5"}}), {"000001", "000004", "000008", "000009", "000006"}},
  };
  for (const auto& c : cases) {
    const auto run = Statement(c.params);
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    // On failure, the message names the case's last parameter.
    EXPECT_EQ(Keys(run), c.keys) << c.params.back().first << "=" << c.params.back().second;
  }
  // The open period and the employee suffix; no period without its start.
  const auto run = Statement(kMarco);
  const auto lines = Transcript(run);
  // Key 8 has no DATALCTOCTR, so its period prints empty.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "D 000008 |  |  | 10,00 | 0,00 | 10,00"), lines.end());
  // Key 6's heading carries the employees' GPS caption.
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "E Empresa: 0001  Alfa Comércio Ltda - Alfa Centro   GPS - Funcionário"),
      lines.end());

  // Texts outside the inclusion grammar never reach a statement.
  for (const auto& [name, text] : {std::pair{"pCodigoEmpresa", "1 or 1 = 1"}, std::pair{"pCodigoEstab", "1;x"},
                                   std::pair{"pCodigoGrupoImposto", "5') or ('1"}}) {
    const auto hostile = Statement(With(kMarco, {{name, text}}));
    EXPECT_TRUE(hostile.outcome.raised) << name;
    EXPECT_EQ(hostile.outcome.exceptionClass, "EConvertError") << name;
    EXPECT_TRUE(hostile.Sections(9).empty()) << name;
  }
}

// The FGTS amounts declared per employee after a company's FGTS debits: which heading, lines and totals print by
// pFuncionariosDeclarados and pTipoFGTSFunc, while the totals always count every amount.
TEST_F(OpenLeviesByCompanyTest, DeclaredEmployeesByWhatTheReportAsks) {
  // One FGTS debit of 300 for the February period; each case below replaces the declared employee
  // rows.
  Exec(R"sql(
INSERT INTO DEBITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                        DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (1, 1, 1, 115, 1, '2024-02-01', '2024-02-29', '2024-03-07', 300);
)sql");
  const std::string debit = "D 000001 | 01 a 29/02 |  | 300,00 | 0,00 | 300,00";
  // Each case gives the two options, whether a positive amount exists, the lines expected after
  // the debit and the group and grand total.
  const struct {
    const char* declarados;
    const char* tipo;
    bool positive;
    std::vector<std::string> employees;  // between the debit line and the group total
    const char* total;
  } cases[] = {
      {"0", "0", true, {}, "455,00"},
      {"1",
       "0",
       true,
       {"T     Funcionário(s) Declarado(s)", "F 01/02/2024 | 55,00", "F 01/03/2024 | 100,00",
        "S     *** Total Funcionário(s) Declarado(s) | 155,00 | 0,00 | 155,00", "T "},
       "455,00"},
      {"2", "0", false, {}, "300,00"},
      {"0",
       "1",
       true,
       {"S *** Total Período | 55,00 | 0,00 | 55,00", "T ", "S     *** Total Período | 100,00 | 0,00 | 100,00"},
       "455,00"},
      {"2",
       "1",
       true,
       {"T     Funcionário(s) Declarado(s)",
        "F 01/02/2024  "
        "        10 - Ana | 55,00",
        "S *** Total Período | 55,00 | 0,00 | 55,00", "T ",
        "F 01/03/2024  "
        "        99 -  | 100,00",
        "S     *** Total Período | 100,00 | 0,00 | 100,00",
        "S     *** Total Funcionário(s) Declarado(s) | 155,00 | 0,00 | 155,00", "T "},
       "455,00"},
      {"2",
       "1",
       false,
       {"S *** Total Período | 0,00 | 0,00 | 0,00", "T "},  // nothing above 0: only the period totals
       "300,00"},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty DEBITOFGTSFUNC so the rows of earlier cases do not count.
    Exec("DELETE FROM DEBITOFGTSFUNC;");
    Exec(c.positive ? "INSERT INTO DEBITOFGTSFUNC (CODIGOEMPRESA, CODIGOESTAB, CODIGOFUNCCONTR, DATALCTOCTR, "
                      "VALORDEVIDO, VALORADICDEVIDO, CHAVEDEBITOFGTS) VALUES (1, 1, 11, '2024-02-01', 0, 0, NULL), "
                      "(1, 1, 10, '2024-02-01', 50, 5, NULL), (1, 1, 99, '2024-03-01', 100, 0, NULL), "
                      "(1, 1, 10, '2024-03-01', 20, 0, 8)"
                    : "INSERT INTO DEBITOFGTSFUNC (CODIGOEMPRESA, CODIGOESTAB, CODIGOFUNCCONTR, DATALCTOCTR, "
                      "VALORDEVIDO, VALORADICDEVIDO, CHAVEDEBITOFGTS) VALUES (1, 1, 10, '2024-02-01', 0, 0, NULL), "
                      "(1, 1, 11, '2024-03-01', 0, NULL, NULL)");
    // A February-to-March period takes in both the debit and both declaration dates.
    const auto run = Statement({{"pDataInicial", "01/02/2024"},
                                {"pDataFinal", "31/03/2024"},
                                {"pFuncionariosDeclarados", c.declarados},
                                {"pTipoFGTSFunc", c.tipo}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    std::vector<std::string> expected = {"T Grupo: 6 - FGTS", "E Empresa: 0001  Alfa Comércio Ltda - Alfa Centro",
                                         debit};
    expected.insert(expected.end(), c.employees.begin(), c.employees.end());
    // A declared amount counts in the open total as in the debit column.
    expected.push_back(std::string("S *** Total Grupo: 6 - FGTS | ") + c.total + " | 0,00 | " + c.total);
    expected.insert(expected.end(), {"---", "T "});
    expected.push_back(std::string("S *** Total Geral dos Tributos | ") + c.total + " | 0,00 | " + c.total);
    EXPECT_EQ(Transcript(run), expected) << c.declarados << "/" << c.tipo << "/" << c.positive;
  }
}

// An establishment with FGTS debits in two groups gets its declared employees once, in the first group.
TEST_F(OpenLeviesByCompanyTest, DeclaredEmployeesPrintAndCountOncePerEstablishment) {
  // Debits of groups 6 and 6.01 for the same establishment, and one declared amount of 40.
  Exec(R"sql(
INSERT INTO DEBITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                        DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (1, 1, 1, 115, 1, '2024-03-01', '2024-03-31', '2024-04-07', 300),
  (1, 2, 1, 116, 1, '2024-03-01', '2024-03-31', '2024-04-07', 70);
INSERT INTO DEBITOFGTSFUNC (CODIGOEMPRESA, CODIGOESTAB, CODIGOFUNCCONTR, DATALCTOCTR, VALORDEVIDO, VALORADICDEVIDO,
                            CHAVEDEBITOFGTS) VALUES (1, 1, 10, '2024-03-01', 40, 0, NULL);
)sql");
  // Option 1 lists every declared amount, so a second listing would show as repeated lines.
  const auto run = Statement(With(kMarco, {{"pFuncionariosDeclarados", "1"}}));
  // The 40 counts only in group 6 (300 + 40 = 340); group 6.01 prints 70 with no list, and the
  // grand total is 410.
  const std::vector<std::string> expected = {
      "T Grupo: 6 - FGTS",
      "E Empresa: 0001  Alfa Comércio Ltda - Alfa Centro",
      "D 000001 | 01 a 31/03 |  | 300,00 | 0,00 | 300,00",
      "T     Funcionário(s) Declarado(s)",
      "F 01/03/2024 | 40,00",
      "S     *** Total Funcionário(s) Declarado(s) | 40,00 | 0,00 | 40,00",
      "T ",
      "S *** Total Grupo: 6 - FGTS | 340,00 | 0,00 | 340,00",
      "---",
      "T Grupo: 6.01 - FGTS Rescisório",
      "E Empresa: 0001  Alfa Comércio Ltda - Alfa Centro",
      "D 000002 | 01 a 31/03 |  | 70,00 | 0,00 | 70,00",
      "S *** Total Grupo: 6.01 - FGTS Rescisório | 70,00 | 0,00 | 70,00",
      "---",
      "T ",
      "S *** Total Geral dos Tributos | 410,00 | 0,00 | 410,00",
  };
  EXPECT_EQ(Transcript(run), expected);
}

// A company heading asks for a new page when section 11 (four lines) no longer fits; so does a group heading, and
// the separator is left out.
TEST_F(OpenLeviesByCompanyTest, HeadingsStartANewPageWhenThePageIsNearlyFull) {
  // Four IRPJ debits for establishment 1, one for establishment 2, and PIS debits for both
  // companies fill the short pages.
  Exec(Federal(1, 1, 1, 2089, 10) + Federal(1, 2, 1, 2089, 20) + Federal(1, 5, 1, 2089, 50) +
       Federal(1, 6, 1, 2089, 60) + Federal(1, 3, 2, 2089, 30) + Federal(1, 4, 2, 8109, 40) +
       Federal(2, 7, 1, 8109, 70) + Federal(2, 9, 1, 8109, 5) + Federal(2, 10, 1, 8109, 5));
  Exec(
      "INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR, "
      "DATAFINAL, DATAVENCIMENTO, VALORDEBITO, TIPOGPS) VALUES (2, 8, 1, 2100, 1, '2024-03-01', '2024-03-31', "
      "'2024-04-20', 80, 1);");
  // Pages of 13 lines under a 4-line header band: 9 lines for the statement.
  const auto run = Statement(kMarco, 13);
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // Each "|" marks a company or group heading moved to a new page because the four-line fit
  // section did not fit. Before group 5 the separator is printed and the page then breaks.
  EXPECT_EQ(Transcript(run), (std::vector<std::string>{
                                 "T Grupo: 1.01 - IRPJ",
                                 "E Empresa: 0001  Alfa Comércio Ltda - Alfa Centro",
                                 "D 000001 | 01 a 31/03 |  | 10,00 | 0,00 | 10,00",
                                 "D 000002 | 01 a 31/03 |  | 20,00 | 0,00 | 20,00",
                                 "D 000005 | 01 a 31/03 |  | 50,00 | 0,00 | 50,00",
                                 "D 000006 | 01 a 31/03 |  | 60,00 | 0,00 | 60,00",
                                 "|",  // three lines left
                                 "E Empresa: 0001  Alfa Comércio Ltda - Filial - Alfa Norte",
                                 "D 000003 | 01 a 31/03 |  | 30,00 | 0,00 | 30,00",
                                 "S *** Total Grupo: 1.01 - IRPJ | 170,00 | 0,00 | 170,00",
                                 "---",
                                 "T Grupo: 1.06 - PIS",
                                 "E Empresa: 0001  Alfa Comércio Ltda - Filial - Alfa Norte",
                                 "D 000004 | 01 a 31/03 |  | 40,00 | 0,00 | 40,00",
                                 "|",  // three lines left
                                 "E Empresa: 0002  Beta Serviços S.A. - Beta",
                                 "D 000007 | 01 a 31/03 |  | 70,00 | 0,00 | 70,00",
                                 "D 000009 | 01 a 31/03 |  | 5,00 | 0,00 | 5,00",
                                 "D 000010 | 01 a 31/03 |  | 5,00 | 0,00 | 5,00",
                                 "S *** Total Grupo: 1.06 - PIS | 120,00 | 0,00 | 120,00",
                                 "---",
                                 "|",  // three lines left
                                 "T Grupo: 5 - GPS",
                                 "E Empresa: 0002  Beta Serviços S.A. - Beta   GPS - Empresa",
                                 "D 000008 | 01 a 31/03 |  | 80,00 | 0,00 | 80,00",
                                 "S *** Total Grupo: 5 - GPS | 80,00 | 0,00 | 80,00",
                                 "---",
                                 "T ",
                                 "S *** Total Geral dos Tributos | 370,00 | 0,00 | 370,00",
                             }));
  // Three pageEnd events are recorded, and no pageBreak event, for this run.
  EXPECT_EQ(run.Events("pageEnd").size(), 3U);
  EXPECT_TRUE(run.Events("pageBreak").empty());
}

// Fine and interest: on the open balance of each debit, its failure reported under the block heading, none on a
// debit paid above its amount; off: empty texts and the columns hidden and moved.
TEST_F(OpenLeviesByCompanyTest, FineAndInterestOnAndOff) {
  // The recorded failure makes the interest service fail. Debit 1 is paid 400 of 1000 and debit 2
  // is paid 130 of 100; company 3 is missing from the main dataset.
  Exec(R"sql(
INSERT INTO NH_FALHA (SERVICO, MENSAGEM) VALUES ('ValorJuro', 'Taxa indisponível');
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                       DATAFINAL, DATAVENCIMENTO, VALORDEBITO, TIPOGPS) VALUES
  (3, 1, 1, 2100, 1, '2023-03-01', '2023-03-31', '2023-04-20', 1000, 1),  -- a company missing from the main dataset
  (3, 2, 1, 2100, 1, '2023-03-01', '2023-03-31', '2023-04-20', 100, 1);
INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO)
VALUES (3, 1, 1, 1, '2023-03-20', '2023-03-20', 400), (3, 2, 1, 1, '2023-03-20', '2023-03-20', 130);
)sql");
  // Each fixture runs with fine and interest on, then off.
  for (const char* option : {"1", "0"}) {
    const bool on = std::string(option) == "1";
    const auto run = Statement({{"pDataInicial", "01/03/2023"},
                                {"pDataFinal", "31/03/2023"},
                                {"pCalcularJurosMulta", option},
                                {"pDataBase", "31/12/2023"}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    const auto lines = run.Sections(9);
    ASSERT_EQ(lines.size(), 2U);
    // Company 3 has no description, so the heading holds only the kind caption.
    EXPECT_EQ(run.Var(run.Sections(14).at(0), "REmpresa"), "Empresa:    GPS - Empresa");
    const auto& open = lines[0];
    const auto& overpaid = lines[1];
    EXPECT_EQ(run.Var(open, "RPercMulta"), on ? "20,00" : "");
    // The fine on the open balance: 20% of 600 is 120.
    EXPECT_EQ(run.Var(open, "RValorMulta"), on ? "120,00" : "");  // the 20% cap, on the balance of 600
    // The interest failure shows as "Erro!" with a zero amount.
    EXPECT_EQ(run.Var(open, "RPercJuros"), on ? "Erro!" : "");
    EXPECT_EQ(run.Var(open, "RValorJuros"), on ? "0,00" : "");
    EXPECT_EQ(run.Var(open, "RValorTotal"), on ? "720,00" : "600,00");
    for (const char* name : {"RPercMulta", "RValorMulta", "RPercJuros", "RValorJuros"})
      EXPECT_EQ(run.Var(overpaid, name), on ? "0,00" : "") << name;
    // The overpaid debit gets no fine or interest, and its total is 100 - 130 = -30.
    EXPECT_EQ(run.Var(overpaid, "RValorTotal"), "-30,00");
    EXPECT_EQ(run.Messages(),
              on ? std::vector<std::string>{"Erro:    GPS - Empresa - Taxa indisponível"} : std::vector<std::string>{});
    const auto total = run.Sections(10).back();
    EXPECT_EQ(run.Var(total, "RValorMulta"), on ? "120,00" : "");
    // The block total: 600 - 30 = 570, or 570 + 120 = 690 with the fine.
    EXPECT_EQ(run.Var(total, "RValorTotal"), on ? "690,00" : "570,00");

    // Labels are read from the first debit line: the twelve fine and interest labels follow the
    // option.
    const Json labels = open.at("labels");
    for (const char* name :
         {"etiPercMulta", "RPercMulta", "RpercMulta2", "etiValorMulta", "RValorMulta", "RValorMulta2", "etiPercJuros",
          "RPercJuros", "RPercJuros2", "etiValorJuros", "RValorJuros", "RValorJuros2"})
      EXPECT_EQ(labels.at(name).at("visible"), on) << name;
    // Moved labels and their left and width with and without fine and interest, as in
    // kColunasMultaJuros.
    const struct {
      const char* name;
      int left, width;
    } moved[] = {{"RValorDebito3", on ? 342 : 468, on ? 60 : 102}, {"etiPgtoParcial", on ? 408 : 576, on ? 72 : 102},
                 {"RValorTotal2", on ? 726 : 684, on ? 60 : 102},  {"RChaveLcto", 42, on ? 36 : 60},
                 {"etiPerApuracao", on ? 84 : 108, on ? 78 : 90},  {"RVencimento", on ? 168 : 204, on ? 60 : 72},
                 {"etiObs", on ? 234 : 282, on ? 102 : 180}};
    for (const auto& m : moved) {
      EXPECT_EQ(labels.at(m.name).at("left"), m.left) << m.name;
      EXPECT_EQ(labels.at(m.name).at("width"), m.width) << m.name;
    }
  }
}

// A name longer than its column is cut to it in the printed text: every line stays within the heading's rule and a
// total's amounts stand under the columns of the debit lines.
TEST_F(OpenLeviesByCompanyTest, LongNamesAreCutToTheirColumnsInThePrintedText) {
  // Long company and establishment names test the cut against the heading rule.
  Exec(
      "UPDATE ESTAB SET NOMEESTAB = 'Alfa Comércio Importação Exportação e Representações de Máquinas Agrícolas "
      "Ltda', APELIDOESTAB = 'Alfa Centro Histórico da Cidade' WHERE CODIGOEMPRESA = 1 AND CODIGOESTAB = 1;");
  // 987.65 checks the amount's place in the total line; the observation is longer than its column.
  Exec(Federal(1, 1, 1, 2089, 987.65, "Observação que passa muito da largura da sua coluna"));
  // The plug-in runs directly into a text sink to check the printed widths.
  host::RunRequest request;
  request.deliverable = "OpenLeviesByCompany";
  request.definition = host::ReportDefinition::ForDeliverable(request.deliverable);
  request.parameters = With(kMarco, {{"pTotalEstab", "1"}});
  const host::Plugin plugin(host::Plugin::Resolve(request.deliverable));
  std::ostringstream text;
  const auto sink = host::MakeTextSink(text, request.definition);
  ASSERT_FALSE(host::RunReport(plugin, request, *sink).raised);

  // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so "ç" counts
  // once.
  const auto columns = [](const std::string& line) {
    return std::count_if(line.begin(), line.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  std::istringstream lines(text.str());
  std::string line, rule, heading, debit, total;
  while (std::getline(lines, line)) {
    // The first dashed line is the heading rule; every line after it must be no wider.
    if (line.starts_with("-----") && rule.empty()) rule = line;
    if (line.starts_with("000001")) debit = line;
    if (line.starts_with("Chave ") && heading.empty()) heading = line;
    if (line.find("*** Total da Filial") != std::string::npos) total = line;
    if (!rule.empty()) {
      EXPECT_LE(columns(line), columns(rule)) << line;
    }
  }
  ASSERT_FALSE(debit.empty()) << text.str();
  ASSERT_FALSE(total.empty()) << text.str();
  // A total with the same width as the column heading line ends its amounts under the last column.
  EXPECT_EQ(columns(total), columns(heading)) << total;  // the amount ends under "Total"
  EXPECT_TRUE(total.ends_with("987,65")) << total;
  // The observation is cut at its column width and padded to the next column.
  EXPECT_NE(debit.find("Observação que passa mui  "), std::string::npos) << debit;
}

}  // namespace
