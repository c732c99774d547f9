// DuesLedgerByContractor through its built library: parameter checks, the walk of third parties with their
// headings, tax subtotals, totals and closing band, the selection of a party's debits, and the detail block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/testing/Harness.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;

// Parties 1 (with CPF), 2 (without) and 3 (nothing in the period); debits of party 1 in two companies, under the
// same key 72 in both, of two taxes.
constexpr const char* kFixture = R"sql(
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Alfa Ltda'), (2, 'Beta S.A.');
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (1007, 1, 'GPS Individual', '5'), (1163, 1, 'GPS Individual 13º', '5.01'), (2100, 1, 'GPS Empresas', '5');
INSERT INTO TERCEIRO (CODIGOTERC, NOMETERC, APELIDOTERC, CPFTERC) VALUES
  (1, 'Carlos Monteiro', 'Carlos', '28374651946'), (2, 'Paulo Souza', 'Paulo', NULL), (3, 'Rita Alves', 'Rita', '1');
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
  DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO, OBSERVDEBITO, TIPOGPS, CODIGOTERC,
  VALORREMUNERACAO, VALORSALCONTRIB, VALORCONTRIB, VALORDEDUCAO) VALUES
  (1, 72, 1, 1007, 1, '2024-01-01', '2024-01-31', '2024-02-15', 100, 0, 2, 'Obs 72', 7, 1, 909.09, 909.09, 100, 0),
  (2, 72, 1, 1007, 1, '2024-01-01', '2024-01-31', '2024-02-29', 30, 0, 1, NULL, 7, 1, 272.73, 272.73, 30, 0),
  (1, 71, 1, 1007, 1, '2024-01-01', '2024-01-31', '2024-02-10', 50, 0, 3, NULL, 8, 1, 454.55, 454.55, 50, 0),
  (1, 75, 1, 1163, 1, '2023-12-01', '2023-12-31', '2024-02-20', 20, 0, 1, NULL, 8, 1, 181.82, 181.82, 20, 0),
  (1, 73, 1, 1007, 1, '2024-01-01', '2024-01-31', '2024-02-15', 9, 1, 1, NULL, 7, 1, NULL, NULL, 9, 0),
  (1, 74, 1, 1007, 1, '2024-01-01', '2024-01-31', '2024-03-01', 60, 0, 1, NULL, 7, 1, NULL, NULL, 60, 0),
  (1, 76, 1, 2100, 1, '2024-01-01', '2024-01-31', '2024-02-15', 70, 0, 1, NULL, 1, 1, NULL, NULL, NULL, 0),
  (2, 81, 1, 1007, 1, '2024-02-01', '2024-02-29', '2024-02-15', 40, 0, 1, NULL, 7, 2, 363.64, 363.64, 40, 0);
)sql";

// Each test gets the fixture rows loaded in its constructor, before any run.
class DuesLedgerByContractorTest : public host::testing::HostTest {
protected:
  DuesLedgerByContractorTest() { Exec(kFixture); }

  ReportRun RunLedger(Params params, const std::function<void(host::RunRequest&)>& adjust = {}) {
    // The defaults select by due date over February 2024. The caller's parameters are appended
    // after them, and a repeated name takes the caller's value, as the first rejection case relies
    // on.
    Params all = {{"pTipoData", "2"}, {"pDataInicial", "01/02/2024"}, {"pDataFinal", "29/02/2024"}};
    for (auto& p : params) all.push_back(std::move(p));
    return Run("DuesLedgerByContractor", std::move(all), adjust);
  }
};

// The party's statement: opened once, re-run for each further party.
std::vector<Json> Statements(const ReportRun& run) {
  std::vector<Json> out;
  for (const auto& e : run.Events("statement")) {
    // Only statements whose SQL reads DEBITOGPS count, which leaves out the query that lists the
    // parties.
    if (e.value("sql", "").find("from DEBITOGPS") != std::string::npos) out.push_back(e);
  }
  return out;
}

