// PostingCheckBookkeeping through its built library: what the posting process is handed, one line per accounting
// posting with its marks and account names, the company counts, sums and difference, and the modules it uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PostingCheckCore/testing/PostingFixture.h"
#include "host/PrintFrameLib.h"

namespace {

using namespace postingcheck::testing;

class BookkeepingTest : public PostingCheckTest {
protected:
  BookkeepingTest() {
    // Company 1, establishment 1 (its establishment 2 has none): a debit-only posting, a posting with both
    // accounts and a payroll posting with a credit only, to be completed by hand.
    Add({1, 1, 1, "CF000000200100001", 1, "2024-02-10", "21301", nullptr, 100.10, 11, "ref. 01/2024", 2});
    Add({1, 1, 1, "CF000000200100001", 2, "2024-02-10", "21301", "11201", 0.20, 11, "juros", 2});
    Add({1, 1, 4, "CP000000070000001", 1, "2024-02-15", nullptr, "11201", 0.10, 99, "Folha fev", 1});
    // Company 2: the same accounts under other names.
    Add({2, 1, 0, "CX000000010000001", 1, "2024-02-20", "21301", "11201", 50, 10, "", 2});
  }

  ReportRun RunBookkeeping(Params params = {}) { return RunCheck("PostingCheckBookkeeping", std::move(params)); }
};

// ---------------------------------------------------------------------------------------------------------------

TEST_F(BookkeepingTest, HandsTheProcessThePeriodTheDateKindAndThePayrollOption) {
  const auto run = RunBookkeeping({{"pContabilizar", "4"}, {"pTipoData", "2"}, {"pMovimento", "C"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const auto processes = run.Events("process");
  ASSERT_EQ(processes.size(), 4u);
  const Json expected = {
      {"pDataInicial", "01/02/2024"}, {"pDataFinal", "29/02/2024"}, {"pIndividual", "0"},   {"pGravarLctoCtb", "0"},
      {"pConferencia", "0"},          {"pTipoData", "2"},           {"pMovimento", "C"},    {"pCreditoFederal", "0"},
      {"pCreditoEstadual", "0"},      {"pCreditoMunicipal", "0"},   {"pCreditoFolha", "1"}, {"pCodigoEmpresa", "1"},
      {"pCodigoEstab", "1"}};
  EXPECT_EQ(processes[0]["params"], expected);
  // The payroll posting and the one the process always brings.
  std::vector<std::string> numbers;
  for (const auto& e : run.Sections(8)) numbers.push_back(run.Var(e, "R1") + " " + run.Var(e, "R2"));
  EXPECT_EQ(numbers, (std::vector<std::string>{"*CP 700/1", "CX 100/1"}));
}

TEST_F(BookkeepingTest, PrintsEachPostingAndTheCompanyCountsSumsAndDifference) {
  const auto run = RunBookkeeping();
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const std::vector<std::string> expected = {
      "process 1/1",
      "page 1",
      "header 1",
      "8 CF|2001|10/02/2024|21301|IRRF a Recolher|||100,10|Pagamento de IRRF ref. 01/2024|Sim",
      "8 CF|2001|10/02/2024|21301|IRRF a Recolher|11201|Banco Alfa|0,20|Pagamento de IRRF juros|Sim",
      "8 *CP|700|15/02/2024|||11201|Banco Alfa|0,10|Folha fev|Não",
      "process 1/2",  // no postings: company 1 closes after it
      "10 Total da Empresa: 0001 Alfa Ltda",
      "11",
      "12 3|2|2|1|100,30|0,30|100,00",
      "pageEnd",
      "process 2/1",
      "page 1",
      "header 2",
      "8 CX|100|20/02/2024|21301|Impostos Beta|11201|Banco Beta|50,00|Pagto. d'água|Sim",
      "10 Total da Empresa: 0002 Beta S.A.",
      "11",
      "12 1|1|1|0|50,00|50,00|0,00",
      "pageEnd",
      "process 3/1",
  };
  EXPECT_EQ(Trace(run, {"R1", "R2", "R3", "R4", "R9", "R5", "R10", "R6", "R7", "R8"},
                  {"R1", "R2", "R3", "R4", "R5", "R6", "R7"}),
            expected);
  EXPECT_TRUE(run.record["leaks"].empty());
}

// The numbers of a key are read by character as whole numbers of 32 bits: the largest one, zeros, a sign, a key
// with a letter of two bytes before them; a number beyond 32 bits, or missing, ends the run. An unregistered history,
// met again, still prints the complement alone.
TEST_F(BookkeepingTest, OriginNumbersAreWholeNumbersOf32BitsReadByCharacter) {
  struct Case {
    std::string chave;
    const char* numero;  // nullptr: the run ends with the conversion error
  };
  const Case cases[] = {
      {"CF214748364700001", "2147483647/1"}, {"CF000000000000000", "0/0"},   {"CF-00000001200003", "-12/3"},
      {"Ç1000000000500001", "5/1"},          {"CF214748364800001", nullptr}, {"CF0000000012", nullptr},
  };
  for (const Case& c : cases) {
    Exec("DELETE FROM NH_LCTOCTB_SIM");
    Add({1, 1, 0, c.chave, 1, "2024-02-10", "21301", nullptr, 1, 99, "primeiro", 2});
    Add({1, 1, 0, c.chave, 2, "2024-02-11", "21301", nullptr, 1, 99, "segundo", 2});
    const auto run = RunBookkeeping({{"pCodigoEmpresa", "1"}, {"pMovimento", "C"}});
    if (c.numero == nullptr) {
      EXPECT_EQ(run.outcome.exceptionClass, "EConvertError") << c.chave;
      EXPECT_TRUE(run.Sections(8).empty()) << c.chave;
      continue;
    }
    ASSERT_FALSE(run.outcome.raised) << c.chave << ": " << run.outcome.exceptionMessage;
    std::vector<std::string> lines;
    for (const auto& e : run.Sections(8)) lines.push_back(run.Var(e, "R2") + " " + run.Var(e, "R7"));
    EXPECT_EQ(lines,
              (std::vector<std::string>{std::string(c.numero) + " primeiro", std::string(c.numero) + " segundo"}))
        << c.chave;
  }
}

// Each line names its own accounts whatever the lines before it named: the same account again, an account the chart
// lacks, none, and the same code in the next establishment and in another company's chart.
TEST_F(BookkeepingTest, EachLineNamesItsAccountsWhateverTheLineBeforeIt) {
  Exec("DELETE FROM NH_LCTOCTB_SIM");
  const char* debitos[] = {"21301", "21301", "99999", "99999", nullptr, "21301", "11201", "21301"};
  int seq = 0;
  for (const char* debito : debitos) {
    ++seq;
    Add({1, 1, 0, "CF000000000100001", seq, "2024-02-10", debito, "11201", 1, 99, "", 2});
  }
  Add({1, 2, 0, "CF000000000200001", 1, "2024-02-10", "21301", "11201", 1, 99, "", 2});
  Add({2, 1, 0, "CF000000000300001", 1, "2024-02-10", "21301", "11201", 1, 99, "", 2});
  const auto run = RunBookkeeping({{"pOrdenacao", "1"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  std::vector<std::string> lines;
  for (const auto& e : run.Sections(8)) {
    lines.push_back(run.Var(e, "R4") + " " + run.Var(e, "R9") + " / " + run.Var(e, "R10"));
  }
  const std::vector<std::string> expected = {
      "21301 IRRF a Recolher / Banco Alfa",
      "21301 IRRF a Recolher / Banco Alfa",
      "99999  / Banco Alfa",
      "99999  / Banco Alfa",
      "  / Banco Alfa",
      "21301 IRRF a Recolher / Banco Alfa",
      "11201 Banco Alfa / Banco Alfa",
      "21301 IRRF a Recolher / Banco Alfa",
      "21301 IRRF a Recolher / Banco Alfa",
      "21301 Impostos Beta / Banco Beta",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(BookkeepingTest, NeedsTheAccountingPostingsOnly) {
  UseEmptyProcess();
  host::printframe::UnregisterModule("TnCtrDMLctoCtrGer");
  const auto withoutManagerial = RunBookkeeping({{"pCodigoEmpresa", "2"}});
  EXPECT_FALSE(withoutManagerial.outcome.raised) << withoutManagerial.outcome.exceptionMessage;

  host::printframe::UnregisterModule("TnCtrDMLctoCtrCtb");
  const auto withoutAccounting = RunBookkeeping({{"pCodigoEmpresa", "2"}});
  EXPECT_TRUE(withoutAccounting.outcome.raised);
  EXPECT_EQ(withoutAccounting.outcome.exceptionMessage, "Módulo do sistema não disponível: TnCtrDMLctoCtrCtb.");
  EXPECT_TRUE(withoutAccounting.record["leaks"].empty());
}

}  // namespace
