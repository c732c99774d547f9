// The statement of the open social-security debits of third parties, run through the built plug-in.
#include <string>
#include <utility>
#include <vector>

#include "LevyCore/testing/StatementTest.h"
#include "host/testing/Harness.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using namespace levycore::testing;

// Party 2 has no CPF and party 3 never gets a debit. Each of the two taxes sits in its own group,
// so a group filter can isolate one of them.
constexpr const char* kCadastros = R"sql(
INSERT INTO TERCEIRO (CODIGOTERC, NOMETERC, APELIDOTERC, CPFTERC) VALUES
  (1, 'Carlos Monteiro', 'Carlos', '28374651946'), (2, 'Fernanda Rocha', 'Fernanda', NULL),
  (3, 'João Ferreira', 'João', '50716293803');
INSERT INTO IMPOSTOGRUPO (CODIGOGRUPOIMPOSTO, DESCRGRUPOIMPOSTO) VALUES ('5', 'GPS'), ('5.01', 'GPS Trimestral');
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (1007, 1, 'Contribuinte Individual', '5'), (1163, 1, 'Contribuinte Trimestral', '5.01');
)sql";

// First quarter of 2024. Every debit inserted by default falls due inside it, on 15/03/2024.
const Params kPrimeiroTrimestre = {{"pDataInicial", "01/01/2024"}, {"pDataFinal", "31/03/2024"}};

// A debit of a party: company, key, tax, TIPOGPS, amount, situation, form, due date.
std::string Debito(int empresa, int chave, int terceiro, int imposto, int tipo, double valor, int situacao = 1,
                   int forma = 0, const char* vencimento = "2024-03-15") {
  // Every debit gets establishment 1, variation 1, posting date 2024-02-01 and final date
  // 2024-02-29. Only the arguments vary.
  return "INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
         "DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, SITUACAODEBITO, FORMADEBITO, TIPOGPS, CODIGOTERC) "
         "VALUES (" +
         std::to_string(empresa) + ", " + std::to_string(chave) + ", 1, " + std::to_string(imposto) +
         ", 1, '2024-02-01', '2024-02-29', '" + vencimento + "', " + std::to_string(valor) + ", " +
         std::to_string(situacao) + ", " + std::to_string(forma) + ", " + std::to_string(tipo) + ", " +
         std::to_string(terceiro) + ");";
}

// Each test runs the built plug-in over kCadastros plus its own inserts.
class OpenLeviesByContractorTest : public levycore::testing::StatementTest {
protected:
  OpenLeviesByContractorTest() : StatementTest("OpenLeviesByContractor", {kCadastros}) {}

  // T text, D debit (key | balance | fine | interest | total), S total.
  static std::vector<std::string> Transcript(const ReportRun& run) {
    // Reduces the printed sections to one line each, so a whole run compares as a single vector.
    std::vector<std::string> out;
    for (const auto& s : run.Events("section")) {
      const auto v = [&](std::string_view name) { return run.Var(s, name); };
      // 8, 9 and 10 are the text, debit and total sections of the plug-in.
      switch (s.value("section", 0)) {
        case 8:
          out.push_back("T " + v("RTexto"));
          break;
        case 9:
          out.push_back("D " + v("RChave") + " " + v("RDataVcto") + " | " + v("RValorDebito") + " | " +
                        v("RValorMulta") + " | " + v("RValorJuros") + " | " + v("RValorTotal"));
          break;
        case 10:
          out.push_back("S " + v("RTexto") + " | " + v("RValorDebito") + " | " + v("RValorMulta") + " | " +
                        v("RValorJuros") + " | " + v("RValorTotal"));
          break;
        default:
          break;
      }
    }
    return out;
  }
};

// One debit is inserted so that the main dataset has a party until the last argument deletes all
// parties.
TEST_F(OpenLeviesByContractorTest, EmptyMainDataSetPrintsNothingAndRejectedParametersRaiseTheirMessages) {
  Exec(Debito(1, 1, 1, 1007, 7, 100));
  // Each entry pairs a parameter set with its expected message: no date filter chosen, and an end
  // date before the start date.
  ExpectRejectedUnlessEmpty({{With(kPrimeiroTrimestre, {{"pTipoData", "0"}}), "Selecione um filtro para a data."},
                             {{{"pDataInicial", "31/03/2024"}, {"pDataFinal", "01/03/2024"}},
                              "A data final não pode ser menor que a inicial."}},
                            "DELETE FROM TERCEIRO;");
}