// Headings, blank lines, totals and closing bands, and each debit by its key and amount.
std::vector<std::string> Trace(const ReportRun& run) {
  std::vector<std::string> out;
  // Page ends are kept in order with the sections, so page breaks show in the trace.
  for (const auto& e : run.record.at("events")) {
    const std::string type = e.value("type", "");
    if (type == "pageEnd") out.push_back("pageEnd");
    if (type != "section") continue;
    const int section = e.value("section", 0);
    // Section 8 prints RQuebra, either a party heading or an empty line. Section 10 pairs a
    // total's label with its value, and section 11 is the closing band.
    if (section == 8) {
      out.push_back("8 " + run.Var(e, "RQuebra"));
    } else if (section == 10) {
      out.push_back("10 " + run.Var(e, "RTexto") + " = " + run.Var(e, "RTotal"));
    } else if (section == 11) {
      out.push_back("11");
    } else if (section == 9 && run.Var(e, "TColuna1") == "Tipo GPS") {
      out.push_back("debit " + run.Var(e, "RColuna2"));
    }
  }
  return out;
}

TEST_F(DuesLedgerByContractorTest, RejectsEachBadParameterWithItsMessageInOrder) {
  // Each run stops at the first check that fails. With both the date type and the start date bad,
  // only the date-type message appears.
  const std::pair<Params, const char*> cases[] = {
      {{{"pTipoData", "x"}, {"pDataInicial", ""}}, "Nenhum tipo de data foi selecionado"},
      {{{"pDataInicial", "30/02/2024"}, {"pDataFinal", ""}}, "Data inicial inválida."},
      {{{"pDataFinal", "x"}}, "Data final inválida."},
      {{{"pDataInicial", "01/03/2024"}}, "Data inicial deve ser inferior a data final."},
  };
  for (const auto& [params, message] : cases) {
    const auto run = RunLedger(params);
    EXPECT_TRUE(run.outcome.raised) << message;
    EXPECT_EQ(run.outcome.exceptionMessage, message);
    // A rejected run opens no statement, prints no heading and records no leak.
    EXPECT_TRUE(Statements(run).empty()) << message;
    EXPECT_TRUE(run.Sections(8).empty()) << message;
    EXPECT_TRUE(run.record["leaks"].empty()) << message;
  }
}

TEST_F(DuesLedgerByContractorTest, PrintsEachPartysDebitsOfEveryCompanyWithTaxSubtotalsAndItsTotal) {
  const auto run = RunLedger({});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // In February, by due date, party 1 lists keys 71, 72 of company 1 and 72 of company 2 under tax
  // 1007 (50 + 100 + 30 = 180), and key 75 under tax 1163 (20), for a total of 200. Key 73 has
  // FORMADEBITO 1, key 74 falls due in March and key 76 has TIPOGPS 1, so none of them is listed.
  // Party 3 has no debit in the period and gets no heading at all.
  const std::vector<std::string> expected = {
      "8 GPS - Terceiro: 1  Carlos Monteiro  CPF: 28374651946",
      "8 ",
      "debit 50,00",  // key 71
      "8 ",
      "debit 100,00",  // key 72 of company 1, then of company 2
      "8 ",
      "debit 30,00",  // due on the last day of the period
      "10 *** Total  GPS Individual = 180,00",
      "8 ",
      "debit 20,00",
      "10 *** Total  GPS Individual 13º = 20,00",
      "8 ",
      "10 *** Total dos Débitos GPS - Terceiro = 200,00",
      "11",
      "8 GPS - Terceiro: 2  Paulo Souza  CPF: ",
      "8 ",
      "debit 40,00",
      "10 *** Total  GPS Individual = 40,00",
      "8 ",
      "10 *** Total dos Débitos GPS - Terceiro = 40,00",
      "11",
  };
  EXPECT_EQ(Trace(run), expected);

  // One statement for the run, re-run for each party with its code and the period.
  const auto statements = Statements(run);
  // Three statements: opened for party 1 and refreshed for parties 2 and 3, the last with party
  // 3's code although nothing comes back.
  ASSERT_EQ(statements.size(), 3u);
  EXPECT_EQ(statements[0]["kind"], "open");
  EXPECT_EQ(statements[0]["args"], Json::parse(R"([false, true, -1, "", true])"));
  EXPECT_EQ(statements[0]["values"], Json::parse(R"([1, "2024-02-01", "2024-02-29"])"));
  EXPECT_EQ(statements[2]["kind"], "refresh");
  EXPECT_EQ(statements[2]["values"], Json::parse(R"([3, "2024-02-01", "2024-02-29"])"));
  EXPECT_EQ(run.Events("release").size(), 1u);
  EXPECT_TRUE(run.Events("header").empty());
  std::vector<std::pair<int, int>> progress;
  // Progress is reported for each of the three parties, including the one with no lines.
  for (const auto& e : run.Events("progress")) progress.emplace_back(e["i"], e["count"]);
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_EQ(run.record["class"], "TDuesLedgerByContractor");
  EXPECT_EQ(run.record["version"], "[versao: 1.1.27.0]");
  EXPECT_TRUE(run.record["leaks"].empty());
}

