// PostingCheckManagerial through its built library: the period checks, what the posting process is handed, one
// line per managerial posting under its accounting posting, the origin texts, the orders, the company totals and
// page rules, and what a failure leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PostingCheckCore/testing/PostingFixture.h"
#include "host/PrintFrameLib.h"

namespace {

using namespace postingcheck::testing;

const std::string kP1 = "CF000000200100001";   // a federal payment: two postings (SEQ 1 and 2) of one key
const std::string kP3 = "CM000000050000002";   // a municipal payment
const std::string kP4 = "CX000000010000001";   // a posting the process always brings (ORIGEM 0)
const std::string kP5 = "CE000000300000003'";  // company 2: a key holding a quote

// In this fixture, Add inserts an accounting posting and Split inserts one managerial split of it
// by company, key and SEQ. Each split carries its cost centre, its nature (1 debit, 2 credit) and
// its value, as the expected lines below show.
class ManagerialTest : public PostingCheckTest {
protected:
  ManagerialTest() {
    // Company 1, establishment 1; its establishment 2 has no postings.
    Add({1, 1, 1, kP1, 1, "2024-02-10", "21301", "11201", 500, 11, "ref. 01/2024", 2});
    // The three splits of SEQ 1 balance: debits of 300 and 200 against one credit of 500.
    Split(1, kP1, 1, 1, "10.100", 1, 300);
    Split(1, kP1, 1, 2, "20.200", 1, 200);
    Split(1, kP1, 1, 3, "90.000", 2, 500);
    // SEQ 2 has a debit account only, and its single debit split prints with an empty account
    // name.
    Add({1, 1, 1, kP1, 2, "2024-02-10", "31999", nullptr, 12.34, 99, "Juros", 1});
    Split(1, kP1, 2, 1, "10.100", 1, 12.34);
    Add({1, 1, 3, kP3, 1, "2024-02-05", nullptr, "11201", 0.30, 10, "fev/2024", 2});
    // Two credits on one cost centre print as two separate lines, 0,10 and 0,20.
    Split(1, kP3, 1, 1, "90.000", 2, 0.1);
    Split(1, kP3, 1, 2, "90.000", 2, 0.2);
    Add({1, 1, 0, kP4, 1, "2024-02-20", "21301", "11201", 7, 11, "", 2});
    // This ORIGEM 0 posting has one debit split of 7, which counts among company 1's debits.
    Split(1, kP4, 1, 1, "10.100", 1, 7);
    // Company 2: the same account codes under other names.
    Add({2, 1, 2, kP5, 1, "2024-02-12", "21301", "11201", 80, 11, "", 2});
    // Company 2's posting splits 80 to each side, which gives the totals 12 2|1|1|80,00|80,00.
    Split(2, kP5, 1, 1, "10.100", 1, 80);
    Split(2, kP5, 1, 2, "90.000", 2, 80);
    // Company 3: a posting without a managerial split prints nothing.
    Add({3, 1, 1, "CF000000900000001", 1, "2024-02-15", "21301", "11201", 45, 11, "", 2});
  }

