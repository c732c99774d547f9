// AmendedNationalVoucher through its built library: the copy and change rules over a few amendment requests, the
// check marks of the attached documents, the inscription check, the document total and the CPF check of the screen.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/HostAccess.h"
#include "host/PrintFrameLib.h"
#include "host/testing/Harness.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Vars = std::map<std::string, std::string>;

// Request 1: a CNPJ voucher paid with the wrong period and principal; the due date and the fine are right, the
// corrected reference number is missing. Request 2: a simple-national voucher whose corrected CPF is all zeros and
// whose total was not kept. Both debits were paid. Requests 3 and 4 of company 1 are tied to a debit never paid and
// to none at all: no request is printed for them.
constexpr const char* kPedidos = R"sql(
INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES (1, 'Rua');
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('SP', 3550308, 'São Paulo');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL, TIPOINSCR, SIGLAESTADO, CODIGOMUNIC,
                   CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, COMPLENDERESTAB, BAIRROENDERESTAB, CEPENDERESTAB) VALUES
  (1, 1, 'Padaria Pão Dourado Ltda', '34567890000130', 2, 'SP', 3550308, 1, 'Augusta', 1520, 'Loja 1', 'Consolação',
   '01304001'),
  (2, 1, 'Maria Souza', '52998224725', 1, 'SP', 3550308, 1, 'Aurora', NULL, NULL, NULL, NULL);
INSERT INTO DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORDEBITO,
                           SITUACAODEBITO) VALUES
  (1, 101, 1, 8109, 1, 1300, 3), (2, 201, 1, 6106, 1, 310.99, 3), (1, 102, 1, 8109, 1, 500, 1);
INSERT INTO CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB, VALORCREDITO) VALUES
  (1, 101, 1, 1, 1300), (2, 201, 1, 1, 310.99), (2, 102, 1, 1, 500);
INSERT INTO NH_REDARF (CODIGOEMPRESA, CHAVEREDARF, CODIGOESTAB, CHAVEDEBITOFED, DATALCTOCTR, PERIODOAPURACAO,
  INSCRFEDERALDE, INSCRFEDERAL, TIPOINSCRPARA, CODIGOIMPOSTODE, CODIGOIMPOSTO, NUMEROREFDE, NUMEROREF,
  DATAVENCIMENTODE, DATAVENCIMENTO, VALORREAL, VALORPRINCIPAL, PREVVALORMULTA, VALORMULTA, PREVVALORJUROS, VALORJUROS,
  BASECALCULOACUM, RECEITABRUTAACUM, ALIQUOTASF, PERCENTUAL, VALORTOTALDOCUMENTO, VALORDEBITO) VALUES
  (1, 1, 1, 101, '2024-02-29', '2024-01-31', '34567890000130', '11222333000181', 2, 8109, 8109, '123', NULL,
   '2024-02-23', '2024-02-23', 1200.00, 1234.5, 10, 10, 2.5, 3, 50000, 52000, 4, 4.5, 1212.5, 1300),
  (2, 1, 1, 201, '2024-03-31', '2024-03-31', '52998224725', '000.000.000-00', 1, 6106, 6106, NULL, NULL,
   '2024-04-20', '2024-04-30', 300, 300, 0, 0, 0, 0, 80000, 81000, 6, 6.54, 0, 310.99),
  (1, 3, 1, 102, '2024-02-29', '2024-01-31', '34567890000130', '34567890000130', 2, 8109, 8109, NULL, NULL,
   '2024-02-23', '2024-02-23', 500, 500, 0, 0, 0, 0, 0, 0, 0, 0, 500, 500),
  (1, 4, 1, 999, '2024-02-29', '2024-01-31', '34567890000130', '34567890000130', 2, 8109, 8109, NULL, NULL,
   '2024-02-23', '2024-02-23', 500, 500, 0, 0, 0, 0, 0, 0, 0, 0, 500, 500);
)sql";

class AmendedNationalVoucherTest : public host::testing::HostTest {
protected:
  AmendedNationalVoucherTest() { Exec(kPedidos); }

