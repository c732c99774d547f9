// The statement of the social-security contributions paid for third parties, run through the built plug-in.
#include <string>
#include <vector>

#include "LevyCore/testing/SettledStatements.h"
#include "host/testing/Harness.h"

namespace {

using host::testing::ReportRun;
using namespace levycore::testing;

// Three third parties; two companies that both use the debit key 500.
constexpr const char* kCadastros = R"sql(
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Alfa Comércio Ltda'), (2, 'Beta Serviços S.A.');
INSERT INTO TERCEIRO (CODIGOTERC, NOMETERC, APELIDOTERC, CPFTERC) VALUES
  (1, 'Carlos Eduardo Monteiro', 'Carlos', '28374651946'), (2, 'Fernanda Lima Rocha', 'Fernanda', ''),
  (3, 'João Batista Ferreira', 'João', '50716293803');
INSERT INTO IMPOSTOGRUPO (CODIGOGRUPOIMPOSTO, DESCRGRUPOIMPOSTO) VALUES
  ('5.01', 'Contribuinte Individual'), ('5.02', 'Facultativo');
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (1007, 1, 'GPS Contribuinte Individual', '5.01'), (1406, 1, 'GPS Facultativo', '5.02'),
  (2100, 1, 'GPS Empresa', '5.01');
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                       DATAFINAL, DATAVENCIMENTO, VALORDEBITO, TIPOGPS, CODIGOTERC) VALUES
  (1, 500, 1, 1007, 1, '2024-03-01', '2024-03-31', '2024-04-15', 282.40, 7, 1),
  (1, 501, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-15', 999, 1, 1),
  (2, 600, 1, 1406, 1, '2024-03-01', '2024-03-31', '2024-04-15', 100, 8, 1),
  (2, 500, 1, 1007, 1, '2024-03-01', '2024-03-31', '2024-04-15', 50, 7, 2),
  (1, 700, 1, 1007, 1, '2024-02-01', '2024-02-29', '2024-03-15', 30, 7, 3);
INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO,
                        VALORMULTA, VALORJUROS) VALUES
  (1, 500, 1, 1, '2024-04-05', '2024-04-05', 282.40, 19.57, 2.82),
  (1, 501, 1, 1, '2024-04-05', '2024-04-05', 999, 0, 0),
  (2, 600, 2, 1, '2024-04-20', '2024-04-20', 0, 0, 1.5),
  (2, 600, 1, 1, '2024-04-10', '2024-04-10', 100, 0, 0),
  (2, 500, 1, 1, '2024-04-11', '2024-04-11', 50, NULL, NULL),
  (1, 700, 1, 1, '2024-03-15', '2024-03-15', 30, 0, 0);
)sql";

// Each test runs the built plug-in on a database seeded with kCadastros and checks what it
// printed.
class SettledLeviesByContractorTest : public levycore::testing::StatementTest {
protected:
  SettledLeviesByContractorTest() : StatementTest("SettledLeviesByContractor", {kCadastros}) {}

  static std::vector<std::string> Transcript(const ReportRun& run) {
    // 8, 9 and 10 are the plug-in's text, payment and total sections; in the expected transcripts
    // their lines start with T, P and S.
    return levycore::testing::Transcript(run, 8, 9, 10);
  }
  // Only the payment lines of section 9.
  static std::vector<std::string> Payments(const ReportRun& run) { return levycore::testing::Payments(run, 9); }
};

// Each rejected parameter set raises its own message and prints no section. Once TERCEIRO is
// emptied, the main dataset is empty and the same sets pass, so the checks come after the
// empty-dataset return.
TEST_F(SettledLeviesByContractorTest, ValidationsAndEmptyMainDataSet) {
  for (const auto& c : levycore::testing::kRejeicoes) {
    const auto run = Statement(c.params);
    EXPECT_TRUE(run.outcome.raised);
    EXPECT_EQ(run.outcome.exceptionMessage, c.message);
    EXPECT_TRUE(run.Events("section").empty());
  }
  Exec("DELETE FROM TERCEIRO;");
  for (const auto& c : levycore::testing::kRejeicoes) {
    const auto run = Statement(c.params);
    EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_TRUE(run.Events("section").empty());
  }
}