  ReportRun RunManagerial(Params params = {}) { return RunCheck("PostingCheckManagerial", std::move(params)); }
};

// Collects the posting number (R2) of each detail line, in print order.
std::vector<std::string> Numbers(const ReportRun& run) {
  std::vector<std::string> out;
  for (const auto& e : run.Sections(8)) out.push_back(run.Var(e, "R2"));
  return out;
}

// ---------------------------------------------------------------------------------------------------------------

TEST_F(ManagerialTest, EmptyMainDataSetPrintsNothingAndChecksNothing) {
  // Company 9 has no rows, so even the bad dates are never checked and no process runs.
  const auto run = RunManagerial({{"pCodigoEmpresa", "9"}, {"pDataInicial", ""}, {"pDataFinal", "x"}});
  EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_TRUE(run.Events("section").empty());
  EXPECT_TRUE(run.Events("process").empty());
  EXPECT_TRUE(run.record["leaks"].empty());
}

TEST_F(ManagerialTest, RejectsABadPeriodWithItsMessageBeforeAnything) {
  struct Case {
    Params params;
    const char* message;
  };
  // These cases cover 30/02, which is no date, an ISO-form date, which is not read, and a start
  // after the end. Each one stops before any header, section or process.
  const Case cases[] = {
      {{{"pDataInicial", ""}}, "Data inicial inválida."},
      {{{"pDataInicial", "30/02/2024"}, {"pDataFinal", ""}}, "Data inicial inválida."},
      {{{"pDataFinal", "2024-02-29"}}, "Data final inválida."},
      {{{"pDataInicial", "01/03/2024"}}, "Data inicial deve ser anteior a data final."},
  };
  for (const auto& c : cases) {
    const auto run = RunManagerial(c.params);
    EXPECT_TRUE(run.outcome.raised) << c.message;
    EXPECT_EQ(run.outcome.exceptionMessage, c.message);
    EXPECT_TRUE(run.Events("section").empty()) << c.message;
    EXPECT_TRUE(run.Events("header").empty()) << c.message;
    EXPECT_TRUE(run.Events("process").empty()) << c.message;
    EXPECT_TRUE(run.record["leaks"].empty()) << c.message;
  }
  // A one-day period keeps only the four lines of the posting dated 10/02.
  const auto oneDay = RunManagerial({{"pDataInicial", "10/02/2024"}, {"pDataFinal", "10/02/2024"}});
  EXPECT_FALSE(oneDay.outcome.raised) << oneDay.outcome.exceptionMessage;
  EXPECT_EQ(Numbers(oneDay), (std::vector<std::string>{"2001", "2001", "2001", "2001"}));
}

TEST_F(ManagerialTest, HandsTheProcessThePeriodTheOptionsAndEachEstablishment) {
  // pContabilizar "1;3" selects the federal and municipal options, so pCreditoEstadual goes out as
  // 0.
  const auto run = RunManagerial({{"pContabilizar", "1;3"}, {"pConferencia", "1"}, {"pMovimento", "c"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const auto processes = run.Events("process");
  ASSERT_EQ(processes.size(), 4u);  // one per establishment row
  const Json expected = {{"pDataInicial", "01/02/2024"}, {"pDataFinal", "29/02/2024"}, {"pIndividual", "0"},
                         {"pGravarLctoCtb", "0"},        {"pConferencia", "1"},        {"pMovimento", "c"},
                         {"pCreditoFederal", "1"},       {"pCreditoEstadual", "0"},    {"pCreditoMunicipal", "1"},
                         {"pCodigoEmpresa", "1"},        {"pCodigoEstab", "1"}};
  // Each row gets its own run of the host's TnCtrDPContabilizacao, with the default February 2024
  // period when no dates are passed.
  EXPECT_EQ(processes[0]["name"], "TnCtrDPContabilizacao");
  EXPECT_EQ(processes[0]["params"], expected);
  std::vector<std::string> rows;
  for (const auto& p : processes) {
    rows.push_back(p["params"]["pCodigoEmpresa"].get<std::string>() + "/" +
                   p["params"]["pCodigoEstab"].get<std::string>());
  }
  // Company 1's two establishments come in turn, then companies 2 and 3.
  EXPECT_EQ(rows, (std::vector<std::string>{"1/1", "1/2", "2/1", "3/1"}));
  // Without the state option the process leaves company 2's posting out: company 2 prints nothing.
  ASSERT_EQ(run.Sections(10).size(), 1u);
  EXPECT_EQ(run.Var(run.Sections(10)[0], "R1"), "Total da Empresa: 0001 Alfa Ltda");
}

TEST_F(ManagerialTest, PrintsEachManagerialPostingAndClosesEachCompanyThatPrinted) {
  const auto run = RunManagerial();
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // With no pOrdenacao, lines follow posting date (05/02, 10/02, 20/02), the same as with order 2.
  const std::vector<std::string> expected = {
      "process 1/1",
      "page 1",
      "header 1",
      "8 CM|500|05/02/2024|90.000|||11201|Banco Alfa|0,10|Pagto. d'água fev/2024|Sim",
      "8 CM|500|05/02/2024|90.000|||11201|Banco Alfa|0,20|Pagto. d'água fev/2024|Sim",
      "8 CF|2001|10/02/2024|10.100|21301|IRRF a Recolher|||300,00|Pagamento de IRRF ref. 01/2024|Sim",
      "8 CF|2001|10/02/2024|20.200|21301|IRRF a Recolher|||200,00|Pagamento de IRRF ref. 01/2024|Sim",
      "8 CF|2001|10/02/2024|90.000|||11201|Banco Alfa|500,00|Pagamento de IRRF ref. 01/2024|Sim",
      "8 CF|2001|10/02/2024|10.100|31999||||12,34|Juros|Não",
      "8 CX|100|20/02/2024|10.100|21301|IRRF a Recolher|||7,00|Pagamento de IRRF|Sim",
      "process 1/2",  // no postings: company 1 closes after its last establishment
      "10 Total da Empresa: 0001 Alfa Ltda",
      "11",
      "12 7|4|3|519,34|500,30",
      "pageEnd",
      "process 2/1",
      "page 1",
      "header 2",
      "8 CE|3000|12/02/2024|10.100|21301|Impostos Beta|||80,00|Pagamento de IRRF|Sim",
      "8 CE|3000|12/02/2024|90.000|||11201|Banco Beta|80,00|Pagamento de IRRF|Sim",
      "10 Total da Empresa: 0002 Beta S.A.",
      "11",
      "12 2|1|1|80,00|80,00",
      "pageEnd",  // company 3 follows, though it prints nothing
      "process 3/1",
  };
  // Trace reads the first list of variables from detail sections and the second from the other
  // sections. In "12 7|4|3|519,34|500,30", company 1 has 7 lines, 4 debits and 3 credits, followed
  // by the two sums.
  EXPECT_EQ(
      Trace(run, {"R1", "R2", "R3", "R4", "R5", "R10", "R6", "R11", "R7", "R8", "R9"}, {"R1", "R2", "R3", "R5", "R6"}),
      expected);
  EXPECT_TRUE(run.record["leaks"].empty());
}

TEST_F(ManagerialTest, ACompanyWithoutLinesGetsNoTotalsAndNoPageEnd) {
  // Company 1 prints nothing in March: company 2's lines start the first page, and only company 2 closes.
  Add({2, 1, 0, "CE000000400000004", 1, "2024-03-05", "21301", "11201", 9, 11, "", 2});
  Split(2, "CE000000400000004", 1, 1, "10.100", 1, 9);
  const auto run = RunManagerial({{"pDataInicial", "01/03/2024"}, {"pDataFinal", "31/03/2024"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // The trace keeps only R2 of detail lines and R1 of other sections. Here "8 4000" is the one
  // March posting and "12 1" is its line count.
  const auto trace = Trace(run, {"R2"}, {"R1"});
  EXPECT_EQ(trace,
            (std::vector<std::string>{"process 1/1", "process 1/2", "process 2/1", "page 1", "header 2", "8 4000",
                                      "10 Total da Empresa: 0002 Beta S.A.", "11", "12 1", "pageEnd", "process 3/1"}));
}

TEST_F(ManagerialTest, OriginTextsFollowTheCheckModeAndTheMovement) {
  struct Case {
    Params params;
    std::vector<std::string> numbers;
    std::vector<std::string> checks;
  };
  // Check mode 1 prints the check as a number. Mode 2 with movement "C" adds a suffix to the
  // posting number. Movement "c" alone leaves both the number and the check as they are by
  // default.
  const Case cases[] = {
      {{{"pConferencia", "1"}}, {"500", "2001", "100"}, {"2", "1", "1"}},
      {{{"pConferencia", "2"}, {"pMovimento", "C"}}, {"500/2", "2001/1", "100/1"}, {"Sim", "Sim", "Sim"}},
      {{{"pMovimento", "c"}}, {"500", "2001", "100"}, {"Sim", "Sim", "Sim"}},
  };
  for (const auto& c : cases) {
    // Each case adds company 1 and an end date of 20/02, which still includes P4 dated 20/02.
    const auto run = RunManagerial([&] {
      Params p = c.params;
      p.emplace_back("pCodigoEmpresa", "1");
      p.emplace_back("pDataFinal", "20/02/2024");
      return p;
    }());
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    std::vector<std::string> numbers;
    std::vector<std::string> checks;
    const auto lines = run.Sections(8);
    for (std::size_t i : {0u, 2u, 6u}) {  // the first line of P3, P1 and P4
      numbers.push_back(run.Var(lines.at(i), "R2"));
      checks.push_back(run.Var(lines.at(i), "R9"));
    }
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(checks, c.checks);
  }
  // The key of company 2 ends in a quote: its last four characters are no number, so the check shows 0.
  const auto quoted = RunManagerial({{"pCodigoEmpresa", "2"}, {"pConferencia", "1"}});
  // Company 2's key with the quote still finds both of its splits.
  ASSERT_EQ(quoted.Sections(8).size(), 2u);
  EXPECT_EQ(quoted.Var(quoted.Sections(8)[0], "R9"), "0");
}

TEST_F(ManagerialTest, OrdersThePostingsByDateByOriginOrAsTheProcessGivesThem) {
  struct Case {
    const char* ordenacao;
    std::vector<std::string> numbers;
  };
  // "2" and the empty value sort by date, and "3" sorts by origin (0, 1, 3 in the fixture). "1"
  // keeps the order in which the process gives the postings.
  const Case cases[] = {
      {"1", {"2001", "2001", "2001", "2001", "500", "500", "100"}},
      {"2", {"500", "500", "2001", "2001", "2001", "2001", "100"}},
      {"", {"500", "500", "2001", "2001", "2001", "2001", "100"}},
      {"3", {"100", "2001", "2001", "2001", "2001", "500", "500"}},
  };
  for (const auto& c : cases) {
    // Company 1 only, so the same seven lines are sorted in each case.
    const auto run = RunManagerial({{"pCodigoEmpresa", "1"}, {"pOrdenacao", c.ordenacao}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_EQ(Numbers(run), c.numbers) << "pOrdenacao " << c.ordenacao;
  }
}

TEST_F(ManagerialTest, AFailureEndsTheRunAfterReleasingWhatItMade) {
  struct Case {
    const char* missing;  // a module the host does not give, or nullptr
    bool emptyProcess;    // the process needs neither prepared module
    const char* message;
  };
  // A missing process module or either data module fails with that module's name. With every
  // module present, the process's own failure surfaces.
  const Case cases[] = {
      {"TnCtrDPContabilizacao", false, "Módulo do sistema não disponível: TnCtrDPContabilizacao."},
      {"TnCtrDMLctoCtrCtb", true, "Módulo do sistema não disponível: TnCtrDMLctoCtrCtb."},
      {"TnCtrDMLctoCtrGer", true, "Módulo do sistema não disponível: TnCtrDMLctoCtrGer."},
      {nullptr, false, "Falha simulada do processo"},
  };
  for (const auto& c : cases) {
    // Registering the modules again in each case undoes the module the previous case removed.
    host::printframe::RegisterStandardModules();
    if (c.emptyProcess) UseEmptyProcess();
    if (c.missing != nullptr) {
      host::printframe::UnregisterModule(c.missing);
    } else {
      // A row in NH_FALHA makes the simulated posting process raise this message.
      Exec("INSERT INTO NH_FALHA VALUES ('PostingProcess', 'Falha simulada do processo')");
    }
    const auto run = RunManagerial();
    EXPECT_TRUE(run.outcome.raised) << c.message;
    EXPECT_EQ(run.outcome.exceptionMessage, c.message);
    EXPECT_TRUE(run.Sections(8).empty()) << c.message;
    EXPECT_TRUE(run.record["leaks"].empty()) << c.message;
  }
}

TEST_F(ManagerialTest, AKeyWhoseNumberIsNoIntegerEndsTheRunWithTheConversionError) {
  // The number part of this key holds an X, so converting it raises EConvertError.
  Add({1, 1, 0, "CF00000X0000000001", 2, "2024-02-01", "21301", "11201", 1, 11, "", 2});
  Split(1, "CF00000X0000000001", 2, 1, "10.100", 1, 1);
  const auto run = RunManagerial({{"pCodigoEmpresa", "1"}});
  EXPECT_TRUE(run.outcome.raised);
  EXPECT_EQ(run.outcome.exceptionClass, "EConvertError");
  // No section 12: the error ends the run before company 1's totals print.
  EXPECT_TRUE(run.Sections(12).empty());
  EXPECT_TRUE(run.record["leaks"].empty());
}

}  // namespace
