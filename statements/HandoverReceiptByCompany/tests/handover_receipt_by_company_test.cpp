// The handover receipt by company, run through the built plug-in on small fixtures.
#include <gmock/gmock.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "HandoverCore/testing/TextForm.h"
#include "host/testing/Harness.h"
#include "support/testing/QueryPlan.h"

namespace {

using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;
using ::testing::ElementsAre;

// Two companies of the same name and a third one; establishments with full, partial and missing addresses (the
// last one in no registered municipality).
constexpr const char* kCadastros = R"sql(
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES
  (1, 'Zeta Metais Ltda'), (2, 'Alfa Comércio Ltda'), (3, 'Alfa Comércio Ltda');
INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES (1, 'Rua');
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('SP', 3550308, 'São Paulo'), ('MG', 3118601, 'Contagem');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, APELIDOESTAB, DDDFONE, NUMEROFONE, SIGLAESTADO, CODIGOMUNIC,
                   CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, COMPLENDERESTAB, BAIRROENDERESTAB) VALUES
  (1, 1, 'Zeta Matriz', '31', '33912200', 'MG', 3118601, 1, 'das Indústrias', 3300, 'Galpão 2', 'Cinco'),
  (1, 2, 'Zeta Filial', NULL, NULL, 'SP', 3550308, 1, 'Augusta', 0, NULL, 'Consolação'),
  (2, 1, 'Alfa Centro', '11', '32145678', 'SP', 3550308, 1, 'Direita', 10, NULL, NULL),
  (3, 1, 'Alfa Norte', '11', '40041234', 'SP', 3550308, 1, 'Norte', 5, NULL, NULL),
  (3, 2, 'Alfa Sem Cidade', NULL, NULL, 'SP', 9999999, 1, 'Sem Nome', 1, NULL, NULL);
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (2089, 1, 'IRPJ', '1.01'), (8109, 1, 'PIS', '1.06'), (1000, 1, 'ICMS', '2.01'), (2000, 1, 'ISS', '3.01');
INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                           DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (1, 1, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 100.00),
  (2, 2, 1, 8109, 1, '2024-03-01', '2024-03-31', '2024-04-25', 10.00),
  (3, 1, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 30.00),
  (3, 3, 2, 2089, 1, '2024-03-01', '2024-03-31', '2024-04-30', 5.00);
INSERT INTO DEBITOESTADUAL (CODIGOEMPRESA, CHAVEDEBITOEST, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                            DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (1, 1, 1, 1000, 1, '2024-03-01', '2024-03-31', '2024-04-20', 50.50),
  (2, 2, 1, 1000, 1, '2024-03-01', '2024-03-31', '2024-04-20', 7.00);
INSERT INTO DEBITOMUNICIPAL (CODIGOEMPRESA, CHAVEDEBITOMUN, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                             DATAFINAL, DATAVENCIMENTO, VALORDEBITO) VALUES
  (1, 1, 2, 2000, 1, '2024-03-01', '2024-03-31', '2024-04-10', 20.00);
)sql";

// March 2024, the period that holds every debit of the fixtures.
const Params kMarco = {{"pDataInicial", "01/03/2024"}, {"pDataFinal", "31/03/2024"}};
// The same text as the receipt line that the plug-in prints on each block's first debit.
constexpr const char* kRecebido = "Recebido em:  ........./........../..........";

// Appends extra parameters to a base list; the base is taken by value and stays untouched.
Params With(Params params, const Params& more) {
  params.insert(params.end(), more.begin(), more.end());
  return params;
}

class HandoverReceiptByCompanyTest : public host::testing::HostTest {
protected:
  // Every test starts from the same registrations and debits.
  HandoverReceiptByCompanyTest() { Exec(kCadastros); }

