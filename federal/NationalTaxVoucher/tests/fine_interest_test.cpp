// Fine and interest of the vouchers and the forecast stored on the debit.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>

#include "Fixture.h"

namespace nationaltaxvoucher {
namespace {

using Strings = std::vector<std::string>;

class FineInterestTest : public VoucherTest {
protected:
  FineInterestTest() { Empresa(1); }

  // Calculator calls of the run: "op=value" for the setters and result calls.
  static Strings Calculos(const ReportRun& run, const std::string& op) {
    Strings out;
    for (const auto& e : run.Events("calculator")) {
      if (e.value("op", "") == op) out.push_back(e.contains("value") ? e["value"].dump() : e.value("error", ""));
    }
    return out;
  }

  std::string Previsao(int chave) {
    return Valor(
        fmt::format("select coalesce(PREVVALORMULTA, 'null') || '|' || coalesce(PREVVALORJUROS, 'null') || '|' || "
                    "coalesce(PREVVALORCORRECAO, 'null') || '|' || coalesce(DATAPREVISAO, 'null') from DEBITOFEDERAL "
                    "where CHAVEDEBITOFED = {}",
                    chave));
  }

  const Params calcula = {{"pCalculaMultaJuros", "1"}, {"pImpValorTotal", "1"}};
};

// The voucher is valid up to the base date the fine and interest run to; with no base date there is no validity
// text (it would read "até 30/12/1899"), for the common form (TEXTOCOMPL2) and the simplified one (TEXTOCOMPL1).
TEST_F(FineInterestTest, NoValidityTextWithoutABaseDate) {
  Incluir({.chave = 1, .vencimento = "2024-03-20", .valor = 1000});
  const struct {
    std::string dataBase, caption, texto;
  } cases[] = {{"21/03/2024", "DARF válido para pagamento até ", "21/03/2024"}, {"", "", ""}, {"abc", "", ""}};
  for (const auto& c : cases) {
    auto params = calcula;
    params.push_back({"pDataBase", c.dataBase});
    const auto run = Imprimir(params);
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    const auto layouts = Layouts(run);
    ASSERT_EQ(layouts.size(), 1u) << c.dataBase;
    EXPECT_EQ(layouts[0]["captions"].value("TextoCompl2", "?"), c.caption) << c.dataBase;
    EXPECT_EQ(Campo(run, "TEXTOCOMPL2"), (Strings{c.texto})) << c.dataBase;
  }
}

// One day late on 1.000,00: fine 3,30; 61 days: the cap of 200,00. The forecast is stored in a read-write
// transaction between two read-only ones.
TEST_F(FineInterestTest, OverdueDebitComputedAndStored) {
  Incluir({.chave = 1, .vencimento = "2024-03-20", .valor = 1000});
  Incluir({.chave = 2, .vencimento = "2024-01-20", .valor = 1000});
  Exec("insert into NH_SELIC (DATA, TAXA) values ('2024-02-01', 0.8)");
  auto params = calcula;
  params.push_back({"pDataBase", "21/03/2024"});
  const auto run = Imprimir(params);
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Campo(run, "VALOR8"), (Strings{"3,30", "200,00"}));
  EXPECT_EQ(Campo(run, "VALOR9"), (Strings{"0,00", "18,00"}));
  EXPECT_EQ(Campo(run, "VALOR10"), (Strings{"1.003,30", "1.218,00"}));
  EXPECT_EQ(Campo(run, "TEXTOCOMPL2"), (Strings{"21/03/2024", "21/03/2024"}));
  const std::vector<Json> store = {"Commit", "StartTransaction", "write", "Commit", "StartTransactionRO"};
  std::vector<Json> expected = {"StartTransactionRO"};
  expected.insert(expected.end(), store.begin(), store.end());
  expected.insert(expected.end(), store.begin(), store.end());
  expected.push_back("Commit");
  EXPECT_EQ(Transacoes(run), expected);
  EXPECT_EQ(Previsao(1), "3.3|0.0|0.0|2024-03-21");
  EXPECT_EQ(Previsao(2), "200.0|18.0|0.0|2024-03-21");
  // The calculator is told every figure of the debit, and ended with the run.
  EXPECT_EQ(Calculos(run, "SetDataLimite"), Strings(4, "\"2024-03-21\""));
  EXPECT_EQ(Calculos(run, "SetDataApuracao"), Strings(4, "\"2024-01-31\""));
  EXPECT_EQ(Calculos(run, "SetValorDebito"), Strings(4, "1000.0"));
  EXPECT_EQ(run.Events("calculator").back().value("op", ""), "Destroy");
}

// Not overdue, switched off, or no total: nothing computed or stored, the boxes as the switches say.
TEST_F(FineInterestTest, BoxesWhenNothingIsComputed) {
  Incluir({.chave = 1, .vencimento = "2024-03-20", .valor = 1000});
  const struct {
    Params params;
    std::string multa, juros, total;
  } cases[] = {
      {{{"pCalculaMultaJuros", "1"}, {"pImpValorTotal", "1"}, {"pDataBase", "20/03/2024"}}, "0,00", "0,00", "1.000,00"},
      {{{"pCalculaMultaJuros", "0"}, {"pImpValorTotal", "1"}, {"pDataBase", "20/04/2024"}}, "0,00", "", "1.000,00"},
      {{{"pCalculaMultaJuros", "1"}, {"pImpValorTotal", "0"}, {"pDataBase", "20/04/2024"}}, "", "", "1.000,00"},
      {{{"pCalculaMultaJuros", "1"}, {"pImpValorTotal", "1"}, {"pDataBase", ""}}, "0,00", "0,00", "1.000,00"},
  };
  for (const auto& c : cases) {
    const auto run = Imprimir(c.params);
    EXPECT_EQ(Campo(run, "VALOR8"), Strings{c.multa}) << c.params[0].second << c.params[1].second;
    EXPECT_EQ(Campo(run, "VALOR9"), Strings{c.juros}) << c.params[0].second << c.params[1].second;
    EXPECT_EQ(Campo(run, "VALOR10"), Strings{c.total});
    EXPECT_TRUE(run.Events("write").empty());
    EXPECT_TRUE(Calculos(run, "ValorMulta").empty());
  }
  EXPECT_EQ(Previsao(1), "null|null|null|null");
}

// Debits whose interest runs from the period end: fine and annual interest even before the due date, stored; with
// no base date nothing is computed and no forecast dated zero is stored.
TEST_F(FineInterestTest, SelicIndexedDebits) {
  Incluir({.chave = 1, .imposto = 2430, .dataFinal = "2023-12-31", .vencimento = "2024-04-30", .valor = 1000});
  auto params = calcula;
  params.insert(params.end(), {{"pImposto", "1.01"}, {"pDataInicial", "01/12/2023"}, {"pDataBase", "15/04/2024"}});
  const auto run = Imprimir(params);
  EXPECT_EQ(Calculos(run, "ValorMulta"), Strings{"0.0"});
  EXPECT_EQ(Calculos(run, "ValorJuroAnual"), Strings{"0.0"});
  EXPECT_EQ(Calculos(run, "SetDataApuracao"), (Strings{"\"2023-12-31\"", "\"2023-12-31\""}));
  EXPECT_EQ(Campo(run, "VALOR8"), Strings{"0,00"});
  EXPECT_EQ(run.Events("write").size(), 1u);
  EXPECT_EQ(Previsao(1), "0.0|0.0|0.0|2024-04-15");

  Exec("update DEBITOFEDERAL set PREVVALORMULTA = null, DATAPREVISAO = null");
  params.back() = {"pDataBase", ""};
  const auto noBase = Imprimir(params);
  EXPECT_TRUE(noBase.Events("calculator").size() <= 2u);  // created and destroyed, nothing asked
  EXPECT_TRUE(noBase.Events("write").empty());
  EXPECT_EQ(Campo(noBase, "VALOR8"), Strings{"0,00"});
  EXPECT_EQ(Valor("select coalesce(DATAPREVISAO, 'null') from DEBITOFEDERAL"), "null");
}

// A failing amount reads "Erro" and is listed once at the end; nothing is stored for that debit, and the run goes
// on with the next one.
TEST_F(FineInterestTest, CalculatorFailureIsListedAndNothingStored) {
  Incluir({.chave = 1, .vencimento = "2024-02-20", .valor = 1000});
  Incluir({.chave = 2, .dataFinal = "2024-02-29", .vencimento = "2024-03-20", .valor = 500});
  Exec("insert into NH_FALHA (SERVICO, MENSAGEM) values ('ValorJuro', 'Taxa Selic indisponível.')");
  auto params = calcula;
  params.push_back({"pDataBase", "21/03/2024"});
  const auto run = Imprimir(params);
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Campo(run, "VALOR8"), (Strings{"99,00", "1,65"}));
  EXPECT_EQ(Campo(run, "VALOR9"), (Strings{"Erro", "Erro"}));
  EXPECT_EQ(Campo(run, "VALOR10"), (Strings{"1.099,00", "501,65"}));
  EXPECT_TRUE(run.Events("write").empty());
  EXPECT_EQ(run.Messages(), Strings{"Taxa Selic indisponível."});
  EXPECT_TRUE(run.record["messages"]["visible"].get<bool>());
}

