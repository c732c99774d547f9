// DuesLedgerList through its built library: parameter checks, the detail block of every debit kind, the selection
// of each kind's statement, tax, kind, establishment and company totals, the page rules, and what the run releases.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/PrintFrameLib.h"
#include "host/testing/Harness.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;

// Trace compares each heading's RQuebra text with this string to tell a ruler line from a title.
const std::string kRegua(134, '_');

// Companies 1 (two establishments), 2 and 3; taxes of every kind; the registers the statements join.
constexpr const char* kCadastros = R"sql(
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Alfa Ltda'), (2, 'Beta S.A.'), (3, 'Gama ME');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, INSCRFEDERAL, TIPOINSCR) VALUES
  (1, 1, 'Alfa Ltda', 'Alfa Centro', '34567890000130', 2),
  (1, 2, 'Alfa Ltda - Norte', 'Alfa Norte', '34567890000210', 2),
  (2, 1, 'Beta S.A.', 'Beta Sede', '45987321000160', 2),
  (3, 1, 'Gama ME', 'Gama Loja', '56741209000160', 2);
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (1708, 1, 'IRRF - Serviços', '1.02'), (1708, 2, 'IRRF - Serviços PJ', '1.02'), (2172, 1, 'COFINS', '1.07'),
  (46, 1, 'ICMS', '2'), (9001, 1, 'ISS', '3'),
  (7001, 1, 'Sind Patronal', '4.01'), (7002, 1, 'Sind Empregados', '4.02'), (7003, 1, 'Sind Autônomos', '4.03'),
  (2100, 1, 'GPS Empresas', '5'), (2100, 2, 'GPS Segurados', '5'), (1007, 1, 'GPS Individual', '5'),
  (115, 1, 'FGTS Mensal', '6');
INSERT INTO SINDICATO (CODIGOSIND, NOMESIND) VALUES (1, 'Sindicato Um');
INSERT INTO TERCEIRO (CODIGOTERC, NOMETERC) VALUES (1, 'Carlos Monteiro');
INSERT INTO FUNCIONARIO (CODIGOEMPRESA, CODIGOFUNCCONTR, NOMEFUNC) VALUES (1, 1, 'Zeca'), (1, 2, 'Ana'), (3, 1, 'Rui');
INSERT INTO ORGANOGRAMA (CODIGOEMPRESA, CODIGOESTAB, CLASSIFORGAN, DESCRORGAN) VALUES (1, 1, '01', 'Administração');
INSERT INTO OUTRAEMPRESA (CODIGOOUTEMP, NOMEOUTEMP) VALUES (1, 'Construtora Horizonte');
)sql";

// Each test starts from the same registers and then inserts only the debits it needs.
class DuesLedgerListTest : public host::testing::HostTest {
protected:
  // Every test gets companies 1 to 3, the taxes and the registers the statements join.
  DuesLedgerListTest() { Exec(kCadastros); }

  // DATALCTOCTR is always 2024-01-01, and forma defaults to 0, which keeps the debit inside the
  // collection limit condition.
  void Federal(int empresa, int chave, int estab, int imposto, int variacao, const char* final, const char* venc,
               double valor, int forma = 0) {
    Exec(
        "INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
        "DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO) VALUES (" +
        std::to_string(empresa) + ", " + std::to_string(chave) + ", " + std::to_string(estab) + ", " +
        std::to_string(imposto) + ", " + std::to_string(variacao) + ", '2024-01-01', '" + final + "', '" + venc +
        "', " + std::to_string(valor) + ", " + std::to_string(forma) + ")");
  }

  // The defaults select by due date over January 2024. The given parameters are appended after
  // them, and tests that pass pTipoData again expect their own value to take effect.
  ReportRun RunLedger(Params params, const std::function<void(host::RunRequest&)>& adjust = {}) {
    Params all = {{"pTipoData", "2"}, {"pDataInicial", "01/01/2024"}, {"pDataFinal", "31/01/2024"}};
    for (auto& p : params) all.push_back(std::move(p));
    return Run("DuesLedgerList", std::move(all), adjust);
  }
};

// What a run printed, one entry per event: pages, page ends, company headers, heading and total lines, and the
// first line of each detail block by its debit key.
std::vector<std::string> Trace(const ReportRun& run) {
  // Only the first line of each detail block is kept, so one debit gives one "debit" entry however
  // many lines it prints.
  std::vector<std::string> out;
  for (const auto& e : run.record.at("events")) {
    const std::string type = e.value("type", "");
    if (type == "page") {
      out.push_back("page " + std::to_string(e.value("pageNumber", 0)));
    } else if (type == "pageEnd") {
      out.push_back("pageEnd");
    } else if (type == "header") {
      out.push_back("header " + std::to_string(e.value("company", 0)));
    } else if (type == "section") {
      const int section = e.value("section", 0);
      // Section 10 carries titles, blank lines and rulers, and section 12 carries the total lines
      // with their text and amount.
      if (section == 10) {
        const std::string quebra = run.Var(e, "RQuebra");
        out.push_back(quebra == kRegua ? "10 ruler" : "10 " + quebra);
      } else if (section == 12) {
        out.push_back("12 " + run.Var(e, "RTexto") + " = " + run.Var(e, "RTotal"));
      } else if (section == 11 && run.Var(e, "TColuna1") == "Número Débito:") {
        out.push_back("debit " + run.Var(e, "RColuna1"));
      }
    }
  }
  return out;
}

// Keys in print order, used wherever only the selection and order matter, not the layout.
std::vector<std::string> DebitKeys(const ReportRun& run) {
  std::vector<std::string> out;
  for (const auto& e : run.Sections(11)) {
    if (run.Var(e, "TColuna1") == "Número Débito:") out.push_back(run.Var(e, "RColuna1"));
  }
  return out;
}