  // `lines` is the page length; the default of 1000 keeps a whole run on one page, and each run
  // must end without an exception or a leaked resource.
  ReportRun Recibo(const Params& params, int lines = 1000) {
    auto run = Run("HandoverReceiptByCompany", params, [lines](host::RunRequest& r) { r.definition.lines = lines; });
    EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_TRUE(run.record.at("leaks").empty()) << run.record.at("leaks").dump();
    return run;
  }

  // What the run printed: "p" a page, H its header, "=" section 8, O an observation, C the column heading, B an
  // establishment heading, D a debit (tax | due date | value | text), S a block total.
  static Strings Transcript(const ReportRun& run) {
    Strings out;
    for (const auto& e : run.record.at("events")) {
      const std::string type = e.value("type", "");
      if (type == "page") out.push_back("p");
      if (type != "section") continue;
      const auto v = [&](std::string_view name) { return run.Var(e, name); };
      // Any section not listed shows as "?" and its number, so an unexpected section fails the
      // comparison.
      switch (e.value("section", 0)) {
        case 1:
          out.push_back("H");
          break;
        case 8:
          out.push_back("=");
          break;
        case 13:
          out.push_back("O " + v("pObservacao"));
          break;
        case 9:
          out.push_back("C");
          break;
        case 12:
          out.push_back("B " + v("pNomeEmpresa") + " | " + v("pTexto"));
          break;
        case 10:
          // The receipt text is appended only when set, so only a block's first debit shows it.
          out.push_back("D " + v("pImposto") + " | " + v("pDataVcto") + " | " + v("pValorTotal") +
                        (v("pTexto").empty() ? "" : " | " + v("pTexto")));
          break;
        case 11:
          out.push_back("S " + v("pValorTotal"));
          break;
        default:
          out.push_back("?" + std::to_string(e.value("section", 0)));
      }
    }
    return out;
  }
};

TEST_F(HandoverReceiptByCompanyTest, OneBlockPerEstablishmentByCompanyName) {
  // With one page, a single header group opens the transcript.
  const auto run = Recibo(kMarco);
  const std::string recebido = std::string(" | ") + kRecebido;
  // Companies 2 and 3 share a name and sort by code under it, before Zeta; inside a block, debits
  // of the same start date sort by tax, so ICMS comes before PIS.
  EXPECT_THAT(
      Transcript(run),
      ElementsAre(
          "p", "H", "=", "C",
          // Two companies of one name stay apart, each establishment one block.
          "B Alfa Comércio Ltda - Alfa Centro | Endereço: Rua Direita, 10, São Paulo / SP        Telefone: (11) "
          "3214-5678",
          "D ICMS | 20/04/2024 | 7,00" + recebido, "D PIS | 25/04/2024 | 10,00", "S 17,00",
          "B Alfa Comércio Ltda - Alfa Norte | Endereço: Rua Norte, 5, São Paulo / SP        Telefone: (11) 4004-1234",
          "D IRPJ | 30/04/2024 | 30,00" + recebido, "S 30,00",
          // An establishment in no registered municipality: no heading, the block still prints.
          "D IRPJ | 30/04/2024 | 5,00" + recebido, "S 5,00",
          "B Zeta Metais Ltda - Zeta Matriz | Endereço: Rua das Indústrias, 3300, Galpão 2, Cinco, Contagem / MG     "
          "   Telefone: (31) 3391-2200",
          "D ICMS | 20/04/2024 | 50,50" + recebido, "D IRPJ | 30/04/2024 | 100,00", "S 150,50",
          // The number 0 and the null complement are left out with their separators; no telephone.
          "B Zeta Metais Ltda - Zeta Filial | Endereço: Rua Augusta, Consolação, São Paulo / SP",
          "D ISS | 10/04/2024 | 20,00" + recebido, "S 20,00"));
  // The period reads as start date, " a ", end date.
  EXPECT_EQ(run.Var(run.Sections(10).front(), "pPeriodo"), "01/03/2024 a 31/03/2024");
  // Seven debits in all: four federal, two state and one municipal, each counted once.
  EXPECT_EQ(run.Events("progress").size(), 7u);
  EXPECT_EQ(run.Events("progress").back().value("count", 0), 7);
  // The debits come one establishment at a time, after the count of each establishment's debits.
  std::vector<int> linhas;
  // The per-establishment debit statements in block order: Alfa Centro 2, Alfa Norte 1, Alfa Sem
  // Cidade 1, Zeta Matriz 2, Zeta Filial 1.
  for (const auto& s : run.Events("statement")) {
    if (s.value("sql", "").starts_with("select D.CODIGOEMPRESA")) linhas.push_back(s.value("rows", 0));
  }
  EXPECT_THAT(linhas, ElementsAre(2, 1, 1, 2, 1));
}

