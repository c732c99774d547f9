// The statement of taxes paid by tax group, run through the built plug-in on small fixtures.
#include <algorithm>
#include <string>
#include <vector>

#include "LevyCore/testing/SettledStatements.h"
#include "host/testing/Harness.h"

namespace {

using host::testing::ReportRun;
using namespace levycore::testing;

// The taxes the fixtures use, beside the companies and establishments; social security and FGTS share the group of
// payroll charges.
constexpr const char* kCadastros = R"sql(
INSERT INTO IMPOSTOGRUPO (CODIGOGRUPOIMPOSTO, DESCRGRUPOIMPOSTO) VALUES
  ('1.01', 'IRPJ'), ('1.06', 'PIS'), ('5', 'Encargos Sociais');
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (2089, 1, 'IRPJ', '1.01'), (8109, 1, 'PIS', '1.06'), (2100, 1, 'GPS Empresa', '5'), (115, 1, 'FGTS Mensal', '5');
INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                           DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (1, 101, 1, 2089, 1, '2024-01-01', '2024-03-31', '2024-04-30', 300),
  (1, 102, 2, 2089, 1, '2024-01-01', '2024-03-31', '2024-04-30', 0),
  (2, 103, 1, 2089, 1, '2024-01-01', '2024-03-31', '2024-04-30', 50),
  (2, 104, 1, 8109, 1, '2024-02-01', '2024-02-29', '2024-03-25', 70);
INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
                            VALORCREDITO, OBSERVCREDITO) VALUES
  (1, 101, 1, 1, '2024-04-10', '2024-04-10', 300, 'Pago com atraso'),
  (1, 102, 1, 2, '2024-04-10', '2024-04-10', 0, ''),
  (2, 103, 1, NULL, '2024-04-11', '2024-04-11', 50, NULL),
  (2, 104, 1, 1, '2024-03-25', '2024-03-25', 70, NULL);
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                       DATAFINAL, DATAVENCIMENTO, VALORDEBITO, TIPOGPS) VALUES
  (1, 201, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 500, 1),
  (1, 202, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 40, 3),
  (1, 203, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 30, 5),
  (1, 204, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-20', 20, 4);
INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO)
  SELECT CODIGOEMPRESA, CHAVEDEBITOGPS, 1, 1, '2024-04-20', '2024-04-20', VALORDEBITO FROM DEBITOGPS;
INSERT INTO DEBITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                        DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (1, 301, 1, 115, 1, '2024-03-01', '2024-03-31', '2024-04-05', 80);
INSERT INTO CREDITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO)
  VALUES (1, 301, 1, 1, '2024-04-05', '2024-04-05', 80);
)sql";

// Each test runs the built plug-in on the companies and establishments fixture plus kCadastros.
class SettledLeviesByCompanyTest : public levycore::testing::StatementTest {
protected:
  SettledLeviesByCompanyTest() : StatementTest("SettledLeviesByCompany", {kEmpresasFiliais, kCadastros}) {}

  // What the statement printed, one line per section: T text, P payment, O observation, S total, = separator.
  static std::vector<std::string> Transcript(const ReportRun& run) {
    std::vector<std::string> out;
    for (const auto& s : run.Events("section")) {
      const auto v = [&](std::string_view name) { return run.Var(s, name); };
      // Sections with no case here, such as the fitting section 11, leave no line in the
      // transcript.
      switch (s.value("section", 0)) {
        case 8:
          out.push_back("T " + v("RTexto") + "|" + v("RTexto2"));
          break;
        case 9:
          out.push_back("P " + v("REmpresa") + " | " + v("RChave") + " | " + v("RValorCredito") + " | " +
                        v("RDataVcto") + " | " + v("RDataPgto"));
          break;
        case 10:
          out.push_back("S " + v("RTexto") + " | " + v("RValorCredito"));
          break;
        case 12:
          out.push_back("=");
          break;
        case 13:
          out.push_back("O " + v("RObservacao"));
          break;
        default:
          break;
      }
    }
    return out;
  }

  // Lists the debit keys of the payment sections in print order, which is how the selection cases
  // are compared.
  static std::vector<std::string> Keys(const ReportRun& run) {
    std::vector<std::string> out;
    for (const auto& s : run.Sections(9)) out.push_back(run.Var(s, "RChave"));
    return out;
  }
};

