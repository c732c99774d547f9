// The handover receipts, run through the built plug-in on small fixtures.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HandoverCore/testing/TextForm.h"
#include "host/HostAccess.h"
#include "host/testing/Harness.h"
#include "support/testing/QueryPlan.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;
using ::testing::Each;
using ::testing::ElementsAre;

// Three companies (the third is the accounting office, with its logo), establishments with and without telephone,
// one without a municipality, and the taxes of the three debit kinds.
constexpr const char* kCadastros = R"sql(
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, LOGOTIPOEMPRESA) VALUES
  (1, 'Alfa Comércio Ltda', NULL), (2, 'Beta Serviços S.A.', X'00112233'),
  (9, 'Escritório Exato', X'89504E470D0A1A0A0000000D494844520000000800000008080200000000000000');
INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES (1, 'Rua'), (2, 'Avenida');
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('SP', 3550308, 'São Paulo');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL, TIPOINSCR, DDDFONE, NUMEROFONE, SIGLAESTADO,
                   CODIGOMUNIC, CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, COMPLENDERESTAB) VALUES
  (1, 1, 'Alfa Centro', '12345678000195', 2, '11', '32145678', 'SP', 3550308, 1, 'Augusta', 1520, 'Loja 1'),
  (1, 2, 'Alfa Norte', '12345678000276', 2, NULL, NULL, 'SP', 3550308, 2, 'Paulista', 900, NULL),
  (2, 1, 'Beta Sede', '11144477735', 1, '11', '99998888', 'SP', 3550308, 1, 'Direita', 10, NULL),
  (2, 2, 'Beta Obra', '123456789012', 3, NULL, NULL, 'SP', 3550308, 1, 'Oriente', 5, NULL),
  (2, 3, 'Beta Depósito', '11222333000181', 2, '11', '40041234', 'SP', 9999999, 1, 'Sem Cidade', 1, NULL),
  (9, 1, 'Escritório Exato', '98765432000198', 2, '11', '30303030', 'SP', 3550308, 1, 'Bela Cintra', 7, NULL);
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (2089, 1, 'IRPJ', '1.01'), (8109, 1, 'PIS', '1.06'), (1000, 1, 'ICMS', '2.01'), (2000, 1, 'ISS', '3.01');
)sql";

// The period nearly every run starts from; With appends the rest, and a name given twice takes its
// last value, so a case can override these dates.
const Params kMarco = {{"pDataInicial", "01/03/2024"}, {"pDataFinal", "31/03/2024"}};

// Takes params by value and appends more, so the caller's list is untouched; nothing is replaced
// or deduplicated here.
Params With(Params params, const Params& more) {
  params.insert(params.end(), more.begin(), more.end());
  return params;
}

// "dd/04/2024".
std::string Abril(int dia) {
  // Sixteen bytes hold the ten characters and the terminator; %02d pads the day, so 7 gives
  // "07/04/2024".
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02d/04/2024", dia);
  return texto;
}

// A debit of March 2024 of the table's kind, due on the given April day.
std::string Debito(std::string_view tabela, int empresa, int chave, int estab, int imposto, int diaVcto,
                   const std::string& valor) {
  // Each debit table has its own key column; any name other than the federal and state tables gets
  // the municipal one.
  const char* coluna = tabela == "DEBITOFEDERAL"    ? "CHAVEDEBITOFED"
                       : tabela == "DEBITOESTADUAL" ? "CHAVEDEBITOEST"
                                                    : "CHAVEDEBITOMUN";
  // Only the first two characters, the padded day, are used: day 7 is stored with day "07", while
  // the period columns stay fixed to March and the variation to 1, matching the IMPOSTO rows.
  const std::string vcto = Abril(diaVcto);
  // valor goes into the SQL as written, so callers pass a numeric literal such as "10.00"; the
  // receipts then show it with a decimal comma, "10,00".
  return "INSERT INTO " + std::string(tabela) + " (CODIGOEMPRESA, " + coluna +
         ", CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO) "
         "VALUES (" +
         std::to_string(empresa) + ", " + std::to_string(chave) + ", " + std::to_string(estab) + ", " +
         std::to_string(imposto) + ", 1, '2024-03-01', '2024-03-31', '2024-04-" + vcto.substr(0, 2) + "', " + valor +
         ");";
}

// Every test gets a host database holding the registries of kCadastros, inserted by the
// constructor before the test body adds its debits.
class HandoverReceiptTest : public host::testing::HostTest {
protected:
  HandoverReceiptTest() { Exec(kCadastros); }

  // stopAt becomes the request's stopAtProgress; every run made through Recibo also asserts that
  // its record lists no leaks, so each test checks that too.
  ReportRun Recibo(const Params& params, int stopAt = 0) {
    auto run = Run("HandoverReceipt", params, [stopAt](host::RunRequest& r) { r.stopAtProgress = stopAt; });
    EXPECT_TRUE(run.record.at("leaks").empty()) << run.record.at("leaks").dump();
    return run;
  }