// Every unsettled debit of a party prints with its balance (a covered one at zero), by tax, with the tax and party
// totals adding the same four amounts; the credits count whatever their date, within the debit's own company.
TEST_F(OpenLeviesByContractorTest, PartiesWithTheirTaxesBalancesAndTotals) {
  // Of these, only keys 1/11, 1/12 and 1/13 of party 1 and 2/11 and 2/21 of party 2 pass
  // kSqlDebitos. Key 14 fails SITUACAODEBITO <> 3, key 15 fails FORMADEBITO <> 1 and key 16 fails
  // TIPOGPS in (7, 8).
  Exec(Debito(1, 11, 1, 1007, 7, 330) + Debito(1, 12, 1, 1007, 8, 330) + Debito(1, 13, 1, 1163, 8, 594) +
       Debito(1, 14, 1, 1007, 7, 100, 3) +     // settled
       Debito(1, 15, 1, 1007, 7, 100, 1, 1) +  // below the collection limit
       Debito(1, 16, 1, 1007, 1, 100) +        // the company's own
       Debito(2, 11, 2, 1007, 7, 275) +        // another company's key 11, of party 2 without CPF
       Debito(2, 21, 2, 1007, 7, 50, 2));
  // Credits of 200 and 30 reduce 1/12 from 330 to 100, the June credit counting despite the March
  // end. 2/11 and 2/21 are fully covered and print 0,00.
  Exec(R"sql(
INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, VALORCREDITO)
VALUES (1, 12, 1, 1, '2024-03-15', '2024-03-15', 200), (1, 12, 2, 1, '2024-06-01', '2024-06-01', 30),
       (2, 11, 1, 1, '2024-03-15', '2024-03-15', 275), (2, 21, 1, 1, '2024-03-15', '2024-03-15', 50);
)sql");
  const auto run = Statement(kPrimeiroTrimestre);
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // Each group ends with its total and a blank line, and each party with the party total and a
  // blank line.
  EXPECT_EQ(Transcript(run), (std::vector<std::string>{
                                 "T GPS - Terceiro: 1  Carlos Monteiro    CPF: 28374651946",
                                 "T ",
                                 "T 1007/1 Contribuinte Individual",
                                 "D 000011 15/03/2024 | 330,00 |  |  | 330,00",
                                 "D 000012 15/03/2024 | 100,00 |  |  | 100,00",
                                 "S *** Total 1007/1 Contribuinte Individual | 430,00 |  |  | 430,00",
                                 "T ",
                                 "T 1163/1 Contribuinte Trimestral",
                                 "D 000013 15/03/2024 | 594,00 |  |  | 594,00",
                                 "S *** Total 1163/1 Contribuinte Trimestral | 594,00 |  |  | 594,00",
                                 "T ",
                                 "S *** Total dos Débitos GPS - Terceiros | 1.024,00 |  |  | 1.024,00",
                                 "T ",
                                 "T GPS - Terceiro: 2  Fernanda Rocha    CPF: ",
                                 "T ",
                                 "T 1007/1 Contribuinte Individual",
                                 "D 000011 15/03/2024 | 0,00 |  |  | 0,00",
                                 "D 000021 15/03/2024 | 0,00 |  |  | 0,00",
                                 "S *** Total 1007/1 Contribuinte Individual | 0,00 |  |  | 0,00",
                                 "T ",
                                 "S *** Total dos Débitos GPS - Terceiros | 0,00 |  |  | 0,00",
                                 "T ",
                             }));
  // Party 3 has no debit: nothing, not even its heading. One query for the run, re-run per party.
  const auto use = UseOf(run, "select D.CHAVEDEBITOGPS");
  // One open and two refreshes for three parties.
  EXPECT_EQ(use.opened, 1);
  EXPECT_EQ(use.refreshed, 2);
  EXPECT_EQ(run.Events("release").size(), 1U);

  // The date on the due date, the tax groups through the host's builder.
  EXPECT_TRUE(
      Transcript(Statement(With(kPrimeiroTrimestre, {{"pTipoData", "2"}, {"pDataFinal", "14/03/2024"}}))).empty());
  // Group 5.01 holds only tax 1163, so only key 13 prints.
  const auto trimestral = Statement(With(kPrimeiroTrimestre, {{"pCodigoGrupoImposto", "5.01"}}));
  EXPECT_EQ(trimestral.Sections(9).size(), 1U);
  // A group code containing quotes raises EConvertError and prints no debit line.
  const auto hostile = Statement(With(kPrimeiroTrimestre, {{"pCodigoGrupoImposto", "5' or '1' = '1"}}));
  EXPECT_EQ(hostile.outcome.exceptionClass, "EConvertError");
  EXPECT_TRUE(hostile.Sections(9).empty());
}