TEST_F(SettledLeviesByCompanyTest, ValidationsAndEmptyMainDataSet) {
  // Each rejected parameter set raises its own message before any section prints.
  for (const auto& c : levycore::testing::kRejeicoes) {
    const auto run = Statement(c.params);
    EXPECT_TRUE(run.outcome.raised);
    EXPECT_EQ(run.outcome.exceptionMessage, c.message);
    EXPECT_TRUE(run.Events("section").empty());
  }
  Exec("DELETE FROM ESTAB;");
  // With ESTAB empty the main dataset is empty, so the same parameters return quietly before they
  // are read.
  for (const auto& c : levycore::testing::kRejeicoes) {
    const auto run = Statement(c.params);
    EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_TRUE(run.Events("section").empty());
  }
}

TEST_F(SettledLeviesByCompanyTest, GroupsKindsAndEstablishmentsWithSubtotals) {
  // Only debits with period end 2024-03-31 fall in, so PIS debit 104 is left out. GPS 202 to 204
  // drop out because their TIPOGPS values 3, 5 and 4 are not in the allowed list. The totals are
  // 300+0+50=350 and 500+80=580.
  const auto run = Statement(With(kMarco, {{"pTotalEstab", "1"}}));
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Transcript(run),
            (std::vector<std::string>{
                "T 1.01-IRPJ|",
                "T |",
                "P 0001  Alfa Comércio Ltda - Alfa Centro | 000101 | 300,00 | 30/04/2024 | 10/04/2024",
                "O Observação: Pago com atraso",
                "S *** Total da Filial: 0001  Alfa Comércio Ltda - Alfa Centro | 300,00",
                "T |",
                "P 0002  Alfa Comércio Ltda - Filial - Alfa Norte | 000102 | 0,00 | 30/04/2024 | 10/04/2024",
                "S *** Total da Filial: 0002  Alfa Comércio Ltda - Filial - Alfa Norte | 0,00",
                "T |",
                "P 0001  Beta Serviços S.A. - Beta | 000103 | 50,00 | 30/04/2024 | 11/04/2024",
                "S *** Total da Filial: 0001  Beta Serviços S.A. - Beta | 50,00",
                "T |",
                "S *** Total do Grupo de Tributos: 1.01-IRPJ | 350,00",
                "=",
                "T 5-Encargos Sociais|",
                "T |",
                "P 0001  Alfa Comércio Ltda - Alfa Centro | 000201 | 500,00 | 20/04/2024 | 20/04/2024",
                "S *** Total da Filial: 0001  Alfa Comércio Ltda - Alfa Centro | 500,00",
                "T |",
                "P 0001  Alfa Comércio Ltda - Alfa Centro | 000301 | 80,00 | 05/04/2024 | 05/04/2024",
                "S *** Total da Filial: 0001  Alfa Comércio Ltda - Alfa Centro | 80,00",
                "T |",
                "S *** Total do Grupo de Tributos: 5-Encargos Sociais | 580,00",
                "=",
            }));

  // Without subtotals only the group totals remain; the payments by due date bring in February's PIS.
  const auto plain = Statement(With(kMarco, {{"pTipoData", "2"}}));
  // When filtering by payment date, only PIS paid on 25/03 falls in the period, and with
  // pTotalEstab unset no subtotal prints.
  std::vector<std::string> totals;
  for (const auto& line : Transcript(plain)) {
    if (line.starts_with("S ")) totals.push_back(line);
  }
  EXPECT_EQ(totals, (std::vector<std::string>{"S *** Total do Grupo de Tributos: 1.06-PIS | 70,00"}));
}

// The company and establishment filters take inclusion texts; a payment without establishment belongs to its debit's;
// one whose establishment is not among the main dataset's prints with an empty label.
TEST_F(SettledLeviesByCompanyTest, CompanyAndEstablishmentSelection) {
  // " 1 " with spaces is accepted and brings in 103 through its debit's establishment while
  // dropping 102. "2-5" with company 1 keeps only 102, and group "5" keeps the GPS and FGTS
  // payments.
  const struct {
    Params params;
    std::vector<std::string> keys;
  } cases[] = {
      {{}, {"000101", "000102", "000103", "000201", "000301"}},
      {{{"pCodigoEmpresa", "2"}}, {"000103"}},
      {{{"pCodigoEstab", " 1 "}}, {"000101", "000103", "000201", "000301"}},
      {{{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "2-5"}}, {"000102"}},
      {{{"pCodigoGrupoImposto", "5"}}, {"000201", "000301"}},
  };
  for (const auto& c : cases) {
    const auto run = Statement(With(kMarco, c.params));
    EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_EQ(Keys(run), c.keys);
  }

  // Moving payment 103 to establishment 9, which is not in the main dataset, still lists it. It is
  // lines[2] because the heading and a blank line come first.
  Exec("UPDATE CREDITOFEDERAL SET CODIGOESTAB = 9 WHERE CHAVEDEBITOFED = 103;");
  const auto unknown = Statement(With(kMarco, {{"pCodigoEmpresa", "2"}, {"pTotalEstab", "1"}}));
  const auto lines = Transcript(unknown);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], "P  | 000103 | 50,00 | 30/04/2024 | 11/04/2024");
  EXPECT_EQ(lines[3], "S *** Total da Filial:  | 50,00");

  // An inclusion text that is not a list of integers raises EConvertError, and no payment section
  // prints.
  const auto hostile = Statement(With(kMarco, {{"pCodigoEstab", "1) or (1 = 1"}}));
  EXPECT_TRUE(hostile.outcome.raised);
  EXPECT_EQ(hostile.outcome.exceptionClass, "EConvertError");
  EXPECT_TRUE(hostile.Sections(9).empty());
}