  // What the run printed: "p" a new page, "E" a page end asked for, then per section: H header (establishment),
  // T receipt heading, C1/C2 column headings, I item (description | quantity | due date | value), P a pair of
  // items, "-" a blank item line, F the closing band.
  static Strings Transcript(const ReportRun& run) {
    // Page and page-end events are pushed before the section filter and other non-section events
    // are skipped; a section number not mapped here yields "?" and its number, so a comparison
    // fails visibly.
    Strings out;
    for (const auto& e : run.record.at("events")) {
      const std::string type = e.value("type", "");
      if (type == "page") out.push_back("p");
      if (type == "pageEnd") out.push_back("E");
      if (type != "section") continue;
      // Reads a variable for this section event, so each line shows the values the report held
      // when that section printed.
      const auto v = [&](std::string_view name) { return run.Var(e, name); };
      switch (e.value("section", 0)) {
        case 1:
          out.push_back("H " + v("pNomeEmpresa"));
          break;
        case 8:
          out.push_back("T");
          break;
        case 9:
          out.push_back("C2");
          break;
        case 12:
          out.push_back("C1");
          break;
        case 13:
          // One-column item: description, quantity, due date and value, the suffixless variables
          // of VariaveisColuna.
          out.push_back("I " + v("pDesc") + " | " + v("pCont") + " | " + v("pVcto") + " | " + v("pVal"));
          break;
        case 10:
          // Two-column line: suffix 2 is the left column and 4 the right; an empty right column
          // leaves "|   " at the end.
          out.push_back("P " + v("pDesc2") + " " + v("pVcto2") + " " + v("pVal2") + " | " + v("pDesc4") + " " +
                        v("pVcto4") + " " + v("pVal4"));
          break;
        case 14:
        // Both sections count as a blank line; PagesAndCopies counts section 14 alone for the
        // one-column padding.
        case 15:
          out.push_back("-");
          break;
        case 11:
          out.push_back("F");
          break;
        default:
          out.push_back("?" + std::to_string(e.value("section", 0)));
      }
    }
    return out;
  }

  // How many times the run read an establishment's header.
  static int LeiturasDeCabecalho(const ReportRun& run) {
    // Each header read runs the query joining ESTAB to TipoLogradouro, so counting those
    // statements shows whether a header already loaded for the same company and establishment is
    // reused.
    int leituras = 0;
    for (const auto& s : run.Events("statement"))
      leituras += s.value("sql", "").find("from ESTAB F join TipoLogradouro") != std::string::npos;
    return leituras;
  }

  // Only one-column items (section 13), as description and value; a free item has an empty value,
  // so its entry ends in a space.
  static Strings Items(const ReportRun& run) {
    Strings out;
    for (const auto& s : run.Sections(13)) out.push_back(run.Var(s, "pDesc") + " " + run.Var(s, "pVal"));
    return out;
  }
};

TEST_F(HandoverReceiptTest, ItemsFillReceiptsOfTheGivenLinesTwoToAPage) {
  // Debit k has key k, due day k and value 100 + k, so due dates and values rise together.
  for (int k = 1; k <= 12; ++k) Exec(Debito("DEBITOFEDERAL", 1, k, 1, 2089, k, std::to_string(100 + k)));
  const auto run = Recibo(With(kMarco, {{"pItens", "10"}}));
  // Latest due date first; the second receipt's header printed by the run on the same page, padded to 10 lines.
  Strings expected = {"p", "H Alfa Centro", "T", "C1"};
  // Ten items fill the first receipt, latest due date first: days 12 down to 3, values 112,00 down
  // to 103,00.
  for (int dia = 12; dia >= 3; --dia)
    expected.push_back("I IRPJ - 03/2024 | 1 | " + Abril(dia) + " | " + std::to_string(100 + dia) + ",00");
  expected.insert(expected.end(), {"F", "H Alfa Centro", "T", "C1", "I IRPJ - 03/2024 | 1 | 02/04/2024 | 102,00",
                                   "I IRPJ - 03/2024 | 1 | 01/04/2024 | 101,00"});
  // The second receipt holds the two remaining items, so 10 - 2 = 8 blank lines pad it to ten.
  expected.insert(expected.end(), 8, "-");
  expected.insert(expected.end(), {"F", "E"});
  EXPECT_EQ(Transcript(run), expected);
  // Both receipts share the single page.
  EXPECT_EQ(run.record.at("pages"), 1);
  // Both receipts show the header read once for their establishment.
  EXPECT_EQ(LeiturasDeCabecalho(run), 1);
}