// The calculator gets company and establishment 0, GFIP 2 always, the former way for a fine due up to 30/11/2008;
// a failure is reported under the party; without fine and interest the columns are empty and hidden.
TEST_F(OpenLeviesByContractorTest, FineAndInterestOnAndOff) {
  // Debits 1 and 2 fall due on either side of 30/11/2008. Debit 3, with an 80 credit against 50,
  // ends overpaid.
  Exec(Debito(1, 1, 1, 1007, 7, 100, 1, 0, "2008-11-30") + Debito(1, 2, 1, 1007, 7, 200, 1, 0, "2008-12-01") +
       Debito(1, 3, 1, 1007, 7, 50, 2, 0, "2008-12-01"));
  Exec(
      "INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, CODIGOESTAB, DATALCTOCTR, DATAPAGAMENTO, "
      "VALORCREDITO) VALUES (1, 3, 1, 1, '2008-12-01', '2008-12-01', 80);");
  // The due-date filter over a wide period keeps all three debits, with fines and interest counted
  // to 31/12/2008.
  const Params period = {
      {"pDataInicial", "01/01/2008"}, {"pDataFinal", "31/12/2024"}, {"pTipoData", "2"}, {"pDataBase", "31/12/2008"}};
  const auto on = Statement(With(period, {{"pCalcularJurosMulta", "1"}}));
  ASSERT_FALSE(on.outcome.raised) << on.outcome.exceptionMessage;
  // A new list starts at each SetCodigoEmpresa, so every calculator call is grouped under the
  // debit it served.
  std::vector<std::vector<std::string>> calls;
  for (const auto& e : on.Events("calculator")) {
    const std::string op = e.value("op", "");
    if (op == "SetCodigoEmpresa") calls.emplace_back();
    if (calls.empty() || op == "Destroy") continue;
    if (op == "SetCodigoEmpresa" || op == "SetCodigoEstab" || op == "SetDeclaradoGFIP" || op == "setFormaCalcINSS")
      calls.back().push_back(op + "=" + e.at("value").dump());
  }
  // The debit due 30/11/2008 sets setFormaCalcINSS to 0 and then 1. The one due a day later sets 1
  // both times.
  const std::vector<std::string> before = {"SetCodigoEmpresa=0", "SetCodigoEstab=0", "SetDeclaradoGFIP=2",
                                           "setFormaCalcINSS=0", "setFormaCalcINSS=1"};
  const std::vector<std::string> after = {"SetCodigoEmpresa=0", "SetCodigoEstab=0", "SetDeclaradoGFIP=2",
                                          "setFormaCalcINSS=1", "setFormaCalcINSS=1"};
  // Only two lists: the overpaid debit 3 reaches no calculator call.
  EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{before, after}));  // none for the overpaid debit 3
  const auto lines = on.Sections(9);
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_NE(on.Var(lines[0], "RValorMulta"), "");
  // 50 − 80 = −30, and with no calculation its fine percentage prints 0,00.
  EXPECT_EQ(on.Var(lines[2], "RValorDebito"), "-30,00");
  EXPECT_EQ(on.Var(lines[2], "RPercMulta"), "0,00");
  EXPECT_EQ(on.Var(lines[2], "RValorTotal"), "-30,00");
  // The totals leave the paid column empty because LinhaDebito gets 0 paid.
  EXPECT_EQ(on.Var(on.Sections(10).back(), "RvalorParcial"), "");  // the statement has no paid column
  // Labels are read from the first debit line. With fines on, the title shows and the debit
  // columns sit at 318.
  const Json labelsOn = lines[0].at("labels");
  EXPECT_TRUE(labelsOn.at("etiTituloDataBase").at("visible"));
  EXPECT_EQ(labelsOn.at("etiValorDebito2").at("left"), 318);

  // This row makes the ValorMulta service fail for the rest of the test.
  Exec("INSERT INTO NH_FALHA (SERVICO, MENSAGEM) VALUES ('ValorMulta', 'Tabela indisponível');");
  const auto failed = Statement(With(period, {{"pCalcularJurosMulta", "1"}}));
  // One message per calculated debit, 1 and 2, each under the party's code and name.
  EXPECT_EQ(failed.Messages(), (std::vector<std::string>{"Erro: 1  Carlos Monteiro - Tabela indisponível",
                                                         "Erro: 1  Carlos Monteiro - Tabela indisponível"}));
  // A failed calculation still prints its line, with "Erro!" in the percentage.
  EXPECT_EQ(failed.Var(failed.Sections(9)[0], "RPercMulta"), "Erro!");

  // Without the option, the fine and interest variables stay empty and the total equals the
  // balance, 200,00 for debit 2.
  const auto off = Statement(period);
  const auto plain = off.Sections(9);
  ASSERT_EQ(plain.size(), 3U);
  for (const char* name : {"RPercMulta", "RValorMulta", "RPercJuros", "RValorJuros"})
    EXPECT_EQ(off.Var(plain[0], name), "") << name;
  EXPECT_EQ(off.Var(plain[1], "RValorTotal"), "200,00");
  const Json labels = plain[0].at("labels");
  for (const char* name : {"etiTituloDataBase", "etiPercMulta", "etiValorMulta", "etiPercJuros", "etiValorJuros"})
    EXPECT_FALSE(labels.at(name).at("visible")) << name;
  // The debit columns move to 606 once the fine columns are hidden.
  for (const char* name : {"etiValorDebito", "etiValorDebito2", "etiValorDebito3"})
    EXPECT_EQ(labels.at(name).at("left"), 606) << name;
  // No calculator is created at all when the option is off.
  EXPECT_TRUE(off.Events("calculator").empty());
}

}  // namespace