  ReportRun Pedido(const std::string& anexos) { return Run("AmendedNationalVoucher", {{"pDocumentosAnexos", anexos}}); }

  // The pairs of a printed form, by variable name.
  static Vars Pares(const ReportRun& run, const Json& section) {
    Vars out;
    for (const char* name :
         {"pPerApuracaoDE",       "pPerApuracaoPARA",      "pInscrfederalDE",   "pInscrfederalPARA",
          "pCodigoImpostoDE",     "pCodigoImpostoPARA",    "pNumeroRefDE",      "pNumeroRefPARA",
          "pDatavencimentoDE",    "pDatavencimentoPARA",   "pValorrealDE",      "pValorprincipalPARA",
          "pPrevvalormultaDE",    "pValormultaPARA",       "pPrevvalorjurosDE", "pValorjurosPARA",
          "pBasecalculoacumDE",   "pReceitabrutaacumPARA", "pAliquotasfDE",     "pPercentualPARA",
          "pValortotaldocumento", "pControleCustoEmpresa"}) {
      out[name] = run.Var(section, name);
    }
    return out;
  }

  // Request 1 under the copy rule.
  static Vars PrimeiroComCopia() {
    return {{"pPerApuracaoDE", "29/02/2024"},
            {"pPerApuracaoPARA", "31/01/2024"},
            {"pInscrfederalDE", "34.567.890/0001-30"},
            {"pInscrfederalPARA", "11.222.333/0001-81"},
            {"pCodigoImpostoDE", "8109"},
            {"pCodigoImpostoPARA", "8109"},
            {"pNumeroRefDE", ""},  // no corrected reference: the pair stays empty
            {"pNumeroRefPARA", ""},
            {"pDatavencimentoDE", "23/02/2024"},
            {"pDatavencimentoPARA", "23/02/2024"},
            {"pValorrealDE", "1.200,00"},
            {"pValorprincipalPARA", "1.234,50"},
            {"pPrevvalormultaDE", "10,00"},
            {"pValormultaPARA", "10,00"},
            {"pPrevvalorjurosDE", "2,50"},
            {"pValorjurosPARA", "3,00"},
            {"pBasecalculoacumDE", ""},
            {"pReceitabrutaacumPARA", ""},
            {"pAliquotasfDE", ""},
            {"pPercentualPARA", ""},
            {"pValortotaldocumento", "1.212,50"},
            {"pControleCustoEmpresa", "1"}};
  }

  // The labels the run changed, in order, as "name=visible".
  static std::vector<std::string> Etiquetas(const ReportRun& run) {
    std::vector<std::string> out;
    for (const auto& e : run.Events("label")) {
      out.push_back(e.value("name", "") + "=" + (e.value("value", 0) != 0 ? "1" : "0"));
    }
    return out;
  }
};

TEST_F(AmendedNationalVoucherTest, WithACopyEveryFilledCorrectionIsShownBesideItsPaidValue) {
  const auto run = Pedido("1");
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(run.outcome.leakedObjects, 0);
  EXPECT_EQ(Etiquetas(run), (std::vector<std::string>{"Eti_copiadarf=1", "eti_copiadarfsimples=0", "eti_procuracao=0",
                                                      "eti_outros=0"}));
  const auto forms = run.Sections(8);
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(Pares(run, forms[0]), PrimeiroComCopia());
  // An all-zero CPF is no corrected inscription; a total of 0,00 was not kept: the debit's amount stands for it.
  const auto segundo = Pares(run, forms[1]);
  EXPECT_EQ(segundo.at("pInscrfederalDE"), "");
  EXPECT_EQ(segundo.at("pInscrfederalPARA"), "");
  EXPECT_EQ(segundo.at("pValortotaldocumento"), "310,99");
  EXPECT_EQ(segundo.at("pControleCustoEmpresa"), "2");
  // One progress step per printed form.
  std::vector<int> passos;
  for (const auto& e : run.Events("progress")) passos.push_back(e.value("i", 0) * 10 + e.value("count", 0));
  EXPECT_EQ(passos, (std::vector<int>{12, 22}));
}