TEST_F(HandoverReceiptTest, PagesAndCopies) {
  // Alfa Centro gets two debits (10,00 due day 10 and 20,00 due day 20), Alfa Norte one and Beta
  // Sede one, so the receipts differ in item count.
  Exec(Debito("DEBITOFEDERAL", 1, 1, 1, 2089, 10, "10.00"));
  Exec(Debito("DEBITOFEDERAL", 1, 2, 1, 8109, 20, "20.00"));
  Exec(Debito("DEBITOFEDERAL", 1, 3, 2, 2089, 10, "30.00"));
  Exec(Debito("DEBITOFEDERAL", 2, 4, 1, 2089, 10, "40.00"));
  // Condenses the transcript to one string per receipt: the header name, the last word of each
  // item line and a "-" per blank line, emitted at the closing band.
  const auto receipts = [](const ReportRun& run) {
    Strings out;
    std::string receipt;
    for (const auto& line : Transcript(run)) {
      if (line.starts_with("H ")) receipt = line.substr(2) + ":";
      // The value is the text after the last space, e.g. "... | 20/04/2024 | 20,00" gives "20,00".
      if (line.starts_with("I ")) receipt += " " + line.substr(line.rfind(' ') + 1);
      if (line == "-") receipt += " -";
      if (line == "F") out.push_back(receipt);
      if (line == "p" || line == "E") out.push_back(line);
    }
    return out;
  };
  // Two receipts to a page; a third starts the next one.
  EXPECT_THAT(receipts(Recibo(With(kMarco, {{"pItens", "2"}}))),
              ElementsAre("p", "Alfa Centro: 20,00 10,00", "Alfa Norte: 30,00 -", "E", "p", "Beta Sede: 40,00 -"));
  // More than 15 lines: a page per receipt.
  const auto longos = Recibo(With(kMarco, {{"pItens", "16"}, {"pCodigoEmpresa", "1"}}));
  // With 16 lines a receipt gets a page of its own: company 1's two establishments give two pages.
  EXPECT_EQ(longos.record.at("pages"), 2);
  // One header per receipt.
  EXPECT_EQ(longos.Sections(1).size(), 2u);
  // Padding to 16: Alfa Centro's two items leave 14 blank lines and Alfa Norte's one item leaves
  // 15.
  EXPECT_EQ(longos.Sections(14).size(), 14u + 15u);
  // Every copy of an establishment a receipt of its own, copy 1 first.
  EXPECT_THAT(receipts(Recibo(With(kMarco, {{"pItens", "0"}, {"pCopia", "2"}, {"pCodigoEmpresa", "1"}}))),
              ElementsAre("p", "Alfa Centro: 20,00 10,00", "Alfa Centro: 20,00 10,00", "E", "p", "Alfa Norte: 30,00",
                          "Alfa Norte: 30,00", "E"));
  // No limit of lines and one copy: a single receipt runs on over the establishments.
  EXPECT_THAT(receipts(Recibo(With(kMarco, {{"pItens", "0"}, {"pCodigoEmpresa", "1"}}))),
              ElementsAre("p", "Alfa Centro: 20,00 10,00 30,00"));
  // Zero copies prints nothing and opens no page.
  const auto nenhuma = Recibo(With(kMarco, {{"pCopia", "0"}}));
  EXPECT_TRUE(nenhuma.Events("section").empty());
  EXPECT_EQ(nenhuma.record.at("pages"), 0);
}

TEST_F(HandoverReceiptTest, TwoColumnsPairTheItemsAndLeaveTheLastOneAlone) {
  // Three debits of one establishment due on days 30, 20 and 10.
  Exec(Debito("DEBITOFEDERAL", 1, 1, 1, 2089, 30, "1.00"));
  Exec(Debito("DEBITOFEDERAL", 1, 2, 1, 8109, 20, "2.00"));
  Exec(Debito("DEBITOFEDERAL", 1, 3, 1, 2089, 10, "3.00"));
  // pColuna "1" picks the two-column heading C2 and paired lines; pItens then counts lines, not
  // items: 3 lines are two pairs and one blank.
  const Params duas = With(kMarco, {{"pColuna", "1"}});
  EXPECT_THAT(
      Transcript(Recibo(With(duas, {{"pItens", "3"}}))),
      ElementsAre("p", "H Alfa Centro", "T", "C2", "P IRPJ - 03/2024 30/04/2024 1,00 | PIS - 03/2024 20/04/2024 2,00",
                  "P IRPJ - 03/2024 10/04/2024 3,00 |   ", "-", "F"));
  // The next establishment's item without a due date shows none of the item left alone before it.
  Exec(Debito("DEBITOFEDERAL", 1, 4, 2, 2089, 1, "4.00"));
  // Alfa Norte's lone item has no due date, so its empty due date shows the previous receipt's
  // left item (due day 10) does not carry over, and its empty right column shows that column is
  // emptied.
  Exec("UPDATE DEBITOFEDERAL SET DATAVENCIMENTO = NULL WHERE CHAVEDEBITOFED = 4;");
  EXPECT_THAT(
      Transcript(Recibo(With(duas, {{"pItens", "2"}}))),
      ElementsAre("p", "H Alfa Centro", "T", "C2", "P IRPJ - 03/2024 30/04/2024 1,00 | PIS - 03/2024 20/04/2024 2,00",
                  "P IRPJ - 03/2024 10/04/2024 3,00 |   ", "F", "H Alfa Norte", "T", "C2",
                  "P IRPJ - 03/2024  4,00 |   ", "-", "F", "E"));
  // No limit of lines: the items of both establishments pair on one receipt.
  EXPECT_THAT(
      Transcript(Recibo(With(duas, {{"pItens", "0"}}))),
      ElementsAre("p", "H Alfa Centro", "T", "C2", "P IRPJ - 03/2024 30/04/2024 1,00 | PIS - 03/2024 20/04/2024 2,00",
                  "P IRPJ - 03/2024 10/04/2024 3,00 | IRPJ - 03/2024  4,00", "F"));
}

