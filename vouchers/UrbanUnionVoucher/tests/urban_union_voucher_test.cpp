// UrbanUnionVoucher through its built library: the voucher pages of each model with their texts, entity labels,
// agencies and inscriptions, the due date and amounts by calculation kind, a failing calculation, the vouchers that
// get no collection code, the selection and the runs that print nothing or stop before the query.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostAccess.h"
#include "host/PrintFrameLib.h"
#include "host/ServiceCoreLib.h"
#include "host/Session.h"
#include "host/testing/Harness.h"
#include "support/testing/VoucherRecord.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

// Company 1 (a CNPJ) and company 2 (a CPF), one establishment each; a union in Campinas, entity kind 1.
constexpr const char* kCadastros = R"sql(
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('SP', 3509502, 'Campinas'),
  ('SP', 3550308, 'São Paulo');
INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES (1, 'Rua'), (2, 'Avenida');
INSERT INTO ATIVFEDERAL (CODIGOATIVFEDERAL, DESCRATIVFEDERAL) VALUES ('4721-1/02', 'Padaria e confeitaria');
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'Padaria Pão Dourado Ltda'), (2, 'Maria Souza');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL, TIPOINSCR, SIGLAESTADO, CODIGOMUNIC,
                   CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, COMPLENDERESTAB, BAIRROENDERESTAB, CEPENDERESTAB,
                   CODIGOATIVFEDERAL) VALUES
  (1, 1, 'Pão Dourado Matriz', '34567890000130', 2, 'SP', 3550308, 1, 'Augusta', 1520, 'Loja 1', 'Consolação',
      '01304001', '4721-1/02'),
  (2, 1, 'Maria Souza', '12345678909', 1, 'SP', 3509502, 2, 'Norte-Sul', 845, NULL, 'Cambuí', '13025320',
      '4721-1/02');
INSERT INTO CFGESTABFPA (CODIGOEMPRESA, CODIGOESTAB) VALUES (1, 1), (2, 1);
INSERT INTO SINDICATO (CODIGOSIND, NOMESIND, CODIGOENTID, TIPOENTID, NUMEROAGENCIA, CODIGOTIPOLOGRAD, ENDERSIND,
                       NUMEROENDER, COMPLENDER, BAIRROSIND, CEPSIND, SIGLAESTADO, CODIGOMUNIC, INSCRFEDERAL) VALUES
  (4, 'Sindicato da Panificação', '123456789012345', 1, 4120, 2, 'Francisco Glicério', '1024', 'Sala 3', 'Centro',
      '13012100', 'SP', 3509502, '71593846000106');
)sql";

struct Debito {
  int empresa = 1;
  int chave = 11;
  int tipo = 1;
  int imposto = 7001;
  std::string compet = "2024-01-01";
  std::string vencimento = "2024-01-31";
  double valor = 1000.0;
  std::string sind = "4";
  std::string terc = "NULL";
  int forma = 0;
};

class UrbanUnionVoucherTest : public host::testing::HostTest {
protected:
  UrbanUnionVoucherTest() { Exec(kCadastros); }

  void Incluir(const Debito& d) {
    Exec(fmt::format(
        "INSERT INTO DEBITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
        "DATALCTOCTR, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO, TIPODEBITO, CODIGOSIND, CODIGOTERC, CAPITALEMPRESA, "
        "CAPITALESTAB, FUNCCONTRIB, TOTALREM, TOTALFUNC) VALUES ({}, {}, 1, {}, 1, '{}', '{}', {}, {}, {}, {}, {}, "
        "150000, 100000.5, 12, 25600.4, 15)",
        d.empresa, d.chave, d.imposto, d.compet, d.vencimento, d.valor, d.forma, d.tipo, d.sind, d.terc));
  }

  ReportRun Imprimir(Params params) {
    Params all = {{"pCompet", "01/01/2024"}};
    for (auto& p : params) all.push_back(std::move(p));
    return Run("UrbanUnionVoucher", std::move(all));
  }

  // A variable of every voucher printed, as section 10 (the last of each voucher) saw it.
  static Strings Campo(const ReportRun& run, const char* nome) {
    Strings out;
    for (const auto& s : run.Sections(10)) out.push_back(run.Var(s, nome));
    return out;
  }

