// Every list report and handover receipt printed, in the text form the runner writes, over one small fixture of long
// names, long descriptions and large amounts: its heading says what it covers, no line runs past the report's width,
// the rules of a report are all as wide, a column rule ("|") stands in one column on every line that draws it, and
// the totals end under the last column heading where that column holds amounts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/Rtl.h"
#include "host/testing/Harness.h"

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// One company with one establishment, a tax and a third party whose names pass every column, a federal debit of a
// million partly paid, a self-employed social-security debit partly paid, a payroll debit partly paid and one
// posting of the posting process, all in March 2024.
constexpr const char* kFixture = R"sql(
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES
  (1, 'Alfa Comércio Importação Exportação e Representações de Máquinas e Implementos Agrícolas do Brasil e do ' ||
   'Mercosul Ltda');
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('SP', 1, 'São José do Rio Preto das Águas Claras do Norte');
INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES (1, 'Avenida');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, INSCRFEDERAL, TIPOINSCR, DDDFONE, NUMEROFONE,
                   SIGLAESTADO, CODIGOMUNIC, CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, COMPLENDERESTAB,
                   BAIRROENDERESTAB) VALUES
  (1, 1, 'Alfa Comércio Importação Exportação e Representações de Máquinas e Implementos Agrícolas do Brasil Ltda',
   'Alfa Centro Histórico da Cidade Velha junto ao Mercado Municipal', '34567890000130', 2, '17', '32145678', 'SP', 1,
   1, 'Presidente Juscelino Kubitschek de Oliveira e Marechal Castelo Branco', '12345', 'Bloco B Conjunto 1201',
   'Jardim das Hortênsias e Camélias do Vale');
INSERT INTO IMPOSTOGRUPO (CODIGOGRUPOIMPOSTO, DESCRGRUPOIMPOSTO) VALUES
  ('1', 'Tributos Federais administrados pela Secretaria da Receita Federal do Brasil e demais órgãos'),
  ('1.01', 'Imposto de Renda da Pessoa Jurídica apurado pelo Lucro Presumido trimestral, com os complementos, as ' ||
          'diferenças e os parcelamentos'),
  ('5', 'Contribuições Previdenciárias recolhidas por Guia da Previdência Social de autônomos');
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (2089, 1, 'IRPJ - Imposto de Renda da Pessoa Jurídica - Lucro Presumido - Recolhimento Trimestral', '1.01'),
  (1007, 1, 'GPS - Contribuinte Individual - Recolhimento Mensal sobre a Remuneração de Autônomos', '5');
INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                           DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO, OBSERVDEBITO) VALUES
  (1, 1, 1, 2089, 1, '2024-03-01', '2024-03-31', '2024-03-29', 1234567.89, 0, 2,
   'Débito apurado na revisão do trimestre com a diferença da base de cálculo informada pelo cliente');
INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO,
                            VALORMULTA, VALORJUROS, OBSERVCREDITO, TIPOCREDITO) VALUES
  (1, 1, 1, 1, '2024-03-29', '2024-03-29', 1000000.00, 123456.78, 98765.43,
   'Pagamento parcial feito pelo cliente no banco com autenticação mecânica ilegível e sem comprovante', 1);
INSERT INTO TERCEIRO (CODIGOTERC, NOMETERC, CPFTERC) VALUES
  (7, 'Maria Aparecida dos Santos de Albuquerque Cavalcanti Bragança e Orleans Sobrinha Neta', '39581726446');
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                       DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, SITUACAODEBITO, OBSERVDEBITO, TIPOGPS,
                       CODIGOTERC, VALORREMUNERACAO, VALORSALCONTRIB, VALORCONTRIB) VALUES
  (1, 2, 1, 1007, 1, '2024-03-01', '2024-03-31', '2024-03-15', 1234567.89, 0, 2,
   'Serviços de consultoria prestados em março por autônoma sem vínculo e sem retenção na fonte', 7, 7,
   9999999.99,
   9999999.99, 1234567.89);
INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO,
                        VALORMULTA, VALORJUROS, OBSERVCREDITO) VALUES
  (1, 2, 1, 1, '2024-03-20', '2024-03-20', 1000000.00, 123456.78, 98765.43,
   'Recolhido pela própria autônoma com código de pagamento trocado e acerto posterior do valor');
INSERT INTO FUNCIONARIO (CODIGOEMPRESA, CODIGOFUNCCONTR, NOMEFUNC, CODIGOESTAB) VALUES
  (1, 1, 'Ana Paula Ribeiro de Albuquerque Cavalcanti Bragança e Orleans', 1);
INSERT INTO DEBITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, CODIGOESTAB, CODIGOFUNCCONTR, DATALCTOCTR, DATAVENCIMENTO,
                         VALORDEBITO, SITUACAODEBITO, TIPOMOVIMENTO, CLASSIFORGAN) VALUES
  (1, 3, 1, 1, '2024-03-01', '2024-03-05', 1234567.89, 2, 1, '01');
INSERT INTO CREDITOFOLHA (CODIGOEMPRESA, CHAVEDEBITOFOLHA, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO,
                          DATABAIXA) VALUES
  (1, 3, 1, 1, '2024-03-05', '2024-03-05', 1000000.00, '2024-03-05');
INSERT INTO PLANOESPEC (CODIGOEMPRESA, CONTACTB, DESCRCONTA) VALUES
  (1, '21301', 'Imposto de Renda da Pessoa Jurídica a Recolher sobre o Lucro Presumido'),
  (1, '11201', 'Banco do Brasil Conta Movimento da Agência Central de São José do Rio Preto');
INSERT INTO HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) VALUES
  (11, 'Pagamento de Imposto de Renda da Pessoa Jurídica conforme guia de recolhimento');
INSERT INTO NH_LCTOCTB_SIM (CODIGOEMPRESA, CODIGOESTAB, ORIGEM, CHAVEORIGEM, SEQ, DATALCTOCTB, CONTACTBDEB,
                            CONTACTBCRED, VALORLCTOCTB, CODIGOHISTCTB, COMPLHIST, INFORMAR) VALUES
  (1, 1, 1, 'CF000000100100001', 1, '2024-03-29', '21301', '11201', 1234567.89, 11,
   'referente ao primeiro trimestre com a diferença apurada na revisão', 2);
INSERT INTO NH_LCTOGER_SIM (CODIGOEMPRESA, CHAVEORIGEM, SEQ, SEQGER, CODIGOCENTROCUSTO, NATURLCTOCTB, VALORLCTOGER) VALUES
  (1, 'CF000000100100001', 1, 1, '10.100.200.300', 1, 1234567.89),
  (1, 'CF000000100100001', 1, 2, '90.000.000.000', 2, 1234567.89);
)sql";

// kMarco is the March period that every case takes. kMultaJuros adds fine and interest up to the
// base date that kMultaJurosAte expects in the heading.
const Params kMarco = {{"pDataInicial", "01/03/2024"}, {"pDataFinal", "31/03/2024"}};
const Params kMultaJuros = {{"pCalcularJurosMulta", "1"}, {"pDataBase", "30/06/2024"}};

// Returns params with more appended in order. Since params is taken by value, the shared constants
// stay unchanged, and With(With(kMarco, kMultaJuros), {{"pTotalEstab", "1"}}) yields five pairs.
Params With(Params params, const Params& more) {
  params.insert(params.end(), more.begin(), more.end());
  return params;
}

// The three-column detail form of the ledgers runs past their 134-character ruler: its third value ends at 178.
constexpr std::size_t kLedgerWidth = 178;

// What the heading says: the period, the date that selects it and when it was printed; with fine and interest, their
// base date too.
const std::string kPeriodo = "Período: 01/03/2024 a 31/03/2024, pelo fim do período de apuração   ";
// Each coverage line is the period text, three spaces and kEmitido, compared as one whole line, so
// a change in spacing fails the case.
const std::string kPorVencimento = "Período: 01/03/2024 a 31/03/2024, pelo vencimento   ";
const std::string kPorPagamento = "Período: 01/03/2024 a 31/03/2024, pela data de pagamento   ";
const std::string kMultaJurosAte = "Multa e juros até: 30/06/2024   ";
const std::string kEmitido = "Emitido em: 13/12/2026 10:00";