// On paper the two columns are split by one rule: the heading, the lines of items and the blank lines below them
// draw it in the same place.
TEST_F(HandoverReceiptTest, TwoColumnsShareOneDividingRule) {
  Exec(Debito("DEBITOFEDERAL", 1, 1, 1, 2089, 30, "1.00"));
  Exec(Debito("DEBITOFEDERAL", 1, 2, 1, 8109, 20, "2.00"));
  Exec(Debito("DEBITOFEDERAL", 1, 3, 1, 2089, 10, "3.00"));
  // TextForm renders the run as text; with pItens 4 the three items fill two lines and two blank
  // lines follow.
  const std::string text =
      handovercore::testing::TextForm("HandoverReceipt", With(kMarco, {{"pColuna", "1"}, {"pItens", "4"}}));
  Strings regua;
  std::istringstream lines(text);
  // Each line holding '|' contributes the position Coluna gives for its first '|', so the lines
  // are compared by where the rule falls.
  for (std::string line; std::getline(lines, line);) {
    if (line.find('|') != std::string::npos)
      regua.push_back(std::to_string(handovercore::testing::Coluna(line, line.find('|'))));
  }
  ASSERT_EQ(regua.size(), 5u) << text;  // the heading, two lines of items, two blank ones
  // Every position must equal the heading's.
  EXPECT_THAT(regua, Each(regua.front())) << text;
}

TEST_F(HandoverReceiptTest, FreeItemsOncePerEstablishmentAfterTheDatedOnes) {
  // The federal debits of two establishments come before the state one of the first: its debits are not adjacent.
  Exec(Debito("DEBITOFEDERAL", 1, 1, 1, 2089, 10, "10.00"));
  // Alfa Norte's federal debit sits between Alfa Centro's federal and state debits in the
  // statements' order.
  Exec(Debito("DEBITOFEDERAL", 1, 2, 2, 2089, 10, "20.00"));
  Exec(Debito("DEBITOESTADUAL", 1, 3, 1, 1000, 5, "30.00"));
  // pOutros1 keeps its surrounding spaces as typed, pOutros2 holds only spaces and yields no item,
  // and pOutros6 shows free items need not be consecutive.
  const auto run = Recibo(
      With(kMarco,
           {{"pItens", "0"}, {"pOutros1", "  Livro fiscal  "}, {"pOutros2", "   "}, {"pOutros6", "Contrato social"}}));
  // Alfa Centro's IRPJ due day 10 comes before its ICMS due day 5, then the free items with
  // quantity 1 and no due date or value; Alfa Norte repeats the free items after its own debit.
  EXPECT_THAT(Transcript(run), ElementsAre("p", "H Alfa Centro", "T", "C1", "I IRPJ - 03/2024 | 1 | 10/04/2024 | 10,00",
                                           "I ICMS - 03/2024 | 1 | 05/04/2024 | 30,00", "I   Livro fiscal   | 1 |  | ",
                                           "I Contrato social | 1 |  | ", "I IRPJ - 03/2024 | 1 | 10/04/2024 | 20,00",
                                           "I   Livro fiscal   | 1 |  | ", "I Contrato social | 1 |  | ", "F"));
  // The debits come one establishment at a time, after the count of each establishment's debits.
  std::vector<int> linhas;
  // Alfa Centro's debit query returns its IRPJ and ICMS, Alfa Norte's its one IRPJ.
  for (const auto& s : run.Events("statement")) {
    if (s.value("sql", "").starts_with("select D.CODIGOEMPRESA")) linhas.push_back(s.value("rows", 0));
  }
  EXPECT_THAT(linhas, ElementsAre(2, 1));
}