TEST_F(HandoverReceiptByCompanyTest, ObservationLinesUnderEveryPageHeader) {
  // pLinha1 is blank and pLinha2 unset, so two observations remain, the second trimmed; 14 lines
  // per page force more than one page.
  const auto run = Recibo(With(kMarco, {{"pLinha0", "Guias conferidas"},
                                        {"pLinha1", "  "},
                                        {"pLinha3", "  Pagar até o vencimento  "},
                                        {"pEscrit", "Organização Contábil São João Ltda"}}),
                          14);
  const auto transcript = Transcript(run);
  int pages = 0;
  // Each page header must be followed by section 8, the two observations and the column heading,
  // in that order.
  for (std::size_t i = 0; i < transcript.size(); ++i) {
    if (transcript[i] != "H") continue;
    ++pages;
    // Keeps the slice below from running past the end of the transcript.
    ASSERT_LT(i + 4, transcript.size());
    EXPECT_THAT(Strings(transcript.begin() + static_cast<long>(i) + 1, transcript.begin() + static_cast<long>(i) + 5),
                ElementsAre("=", "O Guias conferidas", "O Pagar até o vencimento", "C"));
  }
  // At least two pages, so the repetition is shown, and exactly one header per page.
  EXPECT_GE(pages, 2);
  EXPECT_EQ(pages, run.record.at("pages"));
  // Cut to 30 characters, which here ends in the space before "Ltda".
  EXPECT_EQ(run.record.at("values").value("pEscrit", ""), "Organização Contábil São João ");
}

TEST_F(HandoverReceiptByCompanyTest, TheEstablishmentFilterAloneRestrictsBothStatements) {
  // Only establishments numbered 2: Alfa Sem Cidade, which has no heading, then Zeta Filial.
  const auto run = Recibo(With(kMarco, {{"pCodigoEstab", "2"}}));
  EXPECT_THAT(Transcript(run),
              ElementsAre("p", "H", "=", "C", "D IRPJ | 30/04/2024 | 5,00 | " + std::string(kRecebido), "S 5,00",
                          "B Zeta Metais Ltda - Zeta Filial | Endereço: Rua Augusta, Consolação, São Paulo / SP",
                          "D ISS | 10/04/2024 | 20,00 | " + std::string(kRecebido), "S 20,00"));
  decltype(run.Events("statement")) filiais;
  for (const auto& s : run.Events("statement")) {
    if (s.value("sql", "").find("from ESTAB F") != std::string::npos) filiais.push_back(s);
  }
  // The establishment list is read once per run, with only the establishment condition in its
  // where clause.
  ASSERT_EQ(filiais.size(), 1u);
  EXPECT_NE(filiais[0].value("sql", "").find("where (F.CODIGOESTAB = 2)"), std::string::npos)
      << filiais[0].value("sql", "");
  // One row only, because Alfa Sem Cidade's municipality is not registered and the join drops it.
  EXPECT_EQ(filiais[0].value("rows", 0), 1);
  // Each establishment's debits through the index of its dates, not of the establishments of the filter.
  int partes = 0;
  // Each debit statement has a federal, a state and a municipal part; the plan line of each part
  // must search by company, establishment and a DATAFINAL range.
  for (const auto& s : run.Events("statement")) {
    const std::string sql = s.value("sql", "");
    if (!sql.starts_with("select D.CODIGOEMPRESA")) continue;
    for (const auto& linha : support::testing::PlanoDaConsulta(db.Handle(), sql)) {
      if (!linha.starts_with("SEARCH D ") && !linha.starts_with("SCAN D")) continue;
      ++partes;
      EXPECT_THAT(linha, ::testing::EndsWith("(CODIGOEMPRESA=? AND CODIGOESTAB=? AND DATAFINAL>? AND DATAFINAL<?)"));
    }
  }
  // Two establishments times three parts.
  EXPECT_EQ(partes, 2 * 3);
}

