// PaymentsLedgerList through its built library: parameter checks, the detail block and observation line of every
// credit kind, the selection of each kind's statement, tax, kind, establishment and company totals, and what the run
// releases when it fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/testing/Harness.h"
#include "support/testing/QueryPlan.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;

// Trace reports a section 10 line whose RQuebra equals this run of 134 underscores as "10 ruler".
// If the report's ruler changed width, the expected traces would show its raw text instead.
const std::string kRegua(134, '_');

// Companies 1 (two establishments) and 2, one debit of every kind in establishment 1 of company 1 (union debits of
// the three types, social-security debits of company types 1 and 7 and employee type 5), and company 2's federal
// debit under the same key as company 1's.
constexpr const char* kCadastros = R"sql(
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Alfa Ltda'), (2, 'Beta S.A.');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, INSCRFEDERAL, TIPOINSCR) VALUES
  (1, 1, 'Alfa Ltda', 'Alfa Centro', '34567890000130', 2),
  (1, 2, 'Alfa Ltda - Norte', 'Alfa Norte', '34567890000210', 2),
  (2, 1, 'Beta S.A.', 'Beta Sede', '45987321000160', 2);
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (1708, 1, 'IRRF - Serviços', '1.02'), (1708, 2, 'IRRF - Serviços PJ', '1.02'), (46, 1, 'ICMS', '2'),
  (9001, 1, 'ISS', '3'), (7001, 1, 'Sind Patronal', '4.01'), (7002, 1, 'Sind Empregados', '4.02'),
  (7003, 1, 'Sind Autônomos', '4.03'), (2100, 1, 'GPS Empresas', '5'), (2100, 2, 'GPS Segurados', '5'),
  (115, 1, 'FGTS Mensal', '6');
INSERT INTO SINDICATO (CODIGOSIND, NOMESIND) VALUES (1, 'Sindicato Um');
INSERT INTO TERCEIRO (CODIGOTERC, NOMETERC) VALUES (1, 'Carlos Monteiro');
INSERT INTO FUNCIONARIO (CODIGOEMPRESA, CODIGOFUNCCONTR, NOMEFUNC) VALUES (1, 1, 'Zeca');
INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
  DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, NUMEROQUOTA) VALUES
  (1, 11, 1, 1708, 1, '2023-12-01', '2023-12-31', '2024-01-20', 1000, 0, 2),
  (1, 12, 1, 1708, 2, '2024-01-01', '2024-01-31', '2024-02-20', 50, 1, 0),
  (2, 11, 1, 1708, 1, '2024-01-01', '2024-01-31', '2024-02-20', 700, 0, 0);
INSERT INTO DEBITOESTADUAL (CODIGOEMPRESA, CHAVEDEBITOEST, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL,
  DATAVENCIMENTO, VALORDEBITO) VALUES (1, 21, 1, 46, 1, '2023-12-31', '2024-01-15', 500);
INSERT INTO DEBITOMUNICIPAL (CODIGOEMPRESA, CHAVEDEBITOMUN, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL,
  DATAVENCIMENTO, VALORDEBITO) VALUES (1, 31, 1, 9001, 1, '2023-12-31', '2024-01-10', 80);
INSERT INTO DEBITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL,
  DATAVENCIMENTO, VALORDEBITO, TIPODEBITO, CODIGOSIND, CODIGOTERC) VALUES
  (1, 41, 1, 7001, 1, '2023-12-31', '2024-01-31', 480, 1, 1, NULL),
  (1, 42, 1, 7002, 1, '2023-12-31', '2024-01-30', 96, 2, 1, NULL),
  (1, 43, 1, 7003, 1, '2023-12-31', '2024-01-29', 120, 3, 1, 1);
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL,
  DATAVENCIMENTO, VALORDEBITO, TIPOGPS, CODIGOTERC) VALUES
  (1, 51, 1, 2100, 1, '2023-12-31', '2024-01-20', 900, 10, NULL),
  (1, 52, 1, 2100, 1, '2023-12-31', '2024-01-20', 40, 7, 1),
  (1, 58, 1, 2100, 2, '2023-12-31', '2024-01-20', 300, 5, NULL);
INSERT INTO DEBITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL,
  DATAVENCIMENTO, VALORDEBITO) VALUES (1, 91, 1, 115, 1, '2023-12-31', '2024-01-07', 880);
INSERT INTO DEBITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, CODIGOESTAB, CODIGOFUNCCONTR, DATALCTOCTR, DATAVENCIMENTO,
  VALORDEBITO, TIPOMOVIMENTO) VALUES (1, 101, 1, 1, '2023-12-31', '2024-01-05', 2500, 3);
)sql";

// Each test starts from the shared cadastre and adds only the payments it needs, through Credito
// or its shorthands. It then runs the library once or more through RunLedger and reads the
// recorded events.
class PaymentsLedgerListTest : public host::testing::HostTest {
protected:
  // Every test gets the same companies, establishments, taxes and debits. The debit keys used
  // below (11, 12, 21, 31, 41–43, 51, 52, 58, 91, 101) all refer to rows inserted here.
  PaymentsLedgerListTest() { Exec(kCadastros); }