  // The run's sections and page ends in order.
  static Strings Sequencia(const ReportRun& run) {
    Strings out;
    for (const auto& e : run.record["events"]) {
      const std::string tipo = e.value("type", "");
      if (tipo == "section") out.push_back(std::to_string(e.value("section", 0)));
      if (tipo == "pageEnd") out.push_back("fim");
    }
    return out;
  }

  static std::vector<Json> Debitos(const ReportRun& run) {
    std::vector<Json> out;
    for (const auto& e : run.Events("statement")) {
      if (e.value("sql", "").find("FROM DEBITOSINDICAL G") != std::string::npos) out.push_back(e);
    }
    return out;
  }

  std::string Valor(const std::string& sql) { return support::testing::Escalar(db, sql); }

  static void SemVazamento(const ReportRun& run) {
    EXPECT_TRUE(run.record["leaks"].empty()) << run.record["leaks"].dump();
  }
};

// Two employer vouchers, by company whatever the order of registration: each its page of sections 8, 9 and 10 with
// the union's, the contributor's and the voucher's own texts, the capital and the collection code.
TEST_F(UrbanUnionVoucherTest, EmployerVouchers) {
  Incluir({.empresa = 2, .chave = 21, .valor = 250.5});
  Incluir({.empresa = 1, .chave = 11});
  const auto run = Imprimir({});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  SemVazamento(run);
  EXPECT_EQ(Sequencia(run), (Strings{"8", "9", "10", "fim", "8", "9", "10", "fim"}));
  EXPECT_EQ(run.record["pages"], 2);
  EXPECT_EQ(run.Events("progress").size(), 2u);

  const auto secoes = run.Sections(10);
  ASSERT_EQ(secoes.size(), 2u);
  const std::vector<std::pair<std::string, std::string>> esperado = {
      {"pExer", "2024"},
      {"1", "X"},
      {"2", ""},
      {"3", ""},
      {"4", ""},
      {"pLocal", "Preferencialmente nas Lotéricas até o valor limite"},
      {"pDataVcto", "31/01/2024"},
      {"pCodigoSindImp", "4"},
      {"pNomeSind", "Sindicato da Panificação"},
      {"pCodigoEntid", "S-01234"},
      {"pCodigoCedente", "S-01234"},
      {"pInscrFederalSind", "71593846000106"},
      {"pInscrFedF", "345678900001"},
      {"pLogradSind", "Avenida"},
      {"pEnderSind", "Francisco Glicério"},
      {"pComplEnderSind", "Sala 3"},
      {"pCepSind", "13012100"},
      {"pBairroSind", "Centro"},
      {"pNomeMunicSind", "Campinas"},
      {"pSiglaEstadoSind", "SP"},
      {"pNumeroSind", "1024"},
      {"pNomeEmpresa", "Padaria Pão Dourado Ltda"},
      {"pInscrFed", "34567890000130"},
      {"pEnder", "Rua Augusta"},
      {"pNumero", "1520"},
      {"pCompl", "Loja 1"},
      {"pCEP", "01304001"},
      {"pBairro", "Consolação"},
      {"pNomeMunic", "São Paulo"},
      {"pSiglaEstado", "SP"},
      {"pCodigoAtiv", "4721-1/02"},
      {"pNumeroAgencia", "4120"},
      {"pValorDocumento", "1.000,00"},
      {"pValorMulta", "0,00"},
      {"pOutrosAcrescimos", "0,00"},
      {"pDescontoAbat", "0,00"},
      {"pOutrasDeducoes", "0,00"},
      {"pValorTotal", "1.000,00"},
      {"pCodigoBarra", "10491961200001000009701234413456789000017772"},
      {"pLinhaDigitavel", "10499.70120 34413.456780 90000.177726 1 96120000100000"},
      {"pNumEmpreg", ""},
      {"pTotalRem", "0,00"},
      {"pTotalEmpreg", ""},
      {"pCapitalEmpresa", "150.000,00"},
      {"pCapitalEstab", "100.000,50"},
  };
  for (const auto& [nome, valor] : esperado) EXPECT_EQ(run.Var(secoes[0], nome), valor) << nome;
  // Section 8 prints before the collection code and the kind's values of its voucher are written.
  EXPECT_EQ(run.Var(run.Sections(8)[0], "pCodigoBarra"), "");
  EXPECT_EQ(run.Var(run.Sections(8)[0], "pCapitalEmpresa"), "");

  // The contributor with a CPF: one leading zero in the code's twelve places.
  EXPECT_EQ(run.Var(secoes[1], "pNomeEmpresa"), "Maria Souza");
  EXPECT_EQ(run.Var(secoes[1], "pInscrFedF"), "012345678909");
  EXPECT_EQ(run.Var(secoes[1], "pCodigoBarra"), "10496961200000250509701234410123456789097772");
  EXPECT_EQ(run.Var(secoes[1], "pLinhaDigitavel"), "10499.70120 34410.123458 67890.977720 6 96120000025050");

  // One statement, released once.
  const auto debitos = Debitos(run);
  ASSERT_EQ(debitos.size(), 1u);
  const auto liberados = run.Events("release");
  ASSERT_EQ(liberados.size(), 1u);
  EXPECT_EQ(liberados[0]["sql"], debitos[0]["sql"]);
  EXPECT_TRUE(run.Messages().empty());
  EXPECT_TRUE(run.Events("calculator").empty());
}