// A failing store rolls back, restarts the read-only transaction and ends the run with its error.
TEST_F(FineInterestTest, FailingStoreRollsBackAndEndsTheRun) {
  Incluir({.chave = 1, .vencimento = "2024-02-20", .valor = 1000});
  Exec("insert into NH_FALHA (SERVICO, MENSAGEM) values ('GravarPrevisao', 'Débito bloqueado.')");
  auto params = calcula;
  params.push_back({"pDataBase", "21/03/2024"});
  const auto run = Imprimir(params);
  EXPECT_TRUE(run.outcome.raised);
  EXPECT_EQ(run.outcome.exceptionMessage, "Débito bloqueado.");
  EXPECT_EQ(Transacoes(run), (std::vector<Json>{"StartTransactionRO", "Commit", "StartTransaction", "RollBack",
                                                "StartTransactionRO", "RollBack"}));
  EXPECT_TRUE(Layouts(run).empty());
  EXPECT_TRUE(run.record["leaks"].empty());
  EXPECT_EQ(run.record["values"].value("pImposto", ""), "1.99");
}

// The second and third quotas of a quarterly tax are assessed at the period end for the interest.
TEST_F(FineInterestTest, QuarterlyQuotaInterestAssessedAtThePeriodEnd) {
  Incluir({.chave = 1, .imposto = 2089, .dataFinal = "2024-03-31", .vencimento = "2024-04-30", .quota = 1});
  Incluir({.chave = 2, .imposto = 2089, .dataFinal = "2024-03-31", .vencimento = "2024-05-31", .quota = 2});
  auto params = calcula;
  params.insert(params.end(), {{"pImposto", "1.01"}, {"pDataBase", "15/06/2024"}});
  const auto run = Imprimir(params);
  // Fine then interest, for quota 1 then quota 2: the due date for the fine, the period end for quota 2's interest.
  EXPECT_EQ(Calculos(run, "SetDataApuracao"),
            (Strings{"\"2024-04-30\"", "\"2024-04-30\"", "\"2024-05-31\"", "\"2024-03-31\""}));
}