TEST_F(HandoverReceiptTest, ItemsOfTheSameDueDateKeepTheStatementsOrderInEveryCopy) {
  // IRPJ, PIS and ICMS fall due on day 10 and ISS on day 20, so three items tie on the due date.
  Exec(Debito("DEBITOFEDERAL", 1, 1, 1, 2089, 10, "1.00"));
  Exec(Debito("DEBITOFEDERAL", 1, 2, 1, 8109, 10, "2.00"));
  Exec(Debito("DEBITOESTADUAL", 1, 3, 1, 1000, 10, "3.00"));
  Exec(Debito("DEBITOMUNICIPAL", 1, 4, 1, 2000, 20, "4.00"));
  // PIS loses its due date, so it follows every dated item.
  Exec("UPDATE DEBITOFEDERAL SET DATAVENCIMENTO = NULL WHERE CHAVEDEBITOFED = 2;");
  // Two copies of the one establishment, with one free item.
  const auto run = Recibo(With(kMarco, {{"pItens", "0"}, {"pCopia", "2"}, {"pOutros1", "Livro fiscal"}}));
  // The federal part comes first; a debit without a due date goes with the free items, before them.
  const Strings copia = {"ISS - 03/2024 4,00", "IRPJ - 03/2024 1,00", "ICMS - 03/2024 3,00", "PIS - 03/2024 2,00",
                         "Livro fiscal "};
  // The second copy repeats the first one's items in the same order.
  Strings duas = copia;
  duas.insert(duas.end(), copia.begin(), copia.end());
  EXPECT_EQ(Items(run), duas);
  // One closing band per copy.
  EXPECT_EQ(run.Sections(11).size(), 2u);
}

TEST_F(HandoverReceiptTest, NetValuesTakeEachDebitsOwnCompany) {
  // Two companies with the same federal key; the state debit paid in two parts.
  Exec(Debito("DEBITOFEDERAL", 1, 5, 1, 2089, 10, "100.00"));
  Exec(Debito("DEBITOFEDERAL", 2, 5, 1, 2089, 10, "100.00"));
  Exec(Debito("DEBITOESTADUAL", 1, 6, 1, 1000, 9, "100.00"));
  Exec(Debito("DEBITOMUNICIPAL", 1, 7, 1, 2000, 8, "50.00"));
  // Company 1's IRPJ nets 100 - 30 = 70 and company 2's 100 - 70 = 30; ICMS nets 100 - 10.10 -
  // 20.20 = 69.70; the municipal credit is company 2's, so company 1's ISS stays 50.
  Exec(R"sql(
    INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, VALORCREDITO) VALUES (1, 5, 1, 30.00), (2, 5, 1, 70.00);
    INSERT INTO CREDITOESTADUAL (CODIGOEMPRESA, CHAVEDEBITOEST, SEQ, VALORCREDITO) VALUES (1, 6, 1, 10.10), (1, 6, 2, 20.20);
    INSERT INTO CREDITOMUNICIPAL (CODIGOEMPRESA, CHAVEDEBITOMUN, SEQ, VALORCREDITO) VALUES (2, 7, 1, 50.00);
  )sql");
  // Company 1's IRPJ, ICMS and ISS by falling due day (10, 9, 8), then company 2's IRPJ.
  EXPECT_THAT(
      Items(Recibo(With(kMarco, {{"pItens", "0"}, {"pListarValorLiquido", "1"}}))),
      ElementsAre("IRPJ - 03/2024 70,00", "ICMS - 03/2024 69,70", "ISS - 03/2024 50,00", "IRPJ - 03/2024 30,00"));
  // Without pListarValorLiquido the same items show their whole debit values.
  EXPECT_THAT(
      Items(Recibo(With(kMarco, {{"pItens", "0"}}))),
      ElementsAre("IRPJ - 03/2024 100,00", "ICMS - 03/2024 100,00", "ISS - 03/2024 50,00", "IRPJ - 03/2024 100,00"));
}

