// UnionDuesVoucher through its built library: the voucher rows of the three contribution kinds, layouts by model,
// the establishment kinds, the fine block with and without totals, a failing calculation, typed-in amounts, the
// refusals before the query, the settlement filters and what the run leaves behind.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/PrintFrameLib.h"
#include "host/testing/Harness.h"
#include "support/testing/VoucherRecord.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;
using support::testing::Campo;
using support::testing::Guias;

// Company 1 with a head office and a branch, company 2 with one establishment (code 2); a union in Campinas.
constexpr const char* kCadastros = R"sql(
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('SP', 3509502, 'Campinas'),
  ('SP', 3550308, 'São Paulo');
INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES (1, 'Rua'), (2, 'Avenida');
INSERT INTO ATIVFEDERAL (CODIGOATIVFEDERAL, DESCRATIVFEDERAL) VALUES ('1091-1/02', 'Padaria e confeitaria');
INSERT INTO IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) VALUES
  (7001, 1, 'Contribuição Sindical Patronal', '4.01'), (7002, 1, 'Contribuição Sindical Empregados', '4.02'),
  (7003, 1, 'Contribuição Sindical Autônomos', '4.03');
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Padaria Pão Dourado Ltda'), (2, 'Confeitaria Sol');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL, TIPOINSCR, SIGLAESTADO, CODIGOMUNIC,
                   CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, COMPLENDERESTAB, BAIRROENDERESTAB, CEPENDERESTAB,
                   DATAINICIOATIV, CODIGOATIVFEDERAL) VALUES
  (1, 1, 'Padaria Pão Dourado Ltda', '34567890000130', 2, 'SP', 3550308, 1, 'das Flores', 120, 'Loja 1', 'Centro',
      '01010000', '2010-03-01', '1091-1/02'),
  (1, 2, 'Padaria Pão Dourado - Norte', '34567890000210', 2, 'SP', 3509502, 2, 'Brasil', 45, NULL, 'Taquaral',
      '13076000', '2015-06-01', '1091-1/02'),
  (2, 2, 'Confeitaria Sol', '45987321000160', 2, 'SP', 3550308, 1, 'Augusta', 900, NULL, 'Consolação', '01305000',
      NULL, NULL);
INSERT INTO SINDICATO (CODIGOSIND, NOMESIND, CODIGOENTID, CODIGOTIPOLOGRAD, ENDERSIND, NUMEROENDER, COMPLENDER,
                       BAIRROSIND, CEPSIND, SIGLAESTADO, CODIGOMUNIC, INSCRFEDERAL) VALUES
  (4, 'Sindicato da Panificação', '005.166.000.00413-0', 2, 'Francisco Glicério', '1024', 'Sala 3', 'Centro',
      '13012100', 'SP', 3509502, '71593846000106');
INSERT INTO CFGESTABFPA (CODIGOEMPRESA, CODIGOESTAB, CODIGOESTABSIND, CODIGOATIVSIND) VALUES (1, 1, '0413', '22');
)sql";

struct Debito {
  int empresa = 1;
  int chave = 1;
  int estab = 1;
  int tipo = 2;
  int imposto = 7002;
  std::string compet = "2024-01-01";
  std::string vencimento = "2024-01-31";
  double valor = 1000.0;
  int forma = 0;
};

class UnionDuesVoucherTest : public host::testing::HostTest {
protected:
  UnionDuesVoucherTest() { Exec(kCadastros); }

  void Incluir(const Debito& d) {
    Exec(fmt::format(
        "INSERT INTO DEBITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
        "DATALCTOCTR, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, TIPODEBITO, CODIGOSIND, CAPITALEMPRESA, "
        "RESULTEMPRESA, CAPITALESTAB, RESULTESTAB, BASECONTRIB, FUNCCONTRIB, TOTALREM, TOTALFUNC, FUNCNAOCONTRIB) "
        "VALUES ({}, {}, {}, {}, 1, '{}', '{}', {}, {}, {}, 4, 2400000, 3840, 400000, 640, 400000.5, 12, 25600.4, 15, "
        "3)",
        d.empresa, d.chave, d.estab, d.imposto, d.compet, d.vencimento, d.valor, d.forma, d.tipo));
  }

  ReportRun Imprimir(const Params& params) { return Run("UnionDuesVoucher", params); }