  // A payment of `tabela` (CREDITOFEDERAL ...) for debit `chave` of `empresa`, made on `pagamento`.
  void Credito(const std::string& tabela, const std::string& coluna, int empresa, int chave, int seq,
               const std::string& estab, const char* pagamento, double valor, const std::string& observacao = "NULL") {
    // The statement is built by concatenation. estab and observacao go in as written, so callers
    // pass "NULL" or a quoted literal themselves. The posting date is fixed at 2024-01-02. valor
    // goes through std::to_string, so 10 becomes 10.000000, which SQLite stores as the number 10.
    Exec("INSERT INTO " + tabela + " (CODIGOEMPRESA, " + coluna +
         ", SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO, OBSERVCREDITO) VALUES (" +
         std::to_string(empresa) + ", " + std::to_string(chave) + ", " + std::to_string(seq) + ", " + estab +
         ", '2024-01-02', '" + pagamento + "', " + std::to_string(valor) + ", " + observacao + ")");
  }
  // The establishment defaults to "1", the same as every cadastre debit. Passing "NULL" gives a
  // payment without its own establishment, which the ledger lists under its debit's establishment.
  void Federal(int empresa, int chave, int seq, const char* pagamento, double valor, const std::string& estab = "1") {
    Credito("CREDITOFEDERAL", "CHAVEDEBITOFED", empresa, chave, seq, estab, pagamento, valor);
  }
  // Always company 1. Whether the payment is a company or an employee social-security payment
  // follows its debit's TIPOGPS: debit 51 has type 10, 52 has type 7 and 58 has type 5.
  void GPS(int chave, int seq, const std::string& estab, const char* pagamento, double valor) {
    Credito("CREDITOGPS", "CHAVEDEBITOGPS", 1, chave, seq, estab, pagamento, valor);
  }

  // The defaults select by payment date over January 2024 with the payroll listed. The caller's
  // pairs are appended after them, and the tests rely on a later pair replacing an earlier one of
  // the same name: passing pTipoData "" yields the "Nenhum tipo de data foi selecionado" message.
  ReportRun RunLedger(Params params, const std::function<void(host::RunRequest&)>& adjust = {}) {
    // With pListarFolhaPagamentoHolerit "1", ValidarParametros sets FListaFolhaPagamentoHolerit,
    // so PularTipo never skips the payroll kind unless a test overrides this value.
    Params all = {{"pTipoData", "2"},
                  {"pDataInicial", "01/01/2024"},
                  {"pDataFinal", "31/01/2024"},
                  {"pListarFolhaPagamentoHolerit", "1"}};
    for (auto& p : params) all.push_back(std::move(p));
    // adjust lets a test alter the run request before it starts, for example replacing the main
    // dataset's SQL.
    return Run("PaymentsLedgerList", std::move(all), adjust);
  }
};

// What a run printed: company headers, heading and total lines, and each detail block by its debit key.
std::vector<std::string> Trace(const ReportRun& run) {
  std::vector<std::string> out;
  // Events are read in the order the run emitted them. Labels, statements and releases are
  // ignored, so the trace holds only page ends, company headers and the printed sections picked
  // out below.
  for (const auto& e : run.record.at("events")) {
    const std::string type = e.value("type", "");
    if (type == "pageEnd") {
      out.push_back("pageEnd");
    } else if (type == "header") {
      out.push_back("header " + std::to_string(e.value("company", 0)));
    } else if (type == "section") {
      const int section = e.value("section", 0);
      // Section 10 carries the break lines. A ruler prints as "10 ruler", and a blank separator
      // prints as "10 " (nothing follows the space). Titles print as "10 FEDERAIS" or "10 Filial:
      // 0001 - Alfa Centro".
      if (section == 10) {
        const std::string quebra = run.Var(e, "RQuebra");
        out.push_back(quebra == kRegua ? "10 ruler" : "10 " + quebra);
      } else if (section == 12) {
        out.push_back("12 " + run.Var(e, "RTexto") + " = " + run.Var(e, "RTotal"));
      } else if (section == 11 && run.Var(e, "TColuna1") == "Número Débito:") {
        out.push_back("credit " + run.Var(e, "RColuna1") + " " + run.Var(e, "RColuna2"));
      } else if (section == 15) {
        // Section 15 is the observation line. It only appears when the kind shows observations and
        // the observation text is not empty.
        out.push_back("15 " + run.Var(e, "RObservacao"));
      }
    }
  }
  return out;
}

// The kind titles and credits in print order.
std::vector<std::string> Blocks(const ReportRun& run) {
  std::vector<std::string> out;
  for (const auto& line : Trace(run)) {
    // Keeps the titles (kind titles and "Filial:" heads) and the credits, but drops blank
    // separators, rulers and totals, so tests can compare what was listed and under which heading.
    if (line.starts_with("credit ") || (line.starts_with("10 ") && line != "10 " && line != "10 ruler"))
      out.push_back(line);
  }
  return out;
}

