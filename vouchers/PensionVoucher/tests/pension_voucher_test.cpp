// PensionVoucher through its built library: the gathering's transaction on success, on no voucher and on a
// failure; the layouts by model and what each is handed; the warnings after the print; the screen's tax-code
// picker and the stored debit key forgotten with every instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/HostAccess.h"
#include "host/PrintFrameLib.h"
#include "host/testing/Harness.h"
#include "support/testing/VoucherRecord.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;
using support::testing::Campo;

// Company 1: a February debit overdue at the base date (with the other entities' share), a January debit paid in
// full, a March debit not yet due.
constexpr const char* kDebitos = R"sql(
INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES (1, 'Rua');
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('SP', 3550308, 'São Paulo');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL, TIPOINSCR, DDDFONE, NUMEROFONE, SIGLAESTADO,
                   CODIGOMUNIC, CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, BAIRROENDERESTAB, CEPENDERESTAB) VALUES
  (1, 1, 'Padaria Pão Dourado Ltda', '34567890000130', 2, '11', '32145678', 'SP', 3550308, 1, 'Augusta', 1520,
      'Consolação', '01304001');
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                       DATAFINAL, DATAVENCIMENTO, VALORDEBITO, VALORTERCEIRO, FORMADEBITO, SITUACAODEBITO, TIPOGPS)
VALUES
  (1, 1401, 1, 2100, 1, '2024-01-01', '2024-01-31', '2024-02-20', 500.00, 0, 0, 3, 1),
  (1, 1402, 1, 2100, 1, '2024-02-01', '2024-02-29', '2024-03-20', 1000.00, 100.00, 0, 1, 1),
  (1, 1403, 1, 2100, 1, '2024-03-01', '2024-03-31', '2024-04-19', 300.00, 0, 0, 1, 1);
INSERT INTO CREDITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, SEQ, VALORCREDITO) VALUES (1, 1401, 1, 500.00);
INSERT INTO NH_MULTAJURO (CODIGOIMPOSTO, PERCMULTADIA) VALUES (2100, 1);
)sql";

constexpr const char* kQuitado = "Empresa 0001: Débito 001401 (competência 01/2024): já quitado, guia não gerada.";

class PensionVoucherTest : public host::testing::HostTest {
protected:
  PensionVoucherTest() { Exec(kDebitos); }

  // The first quarter with fine and interest up to 15/04/2024, over the definition's defaults.
  ReportRun Imprimir(Params extra = {}) {
    Params params = {{"pDataInicial", "01/01/2024"}, {"pDataFinal", "31/03/2024"}, {"pSituacao", ""},
                     {"pCalculaMultaJuros", "1"},    {"pDataBase", "15/04/2024"},  {"pQuantCopia", "3"},
                     {"pControleCustoEmpresa", "9"}};
    params.insert(params.end(), extra.begin(), extra.end());
    return Run("PensionVoucher", std::move(params));
  }

  static Strings Transacoes(const ReportRun& run) {
    Strings out;
    for (const auto& e : run.Events("transaction")) out.push_back(e.value("op", ""));
    return out;
  }

  std::string Previsao(int chave) {
    return support::testing::Escalar(
        db, "select DATAPREVISAO from DEBITOGPS where CHAVEDEBITOGPS = " + std::to_string(chave));
  }

  static void SemVazamento(const ReportRun& run) {
    EXPECT_EQ(run.outcome.leakedObjects, 0) << run.record["leaks"].dump();
  }
};

