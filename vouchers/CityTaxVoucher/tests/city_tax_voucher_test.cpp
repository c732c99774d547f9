// CityTaxVoucher through its built library: the voucher texts of each debit, the copies, and the write-back of
// amount, due date and forecasts in a transaction of each row's own, with what stands after a failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostAccess.h"
#include "host/PrintFrameLib.h"
#include "host/testing/Harness.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

// Company 1: the head office in São Paulo (number 120) and a branch without number; two open ISS debits and an IPTU
// of the head office, and a settled one the report's dataset leaves out.
constexpr const char* kCadastros = R"sql(
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('SP', 3550308, 'São Paulo'), ('SP', 3509502, 'Campinas');
INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES (1, 'Rua'), (2, 'Avenida');
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (9001, 1, 'ISS', '3'), (9003, 1, 'IPTU', '3');
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Alfa Ltda');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC, CODIGOTIPOLOGRAD, ENDERECOESTAB,
                   NUMENDERESTAB, COMPLENDERESTAB, BAIRROENDERESTAB) VALUES
  (1, 1, 'Alfa Ltda', 'SP', 3550308, 1, 'Augusta', 120, 'Loja 1', 'Consolação'),
  (1, 2, 'Alfa Ltda - Campinas', 'SP', 3509502, 2, 'Norte-Sul', 0, NULL, 'Cambuí');
INSERT INTO DEBITOMUNICIPAL (CODIGOEMPRESA, CHAVEDEBITOMUN, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL,
                             DATAVENCIMENTO, VALORDEBITO, SITUACAODEBITO) VALUES
  (1, 1201, 1, 9001, 1, '2024-01-31', '2024-02-10', 380.00, 1),
  (1, 1202, 2, 9001, 1, '2024-02-29', '2024-03-11', 120.50, 1),
  (1, 1203, 1, 9003, 1, '2024-03-31', '2024-04-10', 612.40, 2),
  (1, 1204, 1, 9001, 1, '2024-03-31', '2024-04-10', 99.00, 3);
)sql";

class CityTaxVoucherTest : public host::testing::HostTest {
protected:
  CityTaxVoucherTest() { Exec(kCadastros); }

  ReportRun Imprimir(Params params) {
    Params all = {{"pDataEmissao", "15/04/2024"}};
    for (auto& p : params) all.push_back(std::move(p));
    return Run("CityTaxVoucher", std::move(all));
  }

  // The debits as stored: key, amount, due date, forecast interest, fine and correction.
  Strings Debitos() {
    Strings out;
    const auto r = db.Select(
        "select CHAVEDEBITOMUN, VALORDEBITO, DATAVENCIMENTO, PREVVALORJUROS, PREVVALORMULTA, PREVVALORCORRECAO "
        "from DEBITOMUNICIPAL order by CHAVEDEBITOMUN",
        host::rtl::Null);
    for (std::size_t i = 0; i < r.Rows.size(); ++i) {
      std::string line;
      for (const auto& v : r.Rows.Row(i))
        line += (line.empty() ? "" : " ") + (v.IsNull() ? std::string("-") : v.AsString());
      out.push_back(line);
    }
    return out;
  }

  static Strings Transacoes(const ReportRun& run) {
    Strings out;
    for (const auto& e : run.Events("transaction"))
      out.push_back(e.value("op", "") + (e.value("done", true) ? "" : "?"));
    return out;
  }