// One deliverable run with its parameters. Its name also names the test instance, so no two cases
// may share one.
struct Case {
  const char* name;
  const char* deliverable;
  Params params;
  std::string coverage;             // the heading's line that says what the report covers
  bool totalsUnderHeading = false;  // every "*** Total" line ends where the column heading ends
  std::size_t width = 0;            // 0: the width of the report's rules
};

// Lets gtest show a failing case by its name rather than by its bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

// The length test comes first, so front() is never called on an empty line. Runs shorter than 20,
// or lines that mix characters, are not rules.
bool IsRule(const std::string& line) {
  return line.size() >= 20 && line.find_first_not_of(line.front()) == std::string::npos &&
         (line.front() == '-' || line.front() == '=' || line.front() == '_');
}

// Columns of a UTF-8 line.
std::size_t Columns(const std::string& line) { return static_cast<std::size_t>(host::rtl::Length(line)); }

// Each test loads the fixture into a fresh host and pins the clock. The destructor hands SetClock
// an empty function when the test ends.
class PrintedListsTest : public host::testing::HostTest, public ::testing::WithParamInterface<Case> {
protected:
  PrintedListsTest() {
    Exec(kFixture);
    // With the clock pinned, the "Emitido em" tail of every heading is fixed, so the coverage line
    // can be matched exactly.
    host::rtl::SetClock([] { return host::rtl::StrToDateTime("13/12/2026 10:00:00"); });
  }
  ~PrintedListsTest() override { host::rtl::SetClock({}); }
};

// For an all-blank line find_first_not_of returns npos, which is clamped to the size, so substr
// returns "" instead of throwing.
std::string Trimmed(const std::string& line) { return line.substr(std::min(line.find_first_not_of(' '), line.size())); }

TEST_P(PrintedListsTest, EveryLineFitsTheReportsWidthAndTheRulesStayPut) {
  const Case& c = GetParam();
  // The report is checked as the runner's text, split below into lines without their line breaks.
  const std::string text = host::testing::TextForm(c.deliverable, c.params);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 8u) << text;  // printed more than a heading

  // The coverage text must equal one whole line, not just appear inside one.
  EXPECT_NE(std::find(lines.begin(), lines.end(), c.coverage), lines.end()) << text;

  // Each set collects distinct column counts, so a report passes only when each set keeps a single
  // width.
  std::set<std::size_t> rules, dividers, totals;
  std::string heading;  // the column heading: the line above the first rule
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (IsRule(line)) {
      // The heading is taken only at the first rule, and only if a line stands above it. Otherwise
      // it stays empty and counts as column 0.
      if (rules.empty() && i > 0) heading = lines[i - 1];
      rules.insert(Columns(line));
    }
    // Only the first bar of a line is measured. Columns counts characters, so an accented name
    // before the bar does not shift it.
    if (const auto bar = line.find('|'); bar != std::string::npos) dividers.insert(Columns(line.substr(0, bar)));
    // Indented total lines count too, and the whole untrimmed line is measured, so what is
    // recorded is the column where the total ends.
    if (Trimmed(line).starts_with("*** Total")) totals.insert(Columns(line));
  }
  ASSERT_FALSE(rules.empty()) << text;
  // Every rule of a report must be equally wide.
  EXPECT_EQ(rules.size(), 1u) << text;
  // A report may draw no bars, but those it draws must all stand in one column.
  EXPECT_LE(dividers.size(), 1u) << text;
  // The ledgers pass kLedgerWidth because their detail runs past the ruler. Every other case is
  // held to its single rule width.
  const std::size_t width = c.width > 0 ? c.width : *rules.begin();
  // Widths are in characters: "Período" is 7 columns although it takes 8 bytes.
  for (const auto& line : lines) EXPECT_LE(Columns(line), width) << line;
  if (c.totalsUnderHeading) {
    ASSERT_FALSE(totals.empty()) << text;
    // Every total must end exactly where the column heading ends; a set with any other width
    // fails.
    EXPECT_EQ(totals, std::set<std::size_t>{Columns(heading)}) << text;
  }
}