// Each party's payments of its own debits of the kinds 7 and 8, of any company, by tax group; the heading shows the CPF
// only when there is one; a party without payments prints nothing; a payment of 0 shows 0 per cent.
TEST_F(SettledLeviesByContractorTest, PaymentsOfEachThirdPartyByTaxGroup) {
  // Party 1 gets debit 500 of company 1 (kind 7) and debit 600 of company 2 (kind 8); debit 501 is
  // kind 1 and is left out. The company join keeps party 2's key 500 apart from party 1's. The
  // fine percentage traces as 19,57 / 282,40 = 6,93 %, and the interest as 2,82 / 282,40 = 1,00 %
  // once rounded.
  const auto run = Statement(kMarco);
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(
      Transcript(run),
      (std::vector<std::string>{
          "T GPS - Terceiro: 1  Carlos Eduardo Monteiro    CPF: 28374651946",
          "T ",
          "P 000500 | 1007/1 GPS Contribuinte Individual | 15/04/2024 | 05/04/2024 | 282,40 | 6,93 | 19,57 | 1,00 | "
          "2,82",
          "S *** Total Contribuinte Individual | 282,40 | 19,57 | 2,82",
          "T ",
          "P 000600 | 1406/1 GPS Facultativo | 15/04/2024 | 10/04/2024 | 100,00 | 0,00 | 0,00 | 0,00 | 0,00",
          "P 000600 | 1406/1 GPS Facultativo | 15/04/2024 | 20/04/2024 | 0,00 | 0,00 | 0,00 | 0,00 | 1,50",
          "S *** Total Facultativo | 100,00 | 0,00 | 1,50",
          "T ",
          "S *** Total dos Débitos GPS - Terceiros | 382,40 | 19,57 | 4,32",
          "T ",
          "T GPS - Terceiro: 2  Fernanda Lima Rocha",
          "T ",
          "P 000500 | 1007/1 GPS Contribuinte Individual | 15/04/2024 | 11/04/2024 | 50,00 | 0,00 | 0,00 | 0,00 | 0,00",
          "S *** Total Contribuinte Individual | 50,00 | 0,00 | 0,00",
          "T ",
          "S *** Total dos Débitos GPS - Terceiros | 50,00 | 0,00 | 0,00",
          "T ",
      }));

  // One statement for the run, re-run for each later party and released at the end.
  const auto use = UseOf(run, "select C.CHAVEDEBITOGPS");
  // Three parties give one open and two refreshes: party 3's load still runs even though it prints
  // nothing.
  EXPECT_EQ(use.opened, 1);
  EXPECT_EQ(use.refreshed, 2);
  EXPECT_EQ(use.released, 1);
}

// pTipoData 2 moves the period onto payment dates, so only debit 700, paid 15/03, is left. Group
// 5.02 keeps the two payments of debit 600, and group 5.01 keeps the key-500 debits of both
// parties.
TEST_F(SettledLeviesByContractorTest, PeriodAndTaxGroupSelectThePayments) {
  const struct {
    Params params;
    std::vector<std::string> listed;
  } cases[] = {
      {{{"pTipoData", "2"}}, {"000700 15/03/2024"}},
      {{{"pCodigoGrupoImposto", "5.02"}}, {"000600 10/04/2024", "000600 20/04/2024"}},
      {{{"pCodigoGrupoImposto", "5.01"}}, {"000500 05/04/2024", "000500 11/04/2024"}},
  };
  // Each case starts from kMarco with its own parameters added, and only the listed payments may
  // print.
  for (const auto& c : cases) {
    const auto run = Statement(With(kMarco, c.params));
    EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_EQ(Payments(run), c.listed);
  }
  // Group text that is not a group code raises EConvertError before any payment line is printed.
  const auto hostile = Statement(With(kMarco, {{"pCodigoGrupoImposto", "5' or '1' = '1"}}));
  EXPECT_TRUE(hostile.outcome.raised);
  EXPECT_EQ(hostile.outcome.exceptionClass, "EConvertError");
  EXPECT_TRUE(hostile.Sections(9).empty());
}

}  // namespace