  // One line per printed voucher: the values it shows.
  static Strings Guias(const ReportRun& run) {
    Strings out;
    for (const auto& s : run.Sections(8)) {
      std::string line = run.Var(s, "pMatriz");
      for (const char* name : {"pFilial", "pEnderecoCompleto", "pMunicData", "pMunicEstado", "pVencimento", "pMulta",
                               "pJuros", "pCorrecao", "pValorTotal"}) {
        line += "|" + run.Var(s, name);
      }
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(CityTaxVoucherTest, WithoutFineTheVoucherShowsTheStoredDebitAndWritesNothing) {
  const Strings antes = Debitos();
  const auto run = Imprimir({});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Guias(run), (Strings{
                            "X||Rua Augusta 120 Loja 1 Consolação|São Paulo, 15/04/2024.|SÃO PAULO - SP|10/02/2024|||"
                            "|380,00",
                            "X||Rua Augusta 120 Loja 1 Consolação|São Paulo, 15/04/2024.|SÃO PAULO - SP|10/04/2024|||"
                            "|612,40",
                            "|X|Avenida Norte-Sul s/n  Cambuí|Campinas, 15/04/2024.|CAMPINAS - SP|11/03/2024||||120,50",
                        }));
  EXPECT_TRUE(run.Events("write").empty());
  EXPECT_EQ(Transacoes(run), (Strings{"StartTransactionRO", "Commit"}));
  EXPECT_EQ(Debitos(), antes);
  EXPECT_EQ(run.Events("progress").size(), 3u);
  EXPECT_TRUE(run.record["leaks"].empty());

  const auto semTotal = Imprimir({{"pExibirTotal", "0"}});
  for (const auto& s : semTotal.Sections(8)) EXPECT_EQ(semTotal.Var(s, "pValorTotal"), "");
}

// Every row takes the typed fine read once, although each voucher then writes its own formatted amounts under the
// same names; the due date stored and printed is the issue day, without its time; a reprint adds the fine again.
TEST_F(CityTaxVoucherTest, TypedFineIsAddedToEveryDebitAndWrittenBack) {
  const auto run =
      Imprimir({{"pCalcularMultaJuros", "2"}, {"pMulta", "1.000,00"}, {"pDataEmissao", "15/04/2024 10:30"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Debitos(), (Strings{"1201 1380 15/04/2024 0 1000 0", "1202 1120,5 15/04/2024 0 1000 0",
                                "1203 1612,4 15/04/2024 0 1000 0", "1204 99 10/04/2024 - - -"}));
  const auto guias = run.Sections(8);
  ASSERT_EQ(guias.size(), 3u);
  for (const auto& s : guias) {
    EXPECT_EQ(run.Var(s, "pMulta"), "1.000,00");
    EXPECT_EQ(run.Var(s, "pJuros"), "");
    EXPECT_EQ(run.Var(s, "pVencimento"), "15/04/2024");
  }
  EXPECT_EQ(run.Var(guias[0], "pValorTotal"), "1.380,00");
  // Each write commits before its voucher prints; the read-only transaction is not started again.
  EXPECT_EQ(Transacoes(run), (Strings{"StartTransactionRO", "CommitAll", "StartTransaction", "Commit",
                                      "StartTransaction", "Commit", "StartTransaction", "Commit", "Commit?"}));
  const auto writes = run.Events("write");
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_NE(writes[0].value("sql", "").find("VALORDEBITO = VALORDEBITO + :pAcrescimos"), std::string::npos);
  EXPECT_EQ(writes[0]["values"], Json::parse(R"([1000.0, "2024-04-15", 0.0, 1000.0, 0.0, 1, 1201])"));
  EXPECT_EQ(writes[0].value("changes", 0), 1);

  const auto reimpressao =
      Imprimir({{"pCalcularMultaJuros", "2"}, {"pMulta", "1.000,00"}, {"pDataEmissao", "20/04/2024"}});
  ASSERT_FALSE(reimpressao.outcome.raised);
  EXPECT_EQ(Debitos()[0], "1201 2380 20/04/2024 0 1000 0");
}

// With no issue date the host clock gives the day; the voucher prints and stores the day, never its time.
TEST_F(CityTaxVoucherTest, EmptyIssueDateTakesTheHostClock) {
  host::rtl::SetClock([] { return host::rtl::EncodeDateTime(2024, 4, 16, 14, 5, 0); });
  const auto run = Imprimir({{"pDataEmissao", ""}, {"pCalcularMultaJuros", "2"}, {"pJuros", "2,5"}});
  host::rtl::SetClock({});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(run.Var(run.Sections(8).at(0), "pVencimento"), "16/04/2024");
  EXPECT_EQ(run.Var(run.Sections(8).at(0), "pMunicData"), "São Paulo, 16/04/2024.");
  EXPECT_EQ(Debitos()[0], "1201 382,5 16/04/2024 2,5 0 0");
}

// A voucher bills what the debit still owes after its payments, and the calculator computes on that; the write-back
// adds only what the voucher added, so the debit then owes the voucher's total. A debit not yet due keeps its due
// date; one its payments cover gets no voucher, no write, and a message. The inscription prints masked.
TEST_F(CityTaxVoucherTest, BillsTheBalanceAndWritesBackOnlyWhatItAdded) {
  Exec(R"sql(
INSERT INTO DEBITOMUNICIPAL (CODIGOEMPRESA, CHAVEDEBITOMUN, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL,
                             DATAVENCIMENTO, VALORDEBITO, SITUACAODEBITO) VALUES
  (1, 1205, 1, 9001, 1, '2024-04-30', '2024-05-10', 250.00, 1),
  (1, 1206, 1, 9001, 1, '2024-04-30', '2024-05-10', 75.00, 2);
INSERT INTO CREDITOMUNICIPAL (CODIGOEMPRESA, CHAVEDEBITOMUN, SEQ, CODIGOESTAB, DATAPAGAMENTO, VALORCREDITO) VALUES
  (1, 1203, 1, 1, '2024-04-10', 300.00), (1, 1206, 1, 1, '2024-05-10', 75.00), (1, 1204, 1, 1, '2024-04-10', 99.00);
UPDATE ESTAB SET INSCRFEDERAL = '34567890000130', TIPOINSCR = 2 WHERE CODIGOESTAB = 1;
)sql");
  const auto run = Imprimir({{"pChaveDebitoMun", "1203-1206"}, {"pCalcularMultaJuros", "2"}, {"pMulta", "10,00"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  Strings guias;
  for (const auto& s : run.Sections(8)) {
    guias.push_back(run.Var(s, "pInscrContribuinte") + "|" + run.Var(s, "pVencimento") + "|" +
                    run.Var(s, "pValorPrincipal") + "|" + run.Var(s, "pValorTotal"));
  }
  EXPECT_EQ(guias,
            (Strings{"34.567.890/0001-30|15/04/2024|312,40|322,40", "34.567.890/0001-30|10/05/2024|250,00|260,00"}));
  EXPECT_EQ(run.Messages(), Strings{"Empresa 0001, débito 1206: guia não gerada, os pagamentos cobrem o débito."});
  EXPECT_EQ(Debitos(),
            (Strings{"1201 380 10/02/2024 - - -", "1202 120,5 11/03/2024 - - -", "1203 622,4 15/04/2024 0 10 0",
                     "1204 99 10/04/2024 - - -", "1205 260 10/05/2024 0 10 0", "1206 75 10/05/2024 - - -"}));

  // The calculator's base is the balance too: after the write-back, 1203 owes the 322,40 of its voucher.
  const auto calculada = Imprimir({{"pChaveDebitoMun", "1203"}, {"pCalcularMultaJuros", "1"}});
  ASSERT_FALSE(calculada.outcome.raised) << calculada.outcome.exceptionMessage;
  Strings bases;
  for (const auto& e : calculada.Events("calculator")) {
    if (e.value("op", "") == "SetValorDebito") bases.push_back(e["value"].dump());
  }
  EXPECT_EQ(bases, Strings{"322.4"});
}

// A typed amount outside the Brazilian form stops the run before anything prints or is written: "10.50" would
// otherwise read as 1050.
TEST_F(CityTaxVoucherTest, TypedAmountInAnotherFormRaisesBeforeAnything) {
  const Strings antes = Debitos();
  const auto run = Imprimir({{"pCalcularMultaJuros", "2"}, {"pMulta", "10.50"}});
  ASSERT_TRUE(run.outcome.raised);
  EXPECT_EQ(run.outcome.exceptionMessage,
            "Valor inválido em pMulta: '10.50'. Informe o valor com vírgula decimal, como 1.234,56.");
  EXPECT_TRUE(run.Sections(8).empty());
  EXPECT_TRUE(run.Events("write").empty());
  EXPECT_EQ(Debitos(), antes);
}

// The calculator's amounts are written back; when it fails on the second debit, the first stays written and
// printed and the second is untouched.
TEST_F(CityTaxVoucherTest, CalculatorFailureEndsTheRunAfterTheEarlierDebits) {
  Exec(R"sql(
INSERT INTO NH_MULTAJURO (CHAVEREGRA, CODIGOIMPOSTO, VARIACAOIMPOSTO, TIPOCALCULO, PERCMULTADIA, PERCMULTAMAX,
                          PERCJUROMES, PERCCORRECAOMES, PERCJUROANUAL, ERRO) VALUES
  (1, 9001, NULL, NULL, 0.50, 10.00, 1.00, 0.40, NULL, NULL),
  (2, 9003, NULL, NULL, 0.10, 2.00, 1.00, 0.50, NULL, 'Índice de correção do IPTU não cadastrado.');
)sql");
  const Strings antes = Debitos();
  const auto run = Imprimir({{"pCalcularMultaJuros", "1"}});
  ASSERT_TRUE(run.outcome.raised);
  EXPECT_EQ(run.outcome.exceptionMessage, "Índice de correção do IPTU não cadastrado.");
  // 380,00 due 10/02/2024, 65 days late at 15/04/2024: fine 10 % (capped), interest and correction 3 months of 1 %
  // and 0,4 %.
  EXPECT_EQ(Debitos(), (Strings{"1201 433,96 15/04/2024 11,4 38 4,56", antes[1], antes[2], antes[3]}));
  ASSERT_EQ(run.Sections(8).size(), 1u);
  EXPECT_EQ(Guias(run)[0],
            "X||Rua Augusta 120 Loja 1 Consolação|São Paulo, 15/04/2024.|SÃO PAULO - SP|15/04/2024|"
            "38,00|11,40|4,56|433,96");
  Strings chamadas;
  for (const auto& e : run.Events("calculator")) chamadas.push_back(e.value("op", ""));
  EXPECT_EQ(chamadas, (Strings{"Create",           "SetCodigoEmpresa",   "SetCodigoEstab",
                               "SetCodigoImposto", "SetVariacaoImposto", "SetDataVencimento",
                               "SetDataApuracao",  "SetDataLimite",      "SetValorDebito",
                               "SetTipoCalculo",   "ValorMulta",         "ValorJuro",
                               "ValorCorrecao",    "SetCodigoEmpresa",   "SetCodigoEstab",
                               "SetCodigoImposto", "SetVariacaoImposto", "SetDataVencimento",
                               "SetDataApuracao",  "SetDataLimite",      "SetValorDebito",
                               "SetTipoCalculo",   "ValorMulta"}));
}

// A write that fails is rolled back and ends the run: that debit is as it was, the earlier one keeps its commit.
TEST_F(CityTaxVoucherTest, FailedWriteRollsBackAndLeavesTheDebitAsItWas) {
  Exec(R"sql(
CREATE TRIGGER FALHA_GRAVACAO BEFORE UPDATE ON DEBITOMUNICIPAL WHEN OLD.CHAVEDEBITOMUN = 1203
BEGIN SELECT RAISE(ABORT, 'Débito bloqueado para alteração.'); END;
)sql");
  const Strings antes = Debitos();
  const auto run = Imprimir({{"pCalcularMultaJuros", "2"}, {"pMulta", "10,00"}});
  ASSERT_TRUE(run.outcome.raised);
  EXPECT_NE(run.outcome.exceptionMessage.find("Débito bloqueado para alteração."), std::string::npos)
      << run.outcome.exceptionMessage;
  EXPECT_EQ(Debitos(), (Strings{"1201 390 15/04/2024 0 10 0", antes[1], antes[2], antes[3]}));
  EXPECT_EQ(run.Sections(8).size(), 1u);
  EXPECT_EQ(Transacoes(run),
            (Strings{"StartTransactionRO", "CommitAll", "StartTransaction", "Commit", "StartTransaction", "RollBack"}));
  EXPECT_TRUE(run.record["leaks"].empty());
}

TEST_F(CityTaxVoucherTest, CopiesPrintEachVoucherAgainAndNoCopyStillWrites) {
  const auto tres = Imprimir({{"pQuantidadeCopias", "3"}});
  Strings ordem;
  for (const auto& s : tres.Sections(8)) ordem.push_back(tres.Var(s, "pVencimento"));
  EXPECT_EQ(ordem, (Strings{"10/02/2024", "10/02/2024", "10/02/2024", "10/04/2024", "10/04/2024", "10/04/2024",
                            "11/03/2024", "11/03/2024", "11/03/2024"}));

  const auto nenhuma = Imprimir({{"pQuantidadeCopias", "0"}, {"pCalcularMultaJuros", "2"}, {"pCorrecao", "1,00"}});
  ASSERT_FALSE(nenhuma.outcome.raised);
  EXPECT_TRUE(nenhuma.Sections(8).empty());
  EXPECT_EQ(nenhuma.Events("write").size(), 3u);
  EXPECT_EQ(Debitos()[0], "1201 381 15/04/2024 0 0 1");
}

TEST_F(CityTaxVoucherTest, EmptyDatasetDoesNothing) {
  const auto run = Imprimir({{"pCalcularMultaJuros", "2"}, {"pMulta", "10,00"}, {"pCodigoEmpresa", "2"}});
  ASSERT_FALSE(run.outcome.raised);
  EXPECT_TRUE(run.Events("section").empty());
  EXPECT_TRUE(run.Events("write").empty());
  EXPECT_TRUE(run.Events("progress").empty());
  EXPECT_TRUE(run.record["values"].empty());
  EXPECT_EQ(Transacoes(run), (Strings{"StartTransactionRO", "Commit"}));
}

// The screen hook finds the mode's control whatever the letter case and starts it at 0.
TEST_F(CityTaxVoucherTest, NewScreenStartsWithoutFineAndInterest) {
  host::MemorySink sink;
  host::RunContext context{sink};
  const auto definition = host::ReportDefinition::ForDeliverable("CityTaxVoucher");
  host::printframe::TnrwReport report(context, definition);
  auto& params = report.GetParams();
  for (const auto& [name, value] : definition.parameters) host::HostAccess::SetInput(params.Param(name), value);
  host::HostAccess::SetInput(params.Param("pCalcularMultaJuros"), "2");
  host::HostAccess::ConfigureScreen(params);
  params.EdEnabledField("pExibirTotal", false);
  sink.Begin({});
  const host::Plugin plugin(host::Plugin::Resolve("CityTaxVoucher"));
  auto instance = plugin.ClassDll()->Create(report);
  EXPECT_EQ(instance->Versao(), "[versao: 1.0.0.0]");
  instance->DepoisConfigurar(nullptr);
  EXPECT_EQ(params.GetValues("pCalcularMultaJuros"), "0");
  ASSERT_NE(params.EdFindFieldControl("pExibirTotal"), nullptr);
  EXPECT_TRUE(params.EdFindFieldControl("pExibirTotal")->Enabled);
  Strings hooks;
  for (const auto& e : sink.Record()["events"]) {
    if (e.value("type", "") == "inherited") hooks.push_back(e.value("hook", ""));
  }
  EXPECT_EQ(hooks, Strings{"DepoisConfigurar"});
}

}  // namespace