// The table is matched as a substring of the statement text, so "DEBITO" matches every kind's
// statement.
std::vector<Json> Statements(const ReportRun& run, std::string_view kind, std::string_view table) {
  std::vector<Json> out;
  for (const auto& e : run.Events("statement")) {
    if (e.value("kind", "") == kind && e.value("sql", "").find(table) != std::string::npos) out.push_back(e);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------------------------

TEST_F(DuesLedgerListTest, RejectsEachBadParameterWithItsMessageInOrderBeforeAnythingIsPrinted) {
  struct Case {
    Params params;
    const char* message;
  };
  // The checks run in a fixed order and the first failure raises. Case 2 has both a bad date type
  // and a bad start date but reports the date type; case 4 clears both dates and reports only the
  // start date.
  const Case cases[] = {
      {{{"pTipoData", ""}}, "Nenhum tipo de data foi selecionado"},
      {{{"pTipoData", "x"}, {"pDataInicial", "x"}}, "Nenhum tipo de data foi selecionado"},
      {{{"pTipoData", "0"}}, "Nenhum tipo de data foi selecionado"},
      {{{"pDataInicial", ""}, {"pDataFinal", ""}}, "Data inicial inválida."},
      {{{"pDataInicial", "31/02/2024"}}, "Data inicial inválida."},
      {{{"pDataFinal", "2024-01-31"}}, "Data final inválida."},
      {{{"pDataInicial", "01/02/2024"}}, "Data inicial deve ser inferior a data final."},
  };
  // A debit exists, so an empty output proves that validation stopped the run rather than the
  // selection finding nothing.
  Federal(1, 11, 1, 1708, 1, "2024-01-31", "2024-01-20", 10);
  for (const auto& c : cases) {
    const auto run = RunLedger(c.params);
    EXPECT_TRUE(run.outcome.raised) << c.message;
    EXPECT_EQ(run.outcome.exceptionClass, "Exception");
    EXPECT_EQ(run.outcome.exceptionMessage, c.message);
    EXPECT_TRUE(run.Events("section").empty()) << c.message;
    EXPECT_TRUE(run.Events("header").empty()) << c.message;
    // No debit statement may be opened before validation passes.
    EXPECT_TRUE(Statements(run, "open", "DEBITO").empty()) << c.message;
    EXPECT_TRUE(run.record["leaks"].empty()) << c.message;
  }
  // The bounds are inclusive: a due date of 20/01 is found when both dates are 20/01.
  const auto oneDay = RunLedger({{"pDataInicial", "20/01/2024"}, {"pDataFinal", "20/01/2024"}});
  EXPECT_FALSE(oneDay.outcome.raised) << oneDay.outcome.exceptionMessage;
  EXPECT_EQ(DebitKeys(oneDay), std::vector<std::string>{"11"});
}

// Sums traced: 30 + 20 = 50 for variation 1 and 10 for variation 2, so federal is 60; payroll adds
// 40 with no tax total, giving 100 for the establishment. Company 3 adds its 50 and the running
// total becomes 150.
TEST_F(DuesLedgerListTest, PrintsTaxKindEstablishmentAndRunningCompanyTotals) {
  // Company 1: federal debits of two variations of one tax (two tax totals) and a payroll debit (no tax total);
  // its second establishment and company 2 list nothing; company 3 one municipal debit.
  Federal(1, 11, 1, 1708, 1, "2024-01-31", "2024-01-20", 30);
  Federal(1, 12, 1, 1708, 1, "2024-01-31", "2024-01-20", 20);
  Federal(1, 13, 1, 1708, 2, "2024-01-31", "2024-01-20", 10);
  Exec(
      "INSERT INTO DEBITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, CODIGOESTAB, CODIGOFUNCCONTR, DATALCTOCTR, "
      "DATAVENCIMENTO, VALORDEBITO, TIPOMOVIMENTO) VALUES (1, 101, 1, 1, '2024-01-31', '2024-01-05', 40, 1)");
  Exec(
      "INSERT INTO DEBITOMUNICIPAL (CODIGOEMPRESA, CHAVEDEBITOMUN, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATAVENCIMENTO, VALORDEBITO) VALUES (3, 31, 1, 9001, 1, '2024-01-10', 50)");

  // The municipal debit has no period end, yet it is found because the default date type selects
  // by due date.
  const auto run = RunLedger({});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const std::vector<std::string> expected = {
      "page 1",
      "header 1",
      "10 Filial: 0001 - Alfa Centro",
      "10 ",
      "10 FEDERAIS",
      "10 ",
      "debit 11",
      "10 ",
      "debit 12",
      "12 *** Total  IRRF - Serviços = 50,00",
      "10 ",
      "debit 13",
      "12 *** Total  IRRF - Serviços PJ = 10,00",
      "10 ",
      "12 *** Total dos Débitos FEDERAIS = 60,00",
      "10 ruler",
      "10 Folha de Pagamento",
      "10 ",
      "debit 101",
      "10 ",
      "12 *** Total dos Débitos Folha de Pagamento = 40,00",
      "10 ruler",
      "12 *** Total da Filial  0001  Alfa Centro = 100,00",
      "12 *** Total Geral dos Débitos = 100,00",
      "10 ruler",
      "pageEnd",  // the next company starts its own page, under its own header
      "page 2",
      "header 3",
      "10 Filial: 0001 - Gama Loja",
      "10 ",
      "10 MUNICIPAIS",
      "10 ",
      "debit 31",
      "12 *** Total  ISS = 50,00",
      "10 ",
      "12 *** Total dos Débitos MUNICIPAIS = 50,00",
      "10 ruler",
      "12 *** Total da Filial  0001  Gama Loja = 50,00",
      "12 *** Total Geral dos Débitos = 150,00",
      "10 ruler",
  };
  EXPECT_EQ(Trace(run), expected);

  // The page header is built with the fixed options and the establishment parameter's text.
  const auto headers = run.Events("header");
  ASSERT_EQ(headers.size(), 2u);
  // With no establishment parameter the header receives "0".
  EXPECT_EQ(headers[0]["estab"], "0");
  EXPECT_EQ(headers[0]["options"],
            Json::parse(R"({"flags":[false,false,false,false,false,false],"bands":[8,8],"band":9,)"
                        R"("integers":[1,1],"text":""})"));
  // One progress step per establishment row.
  std::vector<std::pair<int, int>> progress;
  for (const auto& e : run.Events("progress")) progress.emplace_back(e["i"], e["count"]);
  // Four establishment rows exist, and even the ones that print nothing count a step.
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
  EXPECT_EQ(run.record["version"], "[versao: 1.1.27.0]");
  EXPECT_EQ(run.record["class"], "TDuesLedgerList");
  EXPECT_TRUE(run.record["leaks"].empty());
}

TEST_F(DuesLedgerListTest, OpensEachKindQueryOnceRefreshesItPerRowAndReleasesAll) {
  Federal(1, 11, 1, 1708, 1, "2024-01-31", "2024-01-20", 30);
  const auto run = RunLedger({});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const char* tables[] = {"DEBITOFEDERAL", "DEBITOESTADUAL", "DEBITOMUNICIPAL", "DEBITOSINDICAL",
                          "DEBITOGPS",     "DEBITOFGTS",     "DEBITOFOLHA"};
  // DEBITOSINDICAL backs three kinds and DEBITOGPS two, so each of them gets that many statements.
  const std::map<std::string, std::size_t> kindsOf = {{"DEBITOSINDICAL", 3}, {"DEBITOGPS", 2}};
  for (const char* table : tables) {
    const std::size_t kinds = kindsOf.contains(table) ? kindsOf.at(table) : 1;
    const auto opens = Statements(run, "open", std::string("from ") + table);
    EXPECT_EQ(opens.size(), kinds) << table;
    // Each statement is opened with the first establishment row's values (company 1, establishment
    // 1), then refreshed once for each of the other three rows.
    EXPECT_EQ(Statements(run, "refresh", std::string("from ") + table).size(), 3 * kinds) << table;
    for (const auto& open : opens) {
      EXPECT_EQ(open["args"], Json::parse(R"([false, true, -1, "", true])")) << table;
      EXPECT_EQ(open["values"], Json::parse(R"(["2024-01-01", "2024-01-31", 1, 1])")) << table;
    }
  }
  // One release per kind statement, ten in all.
  EXPECT_EQ(run.Events("release").size(), 10u);
  EXPECT_TRUE(run.record["leaks"].empty());
}

TEST_F(DuesLedgerListTest, ReleasesEverythingWhenAQueryFailsMidRun) {
  Federal(1, 11, 1, 1708, 1, "2024-01-31", "2024-01-20", 30);
  // Only the payroll statement joins FUNCIONARIO, and payroll is the last kind in the walk, so
  // everything before it has already run.
  Exec("DROP TABLE FUNCIONARIO");  // the payroll statement, the last one, cannot be prepared
  const auto run = RunLedger({});
  ASSERT_TRUE(run.outcome.raised);
  EXPECT_EQ(run.outcome.exceptionClass, "EDatabaseError");
  // The federal debit printed before the failure stays in the output.
  EXPECT_EQ(DebitKeys(run), std::vector<std::string>{"11"});
  // Nine releases: every statement that was opened before the payroll one failed.
  EXPECT_EQ(run.Events("release").size(), 9u);
  EXPECT_TRUE(run.record["leaks"].empty());
}

// ---------------------------------------------------------------------------------------------------------------
// The detail block of every kind, in the walk order 1, 2, 3, 4, 6, 7, 5, 8, 9, 10: caption, value and label
// alignment of each column of each line.

constexpr const char* kDebitosDeTodosOsTipos = R"sql(
INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
  DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO, OBSERVDEBITO, NUMEROREF, BASECALCULO,
  BASECALCULOACUM, ALIQUOTASF, NUMEROQUOTA) VALUES
  (1, 11, 1, 1708, 1, '2024-01-01', '2024-01-31', '2024-01-20', 1234.5, 0, 2, 'Obs fed', 'REF-9', 12345.6, 99999.99,
   1.5, 2);
INSERT INTO DEBITOESTADUAL (CODIGOEMPRESA, CHAVEDEBITOEST, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
  DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO, OBSERVDEBITO) VALUES
  (1, 21, 1, 46, 1, '2024-01-01', '2024-01-31', '2024-01-15', 500, 2, 1, 'Obs est');
INSERT INTO DEBITOMUNICIPAL (CODIGOEMPRESA, CHAVEDEBITOMUN, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
  DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO, OBSERVDEBITO) VALUES
  (1, 31, 1, 9001, 1, '2024-01-01', '2024-01-31', '2024-01-10', 80.25, 0, 3, NULL);
INSERT INTO DEBITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
  DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO, TIPODEBITO, CODIGOSIND, CODIGOTERC,
  CAPITALEMPRESA, RESULTEMPRESA, CAPITALESTAB, RESULTESTAB, BASECONTRIB, FUNCCONTRIB, TOTALREM, TOTALFUNC,
  FUNCNAOCONTRIB, VALORREAL, VALORINDEVIDO) VALUES
  (1, 41, 1, 7001, 1, '2024-01-01', '2024-01-31', '2024-01-31', 480, 0, 1, 1, 1, NULL,
   150000, 720, 100000, 480, 100000, NULL, NULL, NULL, NULL, 480, 0),
  (1, 42, 1, 7002, 1, '2024-01-01', '2024-01-31', '2024-01-30', 96.5, 0, 1, 2, 1, NULL,
   NULL, NULL, NULL, NULL, NULL, 1, 2895, 3, 2, 96.5, 0),
  (1, 43, 1, 7003, 1, '2024-01-01', '2024-01-31', '2024-01-29', 120, 0, 3, 3, 1, 1,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 120, 10);
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
  DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO, OBSERVDEBITO, TIPOGPS, CODIGOTERC,
  CLASSIFORGAN, CODIGOOUTEMP, VALORSEGURADO, VALOREMPRESA, TERCEIROS, VALORTERCEIRO, VALORDEDUCAO,
  VALORCOMPENSACAOMOBRA, VALORCOMPENSACAO, VALORSALCONTRIBFUNC, VALORSALCONTRIBDIR, VALORSALCONTRIBTERC,
  VALORREMUNERACAO, VALORSALCONTRIB, VALORCONTRIB) VALUES
  (1, 51, 1, 2100, 1, '2024-01-01', '2024-01-31', '2024-01-20', 5432.1, 0, 1, 'Obs gps', 10, NULL,
   '01', 1, 1480, 3441.2, 115, 536.5, 25.6, 0, 1234.5, 16500, 2000, 0, NULL, NULL, NULL),
  (1, 52, 1, 2100, 2, '2024-01-01', '2024-01-31', '2024-01-20', 3456, 0, 2, NULL, 6, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 38400, 38400, 3456);