// Amount texts are read back in the fixed Brazilian settings whatever the process locale: 1.234,56 is 1234.56.
TEST_F(FineInterestTest, StoredAmountsDoNotDependOnTheLocale) {
  Incluir({.chave = 1, .vencimento = "2024-01-10", .valor = 6172.80});
  auto params = calcula;
  params.push_back({"pDataBase", "21/03/2024"});
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : {"C", "C.UTF-8", "pt_BR.UTF-8", "de_DE.UTF-8"}) {
    if (std::setlocale(LC_ALL, locale) == nullptr) continue;  // not installed here
    Exec("update DEBITOFEDERAL set PREVVALORMULTA = null");
    const auto run = Imprimir(params);
    EXPECT_EQ(Campo(run, "VALOR8"), Strings{"1.234,56"}) << locale;
    EXPECT_EQ(Valor("select PREVVALORMULTA from DEBITOFEDERAL"), "1234.56") << locale;
  }
  std::setlocale(LC_ALL, previous.c_str());
}

// When the read-write transaction cannot start (another connection holds the database), the read-only one is
// started again before the error ends the run.
TEST(FineInterestStoreTest, ReadWriteTransactionThatCannotStart) {
  const auto path = std::filesystem::temp_directory_path() / ("ntv-lock-" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(path);
  {
    host::Database fileDb(path.string());
    host::ScopedCurrentDatabase current(fileDb);
    host::printframe::RegisterStandardModules();
    fileDb.LoadSchema();
    fileDb.Exec(R"(
      insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('SP', 3550308, 'São Paulo');
      insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, CODIGOGRUPOIMPOSTO, PERIODOAPURACAODCTF)
        values (6912, 1, '1.99', 1);
      insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL, TIPOINSCR, SIGLAESTADO, CODIGOMUNIC)
        values (1, 1, 'Padaria', '34567890000130', 2, 'SP', 3550308);
      insert into DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,
        DATAFINAL, DATAVENCIMENTO, VALORDEBITO) values (1, 1, 1, 6912, 1, '2024-01-31', '2024-02-20', 1000);
    )");
    sqlite3_busy_timeout(fileDb.Handle(), 20);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    host::RunRequest request;
    request.deliverable = "NationalTaxVoucher";
    request.definition = host::ReportDefinition::ForDeliverable("NationalTaxVoucher");
    request.parameters = {{"pDataInicial", "01/01/2024"},
                          {"pDataFinal", "31/03/2024"},
                          {"pImposto", "1.99"},
                          {"pCalculaMultaJuros", "1"},
                          {"pDataBase", "21/03/2024"}};
    const host::Plugin plugin(host::Plugin::Resolve("NationalTaxVoucher"));
    host::MemorySink sink;
    const auto outcome = host::RunReport(plugin, request, sink);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(outcome.raised);
    Strings ops;
    for (const auto& e : sink.Record()["events"]) {
      if (e.value("type", "") == "transaction") ops.push_back(e.value("op", "") + (e.contains("error") ? "!" : ""));
    }
    EXPECT_EQ(ops, (Strings{"StartTransactionRO", "Commit", "StartTransaction!", "StartTransactionRO", "RollBack"}));
    EXPECT_TRUE(sink.Record()["leaks"].empty());
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace nationaltaxvoucher