  static std::vector<Json> Debitos(const ReportRun& run) {
    std::vector<Json> out;
    for (const auto& e : run.Events("statement")) {
      if (e.value("sql", "").find("from DEBITOSINDICAL DS") != std::string::npos) out.push_back(e);
    }
    return out;
  }

  // The calls made on the shared calculator.
  static Strings Calculos(const ReportRun& run) {
    Strings out;
    for (const auto& e : run.Events("calculator")) {
      if (const std::string op = e.value("op", ""); op != "Create" && op != "Destroy") out.push_back(op);
    }
    return out;
  }

  std::string Valor(const std::string& sql) { return support::testing::Escalar(db, sql); }

  static void SemVazamento(const ReportRun& run) {
    EXPECT_TRUE(run.record["leaks"].empty()) << run.record["leaks"].dump();
  }
};

// Each contribution kind marks its box and fills only its own group of fields; the rest of the row is the same.
TEST_F(UnionDuesVoucherTest, ContributionKinds) {
  const struct {
    int tipo;
    Strings marcas;      // Valor32EstabEmpreg, Valor32Empregados, Valor32AtunomoLiberal
    Strings empresa;     // Valor33CapitalSocial .. Valor37ValorBaseCalcContrib
    Strings empregados;  // Valor38NumContrib .. Valor41NumNaoContrib
  } cases[] = {
      {1, {"X", "", ""}, {"2.400.000,00", "3.840,00", "640,00", "400.000,00", "400.000,50"}, {"", "", "", ""}},
      {2, {"", "X", ""}, {"", "", "", "", ""}, {"12", "25.600,40", "15", "3"}},
      {3, {"", "", "X"}, {"", "", "", "", ""}, {"", "", "", ""}},
  };
  for (const auto& c : cases) {
    Exec("DELETE FROM DEBITOSINDICAL");
    Incluir({.tipo = c.tipo, .imposto = 7000 + c.tipo, .vencimento = "2024-02-20"});
    const auto run = Imprimir(
        {{"pModelo", "1"}, {"pDataEmissao", "15/02/2024"}, {"pQuantCopia", "2"}, {"pControleCustoEmpresa", "7"}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    SemVazamento(run);
    const auto layouts = run.Events("layout");
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0]["name"], "VoucherLayoutUnionDrawn");
    EXPECT_EQ(layouts[0]["params"]["pQtdPaginas"], "2");
    EXPECT_EQ(layouts[0]["params"]["pControleCustoEmpresa"], "7");
    EXPECT_GT(host::rtl::StrToInt64Def(layouts[0]["params"].value("pReferGRCS", ""), 0), 0);
    const auto guias = Guias(run);
    ASSERT_EQ(guias.size(), 1u);
    const Json& g = guias[0];
    EXPECT_EQ((Strings{g["Valor32EstabEmpreg"], g["Valor32Empregados"], g["Valor32AtunomoLiberal"]}), c.marcas);
    EXPECT_EQ((Strings{g["Valor33CapitalSocial"], g["Valor34TotalEmpresa"], g["Valor35TotalEstab"],
                       g["Valor36CapitalEstab"], g["Valor37ValorBaseCalcContrib"]}),
              c.empresa);
    EXPECT_EQ((Strings{g["Valor38NumContrib"], g["Valor39TotalRem"], g["Valor40TotalFunc"], g["Valor41NumNaoContrib"]}),
              c.empregados);
    EXPECT_EQ(g["DescrImposto"], c.tipo == 1   ? "Contribuição Sindical Patronal"
                                 : c.tipo == 2 ? "Contribuição Sindical Empregados"
                                               : "Contribuição Sindical Autônomos");
    // Kind 0 with totals: nothing computed, the registered due date, the amounts as zero.
    EXPECT_EQ(g["Valor4DataVencimento"], "20/02/2024");
    EXPECT_EQ(
        (Strings{g["Valor43ValorMulta"], g["Valor44ValorJuros"], g["Valor45ValorCorrecao"], g["Valor46ValorTotal"]}),
        (Strings{"0,00", "0,00", "0,00", "1.000,00"}));
  }
}