TEST_F(DuesLedgerByContractorTest, PrintsTheEmployeesBlockWithTheThirdPartyGpsTypeAndTouchesNoLabel) {
  const auto run = RunLedger({{"pCodigoTerc", "1"}, {"pCodigoGrupoImposto", "5"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const auto lines = run.Sections(9);
  ASSERT_EQ(lines.size(), 20u);
  std::vector<std::string> first;
  for (std::size_t i = 5; i < 10; ++i) {  // key 72 of company 1
    std::string columns;
    for (int c = 1; c <= 3; ++c) {
      const std::string n = std::to_string(c);
      columns += (c > 1 ? "|" : "") + run.Var(lines[i], "TColuna" + n) + "|" + run.Var(lines[i], "RColuna" + n);
    }
    first.push_back(columns);
  }
  const std::vector<std::string> expected = {
      "Número Débito:|72|Valor Remuneração:|909,09|Período Inicial:|01/01/2024",
      "Imposto/Variação:|1007/1|Valor Salário Contr.:|909,09|Período Final:|31/01/2024",
      "Descrição:|GPS Individual|Valor Contribuição:|100,00|Vencimento:|15/02/2024",
      "Grupo Imposto:|5|Valor Dedução:|0,00|Observação:|Obs 72",
      "Tipo GPS|Folha Normal|Valor Débito:|100,00|Situação:|Pagamento Parcial",
  };
  EXPECT_EQ(first, expected);
  EXPECT_EQ(run.Var(lines[4], "RColuna1"), "13º Salário");  // key 71, TIPOGPS 8
  // No label event means the report's own labels stay as the definition has them.
  EXPECT_TRUE(run.Events("label").empty());
}

TEST_F(DuesLedgerByContractorTest, SelectsByPeriodEndOrDueDateAndByTaxGroup) {
  auto debits = [&](Params params) {
    std::vector<std::string> out;
    for (const auto& line : Trace(RunLedger(std::move(params)))) {
      if (line.starts_with("debit ")) out.push_back(line.substr(6));
    }
    return out;
  };
  // Period end in January: the debits due in March (74) are listed, the December one (75) is not.
  EXPECT_EQ(debits({{"pTipoData", "1"}, {"pDataInicial", "01/01/2024"}, {"pDataFinal", "31/01/2024"}}),
            (std::vector<std::string>{"50,00", "100,00", "30,00", "60,00"}));
  // Only tax 1163 belongs to group 5.01, so only its 20,00 is listed.
  EXPECT_EQ(debits({{"pCodigoGrupoImposto", "5.01"}}), std::vector<std::string>{"20,00"});
  // A group text with parentheses is outside the inclusion grammar: the run raises EConvertError
  // and records no leak.
  const auto hostile = RunLedger({{"pCodigoGrupoImposto", "5) or (1=1"}});
  EXPECT_TRUE(hostile.outcome.raised);
  EXPECT_EQ(hostile.outcome.exceptionClass, "EConvertError");
  EXPECT_TRUE(hostile.record["leaks"].empty());
}

TEST_F(DuesLedgerByContractorTest, AHeadingThatNoLongerFitsStartsANewPage) {
  // Party 2 three times: band 1 and one party (heading, blank, five lines, subtotal, blank, total, band 11) take
  // 12 lines, the second party 11 more; the third heading no longer fits with a debit (section 12, 7 lines).
  const auto run = RunLedger({}, [](host::RunRequest& r) {
    r.definition.lines = 26;
    // Crossing party 2 with three rows makes the walk meet the same party three times, each time
    // with one debit.
    r.definition.mainSql =
        "select T.* from TERCEIRO T, (select 1 union all select 2 union all select 3) where T.CODIGOTERC = 2";
  });
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  std::vector<std::string> headings;
  for (const auto& line : Trace(run)) {
    // Only page ends and party headings are kept. The third heading must come after the page end
    // instead of being printed without its block.
    if (line == "pageEnd" || line.starts_with("8 GPS")) headings.push_back(line);
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"8 GPS - Terceiro: 2  Paulo Souza  CPF: ",
                                                "8 GPS - Terceiro: 2  Paulo Souza  CPF: ", "pageEnd",
                                                "8 GPS - Terceiro: 2  Paulo Souza  CPF: "}));
}

}  // namespace
