// FarmUnionVoucher through its built library: copies and rows in order, the federation captions, the fine and
// interest of each copy from the calculator or typed in, the failures that end the run or only one voucher's amounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/PrintFrameLib.h"
#include "host/testing/Harness.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

// A federation in Belo Horizonte collecting from company 1 (two debits of establishment 1, one of establishment 2,
// the last of 0,00, which owes nothing); a union that is no federation, whose debit the report's dataset leaves out.
constexpr const char* kCadastros = R"sql(
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('MG', 3106200, 'Belo Horizonte');
INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES (2, 'Avenida');
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (7004, 1, 'Contribuição Sindical Rural', '4.01'), (7004, 2, 'Contribuição Rural - Produtor', '4.01');
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Fazenda Alfa Ltda');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) VALUES (1, 1, 'Fazenda Alfa'), (1, 2, 'Fazenda Alfa - Sul');
INSERT INTO SINDICATO (CODIGOSIND, NOMESIND, TIPOENTID, CODIGOTIPOLOGRAD, ENDERSIND, NUMEROENDER, CEPSIND,
                       SIGLAESTADO, CODIGOMUNIC, INSCRFEDERAL, DDDFONE, NUMEROFONE) VALUES
  (9, 'Federação Rural de Minas', 2, 2, 'do Contorno', '4520', '30110028', 'MG', 3106200, '17429385000170', '31', '32125500'),
  (1, 'Sindicato Urbano', 1, 2, 'Central', '1', '30000000', 'MG', 3106200, '11111111000191', '31', '30000000');
INSERT INTO DEBITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL,
                            DATAVENCIMENTO, VALORDEBITO, TIPODEBITO, CODIGOSIND) VALUES
  (1, 1311, 1, 7004, 1, '2024-01-31', '2024-02-20', 1000.00, 1, 9),
  (1, 1312, 1, 7004, 2, '2024-02-29', '2024-03-20', 500.00, 1, 9),
  (1, 1313, 2, 7004, 1, '2024-03-31', '2024-04-22', 0.00, 1, 9),
  (1, 1314, 1, 7004, 1, '2024-03-31', '2024-04-22', 77.00, 1, 1);
)sql";

class FarmUnionVoucherTest : public host::testing::HostTest {
protected:
  FarmUnionVoucherTest() { Exec(kCadastros); }

  ReportRun Imprimir(Params params, int pararEm = 0) {
    Params all = {{"pDataEmissao", "15/04/2024"}};
    for (auto& p : params) all.push_back(std::move(p));
    return Run("FarmUnionVoucher", std::move(all), [pararEm](host::RunRequest& r) { r.stopAtProgress = pararEm; });
  }

  // The printed sections in order, 11 with its amounts: contribution, fine, correction, interest, total.
  static Strings Impresso(const ReportRun& run) {
    Strings out;
    for (const auto& s : run.Events("section")) {
      const int n = s.value("section", 0);
      std::string line = std::to_string(n);
      if (n == 11) {
        for (const char* name : {"pValorContrib", "pValorMulta", "pValorCorrecao", "pValorJuro", "pValorTotal"})
          line += "|" + run.Var(s, name);
      }
      out.push_back(line);
    }
    return out;
  }

  static Strings Vouchers(const ReportRun& run) {
    Strings out;
    for (const auto& line : Impresso(run)) {
      if (line.rfind("11|", 0) == 0) out.push_back(line.substr(3));
    }
    return out;
  }
};