TEST_F(HandoverReceiptTest, TheSelection) {
  // Debits 1 to 5 are company 1's federal ones at establishment 1, 6 its state one at
  // establishment 2, 7 and 8 company 2's municipal ones.
  Exec(Debito("DEBITOFEDERAL", 1, 1, 1, 2089, 10, "1.00"));
  Exec(Debito("DEBITOFEDERAL", 1, 2, 1, 8109, 10, "2.00"));
  Exec(Debito("DEBITOFEDERAL", 1, 3, 1, 2089, 10, "3.00"));
  Exec(Debito("DEBITOFEDERAL", 1, 4, 1, 2089, 10, "4.00"));
  Exec(Debito("DEBITOFEDERAL", 1, 5, 1, 2089, 10, "5.00"));
  Exec(Debito("DEBITOESTADUAL", 1, 6, 2, 1000, 10, "6.00"));
  Exec(Debito("DEBITOMUNICIPAL", 2, 7, 2, 2000, 10, "7.00"));
  Exec(Debito("DEBITOMUNICIPAL", 2, 8, 1, 2000, 10, "8.00"));
  // Debit 3 gets FORMADEBITO 1 and debit 4 another origin; debit 1's origin and debit 2's empty
  // one still come; debit 8's period moves to February and its due date into March.
  Exec(R"sql(
    UPDATE DEBITOFEDERAL SET FORMADEBITO = 1 WHERE CHAVEDEBITOFED = 3;
    UPDATE DEBITOFEDERAL SET CHAVEORIGEM = 'FI-IRRFRETSAI' WHERE CHAVEDEBITOFED = 1;
    UPDATE DEBITOFEDERAL SET CHAVEORIGEM = 'CP-001' WHERE CHAVEDEBITOFED = 4;
    UPDATE DEBITOFEDERAL SET CHAVEORIGEM = '' WHERE CHAVEDEBITOFED = 2;
    UPDATE DEBITOMUNICIPAL SET DATAFINAL = '2024-02-29', DATAVENCIMENTO = '2024-03-10' WHERE CHAVEDEBITOMUN = 8;
  )sql");
  // The values are sorted, so only which debits come is compared, not their order.
  const auto valores = [this](const Params& more) {
    Strings out;
    for (const auto& s : Recibo(With(kMarco, With({{"pItens", "0"}}, more))).Sections(13))
      out.push_back(s.at("vars").value("pVal", ""));
    std::sort(out.begin(), out.end());
    return out;
  };
  // Below the collection limit (3) and federal debits of other origins (4) never come.
  EXPECT_THAT(valores({}), ElementsAre("1,00", "2,00", "5,00", "6,00", "7,00"));
  // Group "1" keeps the federal debits: 1, 2 and 5.
  EXPECT_THAT(valores({{"pCodigoGrupoImposto", "1"}}), ElementsAre("1,00", "2,00", "5,00"));
  // Company 2 leaves debit 7; debit 8 is still outside the period.
  EXPECT_THAT(valores({{"pCodigoEmpresa", "2"}}), ElementsAre("7,00"));
  // Companies 1 to 2 at establishment 2: debits 6 and 7.
  EXPECT_THAT(valores({{"pCodigoEmpresa", "1-2"}, {"pCodigoEstab", "2"}}), ElementsAre("6,00", "7,00"));
  // An establishment filter without a company filter removes nothing: all five values come back.
  EXPECT_THAT(valores({{"pCodigoEstab", "2"}}), ElementsAre("1,00", "2,00", "5,00", "6,00", "7,00"));
  // pTipoData 2 selects by due date, and only debit 8 falls due in March.
  EXPECT_THAT(valores({{"pTipoData", "2"}}), ElementsAre("8,00"));
  // A company filter that is not codes, ranges or lists is refused with an EConvertError naming
  // the item, before any section prints.
  const auto bad = Recibo(With(kMarco, {{"pCodigoEmpresa", "1) or (1=1"}}));
  EXPECT_TRUE(bad.outcome.raised);
  EXPECT_EQ(bad.outcome.exceptionClass, "EConvertError");
  EXPECT_EQ(bad.outcome.exceptionMessage, "Item inválido no filtro: '1) or (1=1'");
  EXPECT_TRUE(bad.Events("section").empty());
}

TEST_F(HandoverReceiptTest, HeaderOfEachEstablishment) {
  // One debit at each of the five establishments of companies 1 and 2; pItens 1 gives each a
  // receipt of its own.
  Exec(Debito("DEBITOFEDERAL", 1, 1, 1, 2089, 10, "1.00"));
  Exec(Debito("DEBITOFEDERAL", 1, 2, 2, 2089, 10, "2.00"));
  Exec(Debito("DEBITOFEDERAL", 2, 3, 1, 2089, 10, "3.00"));
  Exec(Debito("DEBITOFEDERAL", 2, 4, 2, 2089, 10, "4.00"));
  Exec(Debito("DEBITOFEDERAL", 2, 5, 3, 2089, 10, "5.00"));
  const auto run = Recibo(With(kMarco, {{"pItens", "1"}}));
  Strings headers;
  for (const auto& s : run.Sections(1)) {
    const auto& labels = s.at("labels");
    // Name, inscription, address and, when the telephone label is visible, the raw and the
    // formatted telephone; "-" when it is hidden.
    headers.push_back(run.Var(s, "pNomeEmpresa") + " | " + run.Var(s, "pCnpj") + " | " + run.Var(s, "pEnder") + " | " +
                      (labels.at("etiTelefone").at("visible").get<bool>()
                           ? run.Var(s, "pTelefone") + " " + run.Var(s, "pTelefoneFormatado")
                           : "-"));
  }
  // The inscription type picks the label and mask: type 2 CNPJ, 1 CPF, 3 CEI; a missing complement
  // leaves two spaces before " - ".
  EXPECT_THAT(
      headers,
      ElementsAre("Alfa Centro | CNPJ: 12.345.678/0001-95 | Rua Augusta 1520 Loja 1 - São Paulo SP | 11 32145678 (11) "
                  "3214-5678",
                  "Alfa Norte | CNPJ: 12.345.678/0002-76 | Avenida Paulista 900  - São Paulo SP | -",
                  "Beta Sede | CPF: 111.444.777-35 | Rua Direita 10  - São Paulo SP | 11 99998888 (11) 9999-8888",
                  "Beta Obra | CEI: 12.345.67890/12 | Rua Oriente 5  - São Paulo SP | -",
                  // Without a municipality the header is empty.
                  " |  |  | -"));
  // Five establishments, five header reads.
  EXPECT_EQ(LeiturasDeCabecalho(run), 5);
}