// The entity label by entity kind and the union's code, the agency, and the vouchers whose union credits no entity:
// those print without a collection code and the message list names the debit.
TEST_F(UrbanUnionVoucherTest, EntityLabelsAndCollectionCode) {
  Incluir({});
  const struct {
    std::string tipo, codigo, agencia;
    std::string rotulo, textoAgencia, fatia;  // fatia: the code's entity slice, "" for no code
  } cases[] = {
      {"1", "'123456789012345'", "NULL", "S-01234", "0000", "01234"},
      {"1", "'12345678901234'", "12", "S-78901", "0012", "78901"},
      {"1", "'005.166.000.00413-0'", "4120", "S-00413", "4120", "00413"},
      {"2", "'123456789012345'", "7", "F-789", "0007", "00789"},
      {"3", "'123456789012'", "12345", "C-123", "12345", "00123"},
      {"4", "'123456789012345'", "1", "M-456", "0001", "00456"},
      // The label slices the code's digits ("0" for none), the collection code the twelve zeros of no code.
      {"3", "NULL", "1", "C-0", "0001", "00000"},
      {"5", "NULL", "1", "000.000.00000.0", "0001", ""},
      {"5", "'005.166.000.00413-0'", "1", "166.000.00413-0", "0001", ""},
      {"NULL", "'123456789012345'", "1", "123456789012345", "0001", ""},
  };
  for (const auto& c : cases) {
    Exec(fmt::format("UPDATE SINDICATO SET TIPOENTID = {}, CODIGOENTID = {}, NUMEROAGENCIA = {}", c.tipo, c.codigo,
                     c.agencia));
    const auto run = Imprimir({});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    const std::string caso = c.tipo + " " + c.codigo;
    EXPECT_EQ(Campo(run, "pCodigoEntid"), Strings{c.rotulo}) << caso;
    EXPECT_EQ(Campo(run, "pCodigoCedente"), Strings{c.rotulo}) << caso;
    EXPECT_EQ(Campo(run, "pNumeroAgencia"), Strings{c.textoAgencia}) << caso;
    const std::string codigo = Campo(run, "pCodigoBarra").at(0);
    const std::string linha = Campo(run, "pLinhaDigitavel").at(0);
    if (c.fatia.empty()) {
      EXPECT_EQ(codigo, "") << caso;
      EXPECT_EQ(linha, "") << caso;
      EXPECT_EQ(run.Messages(), Strings{"Empresa 0001, débito 11: guia sem código de barras, o sindicato 4 não está "
                                        "cadastrado com tipo de entidade de 1 a 4."})
          << caso;
    } else {
      ASSERT_EQ(codigo.size(), 44u) << caso;
      EXPECT_EQ(codigo.substr(21, 5), c.fatia) << caso;
      EXPECT_EQ(codigo.substr(27, 1), c.tipo) << caso;
      EXPECT_EQ(linha, host::servicecore::LinhaDigitavel(codigo)) << caso;
      EXPECT_TRUE(run.Messages().empty()) << caso;
    }
    EXPECT_EQ(Sequencia(run), (Strings{"8", "9", "10", "fim"})) << caso;
  }

  // A debit without a union: the union's texts are empty and the voucher goes without a code.
  Exec("UPDATE DEBITOSINDICAL SET CODIGOSIND = NULL");
  const auto semSindicato = Imprimir({});
  ASSERT_FALSE(semSindicato.outcome.raised) << semSindicato.outcome.exceptionMessage;
  EXPECT_EQ(Campo(semSindicato, "pNomeSind"), Strings{""});
  EXPECT_EQ(Campo(semSindicato, "pCodigoEntid"), Strings{"000.000.00000.0"});
  EXPECT_EQ(Campo(semSindicato, "pCodigoBarra"), Strings{""});
  EXPECT_EQ(semSindicato.Messages(),
            Strings{"Empresa 0001, débito 11: guia sem código de barras, o débito não tem sindicato."});
}