std::vector<Json> Statements(const ReportRun& run, std::string_view kind, std::string_view text) {
  std::vector<Json> out;
  // kind filters by event kind ("open" or "refresh"), and text is a substring of the SQL. "from
  // CREDITO" matches every kind's statement because each one reads from a CREDITO… table.
  for (const auto& e : run.Events("statement")) {
    if (e.value("kind", "") == kind && e.value("sql", "").find(text) != std::string::npos) out.push_back(e);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------------------------

TEST_F(PaymentsLedgerListTest, RejectsEachBadParameterWithItsMessageInOrderBeforeAnythingIsPrinted) {
  const char* holerit = "Deve ser informado para listar ou não os dados de Folha pagamento - Holerit.";
  struct Case {
    Params params;
    const char* message;
  };
  // The cases follow the order of the checks. Date type comes first, then the initial date (31/02
  // does not exist), the final date, and initial before final; all of these are checked by
  // core::ValidarParametros before the payroll flag is read. Each of these cases also carries a
  // bad flag, so the earlier message wins. "sim" is not a number, so StrToIntDef gives 0 and the
  // flag is rejected, just as it is for "" and "0".
  const Case cases[] = {
      {{{"pTipoData", ""}, {"pListarFolhaPagamentoHolerit", ""}}, "Nenhum tipo de data foi selecionado"},
      {{{"pDataInicial", "31/02/2024"}, {"pListarFolhaPagamentoHolerit", ""}}, "Data inicial inválida."},
      {{{"pDataFinal", ""}, {"pListarFolhaPagamentoHolerit", "0"}}, "Data final inválida."},
      {{{"pDataInicial", "01/02/2024"}, {"pListarFolhaPagamentoHolerit", "0"}},
       "Data inicial deve ser inferior a data final."},
      {{{"pListarFolhaPagamentoHolerit", ""}}, holerit},
      {{{"pListarFolhaPagamentoHolerit", "0"}}, holerit},
      {{{"pListarFolhaPagamentoHolerit", "sim"}}, holerit},
  };
  for (const auto& c : cases) {
    // Each rejection has to happen before anything else: no section, no company header, no credit
    // statement opened, and nothing left unreleased.
    const auto run = RunLedger(c.params);
    EXPECT_TRUE(run.outcome.raised) << c.message;
    EXPECT_EQ(run.outcome.exceptionClass, "Exception");
    EXPECT_EQ(run.outcome.exceptionMessage, c.message);
    EXPECT_TRUE(run.Events("section").empty()) << c.message;
    EXPECT_TRUE(run.Events("header").empty()) << c.message;
    EXPECT_TRUE(Statements(run, "open", "CREDITO").empty()) << c.message;
    EXPECT_TRUE(run.record["leaks"].empty()) << c.message;
  }
}

TEST_F(PaymentsLedgerListTest, PayrollIsListedOnlyWhenAskedForWhateverTheTaxGroups) {
  // Debit 11 is tax 1708/1 (group 1.02) and debit 91 is FGTS (group 6). Debit 101 is the payroll,
  // which has no tax, so MontarSqlCreditos adds no group filter to its statement.
  Federal(1, 11, 1, "2024-01-20", 10);
  Credito("CREDITOFGTS", "CHAVEDEBITOFGTS", 1, 91, 1, "1", "2024-01-07", 5);
  Credito("CREDITOFOLHA", "CHAVEDEBITOFOLHA", 1, 101, 1, "1", "2024-01-05", 1);
  // The padded " 1.02 " still selects group 1.02. FGTS is left out, but the payroll is still
  // listed because the group filter never applies to it.
  const auto listed = RunLedger({{"pCodigoGrupoImposto", " 1.02 "}});
  ASSERT_FALSE(listed.outcome.raised) << listed.outcome.exceptionMessage;
  EXPECT_EQ(Blocks(listed), (std::vector<std::string>{"10 Filial: 0001 - Alfa Centro", "10 FEDERAIS", "credit 11 10,00",
                                                      "10 Folha de Pagamento", "credit 101 1,00"}));
  // Any other non-zero value leaves the payroll out: its query is never opened.
  const auto omitted = RunLedger({{"pListarFolhaPagamentoHolerit", "2"}});
  ASSERT_FALSE(omitted.outcome.raised) << omitted.outcome.exceptionMessage;
  EXPECT_EQ(Blocks(omitted), (std::vector<std::string>{"10 Filial: 0001 - Alfa Centro", "10 FEDERAIS",
                                                       "credit 11 10,00", "10 FGTS", "credit 91 5,00"}));
  EXPECT_TRUE(Statements(omitted, "open", "CREDITOFOLHA").empty());
  // Each opened kind statement is released once. Nine statements here means ten kinds minus the
  // skipped payroll.
  EXPECT_EQ(omitted.Events("release").size(), 9u);
}

// ---------------------------------------------------------------------------------------------------------------
// The detail block of every kind, in the walk order 1, 2, 3, 4, 6, 7, 5, 8, 9, 10.

struct LinhaEsperada {
  // 11 for a detail line and 15 for an observation line. These are the only two sections the
  // comparison loop keeps.
  int section;
  const char* columns;     // TColuna1|RColuna1|TColuna2|RColuna2|TColuna3|RColuna3, or RObservacao for section 15
  const char* alignments;  // of etiColuna1..3 when the line printed
};

// One payment of every kind for company 1, establishment 1, and each one must print its own line
// layout. The kinds appear in the order of kTiposCredito, where the union kinds (4, 6, 7) come
// before company social security (5).
TEST_F(PaymentsLedgerListTest, PrintsTheDetailBlockAndObservationOfEveryKind) {
  Exec(R"sql(
INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO,
  VALORMULTA, VALORJUROS, OBSERVCREDITO, TIPOCREDITO) VALUES
  (1, 11, 1, 1, '2024-01-19', '2024-01-20', 1000, 20.5, 3.25, 'Obs fed', 4);
INSERT INTO CREDITOESTADUAL (CODIGOEMPRESA, CHAVEDEBITOEST, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
  VALORCREDITO, OBSERVCREDITO) VALUES (1, 21, 1, 1, '2024-01-15', '2024-01-15', 500, '');
INSERT INTO CREDITOMUNICIPAL (CODIGOEMPRESA, CHAVEDEBITOMUN, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
  VALORCREDITO, OBSERVCREDITO) VALUES (1, 31, 1, 1, NULL, '2024-01-10', 80, 'Obs mun');
INSERT INTO CREDITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO,
  VALORCREDITO, OBSERVCREDITO) VALUES
  (1, 41, 1, 1, '2024-01-31', '2024-01-31', 480, 'Obs sind'), (1, 42, 1, 1, '2024-01-30', '2024-01-30', 96, 'Obs'),
  (1, 43, 1, 1, '2024-01-29', '2024-01-29', 120, 'Obs');
INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO,
  OBSERVCREDITO) VALUES (1, 51, 1, 1, '2024-01-20', '2024-01-20', 900, 'Obs gps'),
  (1, 58, 1, 1, '2024-01-20', '2024-01-20', 300, NULL);
INSERT INTO CREDITOFGTS (CODIGOEMPRESA, CHAVEDEBITOFGTS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO,
  OBSERVCREDITO) VALUES (1, 91, 1, 1, '2024-01-07', '2024-01-07', 880, 'Obs fgts');
INSERT INTO CREDITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO,
  OBSERVCREDITO) VALUES (1, 101, 1, 1, '2024-01-04', '2024-01-05', 2500, 'Obs folha');
)sql");
  // The alignment digits are read from the three column labels of each detail line. Every tax
  // kind's line reads "010". The payroll's movement and credit-type lines read "000".
  const LinhaEsperada expected[] = {
      // 1 federal: credit type and quota; "Período Inicial:" is the payment's posting date
      {11, "Número Débito:|11|Valor Crédito:|1.000,00|Período Inicial:|19/01/2024", "010"},
      {11, "Imposto/Variação:|1708/1|Valor Juros:|3,25|Período Final:|31/12/2023", "010"},
      {11, "Descrição:|IRRF - Serviços|Valor Multa:|20,50|Data Pagamento:|20/01/2024", "010"},
      {11, "Tipo Crédito:|Parcelamento de Débitos|Número Quota:|2ª Quota||", "010"},
      {15, "Obs fed", ""},
      // 2 state: an empty observation prints no line
      {11, "Número Débito:|21|Valor Crédito:|500,00|Período Inicial:|15/01/2024", "010"},
      {11, "Imposto/Variação:|46/1|Valor Juros:|0,00|Período Final:|31/12/2023", "010"},
      {11, "Descrição:|ICMS|Valor Multa:|0,00|Data Pagamento:|15/01/2024", "010"},
      {11, "Tipo Crédito:|Pagamento Normal||||", "010"},
      // 3 municipal: a null posting date prints empty
      {11, "Número Débito:|31|Valor Crédito:|80,00|Período Inicial:|", "010"},
      {11, "Imposto/Variação:|9001/1|Valor Juros:|0,00|Período Final:|31/12/2023", "010"},
      {11, "Descrição:|ISS|Valor Multa:|0,00|Data Pagamento:|10/01/2024", "010"},
      {11, "Tipo Crédito:|Pagamento Normal||||", "010"},
      {15, "Obs mun", ""},
      // 4, 6, 7 union: never an observation line
      {11, "Número Débito:|41|Valor Crédito:|480,00|Período Inicial:|31/01/2024", "010"},
      {11, "Imposto/Variação:|7001/1|Valor Juros:|0,00|Período Final:|31/12/2023", "010"},
      {11, "Descrição:|Sind Patronal|Valor Multa:|0,00|Data Pagamento:|31/01/2024", "010"},
      {11, "Tipo Crédito:|Pagamento Normal||||", "010"},
      {11, "Número Débito:|42|Valor Crédito:|96,00|Período Inicial:|30/01/2024", "010"},
      {11, "Imposto/Variação:|7002/1|Valor Juros:|0,00|Período Final:|31/12/2023", "010"},
      {11, "Descrição:|Sind Empregados|Valor Multa:|0,00|Data Pagamento:|30/01/2024", "010"},
      {11, "Tipo Crédito:|Pagamento Normal||||", "010"},
      {11, "Número Débito:|43|Valor Crédito:|120,00|Período Inicial:|29/01/2024", "010"},
      {11, "Imposto/Variação:|7003/1|Valor Juros:|0,00|Período Final:|31/12/2023", "010"},
      {11, "Descrição:|Sind Autônomos|Valor Multa:|0,00|Data Pagamento:|29/01/2024", "010"},
      {11, "Tipo Crédito:|Pagamento Normal||||", "010"},
      // 5 and 8 social security: the GPS type
      {11, "Número Débito:|51|Valor Crédito:|900,00|Período Inicial:|20/01/2024", "010"},
      {11, "Imposto/Variação:|2100/1|Valor Juros:|0,00|Período Final:|31/12/2023", "010"},
      {11, "Descrição:|GPS Empresas|Valor Multa:|0,00|Data Pagamento:|20/01/2024", "010"},
      {11, "Tipo Crédito:|Pagamento Normal|Tipo GPS:|Folha Complementar - Diferença de Salário||", "010"},
      {15, "Obs gps", ""},
      {11, "Número Débito:|58|Valor Crédito:|300,00|Período Inicial:|20/01/2024", "010"},
      {11, "Imposto/Variação:|2100/2|Valor Juros:|0,00|Período Final:|31/12/2023", "010"},
      {11, "Descrição:|GPS Segurados|Valor Multa:|0,00|Data Pagamento:|20/01/2024", "010"},
      {11, "Tipo Crédito:|Pagamento Normal|Tipo GPS:|Folha Normal||", "010"},
      // 9 FGTS
      {11, "Número Débito:|91|Valor Crédito:|880,00|Período Inicial:|07/01/2024", "010"},
      {11, "Imposto/Variação:|115/1|Valor Juros:|0,00|Período Final:|31/12/2023", "010"},
      {11, "Descrição:|FGTS Mensal|Valor Multa:|0,00|Data Pagamento:|07/01/2024", "010"},
      {11, "Tipo Crédito:|Pagamento Normal||||", "010"},
      {15, "Obs fgts", ""},
      // 10 payroll: three lines, column 2 of the movement line aligned as text
      {11, "Número Débito:|101|Valor Crédito:|2.500,00|Período Inicial:|04/01/2024", "010"},
      {11, "Tipo Movimento:|Adiantamento Salarial|||Data Pagamento:|05/01/2024", "000"},
      {11, "Tipo Crédito:|Pagamento Normal||||", "000"},
      {15, "Obs folha", ""},
  };

  // Restricting the run to company 1, establishment 1 means the sequence holds exactly the
  // payments inserted above and no other establishment's blocks.
  const auto run = RunLedger({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  std::vector<Json> lines;
  // Only detail and observation sections are kept, in print order, so that index i lines up with
  // expected[i].
  for (const auto& e : run.Events("section")) {
    if (e["section"] == 11 || e["section"] == 15) lines.push_back(e);
  }
  // Checking the count first stops the loop below from indexing past either list when a kind
  // prints more or fewer lines.
  ASSERT_EQ(lines.size(), std::size(expected));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Json& e = lines[i];
    EXPECT_EQ(e["section"], expected[i].section) << "line " << i;
    if (expected[i].section == 15) {
      EXPECT_EQ(run.Var(e, "RObservacao"), expected[i].columns) << "line " << i;
      continue;
    }
    std::string columns;
    std::string alignments;
    for (int c = 1; c <= 3; ++c) {
      const std::string n = std::to_string(c);
      // Builds "label|value" for each of the three columns joined by "|". For example, the federal
      // first line gives "Número Débito:|11|Valor Crédito:|1.000,00|Período Inicial:|19/01/2024".
      columns += (c > 1 ? "|" : "") + run.Var(e, "TColuna" + n) + "|" + run.Var(e, "RColuna" + n);
      alignments += std::to_string(e["labels"]["etiColuna" + n]["alignment"].get<int>());
    }
    EXPECT_EQ(columns, expected[i].columns) << "line " << i;
    EXPECT_EQ(alignments, expected[i].alignments) << "line " << i << ": " << expected[i].columns;
  }

  // A union payment empties the observation although it has one; the fourth line leaves column 2's label alone.
  std::vector<std::string> afterUnion;
  bool inUnion = false;
  for (const auto& e : run.record["events"]) {
    if (e["type"] == "section" && e["section"] == 11 && run.Var(e, "RColuna1") == "41") inUnion = true;
    if (!inUnion) continue;
    if (e["type"] == "label") afterUnion.push_back(e["name"]);
    if (e["type"] == "section" && e["section"] == 11 && run.Var(e, "TColuna1") == "Tipo Crédito:") break;
  }
  EXPECT_EQ(afterUnion, (std::vector<std::string>{"etiColuna1", "etiColuna2", "etiColuna3",  // line 2
                                                  "etiColuna1", "etiColuna2", "etiColuna3",  // line 3
                                                  "etiColuna1", "etiColuna3"}));
  std::vector<std::string> unionObservations;  // what the union debit 42's first line leaves in RObservacao
  for (const auto& e : run.Sections(11)) {
    if (run.Var(e, "RColuna1") == "42") unionObservations.push_back(run.Var(e, "RObservacao"));
  }
  // Debit 42 prints exactly one first line, and its RObservacao is empty even though its payment
  // holds 'Obs'.
  EXPECT_EQ(unionObservations, std::vector<std::string>{""});
  EXPECT_TRUE(run.record["leaks"].empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Selection and totals.

TEST_F(PaymentsLedgerListTest, PrintsTaxKindEstablishmentAndRunningCompanyTotals) {
  Federal(1, 11, 1, "2024-01-20", 30);
  Federal(1, 11, 2, "2024-01-25", 20);
  // Debit 12 is tax 1708/2, so its payment gets its own tax total of 10,00 after debit 11's total
  // of 50,00 (30 + 20). That comes from the order by tax code and variation.
  Federal(1, 12, 1, "2024-01-22", 10);  // of a debit below the collection limit: listed all the same
  Credito("CREDITOFOLHA", "CHAVEDEBITOFOLHA", 1, 101, 1, "1", "2024-01-05", 40);
  // Company 2 reuses key 11 but is matched only to its own debit, because the join is on company
  // and key. It prints once, for 70,00, and only under company 2.
  Federal(2, 11, 1, "2024-01-21", 70);  // company 2's debit under the same key

  // No company or establishment is given, so every row of the main dataset is walked, across both
  // companies.
  const auto run = RunLedger({});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // The establishment total 100,00 is 60 federal plus 40 payroll. The general total keeps running
  // across companies, so company 2's 70,00 brings it to 170,00.
  const std::vector<std::string> expected = {
      "header 1",
      "10 Filial: 0001 - Alfa Centro",
      "10 ",
      "10 FEDERAIS",
      "10 ",
      "credit 11 30,00",
      "10 ",
      "credit 11 20,00",
      "12 *** Total  IRRF - Serviços = 50,00",
      "10 ",
      "credit 12 10,00",
      "12 *** Total  IRRF - Serviços PJ = 10,00",
      "10 ",
      "12 *** Total dos Créditos FEDERAIS = 60,00",
      "10 ruler",
      "10 Folha de Pagamento",
      "10 ",
      "credit 101 40,00",
      "10 ",
      "12 *** Total dos Créditos Folha de Pagamento = 40,00",
      "10 ruler",
      "12 *** Total da Filial  0001  Alfa Centro = 100,00",
      "12 *** Total Geral dos Créditos = 100,00",
      "10 ruler",
      "pageEnd",  // the next company starts its own page, under its own header
      "header 2",
      "10 Filial: 0001 - Beta Sede",
      "10 ",
      "10 FEDERAIS",
      "10 ",
      "credit 11 70,00",
      "12 *** Total  IRRF - Serviços = 70,00",
      "10 ",
      "12 *** Total dos Créditos FEDERAIS = 70,00",
      "10 ruler",
      "12 *** Total da Filial  0001  Beta Sede = 70,00",
      "12 *** Total Geral dos Créditos = 170,00",
      "10 ruler",
  };
  EXPECT_EQ(Trace(run), expected);

  // Each kind's statement is opened once with the fixed options and refreshed for every further row.
  const auto opens = Statements(run, "open", "from CREDITO");
  // All ten kinds are opened, including those with no payments. The bound values are those of
  // Valores for the first row: the period, then company 1 and establishment 1.
  ASSERT_EQ(opens.size(), 10u);
  for (const auto& open : opens) {
    EXPECT_EQ(open["args"], Json::parse(R"([false, true, -1, "", true])"));
    EXPECT_EQ(open["values"], Json::parse(R"(["2024-01-01", "2024-01-31", 1, 1])"));
  }
  // Ten statements refreshed for each of the two further rows gives 20 refreshes.
  EXPECT_EQ(Statements(run, "refresh", "from CREDITO").size(), 20u);
  // One release for each of the ten opened statements.
  EXPECT_EQ(run.Events("release").size(), 10u);
  EXPECT_EQ(run.record["class"], "TPaymentsLedgerList");
  EXPECT_EQ(run.record["version"], "[versao: 1.1.27.0]");
  EXPECT_TRUE(run.record["leaks"].empty());
}

TEST_F(PaymentsLedgerListTest, EmployeesSocialSecurityIsListedUnderItsOwnEstablishmentOnly) {
  // Debit 59 is an employee social-security debit (type 6) in establishment 2, so its payments
  // belong under Alfa Norte.
  Exec(
      "INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL, "
      "DATAVENCIMENTO, VALORDEBITO, TIPOGPS) VALUES (1, 59, 2, 2100, 2, '2023-12-31', '2024-01-20', 200, 6)");
  GPS(58, 1, "1", "2024-01-20", 300);
  GPS(59, 1, "2", "2024-01-20", 200);
  // With no establishment of its own, this payment joins debit 59's establishment 2, so that
  // establishment totals 205,00 (200 + 5) and the general total is 505,00.
  GPS(59, 2, "NULL", "2024-01-25", 5);  // no establishment of its own: its debit's

  const auto run = RunLedger({{"pCodigoEmpresa", "1"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  std::vector<std::string> totals;
  for (const auto& line : Trace(run)) {
    if (line.starts_with("credit ") || line.starts_with("12 *** Total d") || line.starts_with("12 *** Total G"))
      totals.push_back(line);
  }
  const std::vector<std::string> expected = {
      "credit 58 300,00",
      "12 *** Total dos Créditos GPS - Funcionário = 300,00",
      "12 *** Total da Filial  0001  Alfa Centro = 300,00",
      "credit 59 200,00",
      "credit 59 5,00",
      "12 *** Total dos Créditos GPS - Funcionário = 205,00",
      "12 *** Total da Filial  0002  Alfa Norte = 205,00",
      "12 *** Total Geral dos Créditos = 505,00",
  };
  EXPECT_EQ(totals, expected);
  // Valores binds the same four values for every kind, so the employee kind gets no extra
  // parameter for its establishment.
  for (const auto& open : Statements(run, "open", "from CREDITOGPS")) {
    EXPECT_EQ(open["values"].size(), 4u);
  }
}

TEST_F(PaymentsLedgerListTest, DateTypeOneSelectsByTheDebitsPeriodOthersByThePaymentDate) {
  // Debit 11's period ends on 2023-12-31, debit 12's on 2024-01-31, and payroll debit 101 was
  // posted on 2023-12-31.
  Federal(1, 11, 1, "2024-02-10", 1);  // debit period ends in December, paid in February
  Federal(1, 12, 1, "2024-01-10", 2);  // debit period ends in January, paid in January
  Credito("CREDITOFOLHA", "CHAVEDEBITOFOLHA", 1, 101, 1, "1", "2024-01-05", 3);  // debit posted in December
  const Params janeiro = {{"pDataInicial", "01/01/2024"}, {"pDataFinal", "31/01/2024"}};
  const Params dezembro = {{"pDataInicial", "01/12/2023"}, {"pDataFinal", "31/12/2023"}};
  auto keys = [&](const char* tipoData, const Params& periodo) {
    Params p = periodo;
    p.emplace_back("pTipoData", tipoData);
    std::vector<std::string> out;
    for (const auto& line : Blocks(RunLedger(p))) {
      if (line.starts_with("credit ")) out.push_back(line.substr(7, line.find(' ', 7) - 7));
    }
    return out;
  };
  // Date type 1 in January keeps only debit 12 by its period end. The payroll is filtered on its
  // debit's posting date, which falls in December.
  EXPECT_EQ(keys("1", janeiro), std::vector<std::string>{"12"});
  // Date type 1 in December keeps debit 11 by its period and the payroll by its posting date, even
  // though both were paid in January or later.
  EXPECT_EQ(keys("1", dezembro), (std::vector<std::string>{"11", "101"}));
  // Date type 2 looks at payment dates: 12 (paid 2024-01-10) and 101 (paid 2024-01-05) fall in
  // January, while 11, paid in February, does not.
  EXPECT_EQ(keys("2", janeiro), (std::vector<std::string>{"12", "101"}));
  // Any date type other than 1 selects by payment date, and nothing was paid in December.
  EXPECT_EQ(keys("9", dezembro), std::vector<std::string>{});
}

TEST_F(PaymentsLedgerListTest, SelectsEachKindFromItsTableAndTheCompanySocialSecurityWithoutType7) {
  Credito("CREDITOSINDICAL", "CHAVEDEBITOSIND", 1, 41, 1, "1", "2024-01-20", 1);
  Credito("CREDITOSINDICAL", "CHAVEDEBITOSIND", 1, 42, 1, "1", "2024-01-20", 2);
  Credito("CREDITOSINDICAL", "CHAVEDEBITOSIND", 1, 43, 1, "1", "2024-01-20", 3);
  GPS(51, 1, "1", "2024-01-20", 4);
  // Type 7 is in neither the company list (1, 2, 3, 4, 9, 10) nor the employee list (5, 6), so
  // this payment appears under no GPS title.
  GPS(52, 1, "1", "2024-01-20", 5);  // a third party's debit (type 7): not a company payment here
  GPS(58, 1, "1", "2024-01-20", 6);
  const auto run = RunLedger({{"pCodigoEstab", "1"}, {"pCodigoEmpresa", "1"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // Each union payment appears under the title its debit's TIPODEBITO selects, even though all
  // three kinds read from one pair of tables.
  EXPECT_EQ(Blocks(run),
            (std::vector<std::string>{"10 SINDICAIS - EMPRESA", "credit 41 1,00", "10 SINDICAIS - FUNCIONARIO",
                                      "credit 42 2,00", "10 SINDICAIS - TERCEIRO", "credit 43 3,00", "10 GPS - Empresa",
                                      "credit 51 4,00", "10 GPS - Funcionário", "credit 58 6,00"}));

  // A group code containing quotes and spaces is not accepted. The run raises EConvertError before
  // any section is printed, and nothing is left unreleased.
  const auto hostile = RunLedger({{"pCodigoGrupoImposto", "1' or '1' = '1"}});
  ASSERT_TRUE(hostile.outcome.raised);
  EXPECT_EQ(hostile.outcome.exceptionClass, "EConvertError");
  EXPECT_TRUE(hostile.Events("section").empty());
  EXPECT_TRUE(hostile.record["leaks"].empty());
}

// A payment naming no establishment is its debit's; the payments of both kinds merge into the one order of tax,
// debit and payment (the payroll's by payment date), and a payment naming another establishment than its debit's is
// listed under its own only.
TEST_F(PaymentsLedgerListTest, PaymentsWithAndWithoutEstablishmentAreListedInTheOneOrderUnderTheirOwn) {
  // Federal payments are ordered by tax, then debit key, then sequence. Debit 11 (1708/1) comes
  // first with seq 1 (3,00, taking its debit's establishment) before seq 2 (2,00), and then debit
  // 12's seq 1 (1,00) and seq 2 (4,00).
  Federal(1, 12, 1, "2024-01-05", 1);
  Federal(1, 11, 2, "2024-01-06", 2);
  Federal(1, 11, 1, "2024-01-07", 3, "NULL");
  Federal(1, 12, 2, "2024-01-08", 4, "NULL");
  // This payment names establishment 2 although its debit is in establishment 1, so it appears
  // only under Alfa Norte.
  Federal(1, 11, 3, "2024-01-09", 5, "2");
  Credito("CREDITOFOLHA", "CHAVEDEBITOFOLHA", 1, 101, 1, "NULL", "2024-01-11", 6);
  // The payroll is ordered by payment date, so seq 2, paid 2024-01-10, prints before seq 1, paid
  // 2024-01-11.
  Credito("CREDITOFOLHA", "CHAVEDEBITOFOLHA", 1, 101, 2, "1", "2024-01-10", 7);
  const auto run = RunLedger({{"pCodigoEmpresa", "1"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Blocks(run), (std::vector<std::string>{"10 Filial: 0001 - Alfa Centro", "10 FEDERAIS", "credit 11 3,00",
                                                   "credit 11 2,00", "credit 12 1,00", "credit 12 4,00",
                                                   "10 Folha de Pagamento", "credit 101 7,00", "credit 101 6,00",
                                                   "10 Filial: 0002 - Alfa Norte", "10 FEDERAIS", "credit 11 5,00"}));
}

// Each kind's payments are read in two parts, each one range of the payments' index (narrowed to the payment dates
// when the period is on them) with every payment then finding its debit by key, and the parts merged in order:
// nothing is copied first into a temporary table.
TEST_F(PaymentsLedgerListTest, PaymentsAreReadStraightFromTheirIndexRangesAndJoinedToTheirDebits) {
  // Both date types are tried. With type 2 the plan check also expects the index ranges to be
  // narrowed to the payment dates.
  for (const char* tipoData : {"1", "2"}) {
    SCOPED_TRACE(tipoData);
    const auto run = RunLedger({{"pTipoData", tipoData}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    const auto consultas = Statements(run, "open", " from CREDITO");
    for (const auto& consulta : consultas) {
      const std::string sql = consulta.value("sql", "");
      // Each kind's statement text is planned against the test database, and the plan must match
      // kPartesDiretas.
      EXPECT_EQ(support::testing::PlanoDasPartes(db.Handle(), sql, tipoData == std::string("2")),
                support::testing::kPartesDiretas)
          << sql;
    }
    EXPECT_EQ(consultas.size(), 10u);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Failures after the header is set up.

TEST_F(PaymentsLedgerListTest, AFailureAfterTheHeaderIsSetUpReachesTheHostAndLeavesNothingBehind) {
  Federal(1, 11, 1, "2024-01-20", 30);
  const auto noNickname = RunLedger({}, [](host::RunRequest& r) {
    // The main dataset lacks APELIDOESTAB, which the establishment heading reads. The run fails
    // with that field's error before any section prints.
    r.definition.mainSql = "select CODIGOEMPRESA, CODIGOESTAB from ESTAB order by 1, 2";
  });
  ASSERT_TRUE(noNickname.outcome.raised);
  EXPECT_EQ(noNickname.outcome.exceptionClass, "EDatabaseError");
  EXPECT_EQ(noNickname.outcome.exceptionMessage, "Field 'APELIDOESTAB' not found");
  EXPECT_TRUE(noNickname.Events("section").empty());
  EXPECT_TRUE(noNickname.record["leaks"].empty());

  // Dropping DEBITOFOLHA leaves the earlier kinds intact, so the federal credit prints before the
  // payroll statement fails.
  Exec("DROP TABLE DEBITOFOLHA");  // the payroll statement, the last one, cannot be prepared
  const auto run = RunLedger({});
  ASSERT_TRUE(run.outcome.raised);
  EXPECT_EQ(run.outcome.exceptionClass, "EDatabaseError");
  EXPECT_EQ(Blocks(run), (std::vector<std::string>{"10 Filial: 0001 - Alfa Centro", "10 FEDERAIS", "credit 11 30,00"}));
  // The nine statements opened before the failure are each released, and nothing leaks.
  EXPECT_EQ(run.Events("release").size(), 9u);
  EXPECT_TRUE(run.record["leaks"].empty());
}

}  // namespace
