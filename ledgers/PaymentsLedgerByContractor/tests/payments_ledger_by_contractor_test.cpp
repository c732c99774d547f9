// PaymentsLedgerByContractor through its built library: parameter checks, the walk of third parties with their
// headings, tax subtotals and totals, the join of payments to their company's debit, and the payment lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/testing/Harness.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;

// Party 1 (with CPF) and party 2 (without). Key 71 is party 1's debit in company 1 and party 2's in company 2; key
// 72 is party 1's in both companies; 73 is below the collection limit.
constexpr const char* kFixture = R"sql(
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Alfa Ltda'), (2, 'Beta S.A.');
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (1007, 1, 'GPS Individual', '5'), (1163, 1, 'GPS Individual 13º', '5.01');
INSERT INTO TERCEIRO (CODIGOTERC, NOMETERC, APELIDOTERC, CPFTERC) VALUES
  (1, 'Carlos Monteiro', 'Carlos', '28374651946'), (2, 'Paulo Souza', 'Paulo', ''), (3, 'Rita Alves', 'Rita', '1');
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL,
  DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, TIPOGPS, CODIGOTERC) VALUES
  (1, 71, 1, 1007, 1, '2024-01-31', '2024-02-15', 100, 0, 7, 1),
  (2, 71, 1, 1007, 1, '2024-01-31', '2024-02-15', 30, 0, 7, 2),
  (1, 72, 1, 1007, 1, '2024-01-31', '2024-02-15', 50, 0, 8, 1),
  (2, 72, 1, 1007, 1, '2024-01-31', '2024-02-15', 25, 0, 8, 1),
  (1, 73, 1, 1163, 1, '2023-12-31', '2024-01-20', 9, 1, 8, 1);
INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO,
  VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
  (1, 71, 1, 1, '2024-02-14', '2024-02-15', 100, 2.5, 1.25, 'Pago com atraso'),
  (2, 71, 1, 1, '2024-02-16', '2024-02-16', 30, 0, 0, NULL),
  (2, 72, 1, 1, '2024-02-10', '2024-02-10', 25, 0, 0, ''),
  (1, 72, 1, 1, '2024-02-10', '2024-02-10', 20, 0, 0, NULL),
  (1, 72, 2, 1, '2024-03-01', '2024-03-01', 30, 0, 0, NULL),
  (1, 73, 1, 1, '2024-02-05', '2024-02-05', 9, 0, 0, NULL);
)sql";

class PaymentsLedgerByContractorTest : public host::testing::HostTest {
protected:
  // The fixture's rows are loaded before each test: three parties, two companies that share debit
  // keys 71 and 72, and payments inside and outside February.
  PaymentsLedgerByContractorTest() { Exec(kFixture); }

  ReportRun RunLedger(Params params) {
    // Defaults: 01/02/2024 to 29/02/2024 on the payment date (pTipoData 2). A test's own
    // parameters are appended after these, so a name given twice, like pTipoData 0 below, comes
    // after its default; the rejection cases expect the later value to count.
    Params all = {{"pTipoData", "2"}, {"pDataInicial", "01/02/2024"}, {"pDataFinal", "29/02/2024"}};
    for (auto& p : params) all.push_back(std::move(p));
    return Run("PaymentsLedgerByContractor", std::move(all));
  }
};

// The party's statement: opened once, re-run for each further party.
std::vector<Json> Statements(const ReportRun& run) {
  std::vector<Json> out;
  // Only statements that read CREDITOGPS count, so other queries of the run, such as the walk's
  // own, are left out.
  for (const auto& e : run.Events("statement")) {
    if (e.value("sql", "").find("from CREDITOGPS") != std::string::npos) out.push_back(e);
  }
  return out;
}

// Headings, blank lines, totals and closing bands, each payment by key and amount, and observation lines.
std::vector<std::string> Trace(const ReportRun& run) {
  std::vector<std::string> out;
  // From section 9 only the first line of each payment (label "Número Débito:") is kept, as key
  // and credit amount, so one payment makes one entry; a blank line shows as "8 ".
  for (const auto& e : run.Events("section")) {
    const int section = e.value("section", 0);
    if (section == 8) {
      out.push_back("8 " + run.Var(e, "RTexto"));
    } else if (section == 10) {
      out.push_back("10 " + run.Var(e, "RTexto") + " = " + run.Var(e, "RTotal"));
    } else if (section == 11) {
      out.push_back("11");
    } else if (section == 13) {
      out.push_back("13 " + run.Var(e, "RObservacao"));
    } else if (section == 9 && run.Var(e, "TColuna1") == "Número Débito:") {
      out.push_back("credit " + run.Var(e, "RColuna1") + " " + run.Var(e, "RColuna2"));
    }
  }
  return out;
}

TEST_F(PaymentsLedgerByContractorTest, RejectsEachBadParameterWithItsMessageInOrder) {
  // Each case changes one default and must raise the message of the first check it fails:
  // pTipoData, then each date, then the range. 31/01/2024 is a valid date but lies before the
  // 01/02/2024 start. No payment statement may run and nothing may leak.
  const std::pair<Params, const char*> cases[] = {
      {{{"pTipoData", "0"}}, "Nenhum tipo de data foi selecionado"},
      {{{"pDataInicial", "x"}}, "Data inicial inválida."},
      {{{"pDataFinal", "31/02/2024"}}, "Data final inválida."},
      {{{"pDataFinal", "31/01/2024"}}, "Data inicial deve ser inferior a data final."},
  };
  for (const auto& [params, message] : cases) {
    const auto run = RunLedger(params);
    EXPECT_TRUE(run.outcome.raised) << message;
    EXPECT_EQ(run.outcome.exceptionMessage, message);
    EXPECT_TRUE(Statements(run).empty()) << message;
    EXPECT_TRUE(run.record["leaks"].empty()) << message;
  }
}