// The printed due date, the amounts and the code's amount by calculation kind, for a debit due on 10/05/2024
// issued on 20/05/2024; the forecast is stored whenever the host computes, amounts printed or not.
TEST_F(UrbanUnionVoucherTest, DueDateAndAmountsByCalculationKind) {
  Incluir({.vencimento = "2024-05-10"});
  const struct {
    std::string modo, totais;
    std::string dataVcto, multa, total, valorCodigo, controle;
    bool previsao;
  } cases[] = {
      {"0", "1", "10/05/2024", "0,00", "1.000,00", "0000100000", "", false},
      {"2", "1", "20/05/2024", "33,00", "1.033,00", "0000103300", "1", true},
      {"2", "0", "10/05/2024", "", "", "0000103300", "1", true},
      {"1", "1", "20/05/2024", "33,00", "1.033,00", "0000103300", "1", true},
      // 10 % fine and 1 % interest for the first month late.
      {"3", "1", "20/05/2024", "110,00", "1.110,00", "0000111000", "1", true},
      {"4", "1", "20/05/2024", "1.244,56", "2.244,56", "0000224456", "", false},
      {"4", "0", "10/05/2024", "", "", "0000224456", "", false},
  };
  for (const auto& c : cases) {
    Exec(
        "UPDATE DEBITOSINDICAL SET PREVVALORMULTA = NULL, PREVVALORJUROS = NULL, PREVVALORCORRECAO = NULL, "
        "DATAPREVISAO = NULL");
    const auto run = Imprimir({{"pCalcularMultaJuros", c.modo},
                               {"pImpValorTotal", c.totais},
                               {"pDataEmissao", "20/05/2024"},
                               {"pValorInfMulta", "1.234,56"},
                               {"pValorInfJuros", "10"}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    SemVazamento(run);
    const std::string caso = c.modo + "/" + c.totais;
    EXPECT_EQ(Campo(run, "pDataVcto"), Strings{c.dataVcto}) << caso;
    EXPECT_EQ(Campo(run, "pValorMulta"), Strings{c.multa}) << caso;
    EXPECT_EQ(Campo(run, "pValorTotal"), Strings{c.total}) << caso;
    EXPECT_EQ(Campo(run, "pDescontoAbat"), Strings{c.totais == "1" ? "0,00" : ""}) << caso;
    EXPECT_EQ(Campo(run, "pValorDocumento"), Strings{"1.000,00"}) << caso;
    EXPECT_EQ(Campo(run, "pCodigoBarra").at(0).substr(9, 10), c.valorCodigo) << caso;
    // The factor is that of the due date the voucher prints (9712 is 10/05/2024, 9722 is 20/05/2024), so that the
    // bank reads the same day the client does.
    EXPECT_EQ(Campo(run, "pCodigoBarra").at(0).substr(5, 4), c.dataVcto == "20/05/2024" ? "9722" : "9712") << caso;
    EXPECT_EQ(Campo(run, "pControleCustoEmpresa"), Strings{c.controle}) << caso;
    EXPECT_EQ(Valor("select count(*) from DEBITOSINDICAL where DATAPREVISAO = '2024-05-20'"), c.previsao ? "1" : "0")
        << caso;
  }
}

// A calculation that fails on one debit: "Erro" on its voucher, whose total carries the debit alone; the amount owed
// being unknown, it prints without code and line, and the message list says why. The next debit is computed again.
TEST_F(UrbanUnionVoucherTest, CalculatorFailure) {
  Incluir({.chave = 11, .imposto = 7003});
  Incluir({.chave = 12});
  Exec("INSERT INTO NH_MULTAJURO (CODIGOIMPOSTO, ERRO) VALUES (7003, 'Índice de correção não cadastrado.')");
  for (const std::string totais : {"1", "0"}) {
    const auto run =
        Imprimir({{"pCalcularMultaJuros", "3"}, {"pDataEmissao", "15/04/2024"}, {"pImpValorTotal", totais}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    SemVazamento(run);
    if (totais == "1") {
      // 75 days late: 10 % + 2 % for each further month, 1 % interest a month.
      EXPECT_EQ(Campo(run, "pValorMulta"), (Strings{"Erro", "170,00"}));
      EXPECT_EQ(Campo(run, "pValorTotal"), (Strings{"1.000,00", "1.170,00"}));
      EXPECT_EQ(Campo(run, "pDataVcto"), (Strings{"15/04/2024", "15/04/2024"}));
    } else {
      EXPECT_EQ(Campo(run, "pValorMulta"), (Strings{"", ""}));
    }
    // The second voucher's factor: 9687 is 15/04/2024, the due date printed with the amounts; 9612 is 31/01/2024.
    EXPECT_EQ(Campo(run, "pCodigoBarra"),
              (Strings{"", totais == "1" ? "10494968700001170009701234413456789000017772"
                                         : "10495961200001170009701234413456789000017772"}));
    EXPECT_EQ(Campo(run, "pLinhaDigitavel").at(0), "");
    EXPECT_EQ(run.Messages(),
              (Strings{"Índice de correção não cadastrado.",
                       "Empresa 0001, débito 11: guia sem código de barras, o cálculo de multa e juros falhou."}));
    EXPECT_EQ(Valor("select group_concat(ifnull(PREVVALORMULTA || '/' || PREVVALORJUROS, '-'), ' ') from "
                    "(select * from DEBITOSINDICAL order by CHAVEDEBITOSIND)"),
              "- 140.0/30.0");
  }
}

// A voucher bills what the debit still owes: a settled debit gets none, a partly paid one its balance (in the
// document's amount, the calculator's base and the code's amount), one its payments cover none and a message.
// Its inscriptions and CEPs print masked.
TEST_F(UrbanUnionVoucherTest, BillsOnlyWhatIsOwed) {
  Incluir({.chave = 11, .valor = 480});
  Incluir({.chave = 12, .valor = 1280});
  Incluir({.chave = 13, .valor = 300});
  Incluir({.chave = 14, .valor = 200});
  Exec(R"sql(
UPDATE DEBITOSINDICAL SET SITUACAODEBITO = 3 WHERE CHAVEDEBITOSIND = 11;
UPDATE DEBITOSINDICAL SET SITUACAODEBITO = 2 WHERE CHAVEDEBITOSIND IN (12, 13);
INSERT INTO CREDITOSINDICAL (CODIGOEMPRESA, CHAVEDEBITOSIND, SEQ, CODIGOESTAB, DATAPAGAMENTO, VALORCREDITO) VALUES
  (1, 11, 1, 1, '2024-01-30', 480.00), (1, 12, 1, 1, '2024-01-30', 500.00), (1, 13, 1, 1, '2024-01-30', 100.00),
  (1, 13, 2, 1, '2024-02-28', 200.00);
)sql");
  const auto run = Imprimir({{"pCalcularMultaJuros", "4"}, {"pValorInfMulta", "10,00"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  SemVazamento(run);
  EXPECT_EQ(Campo(run, "pValorDocumento"), (Strings{"780,00", "200,00"}));
  EXPECT_EQ(Campo(run, "pValorTotal"), (Strings{"790,00", "210,00"}));
  ASSERT_EQ(Campo(run, "pCodigoBarra").size(), 2u);
  EXPECT_EQ(Campo(run, "pCodigoBarra")[0].substr(9, 10), "0000079000");
  EXPECT_EQ(run.Messages(), Strings{"Empresa 0001, débito 13: guia não gerada, os pagamentos cobrem o débito."});
  // The form prints inscriptions and CEPs masked; the parameters the layout is handed keep the digits.
  EXPECT_EQ(Campo(run, "pCNPJSindicato"), (Strings(2, "71.593.846/0001-06")));
  EXPECT_EQ(Campo(run, "pInscrFederalSind"), (Strings(2, "71593846000106")));
  EXPECT_EQ(Campo(run, "pCEPSindicato"), (Strings(2, "13012-100")));
  EXPECT_EQ(Campo(run, "pInscrContribuinte"), (Strings(2, "34.567.890/0001-30")));
  EXPECT_EQ(Campo(run, "pCEPContribuinte"), (Strings(2, "01304-001")));

  const auto calculada = Imprimir({{"pCalcularMultaJuros", "3"}, {"pDataEmissao", "15/04/2024"}});
  ASSERT_FALSE(calculada.outcome.raised) << calculada.outcome.exceptionMessage;
  Strings bases;
  for (const auto& e : calculada.Events("calculator")) {
    if (e.value("op", "") == "SetValorDebito") bases.push_back(e["value"].dump());
  }
  EXPECT_EQ(bases, (Strings{"780.0", "200.0"}));
}

// The model picks the debit kind, its mark and its own values; the third party counts for models 3 and 4; the
// processing group and the other filters narrow the debits. Each debit's amount is its key.
TEST_F(UrbanUnionVoucherTest, ModelsAndSelection) {
  Incluir({.empresa = 1, .chave = 11, .tipo = 1, .valor = 11});
  Incluir({.empresa = 2, .chave = 21, .tipo = 1, .valor = 21, .sind = "NULL"});
  Incluir({.empresa = 1, .chave = 12, .tipo = 2, .imposto = 7002, .valor = 12});
  Incluir({.empresa = 1, .chave = 14, .tipo = 3, .imposto = 7003, .valor = 14, .terc = "6"});
  Incluir({.empresa = 1, .chave = 13, .tipo = 3, .imposto = 7003, .valor = 13, .terc = "5"});
  Incluir({.empresa = 1, .chave = 15, .tipo = 2, .imposto = 7002, .valor = 15, .forma = 1});  // below the limit
  Incluir({.empresa = 2, .chave = 22, .tipo = 2, .imposto = 7002, .compet = "2024-02-01", .valor = 22});
  Exec("INSERT INTO GRUPOEMPRESA (CODIGOGRUPOPROC, CODIGOEMPRESAPROC) VALUES (5, 2)");
  const struct {
    Params params;
    Strings valores;  // pValorDocumento of each voucher
    std::string marca;
  } cases[] = {
      {{{"pModelo", "1"}}, {"11,00", "21,00"}, "1"},
      {{{"pModelo", ""}}, {"11,00", "21,00"}, "1"},
      {{{"pModelo", "2"}}, {"12,00"}, "2"},
      {{{"pModelo", "3"}}, {"13,00", "14,00"}, "3"},
      {{{"pModelo", "4"}}, {"13,00", "14,00"}, "4"},
      {{{"pModelo", "3"}, {"pCodigoTerc", "6"}}, {"14,00"}, "3"},
      {{{"pModelo", "4"}, {"pCodigoTerc", "5"}}, {"13,00"}, "4"},
      {{{"pModelo", "2"}, {"pCodigoTerc", "5"}}, {"12,00"}, "2"},
      {{{"pModelo", "1"}, {"pCodigoGrupoProc", " 5 "}}, {"21,00"}, "1"},
      {{{"pModelo", "1"}, {"pCodigoGrupoProc", "9"}}, {}, "1"},
      {{{"pModelo", "1"}, {"pCodigoEmpresa", "2"}}, {"21,00"}, "1"},
      {{{"pModelo", "1"}, {"pCodigoSind", "4"}}, {"11,00"}, "1"},
      {{{"pModelo", "3"}, {"pCodigoImposto", "7001-7002"}}, {}, "3"},
      {{{"pModelo", "2"}, {"pCompet", "01/02/2024"}, {"pCodigoEstab", "1"}}, {"22,00"}, "2"},
  };
  for (const auto& c : cases) {
    const auto run = Imprimir(c.params);
    const std::string caso = c.params.back().first + "=" + c.params.back().second;
    ASSERT_FALSE(run.outcome.raised) << caso << ": " << run.outcome.exceptionMessage;
    SemVazamento(run);
    EXPECT_EQ(Campo(run, "pValorDocumento"), c.valores) << caso;
    EXPECT_EQ(run.Events("pageEnd").size(), c.valores.size()) << caso;
    const Json& valores = run.record["values"];
    for (const std::string m : {"1", "2", "3", "4"}) EXPECT_EQ(valores.value(m, "?"), m == c.marca ? "X" : "") << caso;
  }

  // The employees' contribution shows its employees and remuneration, the other kinds no capital.
  const auto empregados = Imprimir({{"pModelo", "2"}});
  EXPECT_EQ(Campo(empregados, "pNumEmpreg"), Strings{"12"});
  EXPECT_EQ(Campo(empregados, "pTotalRem"), Strings{"25.600,40"});
  EXPECT_EQ(Campo(empregados, "pTotalEmpreg"), Strings{"15"});
  EXPECT_EQ(Campo(empregados, "pCapitalEmpresa"), Strings{"0,00"});
  EXPECT_EQ(Campo(empregados, "pCapitalEstab"), Strings{"0,00"});
}

// Runs that print nothing: no debits (the year and marks are still written), a model without a debit kind (no
// statement, no error); and the runs that stop before the query.
TEST_F(UrbanUnionVoucherTest, NothingPrintedAndStopsBeforeTheQuery) {
  Incluir({});
  const auto semLinhas = Imprimir({{"pCompet", "01/03/2024"}});
  ASSERT_FALSE(semLinhas.outcome.raised) << semLinhas.outcome.exceptionMessage;
  SemVazamento(semLinhas);
  EXPECT_TRUE(Sequencia(semLinhas).empty());
  EXPECT_EQ(semLinhas.record["pages"], 0);
  EXPECT_EQ(semLinhas.record["values"].value("pExer", ""), "2024");
  EXPECT_EQ(semLinhas.record["values"].value("1", "?"), "X");
  EXPECT_EQ(Debitos(semLinhas).size(), 1u);
  EXPECT_EQ(semLinhas.Events("release").size(), 1u);

  for (const char* modelo : {"0", "5", "-1"}) {
    const auto run = Imprimir({{"pModelo", modelo}, {"pCompet", ""}});
    EXPECT_FALSE(run.outcome.raised) << modelo << ": " << run.outcome.exceptionMessage;
    EXPECT_TRUE(run.Events("statement").empty()) << modelo;
    EXPECT_TRUE(Sequencia(run).empty()) << modelo;
    EXPECT_TRUE(run.record["values"].empty()) << modelo;
    EXPECT_TRUE(run.Messages().empty()) << modelo;
  }

  const struct {
    Params params;
    std::string mensagem;
  } cases[] = {
      {{{"pCompet", ""}}, "'' não é uma data válida"},
      {{{"pCompet", "março"}}, "'março' não é uma data válida"},
      {{{"pCalcularMultaJuros", "3"}, {"pDataEmissao", ""}},
       "Data de emissão inválida: ''. Informe a data até a qual a multa e os juros são calculados."},
      {{{"pCalcularMultaJuros", "1"}, {"pImpValorTotal", "0"}, {"pDataEmissao", "31/02/2024"}},
       "Data de emissão inválida: '31/02/2024'. Informe a data até a qual a multa e os juros são calculados."},
      {{{"pCalcularMultaJuros", "4"}, {"pValorInfJuros", "10.50"}},
       "Valor inválido em pValorInfJuros: '10.50'. Informe o valor com vírgula decimal, como 1.234,56."},
      {{{"pCodigoEstab", "1 or 1=1"}}, "Item inválido no filtro: '1 or 1=1'"},
  };
  for (const auto& c : cases) {
    const auto run = Imprimir(c.params);
    const std::string caso = c.params.back().first + "=" + c.params.back().second;
    EXPECT_TRUE(run.outcome.raised) << caso;
    EXPECT_EQ(run.outcome.exceptionClass, "EConvertError") << caso;
    EXPECT_EQ(run.outcome.exceptionMessage, c.mensagem) << caso;
    EXPECT_TRUE(Debitos(run).empty()) << caso;
    EXPECT_TRUE(Sequencia(run).empty()) << caso;
    EXPECT_TRUE(run.Events("calculator").empty()) << caso;
    SemVazamento(run);
  }
  // A group text goes into the join as a quoted literal.
  const auto grupo = Imprimir({{"pCodigoGrupoProc", "1' or '1'='1"}});
  ASSERT_FALSE(grupo.outcome.raised) << grupo.outcome.exceptionMessage;
  EXPECT_TRUE(Sequencia(grupo).empty());
}

// A code no bank can read ends the run with the error after the vouchers before it; the debit query is released.
TEST_F(UrbanUnionVoucherTest, UnreadableCodeEndsTheRun) {
  Incluir({.chave = 11});
  Incluir({.chave = 12, .valor = 100000000.0});
  const auto valor = Imprimir({});
  EXPECT_TRUE(valor.outcome.raised);
  EXPECT_EQ(valor.outcome.exceptionMessage,
            "O valor 100.000.000,00 não cabe no código de barras, cujo campo de valor vai de 0,00 a 99.999.999,99.");
  EXPECT_EQ(Sequencia(valor), (Strings{"8", "9", "10", "fim", "8"}));
  EXPECT_EQ(valor.Events("release").size(), 1u);
  SemVazamento(valor);

  Exec("DELETE FROM DEBITOSINDICAL");
  Incluir({.vencimento = "1997-10-06"});
  const auto vencimento = Imprimir({});
  EXPECT_TRUE(vencimento.outcome.raised);
  EXPECT_EQ(vencimento.outcome.exceptionMessage,
            "Vencimento 06/10/1997 anterior a 07/10/1997, início do fator de vencimento do código de barras.");
  EXPECT_EQ(vencimento.Events("release").size(), 1u);
  SemVazamento(vencimento);

  // After the rollover the factor starts again at 1000.
  Exec("UPDATE DEBITOSINDICAL SET DATAVENCIMENTO = '2025-02-22'");
  EXPECT_EQ(Campo(Imprimir({}), "pCodigoBarra").at(0).substr(5, 4), "1000");
}

// The parameter screen: the third party for models 3 and 4, the typed-in amounts for calculation kind 4; the urban
// union warnings after the inherited configuration.
TEST_F(UrbanUnionVoucherTest, ParameterScreen) {
  host::MemorySink sink;
  host::RunContext context{sink};
  const auto definition = host::ReportDefinition::ForDeliverable("UrbanUnionVoucher");
  host::printframe::TnrwReport report(context, definition);
  auto& params = report.GetParams();
  for (const auto& [name, value] : definition.parameters) host::HostAccess::SetInput(params.Param(name), value);
  host::HostAccess::ConfigureScreen(params);
  sink.Begin({});
  const host::Plugin plugin(host::Plugin::Resolve("UrbanUnionVoucher"));
  auto instance = plugin.ClassDll()->Create(report);
  EXPECT_EQ(instance->Versao(), "[versao: 1.0.0.0]");
  const auto habilitado = [&params](const char* campo) { return params.EdFindFieldControl(campo)->Enabled; };

  const struct {
    const char* item;
    const char* texto;
    bool terc, informados;
  } cases[] = {
      {"pModelo", "3", true, true},
      {"PMODELO", "4", true, true},
      {"pModelo", "1", false, true},
      {"pModelo", " 3", false, true},
      {"pCalcularMultaJuros", "3", false, false},
      {"pcalcularmultajuros", "4", false, true},
      {"pCalcularMultaJuros", "", false, false},
      {"pImpValorTotal", "4", false, false},
  };
  for (const auto& c : cases) {
    auto& item = params.Param(c.item);
    item.SetAsString(c.texto);
    instance->DoParamChange(nullptr, item);
    EXPECT_EQ(habilitado("pCodigoTerc"), c.terc) << c.item << "=" << c.texto;
    for (const char* campo : {"pValorInfMulta", "pValorInfJuros", "pValorInfCorrecao"}) {
      EXPECT_EQ(habilitado(campo), c.informados) << c.item << "=" << c.texto << " " << campo;
    }
  }
  // The host's services record into the run as they do inside a run.
  db.SetLog([&context](const Json& e) { context.Emit(e); });
  instance->DepoisConfigurar(nullptr);
  db.SetLog(nullptr);
  Strings chamadas;
  for (const auto& e : sink.Record()["events"]) {
    const std::string tipo = e.value("type", "");
    if (tipo == "inherited") chamadas.push_back(e.value("hook", ""));
    if (tipo == "aviso") chamadas.push_back(e.value("op", ""));
  }
  // DoParamChange handles its items without the host's own handling.
  EXPECT_EQ(chamadas, (Strings{"DepoisConfigurar", "AvisosGRCSU"}));
}

}  // namespace