// Positional fields follow the coverage: totalsUnderHeading, then width. Two cases share
// HandoverReceipt with different parameters, and the 200-character pLinha0 must still print within
// the report's width.
INSTANTIATE_TEST_SUITE_P(
    ListsAndReceipts, PrintedListsTest,
    ::testing::Values(
        Case{"OpenLeviesList", "OpenLeviesList", With(kMarco, kMultaJuros), kPeriodo + kMultaJurosAte + kEmitido, true},
        Case{"OpenLeviesByCompany", "OpenLeviesByCompany", With(With(kMarco, kMultaJuros), {{"pTotalEstab", "1"}}),
             kPeriodo + kMultaJurosAte + kEmitido, true},
        Case{"OpenLeviesByContractor", "OpenLeviesByContractor", With(kMarco, kMultaJuros),
             kPeriodo + kMultaJurosAte + kEmitido, true},
        Case{"SettledLeviesList", "SettledLeviesList", kMarco, kPeriodo + kEmitido, true},
        Case{"SettledLeviesByCompany", "SettledLeviesByCompany", With(kMarco, {{"pTotalEstab", "1"}}),
             kPeriodo + kEmitido},
        Case{"SettledLeviesByContractor", "SettledLeviesByContractor", kMarco, kPeriodo + kEmitido, true},
        Case{"HandoverReceipt", "HandoverReceipt",
             With(kMarco, {{"pEscrit", "Exato Contabilidade e Assessoria Empresarial Ltda"},
                           {"pCliente", "Alfa Comércio Importação Exportação e Representações"},
                           {"pOutros1", "Folha de pagamento de março com os recibos de férias e as rescisões do mês"},
                           {"pItens", "4"}}),
             kPeriodo + kEmitido},
        Case{"HandoverReceiptTwoColumns", "HandoverReceipt",
             With(kMarco, {{"pColuna", "1"},
                           {"pOutros1", "Folha de pagamento de março com os recibos de férias e as rescisões do mês"},
                           {"pItens", "4"}}),
             kPeriodo + kEmitido},
        Case{"HandoverReceiptByCompany", "HandoverReceiptByCompany",
             With(kMarco, {{"pEscrit", "Exato Contabilidade e Assessoria Empresarial Ltda"},
                           {"pLinha0", std::string(200, 'x')}}),
             kPeriodo + kEmitido},
        Case{"DuesLedgerList", "DuesLedgerList", With(kMarco, {{"pTipoData", "2"}}), kPorVencimento + kEmitido, false,
             kLedgerWidth},
        Case{"PaymentsLedgerList", "PaymentsLedgerList",
             With(kMarco, {{"pTipoData", "2"}, {"pListarFolhaPagamentoHolerit", "1"}}), kPorPagamento + kEmitido, false,
             kLedgerWidth},
        Case{"DuesLedgerByContractor", "DuesLedgerByContractor", With(kMarco, {{"pTipoData", "2"}}),
             kPorVencimento + kEmitido, false, kLedgerWidth},
        Case{"PaymentsLedgerByContractor", "PaymentsLedgerByContractor", With(kMarco, {{"pTipoData", "2"}}),
             kPorPagamento + kEmitido, false, kLedgerWidth},
        Case{"WageDuesList", "WageDuesList", With(kMarco, {{"pQuebra", "1"}}), kPorVencimento + kEmitido},
        Case{"WagePaymentsList", "WagePaymentsList", With(kMarco, {{"pQuebra", "3"}}), kPorPagamento + kEmitido},
        Case{"PostingCheckBookkeeping", "PostingCheckBookkeeping", kMarco,
             "Período: 01/03/2024 a 31/03/2024, pela data de lançamento contábil   " + kEmitido},
        Case{"PostingCheckManagerial", "PostingCheckManagerial", kMarco,
             "Período: 01/03/2024 a 31/03/2024, pela data de lançamento contábil   " + kEmitido}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