// Every copy prints sections 8 to 11 with the federation's captions filled from its own row, before the next row.
TEST_F(FarmUnionVoucherTest, CopiesOfEachRowInRowOrder) {
  const auto run = Imprimir({{"pQuantCopia", "2"}, {"pCalcularMultaJuros", "0"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const Strings copia1 = {"8", "9", "10", "11|1.000,00||||1.000,00"};
  const Strings copia2 = {"8", "9", "10", "11|500,00||||500,00"};
  Strings esperado;
  for (const auto* copia : {&copia1, &copia1, &copia2, &copia2})
    esperado.insert(esperado.end(), copia->begin(), copia->end());
  EXPECT_EQ(Impresso(run), esperado);
  const Json legendas = run.Sections(8).at(0)["captions"];
  // The federation's CNPJ, CEP and telephone masked from the row's digits.
  EXPECT_EQ(legendas, Json::parse(R"({"Etiqueta483": "17.429.385/0001-70", "Step_1.CepSind": "30110-028",
    "Step_1.DDDFone": "(31) 3212-5500", "Step_1.LogradSind": "Avenida do Contorno", "Step_1.NomeMunic": "Belo Horizonte/MG",
    "Step_1.NomeSind": "Federação Rural de Minas ", "Step_1.NumeroEnder": "4520"})"));
  EXPECT_EQ(run.record["values"]["C30_4"], "");
  EXPECT_EQ(run.Events("progress").size(), 3u);
  EXPECT_TRUE(run.Events("write").empty());
  EXPECT_TRUE(run.record["leaks"].empty());

  // No copies asked still prints each row once.
  EXPECT_EQ(Vouchers(Imprimir({{"pQuantCopia", "0"}})).size(), 2u);
}

TEST_F(FarmUnionVoucherTest, BlankUnionLeavesEveryCaptionEmpty) {
  const auto run = Imprimir({{"pQuantCopia", "1"}, {"pImpSind", "0"}});
  ASSERT_FALSE(run.outcome.raised);
  for (const auto& s : run.Sections(11)) {
    for (const auto& [objeto, legenda] : s["captions"].items()) EXPECT_EQ(legenda, "") << objeto;
    EXPECT_EQ(s["captions"].size(), 7u);
  }
}

// Typed-in amounts serve every copy; a zero amount prints blank and the total always prints. With the amounts off,
// the four variables are blank and the calculator is not asked.
TEST_F(FarmUnionVoucherTest, TypedAmountsAndAmountsOff) {
  const auto digitados = Imprimir({{"pQuantCopia", "1"},
                                   {"pCalcularMultaJuros", "4"},
                                   {"pValorInfMulta", "1.000,50"},
                                   {"pValorInfJuros", "12,3"},
                                   {"pValorInfCorrecao", ""}});
  ASSERT_FALSE(digitados.outcome.raised) << digitados.outcome.exceptionMessage;
  EXPECT_EQ(Vouchers(digitados), (Strings{"1.000,00|1.000,50||12,30|2.012,80", "500,00|1.000,50||12,30|1.512,80"}));

  const auto desligado = Imprimir({{"pQuantCopia", "1"}, {"pCalcularMultaJuros", "1"}, {"pImpValorTotal", "0"}});
  EXPECT_EQ(Vouchers(desligado), (Strings{"1.000,00||||", "500,00||||"}));
  EXPECT_TRUE(desligado.Events("calculator").empty());

  const auto invalido = Imprimir({{"pQuantCopia", "1"}, {"pCalcularMultaJuros", "4"}, {"pValorInfJuros", "12.30"}});
  ASSERT_TRUE(invalido.outcome.raised);
  EXPECT_EQ(invalido.outcome.exceptionMessage,
            "Valor inválido em pValorInfJuros: '12.30'. Informe o valor com vírgula decimal, como 1.234,56.");
  EXPECT_TRUE(invalido.Events("section").empty());
}

// The calculator computes each copy; a failed read shows "Erro" for that voucher only, with its message, and the
// next row is computed again.
TEST_F(FarmUnionVoucherTest, CalculatorFailureOnOneRowShowsErro) {
  Exec(R"sql(
INSERT INTO NH_MULTAJURO (CHAVEREGRA, CODIGOIMPOSTO, VARIACAOIMPOSTO, TIPOCALCULO, ERRO) VALUES
  (1, 7004, 2, NULL, 'Tabela de juros rurais não cadastrada.');
)sql");
  const auto run = Imprimir({{"pQuantCopia", "1"}, {"pCalcularMultaJuros", "3"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // 1.000,00 due 20/02/2024, 55 days late at 15/04/2024 as a union contribution: fine 10 % + 2 %, interest 2 %.
  EXPECT_EQ(Vouchers(run), (Strings{"1.000,00|120,00||20,00|1.140,00", "500,00|Erro|Erro|Erro|500,00"}));
  EXPECT_EQ(run.Messages(), (Strings{"Tabela de juros rurais não cadastrada.",
                                     "Empresa 0001, débito 1313: guia não gerada, os pagamentos cobrem o débito."}));
  EXPECT_TRUE(run.Events("write").empty());
  Strings tipos;
  for (const auto& e : run.Events("calculator")) {
    if (e.value("op", "") == "SetTipoCalculo") tipos.push_back(e.value("value", ""));
  }
  EXPECT_EQ(tipos, (Strings{"GRCS", "GRCS"}));
}

// A voucher bills what the debit still owes: a settled debit, one below the collection limit and one its payments
// cover get none (the last named in the messages); a partly paid one bills its balance, to the cent, and the
// calculator computes on that balance.
TEST_F(FarmUnionVoucherTest, BillsOnlyWhatIsOwed) {
  Exec(R"sql(
INSERT INTO DEBITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL,
                            DATAVENCIMENTO, VALORDEBITO, TIPODEBITO, CODIGOSIND, SITUACAODEBITO, FORMADEBITO) VALUES
  (1, 1321, 1, 7004, 1, '2024-04-30', '2024-05-20', 300.00, 1, 9, 3, 0),
  (1, 1322, 1, 7004, 1, '2024-04-30', '2024-05-20', 800.00, 1, 9, 2, 0),
  (1, 1323, 1, 7004, 1, '2024-04-30', '2024-05-20', 200.00, 1, 9, 2, 0),
  (1, 1324, 1, 7004, 1, '2024-04-30', '2024-05-20', 9.50, 1, 9, 1, 1);
INSERT INTO CREDITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, SEQ, CODIGOESTAB, DATAPAGAMENTO, VALORCREDITO) VALUES
  (1, 1321, 1, 1, '2024-05-20', 300.00),
  (1, 1322, 1, 1, '2024-05-20', 300.004), (1, 1322, 2, 1, '2024-06-20', 199.99),
  (1, 1323, 1, 1, '2024-05-20', 120.00), (1, 1323, 2, 1, '2026-01-10', 80.00);
)sql");
  const auto run = Imprimir({{"pQuantCopia", "1"},
                             {"pDataInicial", "01/04/2024"},
                             {"pCalcularMultaJuros", "3"},
                             {"pDataEmissao", "20/06/2024"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  // 300,01 due 20/05/2024, 31 days late as a union contribution: fine 10 % + 2 %, interest 2 %.
  EXPECT_EQ(Vouchers(run), (Strings{"300,01|36,00||6,00|342,01"}));
  EXPECT_EQ(run.Messages(), (Strings{"Empresa 0001, débito 1323: guia não gerada, os pagamentos cobrem o débito."}));
  Strings bases;
  for (const auto& e : run.Events("calculator")) {
    if (e.value("op", "") == "SetValorDebito") bases.push_back(e["value"].dump());
  }
  EXPECT_EQ(bases, Strings{"300.01"});
}

// Fine and interest computed by the host need the date they run to: without it the run ends before the query.
TEST_F(FarmUnionVoucherTest, ComputedAdditionsNeedTheIssueDate) {
  for (const char* emissao : {"", "31/02/2024"}) {
    const auto run =
        Run("FarmUnionVoucher", {{"pQuantCopia", "1"}, {"pCalcularMultaJuros", "1"}, {"pDataEmissao", emissao}});
    ASSERT_TRUE(run.outcome.raised) << emissao;
    EXPECT_EQ(run.outcome.exceptionClass, "EConvertError");
    EXPECT_EQ(run.outcome.exceptionMessage, "Data de emissão inválida: '" + std::string(emissao) +
                                                "'. Informe a data até a qual a multa e os juros são calculados.");
    EXPECT_TRUE(run.Events("section").empty());
  }
  // Typed-in amounts, or none, need no issue date.
  EXPECT_FALSE(Run("FarmUnionVoucher", {{"pQuantCopia", "1"}, {"pCalcularMultaJuros", "4"}}).outcome.raised);
}

// A voucher of 18 lines never splits: with 60 lines a page, the fourth copy starts the second page.
TEST_F(FarmUnionVoucherTest, AVoucherNeverSplitsAcrossPages) {
  Strings paginas;
  const auto quatro = Imprimir({{"pQuantCopia", "4"}, {"pDataFinal", "31/01/2024"}});
  ASSERT_FALSE(quatro.outcome.raised);
  for (const auto& s : quatro.Events("section")) {
    paginas.push_back(std::to_string(s.value("section", 0)) + "@" + std::to_string(s.value("page", 0)));
  }
  Strings esperado;
  for (const char* pagina : {"1", "1", "1", "2"}) {
    for (const char* secao : {"8", "9", "10", "11"}) esperado.push_back(std::string(secao) + "@" + pagina);
  }
  EXPECT_EQ(paginas, esperado);
}

TEST_F(FarmUnionVoucherTest, CopiesWithoutANumberEndBeforeAnythingPrints) {
  for (const char* copias : {"", "dois"}) {
    const auto run = Imprimir({{"pQuantCopia", copias}});
    ASSERT_TRUE(run.outcome.raised) << copias;
    EXPECT_EQ(run.outcome.exceptionClass, "EConvertError");
    EXPECT_TRUE(run.Events("section").empty());
    EXPECT_FALSE(run.record["values"].contains("C30_4"));
  }
}

TEST_F(FarmUnionVoucherTest, StoppedProgressEndsTheRunBeforeTheNextRow) {
  const auto run = Imprimir({{"pQuantCopia", "2"}}, 1);
  ASSERT_FALSE(run.outcome.raised);
  EXPECT_EQ(Vouchers(run), (Strings{"1.000,00||||1.000,00", "1.000,00||||1.000,00"}));
}

TEST_F(FarmUnionVoucherTest, EmptyDatasetOnlyClearsTheVariable) {
  const auto run = Imprimir({{"pQuantCopia", "1"}, {"pCodigoEmpresa", "2"}});
  ASSERT_FALSE(run.outcome.raised);
  EXPECT_TRUE(run.Events("section").empty());
  EXPECT_TRUE(run.Events("progress").empty());
  EXPECT_EQ(run.record["values"], Json::parse(R"({"C30_4": ""})"));
}

}  // namespace
