// KeyedNationalVoucher through its built library: the one typed voucher row, the captions and titles by group, the
// layout by model, the typed amounts, the DCTFWeb check, and the parameter screen set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/HostAccess.h"
#include "host/PrintFrameLib.h"
#include "host/Session.h"
#include "host/testing/Harness.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

// The three groups are inserted so that the group-name lookup behind the Assunto parameter
// resolves, which gives "Guia IRPJ" for 1.01.
class KeyedNationalVoucherTest : public host::testing::HostTest {
protected:
  KeyedNationalVoucherTest() {
    Exec(R"(insert into IMPOSTOGRUPO (CODIGOGRUPOIMPOSTO, DESCRGRUPOIMPOSTO) values ('1.01', 'IRPJ'), ('1.04', 'IOF'),
            ('1.91', 'Simples'))");
  }

  // An IRPJ voucher paid one day late: 1.000,00 with its fine of 3,30 and interest of 1,00.
  ReportRun Guia(Params mudancas = {}) {
    // These defaults make the IRPJ case; each test changes only the keys it passes.
    Params params = {{"pImposto", "1.01"},
                     {"pModelo", "1"},
                     {"pCodigoReceita", "2089"},
                     {"pPeriodoApuracao", "31/03/2024"},
                     {"pNomeEmpresa", "Padaria Pão Dourado Ltda"},
                     {"pFoneCompleto", "(11) 3214-5678"},
                     {"pInscrFederal", "34.567.890/0001-30"},
                     {"pNumeroReferencia", "REF-1"},
                     {"pDataVencimento", "30/04/2024"},
                     {"pValorPrincipal", "1.000,00"},
                     {"pValorMulta", "3,30"},
                     {"pValorJurosEncargos", "1"},
                     {"pImpValorTotal", "1"},
                     {"pQtdPaginas", "2"},
                     {"pLinhaDivisoria", "1"},
                     {"pTexto1", "Primeira"},
                     {"pTexto2", "Segunda"},
                     {"pBaseCalculo", "1.234,56"}};
    // A change replaces the value of a key that is already there and appends a key that is new, so
    // a test can add parameters the defaults lack.
    for (auto& [name, value] : mudancas) {
      auto it = std::find_if(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
      if (it == params.end()) {
        params.emplace_back(name, value);
      } else {
        it->second = value;
      }
    }
    return Run("KeyedNationalVoucher", std::move(params));
  }

  // The one layout a run printed.
  static Json Layout(const ReportRun& run) {
    const auto layouts = run.Events("layout");
    EXPECT_EQ(layouts.size(), 1u);
    // When no layout was printed, the expectation above fails and an empty object is returned, so
    // the calling test keeps running instead of crashing.
    return layouts.empty() ? Json::object() : layouts.front();
  }
};

// This is the full IRPJ path: one row, the captions of the other groups, and the hand-over
// parameters in the order they are set.
TEST_F(KeyedNationalVoucherTest, TheTypedValuesMakeOneVoucherWithTheGroupsForm) {
  const auto run = Guia();
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(run.outcome.leakedObjects, 0);
  EXPECT_EQ(run.record["version"], "[versao: 1.1.32.2]");
  const Json layout = Layout(run);
  EXPECT_EQ(layout["name"], "VoucherLayoutNationalDrawn");
  ASSERT_EQ(layout["vouchers"].size(), 1u);
  const Json& v = layout["vouchers"][0];
  // The total 1.004,30 is 1.000,00 + 3,30 + 1,00, and the juros typed as "1" prints as 1,00.
  // TIPOINSCR, INSCRFEDERAL and CODIGOEMPRESA stay empty because the keyed run never sets them.
  const std::map<std::string, std::string> esperado = {
      {"VALOR1NOME", "Padaria Pão Dourado Ltda"},
      {"VALOR1TELEFONE", "(11) 3214-5678"},
      {"VALOR2", "31/03/2024"},
      {"VALOR3", "34.567.890/0001-30"},
      {"VALOR4", "2089"},
      {"CODIGOIMPOSTO", "2089"},
      {"VALOR5", "REF-1"},
      {"VALOR6", "30/04/2024"},
      {"DATAVENCIMENTO", "30/04/2024"},
      {"VALOR7", "1.000,00"},
      {"VALOR8", "3,30"},
      {"VALOR9", "1,00"},
      {"VALOR10", "1.004,30"},
      {"OBSERVACAO",
       "É vedado o recolhimento de tributos administrados pela Secretaria da Receita Federal do Brasil (RFB) cujo "
       "valor total seja inferior a R$ 10,00. Ocorrendo tal situação, adicione esse valor ao tributo de mesmo código "
       "de períodos subseqüentes, até que o total seja igual ou superior a R$ 10,00."},
      {"TEXTOCOMPL0", "Base Cálculo do Mês: 1.234,56"},
      {"TEXTOCOMPL1", ""},
      {"TEXTOCOMPL2", ""},
      {"TIPOINSCR", ""},
      {"INSCRFEDERAL", ""},
      {"CODIGOEMPRESA", ""}};
  // The "?" default makes a missing field fail differently from an empty one.
  for (const auto& [campo, valor] : esperado) EXPECT_EQ(v.value(campo, "?"), valor) << campo;

  const Json& c = layout["captions"];
  EXPECT_EQ(c["TituloDARF"], "DARF - IRPJ");
  EXPECT_EQ(c["TextoAcimaTitulo"], "Documento de Arrecadação de Receitas Federais");
  EXPECT_EQ(c["CaptionValor5"], "NÚMERO DE REFERÊNCIA");
  EXPECT_EQ(c["CaptionValor9"], "VALOR DOS JUROS E/OU ENCARGOS DL - 1.025/69");
  EXPECT_EQ(c["CaptionValor11"], "AUTENTICAÇÃO BANCÁRIA (Somente nas 1ª e 2ª vias)");
  EXPECT_EQ(c["TextoCompl1"], "Primeira");
  EXPECT_EQ(c["TextoCompl2"], "Segunda");
  EXPECT_EQ(c.value("TituloTextoCompl", ""), "");

  // The layout's parameters: the copies, then the hand-over in its order.
  Strings nomes;
  // This checks order as well as names: the copied parameters come first, then pModelo and
  // pImpValorTotal, then the delivery parameters as Imprimir sets them.
  for (const auto& [name, value] : layout["params"].items()) nomes.push_back(name);
  EXPECT_EQ(nomes, (Strings{"pQtdPaginas", "pLinhaDivisoria", "pTituloTextoCompl", "pModelo", "pImpValorTotal",
                            "pReferClientDataSet", "Action", "InscrFederal", "CodigoUsuario", "CodigoImposto",
                            "CodigoImpostoApiBaixaAuto", "CodigoGrupoImposto", "Assunto"}));
  const Json& p = layout["params"];
  EXPECT_EQ(p["pQtdPaginas"], "2");
  EXPECT_EQ(p["pTituloTextoCompl"], "A T E N Ç Ã O");
  EXPECT_EQ(p["Action"], "LevyRunKeyed");
  EXPECT_EQ(p["InscrFederal"], "34.567.890/0001-30");
  EXPECT_EQ(p["CodigoImposto"], "2089");
  EXPECT_EQ(p["CodigoImpostoApiBaixaAuto"], "2089");
  EXPECT_EQ(p["CodigoGrupoImposto"], "1.01");
  EXPECT_EQ(p["Assunto"], "Guia IRPJ");
  // The run leaves pImposto set to the resolved group.
  EXPECT_EQ(run.record["values"].value("pImposto", ""), "1.01");
}

// Amounts are read in the Brazilian form only; an empty box stays empty, and the total is 0,00 unless asked for.
TEST_F(KeyedNationalVoucherTest, TypedAmounts) {
  struct Caso {
    const char* multa;
    const char* total;
    const char* valor8;
    const char* valor10;
  };
  // Each case gives the fine, the total flag, and the expected fine and total. For example,
  // "1234,5" reads as 1.234,50, so the total is 1.000,00 + 1.234,50 + 1,00 = 2.235,50. An empty
  // fine prints empty and counts as 0 in the total. A flag of "0" or "x" prints 0,00.
  for (const auto& c : {Caso{"1.234,56", "1", "1.234,56", "2.235,56"}, Caso{"1234,5", "1", "1.234,50", "2.235,50"},
                        Caso{"", "1", "", "1.001,00"}, Caso{"3,30", "0", "3,30", "0,00"},
                        Caso{"0", "1", "0,00", "1.001,00"}, Caso{"1.000.000", "x", "1.000.000,00", "0,00"}}) {
    SCOPED_TRACE(c.multa);
    const auto run = Guia({{"pValorMulta", c.multa}, {"pImpValorTotal", c.total}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    const Json v = Layout(run)["vouchers"][0];
    EXPECT_EQ(v["VALOR8"], c.valor8);
    EXPECT_EQ(v["VALOR10"], c.valor10);
  }
  // These are dotted decimals, letters, misplaced separators and exponents. Each one must raise
  // the same message naming pValorMulta, print no layout and leak nothing.
  for (const std::string errado : {"10.50", "abc", "1.2345", "12.34,5", ".500", ",50", "1,5E3"}) {
    SCOPED_TRACE(errado);
    const auto run = Guia({{"pValorMulta", errado}});
    EXPECT_TRUE(run.outcome.raised);
    EXPECT_EQ(run.outcome.exceptionMessage,
              "Valor inválido em pValorMulta: '" + errado + "'. Informe o valor com vírgula decimal, como 1.234,56.");
    EXPECT_TRUE(run.Events("layout").empty());
    EXPECT_EQ(run.outcome.leakedObjects, 0);
  }
  // The base of calculation prints only when above zero.
  EXPECT_EQ(Layout(Guia({{"pBaseCalculo", "0"}}))["vouchers"][0]["TEXTOCOMPL0"], "");
}

TEST_F(KeyedNationalVoucherTest, CodesCollectedThroughDCTFWebAreRefusedFromMay2023) {
  const std::string mensagem =
      "Emissão da DARF para os códigos 0561/0588/1889/3533/3562/0610/0473 a partir da Competência 05/2023, deve ser "
      "feita exclusivamente na DCTFWeb.";
  struct Caso {
    const char* codigo;
    const char* periodo;
    bool imprime;
    const char* erro;
  };
  // The cases cover a listed code before the cut-over and from it, and a code with a leading space
  // that is trimmed and refused. They also cover "0561", which is not matched, an unlisted code
  // whose unreadable period is never parsed, and a listed code whose unreadable period raises a
  // conversion error.
  for (const auto& c : {Caso{"561", "30/04/2023", true, ""}, Caso{"561", "01/05/2023", false, mensagem.c_str()},
                        Caso{" 561", "31/12/2024", false, mensagem.c_str()}, Caso{"0561", "01/05/2023", true, ""},
                        Caso{"2089", "nada", true, ""}, Caso{"473", "nada", false, "EConvertError"}}) {
    SCOPED_TRACE(std::string(c.codigo) + " " + c.periodo);
    const auto run = Guia({{"pCodigoReceita", c.codigo}, {"pPeriodoApuracao", c.periodo}});
    EXPECT_EQ(run.Events("layout").size(), c.imprime ? 1u : 0u);
    EXPECT_EQ(run.outcome.raised, !c.imprime);
    // The conversion case is checked by exception class, since its message comes from the date
    // parser.
    if (std::string(c.erro) == "EConvertError") {
      EXPECT_EQ(run.outcome.exceptionClass, "EConvertError");
    } else if (!c.imprime) {
      EXPECT_EQ(run.outcome.exceptionMessage, c.erro);
    }
  }
}

// The simple-national form on the pre-printed model: the revenue and the rate in boxes 5 and 6, the municipality in
// the observation, no title, and none of the three parameters the pre-printed form does without.
TEST_F(KeyedNationalVoucherTest, SimpleNationalOnThePrePrintedForm) {
  // Model 2 selects the pre-printed layout, and the simple-national group moves the gross revenue
  // and the rate into boxes 5 and 6.
  const auto run = Guia({{"pImposto", "1.91"},
                         {"pModelo", "2"},
                         {"pValorReceita", "412.800,00"},
                         {"pPercentual", "7,30"},
                         {"pNomeMunic", "Curitiba"}});
  const Json layout = Layout(run);
  EXPECT_EQ(layout["name"], "VoucherLayoutNationalOverlay");
  const Json& v = layout["vouchers"][0];
  EXPECT_EQ(v["VALOR5"], "412.800,00");
  EXPECT_EQ(v["VALOR6"], "7,30");
  EXPECT_EQ(v["DATAVENCIMENTO"], "7,30");
  EXPECT_EQ(v["OBSERVACAO"], "Domicílio Tributário do Contribuinte: Curitiba");
  const Json& c = layout["captions"];
  EXPECT_EQ(c.value("TituloDARF", ""), "");
  EXPECT_EQ(c["CaptionValor5"], "VALOR DA RECEITA BRUTA ACUMULADA");
  EXPECT_EQ(c["CaptionValor9"], "VALOR DOS JUROS");
  // The pre-printed model is given none of these three parameters.
  for (const char* name : {"pQtdPaginas", "pLinhaDivisoria", "pTituloTextoCompl"}) {
    EXPECT_FALSE(layout["params"].contains(name)) << name;
  }
  // On the drawn form the simple-national voucher has its title and an empty complementary title.
  const Json desenhado = Layout(Guia({{"pImposto", "1.91"}, {"pValorReceita", "1,00"}}));
  EXPECT_EQ(desenhado["captions"]["TituloDARF"], "DARF - SIMPLES");
  EXPECT_EQ(desenhado["params"]["pTituloTextoCompl"], "");
}

TEST_F(KeyedNationalVoucherTest, LayoutByModel) {
  // Model 3 selects the fanfold layout, and group 1.04 is absent from the title table.
  const auto continuo = Guia({{"pImposto", "1.04"}, {"pModelo", "3"}});
  const Json layout = Layout(continuo);
  EXPECT_EQ(layout["name"], "VoucherLayoutNationalFanfold");
  EXPECT_EQ(layout["captions"].value("TituloDARF", ""), "");  // 1.04 has no title here
  EXPECT_EQ(layout["captions"]["CaptionValor9"], "VALOR DOS JUROS E/OU ENCARGOS DL - 1.025/69");
  // A non-numeric model falls back to 1, the drawn layout.
  EXPECT_EQ(Layout(Guia({{"pModelo", "abc"}}))["name"], "VoucherLayoutNationalDrawn");
  // Models with no layout end the run quietly: nothing raised, nothing printed, and nothing
  // leaked.
  for (const char* modelo : {"5", "0"}) {
    const auto run = Guia({{"pModelo", modelo}});
    EXPECT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_TRUE(run.Events("layout").empty());
    EXPECT_EQ(run.outcome.leakedObjects, 0);
  }
}

// The parameter screen, driven headlessly on an instance of the report class.
class KeyedScreenTest : public ::testing::Test {
protected:
  // The fixture loads the deliverable's parameter values, puts three fields on the screen under
  // their field names, and seeds the "_Pad" defaults that DepoisConfigurar reads. It then creates
  // the instance and parents the panel on the form so that the parent-form lookup finds it.
  KeyedScreenTest() {
    for (const auto& [name, value] : definition.parameters)
      host::HostAccess::SetInput(report.GetParams().Param(name), value);
    host::HostAccess::ConfigureScreen(
        report.GetParams(),
        {{"pModelo", "MODELO"}, {"pNomeEmpresa", "NOMEEMPRESA"}, {"pCodigoReceita", "CODIGORECEITA"}});
    auto& padroes = host::printframe::nDMDBXDataModel().Padroes;
    padroes["pNomeEmpresa_Pad"] = "Padaria";
    padroes["pInscrFederal_Pad"] = "34567890000130";
    padroes["pNomeMunic_Pad"] = "São Paulo";
    padroes["pFoneCompleto_Pad"] = "(11) 3214-5678";
    sink.Begin({});
    instance = plugin.ClassDll()->Create(report);
    painel.Parent = &form;
  }
  // The defaults and web mode are process-wide, so they are reset to keep the next test
  // independent.
  ~KeyedScreenTest() override {
    host::printframe::nDMDBXDataModel().Padroes.clear();
    host::uicore::SetModoWeb(false);
  }

  std::string Valor(const char* name) { return report.GetParams().GetValues(name); }

  host::MemorySink sink;
  host::RunContext context{sink};
  host::ReportDefinition definition = host::ReportDefinition::ForDeliverable("KeyedNationalVoucher");
  host::printframe::TnrwReport report{context, definition};
  host::Plugin plugin{host::Plugin::Resolve("KeyedNationalVoucher")};
  std::unique_ptr<host::printframe::TnrwBaseDll> instance;
  host::printframe::TnFrmVisual form;
  host::printframe::TWinControl painel;
};

TEST_F(KeyedScreenTest, TheDesktopFormGetsSeparatorsDefaultsAndTheReferenceLimit) {
  instance->DepoisConfigurar(&painel);
  Strings grupos;
  for (const auto& g : form.GruposSeparadores()) {
    // A separator that was never refreshed is tagged, so the expected list also checks that each
    // one was refreshed.
    grupos.push_back(g->Campo() + ":" + g->Caption() + (g->Refreshed() ? "" : " (not refreshed)"));
  }
  EXPECT_EQ(grupos, (Strings{"MODELO:Configurações", "NOMEEMPRESA:Informações da Empresa",
                             "CODIGORECEITA:Informações do DARF"}));
  EXPECT_EQ(Valor("pNomeEmpresa"), "Padaria");
  EXPECT_EQ(Valor("pInscrFederal"), "34567890000130");
  EXPECT_EQ(Valor("pNomeMunic"), "São Paulo");
  EXPECT_EQ(Valor("pFoneCompleto"), "(11) 3214-5678");
  const auto* referencia = report.GetParams().EdFindFieldControl("pNumeroReferencia");
  ASSERT_NE(referencia, nullptr);
  EXPECT_EQ(referencia->DisplayWidth, 18);
  EXPECT_EQ(referencia->MaxLength, 18);
}

// Covers a loose parent, a null parent and a real panel in web mode. None of them may add
// separators, fill defaults or limit the reference field.
TEST_F(KeyedScreenTest, TheWebModeAndOtherParentsGetNothing) {
  host::printframe::TWinControl solto;  // a parent on no parameter form
  instance->DepoisConfigurar(&solto);
  instance->DepoisConfigurar(nullptr);
  host::uicore::SetModoWeb(true);
  instance->DepoisConfigurar(&painel);
  EXPECT_TRUE(form.GruposSeparadores().empty());
  EXPECT_EQ(Valor("pNomeEmpresa"), "");
  EXPECT_EQ(report.GetParams().EdFindFieldControl("pNumeroReferencia")->MaxLength, 0);
}

}  // namespace