// A group heading that would leave no room for a payment starts a new page; with room, the group follows on the page.
TEST_F(SettledLeviesByCompanyTest, GroupHeadingStartsANewPageWhenThePageIsNearlyFull) {
  // Pages, page ends, overflows and sections as printed, a group heading with its text.
  const auto printed = [this](int lines) {
    // The second argument is the number of lines per page.
    const auto run = Statement(With(kMarco, {{"pTotalEstab", "1"}}), lines);
    EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    std::vector<std::string> out;
    for (const auto& e : run.record.at("events")) {
      const std::string type = e.value("type", "");
      if (type == "page" || type == "pageEnd" || type == "pageBreak") out.push_back(type);
      if (type != "section") continue;
      const int section = e.value("section", 0);
      const std::string texto = section == 8 ? run.Var(e, "RTexto") : "";
      out.push_back(std::to_string(section) + (texto.empty() ? "" : " " + texto));
    }
    return out;
  };
  const auto count = [](const std::vector<std::string>& lines, std::string_view what) {
    return std::count(lines.begin(), lines.end(), what);
  };

  // On 20-line pages the second group heading does not fit after the first group's separator, so
  // it opens a new page under page header section 1.
  const auto full = printed(20);
  const auto heading = std::find(full.begin(), full.end(), "8 5-Encargos Sociais");
  ASSERT_GE(heading - full.begin(), 4);
  ASSERT_NE(heading, full.end());
  // The first group closes, its page ends, and the second group opens the next page under its header.
  EXPECT_EQ(std::vector<std::string>(heading - 4, heading + 1),
            (std::vector<std::string>{"12", "pageEnd", "page", "1", "8 5-Encargos Sociais"}));
  EXPECT_EQ(count(full, "pageEnd"), 1);
  EXPECT_EQ(count(full, "pageBreak"), 0);

  // On 1000-line pages everything prints on a single page.
  const auto roomy = printed(1000);
  EXPECT_EQ(count(roomy, "pageEnd"), 0);
  EXPECT_EQ(count(roomy, "page"), 1);
  EXPECT_EQ(count(roomy, "8 5-Encargos Sociais"), 1);
}

// A kind with more payments in a group than the host reads at a time lists them all, in order, and totals them; its
// query is recorded as opened for all its rows, with all of them.
TEST_F(SettledLeviesByCompanyTest, AKindWithMorePaymentsThanARead) {
  // This adds 10000 payments of 1 each, SEQ 2 to 10001, to debit 101 of Alfa Centro.
  Exec(R"sql(
INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO)
  WITH RECURSIVE S(N) AS (SELECT 2 UNION ALL SELECT N + 1 FROM S WHERE N < 10001)
  SELECT 1, 101, N, 1, '2024-04-10', '2024-04-10', 1 FROM S;
)sql");
  const auto run = Statement(With(kMarco, {{"pTotalEstab", "1"}}));
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const auto lines = Transcript(run);
  // That gives 10000 new payment lines plus the 5 of the fixture; the subtotal is
  // 300+10000=10.300,00 and the group total is 10.350,00.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("P "); }),
            10000 + 5);
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "S *** Total da Filial: 0001  Alfa Comércio Ltda - Alfa Centro | 10.300,00"),
            1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "S *** Total do Grupo de Tributos: 1.01-IRPJ | 10.350,00"), 1);

  const auto opened = std::find_if(run.record.at("events").begin(), run.record.at("events").end(), [](const auto& e) {
    return e.value("kind", "") == "open" && e.value("sql", "").find("CREDITOFEDERAL") != std::string::npos;
  });
  ASSERT_NE(opened, run.record.at("events").end());
  EXPECT_EQ(opened->at("args").at(2), -1);
  // The federal query returns 10001 payments of debit 101 plus 102 and 103 once 104 drops out by
  // period, 10003 rows in all.
  EXPECT_EQ(opened->at("rows"), 10003);
}

}  // namespace