INSERT INTO DEBITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
  DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO, OBSERVDEBITO, BASECALCULO) VALUES
  (1, 91, 1, 115, 1, '2024-01-01', '2024-01-31', '2024-01-07', 880, 0, 1, 'Obs fgts', 11000);
INSERT INTO DEBITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, CODIGOESTAB, CODIGOFUNCCONTR, DATALCTOCTR, DATAVENCIMENTO,
  VALORDEBITO, OBSERVDEBITO, SITUACAODEBITO, TIPOMOVIMENTO) VALUES
  (1, 101, 1, 1, '2024-01-31', '2024-01-05', 2500, 'Adiantamento', 1, 3);
)sql";

// One expected detail line, with the three captions and values joined by "|" and one alignment
// digit per label.
struct LinhaEsperada {
  int section;
  const char* columns;     // TColuna1|RColuna1|TColuna2|RColuna2|TColuna3|RColuna3
  const char* alignments;  // of etiColuna1..3 when the line printed
};

// The union and GPS rows carry TIPODEBITO and TIPOGPS values that place each one in a single kind,
// so every block prints exactly once.
TEST_F(DuesLedgerListTest, PrintsTheDetailBlockOfEveryKind) {
  Exec(kDebitosDeTodosOsTipos);
  const LinhaEsperada expected[] = {
      // 1 federal
      {11, "Número Débito:|11|Alíquota:|1,50|Período Inicial:|01/01/2024", "010"},
      {11, "Imposto/Variação:|1708 / 1|Base Cálculo:|12.345,60|Período Final:|31/01/2024", "010"},
      {11, "Descrição:|IRRF - Serviços|Base Cálculo Acum.:|99.999,99|Vencimento:|20/01/2024", "010"},
      {11, "Grupo Imposto:|1.02|Valor Débito:|1.234,50|Número Referência:|REF-9", "010"},
      {11, "Número Quota:|2ª Quota|Situação:|Pagamento Parcial|Observação:|Obs fed", "010"},
      // 2 state
      {11, "Número Débito:|21|Forma Débito:|Acumulado|Período Inicial:|01/01/2024", "000"},
      {11, "Imposto/Variação:|46 / 1|Valor Débito:|500,00|Período Final:|31/01/2024", "010"},
      {11, "Descrição:|ICMS|||Data Vencimento:|15/01/2024", "010"},
      {11, "Grupo Imposto:|2|Situação:|Aberto|Observação:|Obs est", "010"},
      // 3 municipal
      {11, "Número Débito:|31|Forma Débito:|Normal|Período Inicial:|01/01/2024", "000"},
      {11, "Imposto/Variação:|9001 / 1|Valor Débito:|80,25|Período Final:|31/01/2024", "010"},
      {11, "Descrição:|ISS|||Data Vencimento:|10/01/2024", "010"},
      {11, "Grupo Imposto:|3|Situação:|Quitado|Observação:|", "010"},
      // 4 union, companies
      {11, "Número Débito:|41|Valor Real:|480,00|Período Inicial:|01/01/2024", "010"},
      {11, "Imposto/Variação:|7001 / 1|Valor Indevido:|0,00|Período Final:|31/01/2024", "010"},
      {11, "Descrição:|Sind Patronal|Valor Débito:|480,00|Vencimento:|31/01/2024", "010"},
      {11, "Grupo Imposto:|4.01|Situação:|Aberto|Base Contribuição:|100.000,00", "010"},
      {11, "Capital Empresa:|150.000,00|Capital Filial:|100.000,00|Sindicato:|Sindicato Um", "010"},
      {11, "Resultado Empresa:|720,00|Resultado Filial:|480,00||", "010"},
      // 6 union, employees
      {11, "Número Débito:|42|Valor Real:|96,50|Período Inicial:|01/01/2024", "010"},
      {11, "Imposto/Variação:|7002 / 1|Valor Indevido:|0,00|Período Final:|31/01/2024", "010"},
      {11, "Descrição:|Sind Empregados|Valor Débito:|96,50|Vencimento:|30/01/2024", "010"},
      {11, "Grupo Imposto:|4.02|Situação:|Aberto|Sindicato:|Sindicato Um", "010"},
      {11, "Total Funcionários:|3|Func. Contribuem:|1|Func. não Contribuem:|2", "010"},
      {11, "Total Remuneração:|2.895,00||||", "010"},
      // 7 union, third parties
      {11, "Número Débito:|43|Valor Real:|120,00|Período Inicial:|01/01/2024", "010"},
      {11, "Imposto/Variação:|7003 / 1|Valor Indevido:|10,00|Período Final:|31/01/2024", "010"},
      {11, "Descrição:|Sind Autônomos|Valor Débito:|120,00|Vencimento:|29/01/2024", "010"},
      {11, "Grupo Imposto:|4.03|Situação:|Quitado|Sindicato:|Sindicato Um", "010"},
      {11, "Terceiro:|Carlos Monteiro||||", "010"},
      // 5 social security, companies; the extra line keeps line 7's column 2 and its labels
      {11, "Número Débito:|51|Valor Terceiro:|536,50|Período Inicial:|01/01/2024", "010"},
      {11, "Imposto/Variação:|2100/1|Valor Dedução:|25,60|Período Final:|31/01/2024", "010"},
      {11, "Descrição:|GPS Empresas|Valor Comp. Mão Obra:|0,00|Vencimento:|20/01/2024", "010"},
      {11, "Grupo Imposto:|5|Valor Compensação:|1.234,50|Valor Débito:|5.432,10", "010"},
      {11, "Valor Segurado:|1.480,00|Valor Sal.Contr.Func.:|16.500,00|Situação:|Aberto", "010"},
      {11, "Valor Empresa:|3.441,20|Valor Sal.Contr.Dir.:|2.000,00|Organograma:|Administração", "010"},
      {11, "Código Terceiros:|115,00|Valor Sal.Contr.Ter.:|0,00|Observação:|Obs gps", "010"},
      {15,
       "Outra Empresa:|Construtora Horizonte|Valor Sal.Contr.Ter.:|0,00|Tipo GPS|Folha Complementar - Diferença de "
       "Salário",
       "010"},
      // 8 social security, employees
      {11, "Número Débito:|52|Valor Remuneração:|38.400,00|Período Inicial:|01/01/2024", "010"},
      {11, "Imposto/Variação:|2100/2|Valor Salário Contr.:|38.400,00|Período Final:|31/01/2024", "010"},
      {11, "Descrição:|GPS Segurados|Valor Contribuição:|3.456,00|Vencimento:|20/01/2024", "010"},
      {11, "Grupo Imposto:|5|Valor Dedução:|0,00|Observação:|", "010"},
      {11, "Tipo GPS|13º Salário|Valor Débito:|3.456,00|Situação:|Pagamento Parcial", "010"},
      // 9 FGTS
      {11, "Número Débito:|91|Base Cálculo:|11.000,00|Período Inicial:|01/01/2024", "010"},
      {11, "Imposto/Variação:|115 / 1|Valor Débito:|880,00|Período Final:|31/01/2024", "010"},
      {11, "Descrição:|FGTS Mensal|Situação:|Aberto|Vencimento:|07/01/2024", "010"},
      {11, "Grupo Imposto:|6|||Observação:|Obs fgts", "010"},
      // 10 payroll
      {11, "Número Débito:|101|Valor Débito:|2.500,00|Vencimento:|05/01/2024", "010"},
      {11, "Tipo Movimento:|Adiantamento Salarial|Situação:|Aberto|Funcionário:|Zeca", "010"},
      {11, "Observação:|Adiantamento||||", "010"},
  };

  // One company and one establishment, so no establishment heading sits between the blocks.
  const auto run = RunLedger({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  std::vector<Json> lines;
  for (const auto& e : run.Events("section")) {
    if (e["section"] == 11 || e["section"] == 15) lines.push_back(e);
  }
  // An exact count, so a missing or extra line in any block fails here before the per-line checks.
  ASSERT_EQ(lines.size(), std::size(expected));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Json& e = lines[i];
    std::string columns;
    std::string alignments;
    for (int c = 1; c <= 3; ++c) {
      const std::string n = std::to_string(c);
      columns += (c > 1 ? "|" : "") + run.Var(e, "TColuna" + n) + "|" + run.Var(e, "RColuna" + n);
      alignments += std::to_string(e["labels"]["etiColuna" + n]["alignment"].get<int>());
    }
    EXPECT_EQ(e["section"], expected[i].section) << "line " << i;
    EXPECT_EQ(columns, expected[i].columns) << "line " << i;
    EXPECT_EQ(alignments, expected[i].alignments) << "line " << i << ": " << expected[i].columns;
  }

  // The extra line of kind 5 writes columns 1 and 3 only and touches no label.
  const auto& events = run.record["events"];
  // Collects what changes between the seventh GPS line and the extra section 15 line: any label
  // event and the columns that line sets.
  std::vector<std::string> sinceLine7;
  bool inExtra = false;
  for (const auto& e : events) {
    if (e["type"] == "section" && e["section"] == 11 && run.Var(e, "TColuna1") == "Código Terceiros:") {
      inExtra = true;
    } else if (inExtra && e["type"] == "section" && e["section"] == 15) {
      for (const auto& name : e["changed"]) sinceLine7.push_back(name);
      break;
    } else if (inExtra && e["type"] == "label") {
      sinceLine7.push_back("label " + e["name"].get<std::string>());
    }
  }
  EXPECT_EQ(sinceLine7, (std::vector<std::string>{"TColuna1", "RColuna1", "TColuna3", "RColuna3"}));

  // Each caption, then its label, then its value.
  std::vector<std::string> firstLine;
  // The three alignment label events come before the first detail line, whose columns are set
  // caption first, then value.
  for (const auto& e : events) {
    if (e["type"] == "label") firstLine.push_back(e["name"]);
    if (e["type"] == "section" && e["section"] == 11) {
      firstLine.insert(firstLine.end(), e["changed"].begin(), e["changed"].end());
      break;
    }
  }
  EXPECT_EQ(firstLine, (std::vector<std::string>{"etiColuna1", "etiColuna2", "etiColuna3", "TColuna1", "RColuna1",
                                                 "TColuna2", "RColuna2", "TColuna3", "RColuna3"}));
}

// The federal debit leaves period, rate and quota null; the state one leaves its form null; the
// GPS one points at an organogram class and another company that have no rows, and its TIPOGPS of
// 9 still falls in the company list.
TEST_F(DuesLedgerListTest, NullColumnsPrintEmptyTextsZeroAmountsAndTheTextOfCodeZero) {
  Exec(
      "INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATAVENCIMENTO, NUMEROQUOTA) VALUES (1, 11, 1, 1708, 1, '2024-01-20', NULL)");
  Exec(
      "INSERT INTO DEBITOESTADUAL (CODIGOEMPRESA, CHAVEDEBITOEST, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATAVENCIMENTO) VALUES (1, 21, 1, 46, 1, '2024-01-15')");
  Exec(
      "INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATAVENCIMENTO, TIPOGPS, CLASSIFORGAN, CODIGOOUTEMP) VALUES (1, 51, 1, 2100, 1, '2024-01-20', 9, '07', 7)");
  const auto run = RunLedger({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  std::map<std::string, std::string> values;  // caption -> value, of the last line that printed it
  for (const auto& e : run.Events("section")) {
    if (e["section"] != 11 && e["section"] != 15) continue;
    for (int c = 1; c <= 3; ++c) {
      const std::string n = std::to_string(c);
      // The key includes the section, so a caption printed on both a section 11 and a section 15
      // line keeps both values.
      values[run.Var(e, "TColuna" + n) + " (" + std::to_string(e["section"].get<int>()) + ")"] =
          run.Var(e, "RColuna" + n);
    }
  }
  // A caption that never printed is no empty value.
  const auto printed = [&values](const std::string& caption) {
    const auto found = values.find(caption);
    return found == values.end() ? std::string("(not printed)") : found->second;
  };
  // Null amounts print as 0,00, while null dates and texts print empty.
  EXPECT_EQ(printed("Alíquota: (11)"), "0,00");
  EXPECT_EQ(printed("Período Inicial: (11)"), "");  // a null date prints empty, not the zero date
  EXPECT_EQ(printed("Período Final: (11)"), "");
  EXPECT_EQ(printed("Número Referência: (11)"), "");
  EXPECT_EQ(printed("Número Quota: (11)"), "");
  // A null debit form prints the text of code zero.
  EXPECT_EQ(printed("Forma Débito: (11)"), "Normal");
  EXPECT_EQ(printed("Observação: (11)"), "");
  EXPECT_EQ(printed("Organograma: (11)"), "");
  EXPECT_EQ(printed("Código Terceiros: (11)"), "0,00");
  EXPECT_EQ(printed("Outra Empresa: (15)"), "");
  EXPECT_EQ(printed("Tipo GPS (15)"), "");
  EXPECT_TRUE(run.record["leaks"].empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Selection.

TEST_F(DuesLedgerListTest, DateTypeOneSelectsByPeriodEndOthersByDueDatePayrollAlwaysByDueDate) {
  // Two debits that swap months between period end and due date, so each selection mode picks a
  // different one.
  Federal(1, 11, 1, 1708, 1, "2024-01-31", "2024-02-20", 10);  // period end in January, due in February
  Federal(1, 12, 1, 1708, 1, "2023-12-31", "2024-01-20", 10);  // period end in December, due in January
  Exec(
      "INSERT INTO DEBITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, CODIGOESTAB, CODIGOFUNCCONTR, DATALCTOCTR, "
      "DATAVENCIMENTO, VALORDEBITO) VALUES "
      "(1, 101, 1, 1, '2024-01-31', '2024-01-05', 1), "  // Zeca
      "(1, 102, 1, 2, '2024-01-31', '2024-01-05', 1), "  // Ana, same day: before Zeca
      "(1, 103, 1, 1, '2024-01-10', '2024-01-03', 1), "  // earlier due date
      "(1, 104, 1, 1, '2024-01-15', '2024-02-05', 1)");  // posted in January, due in February
  const Params one = {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}};
  // By period end: 11 from the federal kind, then payroll by due date and employee name. 103 is
  // due on the 3rd; 102 and 101 share the 5th and are ordered by name; 104, due in February, is
  // left out.
  auto byPeriod = RunLedger({{"pTipoData", "1"}, one[0], one[1]});
  EXPECT_EQ(DebitKeys(byPeriod), (std::vector<std::string>{"11", "103", "102", "101"}));
  // Date type 7 behaves like 2: every value other than 1 selects by due date.
  for (const char* tipoData : {"2", "7"}) {
    auto byDueDate = RunLedger({{"pTipoData", tipoData}, one[0], one[1]});
    EXPECT_EQ(DebitKeys(byDueDate), (std::vector<std::string>{"12", "103", "102", "101"})) << tipoData;
  }
  const auto folha = Statements(byPeriod, "open", "DEBITOFOLHA");
  ASSERT_EQ(folha.size(), 1u);
  // Even with date type 1, the payroll statement filters on the due date.
  EXPECT_NE(folha[0]["sql"].get<std::string>().find(" where D.DATAVENCIMENTO between :pDataInicial and :pDataFinal "),
            std::string::npos);
}

TEST_F(DuesLedgerListTest, SelectsEachKindFromItsTableAndNeverListsDebitsOutsideTheCollectionLimit) {
  // Form 1 (debit 11) is excluded and form 2 (debit 12) is listed; 44 and 599 are form 1 as well
  // and must not appear.
  Federal(1, 11, 1, 1708, 1, "2024-01-31", "2024-01-20", 10, /*forma*/ 1);
  Federal(1, 12, 1, 1708, 1, "2024-01-31", "2024-01-20", 10, /*forma*/ 2);
  Exec(
      "INSERT INTO DEBITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATAVENCIMENTO, VALORDEBITO, TIPODEBITO, CODIGOSIND, CODIGOTERC, FORMADEBITO) VALUES "
      "(1, 41, 1, 7001, 1, '2024-01-20', 1, 1, 1, NULL, 0), (1, 42, 1, 7002, 1, '2024-01-20', 1, 2, 1, NULL, 0), "
      "(1, 43, 1, 7003, 1, '2024-01-20', 1, 3, 1, 1, 0), (1, 44, 1, 7001, 1, '2024-01-20', 1, 1, 1, NULL, 1)");
  std::string gps =
      "INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATAVENCIMENTO, VALORDEBITO, TIPOGPS, FORMADEBITO) VALUES ";
  // TIPOGPS 1 to 10, one debit each, keyed 500 + type, so each key shows which list took it. 508
  // is in neither list and must not appear.
  for (int tipo = 1; tipo <= 10; ++tipo) {
    gps += (tipo > 1 ? ", " : "") + std::string("(1, ") + std::to_string(500 + tipo) +
           ", 1, 2100, 1, '2024-01-20', 1, " + std::to_string(tipo) + ", 0)";
  }
  Exec(gps + ", (1, 599, 1, 2100, 1, '2024-01-20', 1, 1, 1)");
  Exec(
      "INSERT INTO DEBITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, CODIGOESTAB, CODIGOFUNCCONTR, DATAVENCIMENTO, "
      "VALORDEBITO) VALUES (1, 101, 1, 1, '2024-01-05', 1)");

  const auto run = RunLedger({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  std::vector<std::string> blocks;  // kind titles and debit keys in print order
  for (const auto& line : Trace(run)) {
    if (line.starts_with("debit ") || (line.starts_with("10 ") && line != "10 " && line != "10 ruler"))
      blocks.push_back(line);
  }
  // Kinds with no selected rows (state, municipal, FGTS) print no title at all.
  const std::vector<std::string> expected = {
      "10 FEDERAIS",
      "debit 12",
      "10 SINDICAIS - EMPRESAS",
      "debit 41",
      "10 SINDICAIS - FUNCIONARIOS",
      "debit 42",
      "10 SINDICAIS - TERCEIROS",
      "debit 43",
      "10 GPS - EMPRESAS",
      "debit 501",
      "debit 502",
      "debit 503",
      "debit 504",
      "debit 507",
      "debit 509",
      "debit 510",
      "10 GPS - FUNCIONÁRIOS",
      "debit 505",
      "debit 506",
      "10 Folha de Pagamento",
      "debit 101",
  };
  EXPECT_EQ(blocks, expected);
}

TEST_F(DuesLedgerListTest, TaxGroupsLimitKindsOneToNineAndLeaveThePayrollOut) {
  Federal(1, 11, 1, 1708, 1, "2024-01-31", "2024-01-20", 10);
  Federal(1, 12, 1, 2172, 1, "2024-01-31", "2024-01-20", 10);
  Exec(
      "INSERT INTO DEBITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATAVENCIMENTO, VALORDEBITO) VALUES (1, 91, 1, 115, 1, '2024-01-07', 5)");
  Exec(
      "INSERT INTO DEBITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, CODIGOESTAB, CODIGOFUNCCONTR, DATAVENCIMENTO, "
      "VALORDEBITO) VALUES (1, 101, 1, 1, '2024-01-05', 1)");

  // The spaces around and between the codes are accepted. Group 1.02 keeps the IRRF debit 11 and
  // group 6 keeps the FGTS debit 91, while COFINS (1.07) is left out.
  const auto run = RunLedger({{"pCodigoGrupoImposto", " 1.02; 6 "}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(DebitKeys(run), (std::vector<std::string>{"11", "91"}));
  EXPECT_TRUE(Statements(run, "open", "DEBITOFOLHA").empty());
  // Nine statements, because the payroll kind is skipped before its statement is built or opened.
  EXPECT_EQ(Statements(run, "open", "DEBITO").size(), 9u);
  EXPECT_EQ(run.Events("release").size(), 9u);

  // Group text is checked by the host's builder: anything but group codes raises, and the run releases all.
  const auto hostile = RunLedger({{"pCodigoGrupoImposto", "1' or '1' = '1"}});
  ASSERT_TRUE(hostile.outcome.raised);
  EXPECT_EQ(hostile.outcome.exceptionClass, "EConvertError");
  EXPECT_TRUE(Statements(hostile, "open", "DEBITO").empty());
  EXPECT_TRUE(hostile.Events("section").empty());
  EXPECT_TRUE(hostile.record["leaks"].empty());
}

TEST_F(DuesLedgerListTest, CompanyAndEstablishmentParametersSelectTheRows) {
  Federal(1, 11, 1, 1708, 1, "2024-01-31", "2024-01-20", 10);
  Federal(1, 12, 2, 1708, 1, "2024-01-31", "2024-01-20", 10);
  Federal(3, 13, 1, 1708, 1, "2024-01-31", "2024-01-20", 10);
  // Company 1 has two establishments, and both are listed.
  EXPECT_EQ(DebitKeys(RunLedger({{"pCodigoEmpresa", "1"}})), (std::vector<std::string>{"11", "12"}));
  // A range is accepted: company 2 has no debits, so only company 3's debit comes out.
  EXPECT_EQ(DebitKeys(RunLedger({{"pCodigoEmpresa", "2-3"}})), (std::vector<std::string>{"13"}));
  // An establishment code selects that code in every company; only company 1 has an establishment
  // 2.
  EXPECT_EQ(DebitKeys(RunLedger({{"pCodigoEstab", "2"}})), (std::vector<std::string>{"12"}));
  EXPECT_EQ(DebitKeys(RunLedger({{"pCodigoEstab", ""}})), (std::vector<std::string>{"11", "12", "13"}));
  // A text that is no whole number reads as 0: every establishment, each under its own heading.
  for (const char* estab : {"x", "1.5", "2x"}) {
    // Three headings show that "all establishments" mode is chosen, not a single one.
    const auto all = RunLedger({{"pCodigoEstab", estab}});
    EXPECT_EQ(DebitKeys(all), (std::vector<std::string>{"11", "12", "13"})) << estab;
    std::size_t headings = 0;
    for (const auto& line : Trace(all)) headings += line.starts_with("10 Filial: ");
    EXPECT_EQ(headings, 3u) << estab;
  }
  // A company text that is not codes or ranges raises EConvertError.
  const auto hostile = RunLedger({{"pCodigoEmpresa", "1 or 1=1"}});
  EXPECT_TRUE(hostile.outcome.raised);
  EXPECT_EQ(hostile.outcome.exceptionClass, "EConvertError");
}

// ---------------------------------------------------------------------------------------------------------------
// Pages.

TEST_F(DuesLedgerListTest, WithAllEstablishmentsEachStartsANewPageAfterTheFirstAndNoBlockIsSplit) {
  for (int chave = 11; chave <= 14; ++chave) Federal(1, chave, 1, 1708, 1, "2024-01-31", "2024-01-20", 10);
  Federal(1, 21, 2, 1708, 1, "2024-01-31", "2024-01-20", 10);
  Federal(3, 31, 1, 1708, 1, "2024-01-31", "2024-01-20", 10);
  // A 30-line page, so four detail blocks of one establishment do not fit on one page.
  const auto run = RunLedger({}, [](host::RunRequest& r) { r.definition.lines = 30; });
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;

  const std::vector<std::string> expected = {
      "page 1",
      "header 1",
      "10 Filial: 0001 - Alfa Centro",
      "10 ",
      "10 FEDERAIS",
      "10 ",
      "debit 11",
      "10 ",
      "debit 12",
      "10 ",
      "debit 13",
      "10 ",
      "pageEnd",  // the fourth debit no longer fits (section 14)
      "page 2",
      "header 1",
      "debit 14",
      "12 *** Total  IRRF - Serviços = 40,00",
      "10 ",
      "12 *** Total dos Débitos FEDERAIS = 40,00",
      "10 ruler",
      "12 *** Total da Filial  0001  Alfa Centro = 40,00",
      "pageEnd",  // from page 2 on, each establishment on a page of its own
      "page 3",
      "header 1",
      "10 Filial: 0002 - Alfa Norte",
      "10 ",
      "10 FEDERAIS",
      "10 ",
      "debit 21",
      "12 *** Total  IRRF - Serviços = 10,00",
      "10 ",
      "12 *** Total dos Débitos FEDERAIS = 10,00",
      "10 ruler",
      "12 *** Total da Filial  0002  Alfa Norte = 10,00",
      "12 *** Total Geral dos Débitos = 50,00",
      "10 ruler",
      "pageEnd",
      "page 4",
      "header 3",
      "10 Filial: 0001 - Gama Loja",
      "10 ",
      "10 FEDERAIS",
      "10 ",
      "debit 31",
      "12 *** Total  IRRF - Serviços = 10,00",
      "10 ",
      "12 *** Total dos Débitos FEDERAIS = 10,00",
      "10 ruler",
      "12 *** Total da Filial  0001  Gama Loja = 10,00",
      "12 *** Total Geral dos Débitos = 60,00",
      "10 ruler",
  };
  EXPECT_EQ(Trace(run), expected);
  // Page changes come from the fit tests and from the start of each establishment, never from an
  // explicit page break.
  EXPECT_TRUE(run.Events("pageBreak").empty());
  EXPECT_EQ(run.record["pages"], 4);
}

TEST_F(DuesLedgerListTest, ASingleEstablishmentHasNoHeadingAndNoPageEndOfItsOwn) {
  for (int chave = 11; chave <= 14; ++chave) Federal(1, chave, 2, 1708, 1, "2024-01-31", "2024-01-20", 10);
  // The same four debits as one establishment: its own page break comes only from the fit test.
  const auto run = RunLedger({{"pCodigoEstab", "2"}}, [](host::RunRequest& r) { r.definition.lines = 30; });
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  for (const auto& line : Trace(run)) EXPECT_FALSE(line.starts_with("10 Filial")) << line;
  EXPECT_EQ(run.Events("pageEnd").size(), 1u);  // the fit test before the fourth debit only
  // The header receives the establishment parameter's text.
  EXPECT_EQ(run.Events("header")[0]["estab"], "2");
}

TEST_F(DuesLedgerListTest, BlankLinesAndRulersPrintOnlyWhenTheyFit) {
  Federal(1, 11, 1, 1708, 1, "2024-01-31", "2024-01-20", 10);
  const auto traceWith = [&](int lines) {
    return Trace(RunLedger({{"pCodigoEstab", "1"}, {"pCodigoEmpresa", "1"}}, [lines](host::RunRequest& r) {
      r.definition.lines = lines;
      // Section 14's height is raised to 5 so its fit test matches the five-line detail block of
      // one federal debit.
      r.definition.sections[14].height = 5;
    }));
  };
  // Header band and company header: 4 lines; title 5, blank 6, the debit 7-11, tax total 12.
  const std::vector<std::string> blankDropped = {
      "page 1",
      "header 1",
      "10 FEDERAIS",
      "10 ",
      "debit 11",
      "12 *** Total  IRRF - Serviços = 10,00",
      "page 2",
      "header 1",
      "12 *** Total dos Débitos FEDERAIS = 10,00",
      "10 ruler",
      "12 *** Total da Filial  0001  Alfa Centro = 10,00",
      "12 *** Total Geral dos Débitos = 10,00",
      "10 ruler",
  };
  EXPECT_EQ(traceWith(12), blankDropped);
  const std::vector<std::string> rulerDropped = {
      "page 1",
      "header 1",
      "10 FEDERAIS",
      "10 ",
      "debit 11",
      "12 *** Total  IRRF - Serviços = 10,00",
      "10 ",
      "12 *** Total dos Débitos FEDERAIS = 10,00",
      "page 2",
      "header 1",
      "12 *** Total da Filial  0001  Alfa Centro = 10,00",
      "12 *** Total Geral dos Débitos = 10,00",
      "10 ruler",
  };
  EXPECT_EQ(traceWith(14), rulerDropped);
}

// ---------------------------------------------------------------------------------------------------------------

TEST_F(DuesLedgerListTest, ScreenHooksAreSwitchedOff) {
  const host::Plugin plugin(host::Plugin::Resolve("DuesLedgerList"));
  host::MemorySink sink;
  host::RunContext context(sink);
  const host::ReportDefinition definition;
  host::printframe::TnrwReport report(context, definition);
  // The plugin is created straight from its class, without a run, so only the hooks and Versao are
  // exercised.
  auto instance = plugin.ClassDll()->Create(report);
  auto& item = report.GetParams().Param("pTipoData");
  instance->DoParamChange(nullptr, item);
  instance->DoParamEnter(nullptr, item);
  instance->DoParamExit(nullptr, item);
  EXPECT_EQ(instance->Versao(), "[versao: 1.1.27.0]");
  // The hooks leave no event of any kind in the sink.
  EXPECT_TRUE(sink.Record().value("events", Json::array()).empty());
}

}  // namespace