// A request heads with whose it is: the establishment's name, inscription and address, masked. Only requests whose
// debit exists and was paid are printed (requests 3 and 4 are not).
TEST_F(AmendedNationalVoucherTest, EachRequestSaysWhoseItIs) {
  const auto run = Pedido("1");
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  const auto forms = run.Sections(8);
  ASSERT_EQ(forms.size(), 2u);
  std::vector<std::string> cabecalhos;
  for (const auto& f : forms) {
    cabecalhos.push_back(run.Var(f, "pNomeContribuinte") + "|" + run.Var(f, "pInscrContribuinte") + "|" +
                         run.Var(f, "pEnderecoContribuinte"));
  }
  EXPECT_EQ(cabecalhos,
            (std::vector<std::string>{
                "Padaria Pão Dourado Ltda|34.567.890/0001-30|Rua Augusta, 1520 - Loja 1 - Consolação - São Paulo/SP - "
                "CEP 01304-001",
                "Maria Souza|529.982.247-25|Rua Aurora - São Paulo/SP"}));
}

TEST_F(AmendedNationalVoucherTest, ASimpleNationalCopyFillsTheRevenueAndTheRateFromTheirOwnColumns) {
  const auto run = Pedido("2");
  const auto forms = run.Sections(8);
  ASSERT_EQ(forms.size(), 2u);
  const auto pares = Pares(run, forms[1]);
  EXPECT_EQ(pares.at("pBasecalculoacumDE"), "80.000,00");
  EXPECT_EQ(pares.at("pReceitabrutaacumPARA"), "81.000,00");
  EXPECT_EQ(pares.at("pAliquotasfDE"), "6,00");  // the paid rate, not the accumulated revenue
  EXPECT_EQ(pares.at("pPercentualPARA"), "6,54");
  EXPECT_EQ(pares.at("pPerApuracaoDE"), "31/03/2024");  // the copy rule shows a filled period even when unchanged
}

// Without a copy only what differs is shown: the period, the principal and the interest of request 1 and the due
// date of request 2; amounts are compared to the cent.
TEST_F(AmendedNationalVoucherTest, WithoutACopyOnlyTheChangedItemsAreShown) {
  for (const std::string anexos : {"3", "4", "34"}) {
    SCOPED_TRACE(anexos);
    const auto run = Pedido(anexos);
    const auto forms = run.Sections(8);
    ASSERT_EQ(forms.size(), 2u);
    // Request 1 as with a copy, less what did not change and plus the paid reference that has no correction.
    Vars esperado = PrimeiroComCopia();
    for (const char* igual : {"pCodigoImpostoDE", "pCodigoImpostoPARA", "pDatavencimentoDE", "pDatavencimentoPARA",
                              "pPrevvalormultaDE", "pValormultaPARA"}) {
      esperado[igual] = "";
    }
    esperado["pNumeroRefDE"] = "123";
    EXPECT_EQ(Pares(run, forms[0]), esperado);
    const auto segundo = Pares(run, forms[1]);
    EXPECT_EQ(segundo.at("pPerApuracaoDE"), "");
    EXPECT_EQ(segundo.at("pDatavencimentoDE"), "20/04/2024");
    EXPECT_EQ(segundo.at("pDatavencimentoPARA"), "30/04/2024");
    EXPECT_EQ(segundo.at("pValorrealDE"), "");
    EXPECT_EQ(segundo.at("pBasecalculoacumDE"), "");  // the simple-national pairs only go with a copy
  }
}

TEST_F(AmendedNationalVoucherTest, TheAttachedDocumentsMarkTheirLabels) {
  const auto run = Pedido("12");
  EXPECT_EQ(Etiquetas(run), (std::vector<std::string>{"Eti_copiadarf=1", "eti_copiadarfsimples=1", "eti_procuracao=0",
                                                      "eti_outros=0"}));
  EXPECT_EQ(Pares(run, run.Sections(8).at(1)).at("pPercentualPARA"), "6,54");  // "2" is among them: the copy rule
}