TEST_F(HandoverReceiptTest, EachEstablishmentsDebitsComeThroughTheIndexOfItsDates) {
  // One debit of each kind, so every debit query has a federal, a state and a municipal part.
  Exec(Debito("DEBITOFEDERAL", 1, 1, 1, 2089, 10, "1.00"));
  Exec(Debito("DEBITOESTADUAL", 1, 2, 2, 1000, 10, "2.00"));
  Exec(Debito("DEBITOMUNICIPAL", 2, 3, 1, 2000, 10, "3.00"));
  struct Caso {
    Params params;
    std::string coluna;
  };
  // The company and establishment ranges of the screen would otherwise take the index in place of the date.
  const Caso casos[] = {
      {{}, "DATAFINAL"},
      {{{"pCodigoEmpresa", "1-2"}, {"pCodigoEstab", "1-2"}}, "DATAFINAL"},
      {{{"pCodigoEmpresa", "1;2"},
        {"pCodigoEstab", "1"},
        {"pTipoData", "2"},
        {"pDataInicial", "01/04/2024"},
        {"pDataFinal", "30/04/2024"}},
       "DATAVENCIMENTO"},
      {{{"pCodigoGrupoImposto", "1;2;3"}, {"pCodigoEmpresa", "1-2"}}, "DATAFINAL"},
  };
  for (const auto& caso : casos) {
    const auto run =
        Recibo(With(With(kMarco, {{"pItens", "0"}}), caso.params));  // a name given twice takes its last value
    int consultas = 0;
    for (const auto& s : run.Events("statement")) {
      const std::string sql = s.value("sql", "");
      if (!sql.starts_with("select D.CODIGOEMPRESA")) continue;
      ++consultas;
      int partes = 0;
      // In every debit query, each plan line reading the debit alias D must search by company,
      // establishment and a range on the date column the case filters by.
      for (const auto& linha : support::testing::PlanoDaConsulta(db.Handle(), sql)) {
        if (!linha.starts_with("SEARCH D ") && !linha.starts_with("SCAN D")) continue;
        ++partes;
        EXPECT_THAT(linha, ::testing::EndsWith("(CODIGOEMPRESA=? AND CODIGOESTAB=? AND " + caso.coluna + ">? AND " +
                                               caso.coluna + "<?)"))
            << sql;
      }
      // One search per debit kind.
      EXPECT_EQ(partes, 3);
    }
    // At least one debit query must have run; otherwise the run's exception message is shown.
    EXPECT_GE(consultas, 1) << run.outcome.exceptionMessage;
  }
}

TEST_F(HandoverReceiptTest, LogoAndTheLabelsBesideIt) {
  Exec(Debito("DEBITOFEDERAL", 1, 1, 1, 2089, 10, "1.00"));
  // Collects label changes as name.property=value, then the image event: its format and byte count
  // when a picture was loaded, its visibility otherwise.
  const auto labels = [](const ReportRun& run) {
    Strings out;
    for (const auto& e : run.Events("label"))
      out.push_back(e.value("name", "") + "." + e.value("property", "") + "=" + std::to_string(e.value("value", 0)));
    for (const auto& e : run.Events("image"))
      out.push_back(e.contains("format") ? "Logo " + e.value("format", "") + " " + std::to_string(e.value("bytes", 0))
                                         : std::string("Logo.visible=") + (e.value("visible", false) ? "1" : "0"));
    return out;
  };
  // Without a logo the title spans 754 from left 23; with company 9's logo every label moves right
  // by 202 - 23 = 179 and the title narrows by 754 - 575 = 179.
  const Strings hidden = {"etiTitulo.width=754", "etiTitulo.left=23",   "etiNomeEmpresa.left=23", "etiCNPJ.left=23",
                          "etiEndereco.left=23", "etiTelefone.left=23", "etiTelefone.visible=1",  "Logo.visible=0"};
  // pOrigem "G" with no line limit; the logo company comes from pCodigoEmpresaLogo, trimmed, as "
  // 9 " shows, and 33 is the length of company 9's stored logo.
  const Params g = With(kMarco, {{"pOrigem", "G"}, {"pItens", "0"}});
  EXPECT_EQ(labels(Recibo(With(g, {{"pCodigoEmpresaLogo", " 9 "}}))),
            (Strings{"etiTitulo.width=575", "etiTitulo.left=202", "etiNomeEmpresa.left=202", "etiCNPJ.left=202",
                     "etiEndereco.left=202", "etiTelefone.left=202", "etiTelefone.visible=1", "Logo PNG 33",
                     "Logo.visible=1"}));
  // No logo company: the layout without a logo.
  EXPECT_EQ(labels(Recibo(g)), hidden);
  EXPECT_EQ(labels(Recibo(With(g, {{"pCodigoEmpresaLogo", "1"}}))), hidden);  // no picture stored
  // With pOrigem "T" only the telephone label's visibility is set; the logo is not handled at all.
  EXPECT_EQ(labels(Recibo(With(kMarco, {{"pOrigem", "T"}, {"pCodigoEmpresaLogo", "9"}}))),
            Strings{"etiTelefone.visible=1"});
  // Bytes of no known picture class go to the image as they are.
  EXPECT_EQ(labels(Recibo(With(g, {{"pCodigoEmpresaLogo", "2"}})))[7], "Logo  4");
  // A picture its loader cannot read stops the run before anything is printed.
  Exec("UPDATE EMPRESA SET LOGOTIPOEMPRESA = X'89504E470D0A1A0A0000' WHERE CODIGOEMPRESA = 9;");
  // The logo is loaded before printing, so an unreadable one leaves no section.
  const auto broken = Recibo(With(g, {{"pCodigoEmpresaLogo", "9"}}));
  EXPECT_EQ(broken.outcome.exceptionMessage, "Imagem PNG inválida.");
  EXPECT_TRUE(broken.Events("section").empty());
}