// The establishment's, the union's and the voucher's own texts of one row.
TEST_F(UnionDuesVoucherTest, VoucherTexts) {
  Incluir({.compet = "2024-01-01"});
  const auto run = Imprimir({{"pDataEmissao", "15/02/2024"}, {"pCodigoEstab", "1"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const auto guias = Guias(run);
  ASSERT_EQ(guias.size(), 1u);
  const Json& g = guias[0];
  const std::vector<std::pair<std::string, std::string>> esperado = {
      {"Valor1CPFCNPJ", "34567890000130"},
      {"Valor1NomeEmpresa", "Padaria Pão Dourado Ltda"},
      {"Valor1EnderEstab", "Rua das Flores 120"},
      {"Valor1BairroEstab", "Centro"},
      {"Valor1CEPEstab", "01010000"},
      {"Valor1NomeMunicEstab", "São Paulo"},
      {"Valor1SiglaEstadoEstab", "SP"},
      {"Valor3CPFCNPJEstab", "34567890000130"},
      {"Valor5Compet", "01\\2024"},  // the backslash is the form's own
      {"Valor6NomeSind", "Sindicato da Panificação"},
      {"Valor7CodigoEntid", "005.166.000.00413-0"},
      {"Valor8EnderSind", "Avenida Francisco Glicério"},
      {"Valor9NumeroSind", "1024"},
      {"Valor10ComplSind", "Sala 3"},
      {"Valor11CNPJSind", "71593846000106"},
      {"Valor12BairroSind", "Centro"},
      {"Valor13CEPSind", "13012100"},
      {"Valor14NomeMunicSind", "Campinas"},
      {"Valor15SiglaEstadoSind", "SP"},
      {"Valor16NomeEmpresa", "Padaria Pão Dourado Ltda"},
      {"Valor17CodigoEstabSind", "0413"},
      {"Valor18EnderEstab", "Rua das Flores"},
      {"Valor19NumeroEstab", "120"},
      {"Valor20ComplEstab", "Loja 1"},
      {"Valor21DataInicioAtiv", "01/03/2010"},
      {"Valor22CEPEstab", "01010000"},
      {"Valor23NomeMunicEstab", "São Paulo"},
      {"Valor24BairroEstab", "Centro"},
      {"Valor25SiglaEstdoEstab", "SP"},
      {"Valor26AtivFederal", "Padaria e confeitaria"},
      {"Valor27CodigoAtivFederal", "1091-1/02"},
      {"Valor28CodigoAtivSind", "22"},
      {"Valor29CBO", ""},
      {"CodigoEmpresa", "1"},
      {"Valor42ValorContrib", "1.000,00"},
      {"Valor47Local", "São Paulo"},
      {"Valor47SiglaEstadoLocal", "SP"},
      {"Valor48DataEmissao", "15/02/2024"},
  };
  for (const auto& [campo, valor] : esperado) EXPECT_EQ(g.value(campo, "?"), valor) << campo;
  // One statement, released at the end.
  const auto debitos = Debitos(run);
  ASSERT_EQ(debitos.size(), 1u);
  const auto releases = run.Events("release");
  ASSERT_EQ(releases.size(), 1u);
  EXPECT_EQ(releases[0]["sql"], debitos[0]["sql"]);
}

TEST_F(UnionDuesVoucherTest, LayoutByModel) {
  Incluir({});
  const struct {
    std::string modelo, layout;
  } cases[] = {{"", "VoucherLayoutUnionDrawn"},
               {"abc", "VoucherLayoutUnionDrawn"},
               {"1", "VoucherLayoutUnionDrawn"},
               {"2", "VoucherLayoutUnionFanfold"},
               {"3", ""},
               {"0", ""}};
  for (const auto& c : cases) {
    const auto run = Imprimir({{"pModelo", c.modelo}});
    ASSERT_FALSE(run.outcome.raised) << c.modelo << ": " << run.outcome.exceptionMessage;
    SemVazamento(run);
    const auto layouts = run.Events("layout");
    if (c.layout.empty()) {
      EXPECT_TRUE(layouts.empty()) << c.modelo;
      EXPECT_TRUE(Debitos(run).empty()) << c.modelo;
      EXPECT_TRUE(run.Messages().empty());
      continue;
    }
    ASSERT_EQ(layouts.size(), 1u) << c.modelo;
    EXPECT_EQ(layouts[0]["name"], c.layout);
  }
}

// Head office and branch of a company with two establishments; a single establishment whatever its code. The
// vouchers come out by company, establishment and key, whatever order the debits were registered in.
TEST_F(UnionDuesVoucherTest, EstablishmentKindsInOrder) {
  Incluir({.empresa = 2, .chave = 9, .estab = 2});
  Incluir({.empresa = 1, .chave = 5, .estab = 2});
  Incluir({.empresa = 1, .chave = 7, .estab = 1});
  Incluir({.empresa = 1, .chave = 3, .estab = 1});
  const auto run = Imprimir({});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Campo(run, "Valor1NomeEmpresa"), (Strings{"Padaria Pão Dourado Ltda", "Padaria Pão Dourado Ltda",
                                                      "Padaria Pão Dourado - Norte", "Confeitaria Sol"}));
  EXPECT_EQ(Campo(run, "Valor30TipoEstabPrinc"), (Strings{"X", "X", "", ""}));
  EXPECT_EQ(Campo(run, "Valor30TipoEstabFilial"), (Strings{"", "", "X", ""}));
  EXPECT_EQ(Campo(run, "Valor30TipoEstabUnico"), (Strings{"", "", "", "X"}));
  EXPECT_EQ(Campo(run, "Valor30TipoEstabOut"), (Strings{"", "", "", ""}));
  EXPECT_EQ(Campo(run, "Valor31NumeroEstabEmp"), (Strings{"2", "2", "2", "1"}));
}

// Fine block kind 3 with totals: the overdue voucher is payable up to the issue date and the forecast is stored on
// the debit; without totals nothing is computed or stored and the registered due date prints.
TEST_F(UnionDuesVoucherTest, FineAndInterestWithAndWithoutTotals) {
  Incluir({.chave = 1, .vencimento = "2024-01-31"});
  Incluir({.chave = 2, .vencimento = "2024-05-31"});  // not overdue on the issue date
  const Params base = {{"pCalcularMultaJuros", "3"}, {"pDataEmissao", "15/04/2024"}};

  auto semTotais = base;
  semTotais.push_back({"pImpValorTotal", "0"});
  const auto off = Imprimir(semTotais);
  ASSERT_FALSE(off.outcome.raised) << off.outcome.exceptionMessage;
  EXPECT_EQ(Campo(off, "Valor4DataVencimento"), (Strings{"31/01/2024", "31/05/2024"}));
  EXPECT_EQ(Campo(off, "Valor43ValorMulta"), (Strings{"", ""}));
  EXPECT_EQ(Campo(off, "Valor46ValorTotal"), (Strings{"", ""}));
  // Only the five settings every debit leaves on the shared calculator.
  for (const auto& op : Calculos(off)) EXPECT_TRUE(op.rfind("Set", 0) == 0) << op;
  EXPECT_EQ(Valor("select count(*) from DEBITOSINDICAL where DATAPREVISAO is not null"), "0");

  const auto on = Imprimir(base);
  ASSERT_FALSE(on.outcome.raised) << on.outcome.exceptionMessage;
  SemVazamento(on);
  EXPECT_EQ(Campo(on, "Valor4DataVencimento"), (Strings{"15/04/2024", "31/05/2024"}));
  // 75 days late: 10 % + 2 % for each further month, 1 % interest a month.
  EXPECT_EQ(Campo(on, "Valor43ValorMulta"), (Strings{"140,00", "0,00"}));
  EXPECT_EQ(Campo(on, "Valor44ValorJuros"), (Strings{"30,00", "0,00"}));
  EXPECT_EQ(Campo(on, "Valor45ValorCorrecao"), (Strings{"0,00", "0,00"}));
  EXPECT_EQ(Campo(on, "Valor46ValorTotal"), (Strings{"1.170,00", "1.000,00"}));
  EXPECT_EQ(Valor("select PREVVALORMULTA || '/' || PREVVALORJUROS || '/' || PREVVALORCORRECAO || '/' || DATAPREVISAO "
                  "from DEBITOSINDICAL where CHAVEDEBITOSIND = 1"),
            "140.0/30.0/0.0/2024-04-15");
  // No transaction step of the run's own around the stores.
  for (const auto& t : on.Events("transaction")) {
    const std::string op = t.value("op", "");
    EXPECT_TRUE(op != "StartTransaction" && op != "RollBack") << op;
  }
  const Strings ops = Calculos(on);
  ASSERT_GE(ops.size(), 11u);
  EXPECT_EQ(
      Strings(ops.begin(), ops.begin() + 11),
      (Strings{"SetCodigoEmpresa", "SetCodigoEstab", "SetCodigoImposto", "SetVariacaoImposto", "SetDataVencimento",
               "SetDataLimite", "SetValorDebito", "SetTipoCalculo", "ValorMulta", "ValorJuro", "ValorCorrecao"}));
}

// A failed calculation shows "Erro" on its voucher only; its message is listed once after printing.
TEST_F(UnionDuesVoucherTest, CalculatorFailureOnOneDebit) {
  Incluir({.chave = 1});
  Incluir({.chave = 2, .tipo = 3, .imposto = 7003});
  Incluir({.chave = 3});
  Incluir({.chave = 4, .tipo = 3, .imposto = 7003});
  Exec("INSERT INTO NH_MULTAJURO (CODIGOIMPOSTO, ERRO) VALUES (7003, 'Índice de correção não cadastrado.')");
  const auto run = Imprimir({{"pCalcularMultaJuros", "3"}, {"pDataEmissao", "15/04/2024"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  SemVazamento(run);
  EXPECT_EQ(Campo(run, "Valor43ValorMulta"), (Strings{"140,00", "Erro", "140,00", "Erro"}));
  EXPECT_EQ(Campo(run, "Valor44ValorJuros"), (Strings{"30,00", "Erro", "30,00", "Erro"}));
  EXPECT_EQ(Campo(run, "Valor45ValorCorrecao"), (Strings{"0,00", "Erro", "0,00", "Erro"}));
  EXPECT_EQ(Campo(run, "Valor46ValorTotal"), (Strings{"1.170,00", "1.000,00", "1.170,00", "1.000,00"}));
  EXPECT_EQ(run.Messages(), Strings{"Índice de correção não cadastrado."});
  EXPECT_TRUE(run.record["messages"]["visible"].get<bool>());
  EXPECT_EQ(Valor("select group_concat(ifnull(DATAPREVISAO, '-'), ' ') from DEBITOSINDICAL"),
            "2024-04-15 - 2024-04-15 -");
}

// Kind 4: the typed amounts on every voucher, nothing computed or stored; only the Brazilian form is read.
TEST_F(UnionDuesVoucherTest, TypedAmounts) {
  Incluir({.chave = 1, .vencimento = "2024-01-31"});
  Incluir({.chave = 2, .vencimento = "2024-05-31"});
  const auto run = Imprimir({{"pCalcularMultaJuros", "4"},
                             {"pDataEmissao", "15/04/2024"},
                             {"pValorInfMulta", "1.234,56"},
                             {"pValorInfJuros", "10"},
                             {"pValorInfCorrecao", ""}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Campo(run, "Valor43ValorMulta"), (Strings{"1.234,56", "1.234,56"}));
  EXPECT_EQ(Campo(run, "Valor44ValorJuros"), (Strings{"10,00", "10,00"}));
  EXPECT_EQ(Campo(run, "Valor45ValorCorrecao"), (Strings{"0,00", "0,00"}));
  EXPECT_EQ(Campo(run, "Valor46ValorTotal"), (Strings{"2.244,56", "2.244,56"}));
  EXPECT_EQ(Campo(run, "Valor4DataVencimento"), (Strings{"15/04/2024", "31/05/2024"}));
  for (const auto& op : Calculos(run)) EXPECT_TRUE(op.rfind("Set", 0) == 0) << op;
  EXPECT_EQ(Valor("select count(*) from DEBITOSINDICAL where DATAPREVISAO is not null"), "0");
}

// Text that would change the selection or store wrong forecasts stops the run before its query.
TEST_F(UnionDuesVoucherTest, RefusedBeforeTheQuery) {
  Incluir({});
  const struct {
    Params params;
    std::string classe, mensagem;
  } cases[] = {
      {{{"pCalcularMultaJuros", "4"}, {"pValorInfJuros", "10.50"}},
       "EConvertError",
       "Valor inválido em pValorInfJuros: '10.50'. Informe o valor com vírgula decimal, como 1.234,56."},
      {{{"pCalcularMultaJuros", "2"}, {"pDataEmissao", ""}},
       "EConvertError",
       "Data de emissão inválida: ''. Informe a data até a qual a multa e os juros são calculados."},
      {{{"pCodigoEstab", "1 or 1=1"}}, "EConvertError", "Item inválido no filtro: '1 or 1=1'"},
      {{{"pCodigoSind", "4); delete from DEBITOSINDICAL; --"}}, "EConvertError", "Item inválido no filtro: '4)'"},
      {{{"pCompet", "janeiro"}}, "EConvertError", "'janeiro' não é uma data e hora válida"},
  };
  for (const auto& c : cases) {
    const auto run = Imprimir(c.params);
    EXPECT_TRUE(run.outcome.raised) << c.params[0].second;
    EXPECT_EQ(run.outcome.exceptionClass, c.classe);
    EXPECT_EQ(run.outcome.exceptionMessage, c.mensagem);
    EXPECT_TRUE(Debitos(run).empty()) << c.params[0].second;
    EXPECT_TRUE(run.Events("layout").empty());
    EXPECT_TRUE(run.Events("baixaAutomatica").empty());
    SemVazamento(run);
  }
  EXPECT_EQ(Valor("select count(*) from DEBITOSINDICAL"), "1");
  // Without totals the issue date is not needed; the voucher leaves it blank rather than print the zero date.
  const auto semData = Imprimir({{"pCalcularMultaJuros", "2"}, {"pImpValorTotal", "0"}});
  ASSERT_FALSE(semData.outcome.raised) << semData.outcome.exceptionMessage;
  EXPECT_EQ(Campo(semData, "Valor48DataEmissao"), Strings{""});
}

// A voucher bills what the debit still owes: a settled debit gets none, a partly paid one its balance (principal,
// the calculator's base, the forecast and the total), one its payments cover none and a message of its own.
TEST_F(UnionDuesVoucherTest, BillsOnlyWhatIsOwed) {
  Incluir({.chave = 1, .valor = 480});
  Incluir({.chave = 2, .valor = 1280});
  Incluir({.chave = 3, .valor = 300});
  Exec(R"sql(
UPDATE DEBITOSINDICAL SET SITUACAODEBITO = 3 WHERE CHAVEDEBITOSIND = 1;
UPDATE DEBITOSINDICAL SET SITUACAODEBITO = 2 WHERE CHAVEDEBITOSIND IN (2, 3);
INSERT INTO CREDITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, SEQ, CODIGOESTAB, DATAPAGAMENTO, VALORCREDITO) VALUES
  (1, 1, 1, 1, '2024-01-30', 480.00), (1, 2, 1, 1, '2024-01-30', 500.00), (1, 3, 1, 1, '2024-01-30', 100.00),
  (1, 3, 2, 1, '2024-02-28', 200.004), (2, 2, 1, 2, '2024-01-30', 700.00);
)sql");
  const auto run = Imprimir({{"pCalcularMultaJuros", "3"}, {"pDataEmissao", "15/04/2024"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  SemVazamento(run);
  EXPECT_EQ(Campo(run, "Valor42ValorContrib"), Strings{"780,00"});
  // 75 days late as a union contribution: fine 10 % + 2 % a further month, 1 % interest a month.
  EXPECT_EQ(Campo(run, "Valor43ValorMulta"), Strings{"109,20"});
  EXPECT_EQ(Campo(run, "Valor46ValorTotal"), Strings{"912,60"});
  EXPECT_EQ(run.Messages(), Strings{"Empresa 0001, débito 3: guia não gerada, os pagamentos cobrem o débito."});
  Strings bases;
  for (const auto& e : run.Events("calculator")) {
    if (e.value("op", "") == "SetValorDebito") bases.push_back(e["value"].dump());
  }
  EXPECT_EQ(bases, Strings{"780.0"});
  EXPECT_EQ(Valor("select group_concat(ifnull(PREVVALORMULTA, '-'), ' ') from DEBITOSINDICAL"), "- 109.2 -");
}

// The text form shows inscriptions and CEPs masked; the voucher rows of the record keep the digits as stored.
TEST_F(UnionDuesVoucherTest, TheTextFormMasksInscriptionsAndCeps) {
  Incluir({.chave = 1, .tipo = 1, .imposto = 7001});
  const auto run = Imprimir({});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(Campo(run, "Valor1CPFCNPJ"), Strings{"34567890000130"});
  EXPECT_EQ(Campo(run, "Valor13CEPSind"), Strings{"13012100"});
  const std::string texto = support::testing::TextoGuias(run);
  for (const char* mascara :
       {"|                                             34.567.890/0001-30\n", "Centro  CEP 01010-000\n",
        " 3 CNPJ/CPF DO ESTABELECIMENTO              34.567.890/0001-30\n",
        "11 CNPJ DA ENTIDADE                         71.593.846/0001-06\n",
        "13 CEP                                      13012-100\n",
        "22 CEP                                      01010-000\n"}) {
    EXPECT_NE(texto.find(mascara), std::string::npos) << mascara << texto;
  }
}

// Filters: the processing group's companies among those asked for; a group without any prints nothing; the
// competence, the kind and the union; an establishment without a street type gives no voucher.
TEST_F(UnionDuesVoucherTest, Selection) {
  Incluir({.empresa = 1, .chave = 1, .estab = 1, .tipo = 1, .imposto = 7001});
  Incluir({.empresa = 1, .chave = 2, .estab = 2, .compet = "2024-02-01"});
  Incluir({.empresa = 2, .chave = 3, .estab = 2});
  Incluir({.empresa = 2, .chave = 4, .estab = 2, .forma = 1});  // below the collection limit
  Exec("INSERT INTO GRUPOEMPRESA (CODIGOGRUPOPROC, CODIGOEMPRESAPROC) VALUES (5, 2)");
  const struct {
    Params params;
    Strings chaves;  // CodigoEmpresa/Valor5Compet of each voucher
  } cases[] = {
      {{}, {"1/01\\2024", "1/02\\2024", "2/01\\2024"}},
      {{{"pCodigoGrupoProc", "5"}}, {"2/01\\2024"}},
      {{{"pCodigoGrupoProc", "5"}, {"pCodigoEmpresa", "1"}}, {}},
      {{{"pCodigoGrupoProc", "9"}}, {}},
      {{{"pCodigoEmpresa", "1"}, {"pCompet", "01/02/2024"}}, {"1/02\\2024"}},
      {{{"pTipoDebitoFiltro", "1"}}, {"1/01\\2024"}},
      {{{"pCodigoImposto", "7002"}, {"pCodigoEstab", "2"}}, {"1/02\\2024", "2/01\\2024"}},
      {{{"pCodigoSind", "5"}}, {}},
  };
  for (const auto& c : cases) {
    const auto run = Imprimir(c.params);
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    Strings chaves;
    for (const auto& g : Guias(run)) chaves.push_back(g.value("CodigoEmpresa", "") + "/" + g.value("Valor5Compet", ""));
    EXPECT_EQ(chaves, c.chaves) << (c.params.empty() ? "" : c.params[0].second);
    if (c.chaves.empty()) {
      EXPECT_TRUE(run.Events("layout").empty());
    }
  }

  Exec("UPDATE ESTAB SET CODIGOTIPOLOGRAD = NULL WHERE CODIGOEMPRESA = 1 AND CODIGOESTAB = 2");
  EXPECT_EQ(Campo(Imprimir({{"pCodigoEmpresa", "1"}}), "Valor5Compet"), Strings{"01\\2024"});
}

// Each voucher tells the run's parameter module the debit it pays, with the run's name and the competence.
TEST_F(UnionDuesVoucherTest, SettlementFilters) {
  Incluir({.empresa = 1, .chave = 1, .estab = 2, .vencimento = "2024-02-20"});
  const auto comCompet = Imprimir({{"pCompet", "01/01/2024"}});
  const auto filtros = comCompet.Events("baixaAutomatica");
  ASSERT_EQ(filtros.size(), 1u);
  EXPECT_EQ(filtros[0]["relatorio"], "LevyRunUnion");
  EXPECT_EQ(filtros[0]["codigoEmpresa"], 1);
  EXPECT_EQ(filtros[0]["codigoEstab"], 2);
  EXPECT_EQ(filtros[0]["codigoImposto"], 7002);
  EXPECT_EQ(filtros[0]["variacaoImposto"], 1);
  EXPECT_EQ(filtros[0]["dataVencimento"], "2024-02-20");
  EXPECT_EQ(filtros[0]["dataInicial"], "2024-01-01");
  EXPECT_EQ(filtros[0]["dataFinal"], "2024-01-01");
  EXPECT_EQ(Imprimir({}).Events("baixaAutomatica").at(0)["dataInicial"], "1899-12-30");
}

}  // namespace