TEST_F(PensionVoucherTest, GathersInItsOwnTransactionAndPrintsTheVouchers) {
  const auto run = Imprimir({{"pModelo", ""}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  SemVazamento(run);
  EXPECT_EQ(run.record["version"], "[versao: 1.1.21.0]");
  // The runner's read-only transaction, the gathering's, the read-only one again, the runner's commit.
  EXPECT_EQ(Transacoes(run),
            (Strings{"StartTransactionRO", "Commit", "StartTransaction", "Commit", "StartTransactionRO", "Commit"}));
  EXPECT_EQ(Previsao(1402), "2024-04-15");

  const auto layouts = run.Events("layout");
  ASSERT_EQ(layouts.size(), 1u);
  EXPECT_EQ(layouts[0]["name"], "VoucherLayoutPensionDrawn");
  Strings nomes;
  for (const auto& [nome, valor] : layouts[0]["params"].items()) nomes.push_back(nome);
  EXPECT_EQ(nomes, (Strings{"pQtdPagina", "pImpValorTotal", "pDataInicial", "pDataFinal", "pReferClientDataSet",
                            "pControleCustoEmpresa"}));
  const Json& p = layouts[0]["params"];
  EXPECT_EQ(p["pQtdPagina"], "3");
  EXPECT_EQ(p["pImpValorTotal"], "1");
  EXPECT_EQ(p["pDataInicial"], "01/01/2024");
  EXPECT_EQ(p["pDataFinal"], "31/03/2024");
  EXPECT_NE(host::rtl::StrToInt64Def(p.value("pReferClientDataSet", ""), 0), 0);
  EXPECT_EQ(p["pControleCustoEmpresa"], "9");

  // 1402: 26 days late, fine capped at 20 % and 1 % interest on 1.000,00; dated at the base date.
  EXPECT_EQ(Campo(run, "CHAVEDEBITOGPS"), (Strings{"1402", "1403"}));
  EXPECT_EQ(Campo(run, "VALORINSS"), (Strings{"900,00", "300,00"}));
  EXPECT_EQ(Campo(run, "VALOROUTRAS"), (Strings{"100,00", "0,00"}));
  EXPECT_EQ(Campo(run, "VALORMULTAJUROS"), (Strings{"210,00", "0,00"}));
  EXPECT_EQ(Campo(run, "VALORTOTAL"), (Strings{"1.210,00", "300,00"}));
  EXPECT_EQ(Campo(run, "DATAVENCIMENTO"), (Strings{"15/04/2024", "19/04/2024"}));

  // Nothing to carry over the print: the list is hidden after it, then the warnings come in.
  EXPECT_EQ(run.Messages(), Strings{kQuitado});
  EXPECT_FALSE(run.record["messages"]["visible"].get<bool>());
  const auto mensagens = run.Events("message");
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_GT(mensagens[0]["seq"].get<int>(), layouts[0]["seq"].get<int>());
}

// Any model but the three prints nothing; the gathering ran and committed all the same.
// The 13th salary's competence is "13/yyyy" for the company's, the employees' and the third parties' (TIPOGPS 2,
// 6, 8); a monthly one of a third party (7) keeps its month.
TEST_F(PensionVoucherTest, ThirteenthSalaryCompetence) {
  Exec(R"sql(
INSERT INTO TERCEIRO (CODIGOTERC, NOMETERC, CPFTERC) VALUES (3, 'Carlos Monteiro', '12345678909');
INSERT INTO DEBITOGPS (CODIGOEMPRESA, CHAVEDEBITOGPS, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
                       DATAFINAL, DATAVENCIMENTO, VALORDEBITO, VALORTERCEIRO, FORMADEBITO, SITUACAODEBITO, TIPOGPS,
                       CODIGOTERC) VALUES
  (1, 1411, 1, 2100, 1, '2023-12-01', '2023-12-31', '2024-01-19', 100.00, 0, 0, 1, 2, NULL),
  (1, 1412, 1, 2100, 1, '2023-12-01', '2023-12-31', '2024-01-20', 100.00, 0, 0, 1, 6, NULL),
  (1, 1413, 1, 1007, 1, '2023-12-01', '2023-12-31', '2024-01-21', 100.00, 0, 0, 1, 8, 3),
  (1, 1414, 1, 1007, 1, '2023-12-01', '2023-12-31', '2024-01-22', 100.00, 0, 0, 1, 7, 3);
)sql");
  const auto run =
      Imprimir({{"pDataInicial", "01/12/2023"}, {"pDataFinal", "31/12/2023"}, {"pCalculaMultaJuros", "0"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Campo(run, "COMPETENCIA"), (Strings{"13/2023", "13/2023", "13/2023", "12/2023"}));
  EXPECT_EQ(Campo(run, "NOME"),
            (Strings{"Padaria Pão Dourado Ltda", "Padaria Pão Dourado Ltda", "Carlos Monteiro", "Carlos Monteiro"}));
}

// Without totals the run computes no fine and interest, stores no forecast, and boxes 10 and 11 are blank.
TEST_F(PensionVoucherTest, TotalsOffComputeNothingAndLeaveBoxesTenAndElevenBlank) {
  const auto run = Imprimir({{"pImpValorTotal", "0"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  SemVazamento(run);
  EXPECT_TRUE(run.Events("calculator").empty());
  EXPECT_EQ(Previsao(1402), "NULL");
  EXPECT_EQ(Campo(run, "CHAVEDEBITOGPS"), (Strings{"1402", "1403"}));
  EXPECT_EQ(Campo(run, "VALORINSS"), (Strings{"900,00", "300,00"}));
  EXPECT_EQ(Campo(run, "VALOROUTRAS"), (Strings{"100,00", "0,00"}));
  EXPECT_EQ(Campo(run, "VALORMULTAJUROS"), (Strings{"", ""}));
  EXPECT_EQ(Campo(run, "VALORTOTAL"), (Strings{"", ""}));
  // The registered due date, not the base date of a calculation that did not run.
  EXPECT_EQ(Campo(run, "DATAVENCIMENTO"), (Strings{"20/03/2024", "19/04/2024"}));
  const std::string texto = support::testing::TextoGuias(run);
  // The boxes stand on the form, blank.
  EXPECT_NE(texto.find("| 10 ATM, MULTA E JUROS\n| 11 TOTAL\n"), std::string::npos) << texto;
}

TEST_F(PensionVoucherTest, LayoutByModel) {
  const struct {
    const char* modelo;
    const char* layout;
  } cases[] = {{"1", "VoucherLayoutPensionDrawn"},
               {"2", "VoucherLayoutPensionOverlay"},
               {"3", "VoucherLayoutPensionFanfold"},
               {"abc", "VoucherLayoutPensionDrawn"},
               {"4", nullptr},
               {"0", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modelo);
    Exec("update DEBITOGPS set DATAPREVISAO = NULL");
    const auto run = Imprimir({{"pModelo", c.modelo}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    SemVazamento(run);
    const auto layouts = run.Events("layout");
    ASSERT_EQ(layouts.size(), c.layout != nullptr ? 1u : 0u);
    if (c.layout != nullptr) {
      EXPECT_EQ(layouts[0]["name"], c.layout);
    }
    EXPECT_EQ(Previsao(1402), "2024-04-15");
    EXPECT_EQ(run.Messages(), Strings{kQuitado});
  }
}

// A selection without a debit to pay: committed, read-only again, nothing printed, the warning listed.
TEST_F(PensionVoucherTest, NoVoucherListsTheWarnings) {
  const auto run = Imprimir({{"pChaveDebitoGPS", "1401"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  SemVazamento(run);
  EXPECT_TRUE(run.Events("layout").empty());
  EXPECT_EQ(Transacoes(run),
            (Strings{"StartTransactionRO", "Commit", "StartTransaction", "Commit", "StartTransactionRO", "Commit"}));
  EXPECT_EQ(run.Messages(), Strings{kQuitado});
  EXPECT_EQ(run.Events("aviso").size(), 1u);
}

// A failure in the gathering rolls back what it stored and ends the run: no read-only transaction after the
// rollback, no layout, no warnings; the host shows the message.
TEST_F(PensionVoucherTest, AFailedGatheringRollsBackAndEndsTheRun) {
  const struct {
    const char* falha;  // an NH_FALHA message, or nothing
    Params params;
    const char* mensagem;
  } cases[] = {
      {"Falha ao gerar as guias.", {}, "Falha ao gerar as guias."},
      {nullptr, {{"pDataInicial", ""}}, "Data inicial inválida: ''."},
      {nullptr, {{"pDataFinal", "31/02/2024"}}, "Data final inválida: '31/02/2024'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mensagem);
    Exec("DELETE FROM NH_FALHA");
    if (c.falha != nullptr) {
      Exec(std::string("INSERT INTO NH_FALHA (SERVICO, MENSAGEM) VALUES ('TnOrigemGPSCtr.Gerar', '") + c.falha + "')");
    }
    const auto run = Imprimir(c.params);
    ASSERT_TRUE(run.outcome.raised);
    EXPECT_EQ(run.outcome.exceptionMessage, c.mensagem);
    SemVazamento(run);
    const Strings ops = Transacoes(run);
    ASSERT_GE(ops.size(), 4u);
    EXPECT_EQ((Strings(ops.begin(), ops.begin() + 4)),
              (Strings{"StartTransactionRO", "Commit", "StartTransaction", "RollBack"}));
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "StartTransactionRO"), 1);
    EXPECT_EQ(Previsao(1402), "NULL");
    EXPECT_TRUE(run.Events("layout").empty());
    EXPECT_TRUE(run.Events("aviso").empty());
  }
}

// The parameter screen's hooks on an instance of the report class: the picker offers the group's codes, and each
// instance forgets the stored debit key when it goes.
TEST_F(PensionVoucherTest, ScreenPickerAndStoredKey) {
  host::MemorySink sink;
  host::RunContext context{sink};
  const auto definition = host::ReportDefinition::ForDeliverable("PensionVoucher");
  auto report = std::make_unique<host::printframe::TnrwReport>(context, definition);
  for (const auto& [nome, valor] : definition.parameters) {
    host::HostAccess::SetInput(report->GetParams().Param(nome), valor);
  }
  host::HostAccess::ConfigureScreen(report->GetParams(),
                                    {{"pCodigoImposto", "CODIGOIMPOSTO"}, {"pVariacaoImposto", "VARIACAOIMPOSTO"}});
  const host::Plugin plugin{host::Plugin::Resolve("PensionVoucher")};
  db.SetLog([&](const Json& e) { context.Emit(e); });
  sink.Begin({});
  auto instance = plugin.ClassDll()->Create(*report);
  instance->DepoisConfigurar(nullptr);
  instance.reset();
  db.SetLog(nullptr);

  Strings picker;
  Strings idents;
  for (const auto& e : sink.Record()["events"]) {
    if (e["type"] == "controleImposto") picker.push_back(e.value("op", "") + "(" + e.value("value", "") + ")");
    if (e["type"] == "ident") idents.push_back(e.value("section", "") + "/" + e.value("key", ""));
  }
  EXPECT_EQ(picker, (Strings{"SetCodigoImposto(CODIGOIMPOSTO)", "SetVariacaoImposto(VARIACAOIMPOSTO)",
                             "LimparImpostoGrupo()", "CriarControleImposto()", "AddImpostoGrupo(4.02)"}));
  EXPECT_EQ(idents, Strings{"actLevyRunPension/pChaveDebitoGPS"});
}

}  // namespace