TEST_F(HandoverReceiptByCompanyTest, NetValuesPerCompanyAndAnEmptySelection) {
  Exec(R"sql(
    INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, VALORCREDITO) VALUES (1, 1, 1, 40.00), (3, 1, 1, 10.00);
    INSERT INTO CREDITOESTADUAL (CODIGOEMPRESA, CHAVEDEBITOEST, SEQ, VALORCREDITO) VALUES (1, 1, 1, 0.50);
  )sql");
  Strings totals;
  // Net values on, companies 1 and 3 only.
  const auto run = Recibo(With(kMarco, {{"pListarValorLiquido", "1"}, {"pCodigoEmpresa", "1;3"}}));
  for (const auto& s : run.Sections(11)) totals.push_back(run.Var(s, "pValorTotal"));
  // Alfa Norte 30 - 10 = 20, Alfa Sem Cidade 5, Zeta Matriz (100 - 40) + (50.50 - 0.50) = 110 and
  // Zeta Filial 20; company 3 comes first by name.
  EXPECT_THAT(totals, ElementsAre("20,00", "5,00", "110,00", "20,00"));
  // A period with no debits takes the early return: no section and no page.
  const auto empty = Recibo({{"pDataInicial", "01/01/2023"}, {"pDataFinal", "31/01/2023"}});
  EXPECT_TRUE(empty.Events("section").empty());
  EXPECT_EQ(empty.record.at("pages"), 0);
}

// The receipt as the office prints it: each block's total stands in the column of the amounts it adds up.
TEST_F(HandoverReceiptByCompanyTest, TheBlockTotalStandsUnderTheAmounts) {
  // The run rendered as text lines, for company 1 only.
  const std::string text =
      handovercore::testing::TextForm("HandoverReceiptByCompany", With(kMarco, {{"pCodigoEmpresa", "1"}}));
  // The column just after the amount that a line shows, for the lines that show one of these.
  const auto fimDoValor = [](const std::string& line, std::initializer_list<const char*> valores) {
    // Tries each amount in turn, first as a word inside the line, then at its end; the result is
    // the column just after the amount, or empty if none matches.
    for (const std::string valor : valores) {
      if (const auto at = line.find(" " + valor + " "); at != std::string::npos)
        return std::to_string(handovercore::testing::Coluna(line, at + 1 + valor.size()));
      if (line.ends_with(" " + valor)) return std::to_string(handovercore::testing::Coluna(line, line.size()));
    }
    return std::string();
  };
  Strings debitos, totais;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Debit lines start with their period; total lines hold the word Total, and 20,00 matches in
    // both kinds.
    if (line.starts_with("01/03/2024 a 31/03/2024")) debitos.push_back(fimDoValor(line, {"50,50", "100,00", "20,00"}));
    if (line.find(" Total ") != std::string::npos) totais.push_back(fimDoValor(line, {"150,50", "20,00"}));
  }
  ASSERT_EQ(debitos.size(), 3u) << text;
  // All three amounts end in one column.
  EXPECT_THAT(debitos, ElementsAre(debitos.front(), debitos.front(), debitos.front())) << text;
  // Both totals end in that same column.
  EXPECT_THAT(totais, ElementsAre(debitos.front(), debitos.front())) << text;
}

}  // namespace