TEST_F(PaymentsLedgerByContractorTest, ListsEachPaymentUnderTheThirdPartyOfItsOwnCompanysDebit) {
  const auto run = RunLedger({});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // Key 72 of company 1 (20) precedes company 2's (25) because the order puts C.SEQ before
  // C.CODIGOEMPRESA; its seq 2, paid on 01/03, is outside February. Subtotal 100 + 20 + 25 = 145;
  // with key 73, 145 + 9 = 154. Company 2's payment of key 71 appears only under party 2, since
  // the join matches the company as well as the key.
  const std::vector<std::string> expected = {
      "8 GPS - Terceiro: 1  Carlos Monteiro    CPF: 28374651946",
      "8 ",
      "credit 71 100,00",
      "13 Pago com atraso",
      "8 ",
      "credit 72 20,00",  // key 72 of company 1, then of company 2
      "8 ",
      "credit 72 25,00",
      "10 *** Total  GPS Individual = 145,00",
      "8 ",
      "credit 73 9,00",  // a payment of a debit below the collection limit
      "10 *** Total  GPS Individual 13º = 9,00",
      "8 ",
      "10 *** Total dos Créditos GPS - Terceiro = 154,00",
      "11",
      "8 GPS - Terceiro: 2  Paulo Souza",
      "8 ",
      "credit 71 30,00",
      "10 *** Total  GPS Individual = 30,00",
      "8 ",
      "10 *** Total dos Créditos GPS - Terceiro = 30,00",
      "11",
  };
  EXPECT_EQ(Trace(run), expected);
  const auto statements = Statements(run);
  // Three runs of the statement, one per fixture party; party 3 has no debits, so its run prints
  // nothing. The first carries party 1's code and the period ends.
  ASSERT_EQ(statements.size(), 3u);
  EXPECT_EQ(statements[0]["values"], Json::parse(R"([1, "2024-02-01", "2024-02-29"])"));
  EXPECT_EQ(run.Events("release").size(), 1u);
  EXPECT_EQ(run.record["class"], "TPaymentsLedgerByContractor");
  EXPECT_TRUE(run.record["leaks"].empty());
}

TEST_F(PaymentsLedgerByContractorTest, PrintsFourLinesWithTheirLabelsAndEmptiesAnEmptyObservation) {
  const auto run = RunLedger({{"pCodigoTerc", "1"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const auto lines = run.Sections(9);
  // Party 1 alone: four February payments of four detail lines each.
  ASSERT_EQ(lines.size(), 16u);
  std::vector<std::string> block;
  // The first payment's four lines, each column as label|value@alignment; the middle column is
  // right-aligned (1), the others left (0).
  for (std::size_t i = 0; i < 4; ++i) {
    std::string columns;
    for (int c = 1; c <= 3; ++c) {
      const std::string n = std::to_string(c);
      columns += (c > 1 ? "|" : "") + run.Var(lines[i], "TColuna" + n) + "|" + run.Var(lines[i], "RColuna" + n) + "@" +
                 std::to_string(lines[i]["labels"]["etiColuna" + n]["alignment"].get<int>());
    }
    block.push_back(columns);
  }
  const std::vector<std::string> expected = {
      "Número Débito:|71@0|Valor Crédito:|100,00@1|Período Inicial:|14/02/2024@0",
      "Imposto/Variação:|1007/1@0|Valor Juros:|1,25@1|Período Final:|31/01/2024@0",
      "Descrição:|GPS Individual@0|Valor Multa:|2,50@1|Data Pagamento:|15/02/2024@0",
      "Tipo Crédito:|Pagamento Normal@0|Tipo GPS:|Folha Normal@1||@0",
  };
  EXPECT_EQ(block, expected);
  // Entry 7 is the last line of the second payment (key 72, TIPOGPS 8), read with the Terceiros
  // table.
  EXPECT_EQ(run.Var(lines[7], "RColuna2"), "13º Salário");
  // The observation of the first payment is cleared by the next one, which has none.
  EXPECT_EQ(run.Var(lines[4], "RObservacao"), "Pago com atraso");
  EXPECT_EQ(run.Var(lines[8], "RObservacao"), "");
  // Only the first payment has a non-empty observation, so section 13 prints once.
  EXPECT_EQ(run.Sections(13).size(), 1u);
}

TEST_F(PaymentsLedgerByContractorTest, SelectsByTheDebitsPeriodEndOrThePaymentDateAndByTaxGroup) {
  auto credits = [&](Params params) {
    std::vector<std::string> out;
    for (const auto& line : Trace(RunLedger(std::move(params)))) {
      if (line.starts_with("credit ")) out.push_back(line.substr(7));
    }
    return out;
  };
  // Debits of January's period, whenever paid (72's second payment in March).
  EXPECT_EQ(credits({{"pTipoData", "1"}, {"pDataInicial", "01/01/2024"}, {"pDataFinal", "31/01/2024"}}),
            (std::vector<std::string>{"71 100,00", "72 20,00", "72 25,00", "72 30,00", "71 30,00"}));
  // Group 5.01 keeps only tax 1163, so the February run lists key 73 alone.
  EXPECT_EQ(credits({{"pCodigoGrupoImposto", "5.01"}}), std::vector<std::string>{"73 9,00"});
}

}  // namespace