TEST_F(HandoverReceiptTest, ParametersWrittenBackAndProgress) {
  Exec(Debito("DEBITOFEDERAL", 1, 1, 1, 2089, 10, "1.00"));
  Exec(Debito("DEBITOFEDERAL", 1, 2, 1, 2089, 11, "2.00"));
  // pCliente and pEscrit are longer than their fields, and stopAt 1 asks the run to stop at its
  // first progress.
  const auto run = Recibo(With(kMarco, {{"pCliente", "Maria Conceição Aparecida dos Santos Silva"},
                                        {"pEscrit", "Organização Contábil São João Ltda"}}),
                          1);
  const auto& values = run.record.at("values");
  // pCliente is cut to 32 characters and pEscrit to 30, each accented letter counting as one.
  EXPECT_EQ(values.value("pCliente", ""), "Maria Conceição Aparecida dos Sa");
  EXPECT_EQ(values.value("pEscrit", ""), "Organização Contábil São João ");
  // pCompet is the month and year of the period's start.
  EXPECT_EQ(values.value("pCompet", ""), "03/2024");
  // The user's stop is not taken: the receipt is printed whole.
  EXPECT_EQ(run.Events("progress").size(), 2u);
  EXPECT_EQ(run.Sections(13).size(), 2u);
  // Without pDataInicial the start is TDateTime's zero, whose month and year are 12/1899.
  EXPECT_EQ(Recibo({{"pDataFinal", "31/03/2024"}}).record.at("values").value("pCompet", ""), "12/1899");
}

// The parameter screen, driven headlessly on an instance of the report class.
TEST(HandoverReceiptScreen, TheTaxGroupLookupNeverOffersGroupFour) {
  // Built by hand without Run: the report gets the deliverable's definition and every parameter's
  // input from it.
  host::MemorySink sink;
  host::RunContext context{sink};
  const auto definition = host::ReportDefinition::ForDeliverable("HandoverReceipt");
  host::printframe::TnrwReport report{context, definition};
  host::Plugin plugin{host::Plugin::Resolve("HandoverReceipt")};
  auto& params = report.GetParams();
  for (const auto& [name, value] : definition.parameters) host::HostAccess::SetInput(params.Param(name), value);
  sink.Begin({});
  // The instance is created on the report directly, so DepoisConfigurar can be called both before
  // and after the screen is configured.
  auto instance = plugin.ClassDll()->Create(report);
  instance->DepoisConfigurar(nullptr);  // no screen yet: nothing to install on
  // Before ConfigureScreen no handler is installed, so the lookup filter comes back unchanged.
  EXPECT_EQ(host::HostAccess::LookupFilter(params, "pCodigoGrupoImposto", "X"), "X");
  host::HostAccess::ConfigureScreen(params);
  instance->DepoisConfigurar(nullptr);
  // The spacing is compared exactly; group 4 and its sub-groups 4.01 to 4.03 are excluded.
  constexpr const char* kGrupos =
      " CODIGOGRUPOIMPOSTO <> '4'  and CODIGOGRUPOIMPOSTO  <> '4.01'  and CODIGOGRUPOIMPOSTO  <> '4.02'  and "
      "CODIGOGRUPOIMPOSTO  <> '4.03' ";
  // A blank filter gets the exclusions with no "and"; a non-blank one is joined to them by " and
  // ".
  EXPECT_EQ(host::HostAccess::LookupFilter(params, "pCodigoGrupoImposto", " "), std::string(" ") + kGrupos);
  EXPECT_EQ(host::HostAccess::LookupFilter(params, "pCodigoGrupoImposto", "ATIVO = 1"),
            std::string("ATIVO = 1 and ") + kGrupos);
  instance.reset();  // the handler goes with the instance
  // Once the instance is destroyed the filter again comes back unchanged.
  EXPECT_EQ(host::HostAccess::LookupFilter(params, "pCodigoGrupoImposto", "ATIVO = 1"), "ATIVO = 1");
}

}  // namespace