TEST_F(AmendedNationalVoucherTest, NoRequestPrintsNothingAndLeavesTheLabels) {
  Exec("DELETE FROM NH_REDARF");
  const auto run = Pedido("1234");
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_TRUE(run.Sections(8).empty());
  EXPECT_TRUE(run.Events("label").empty());
  EXPECT_TRUE(run.Events("progress").empty());
}

// The corrected inscription is shown only when it checks as its type says.
TEST_F(AmendedNationalVoucherTest, TheInscriptionPairNeedsAValidCorrectedInscription) {
  struct Caso {
    const char* tipo;
    const char* inscricao;
    bool mostrada;
  };
  for (const auto& c :
       {Caso{"1", "529.982.247-25", true}, Caso{"1", "52998224726", false}, Caso{"1", "00000000000", false},
        Caso{"1", "11111111111", false}, Caso{"2", "11.222.333/0001-81", true}, Caso{"2", "11222333000182", false},
        Caso{"1", "11222333000181", false}}) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.inscricao);
    Exec(std::string("UPDATE NH_REDARF SET TIPOINSCRPARA = ") + c.tipo + ", INSCRFEDERAL = '" + c.inscricao +
         "' WHERE CODIGOEMPRESA = 1");
    const auto run = Pedido("1");
    const auto pares = Pares(run, run.Sections(8).at(0));
    const std::string para = std::string(c.tipo) == "1" ? "529.982.247-25" : "11.222.333/0001-81";
    EXPECT_EQ(pares.at("pInscrfederalPARA"), c.mostrada ? para : "");
    EXPECT_EQ(pares.at("pInscrfederalDE"), c.mostrada ? "34.567.890/0001-30" : "");
  }
}

// The screen hook, driven headlessly on an instance of the report class.
TEST(AmendedNationalVoucherScreen, TheCpfIsCheckedWhenItsFieldIsLeft) {
  host::MemorySink sink;
  host::RunContext context{sink};
  const auto definition = host::ReportDefinition::ForDeliverable("AmendedNationalVoucher");
  host::printframe::TnrwReport report(context, definition);
  for (const auto& [name, value] : definition.parameters)
    host::HostAccess::SetInput(report.GetParams().Param(name), value);
  host::HostAccess::ConfigureScreen(report.GetParams());
  const host::Plugin plugin(host::Plugin::Resolve("AmendedNationalVoucher"));
  sink.Begin({});
  auto instance = plugin.ClassDll()->Create(report);
  EXPECT_EQ(instance->Versao(), "[versao: 1.0.0.0]");

  auto& cpf = report.GetParams().Param("pCPF");
  auto& outro = report.GetParams().Param("pDocumentosAnexos");
  for (const std::string texto : {"529.982.247-25", "52998224725", "529.982.247-26", "", "000.000.000-00", "abc"}) {
    host::HostAccess::SetInput(cpf, texto);
    instance->DoParamExit(nullptr, cpf);
  }
  host::HostAccess::SetInput(outro, "x");
  instance->DoParamExit(nullptr, outro);  // another field: no check
  instance->DoParamEnter(nullptr, cpf);
  instance->DoParamChange(nullptr, cpf);

  auto& lista = report.ListaMensagem();
  std::vector<std::string> mensagens;
  for (int i = 0; i < lista.Count(); ++i) mensagens.push_back(lista.Entry(i).Text);
  EXPECT_EQ(mensagens, (std::vector<std::string>{"CPF Inválido  529.982.247-26", "CPF Inválido  ",
                                                 "CPF Inválido  000.000.000-00", "CPF Inválido  abc"}));
  EXPECT_EQ(cpf.GetAsString(), "abc");  // the value stays
  for (const auto& e : sink.Record()["events"]) EXPECT_NE(e.value("type", ""), "inherited") << e.dump();
}

}  // namespace
