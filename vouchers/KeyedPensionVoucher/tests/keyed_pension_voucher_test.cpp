// KeyedPensionVoucher through its built library: the typed voucher row and the layout's parameters, the
// competence and payment date rules, the refusals before anything prints, and the parameter screen (the fine and
// interest computation on entering its field, the picker and the saved defaults).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/HostAccess.h"
#include "host/LedgerCoreLib.h"
#include "host/PrintFrameLib.h"
#include "host/testing/Harness.h"
#include "support/testing/VoucherRecord.h"

namespace {

using host::Json;
using host::testing::ReportRun;
using Params = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;
using support::testing::Guias;

// A February payroll voucher of a bakery, paid late on 15/04/2024.
Params Tipados() {
  // The expected amounts below follow from these values: 1.234,56 + 100 + 105,38 makes the row's
  // total of 1.439,94.
  return {{"pNome", "Padaria Pão Dourado Ltda"},
          {"pEndereco", "Rua  Augusta  1520  Loja 1"},
          {"pInscrFed", "34.567.890/0001-30"},
          {"pBairro", "Consolação"},
          {"pCEP", "01304-001"},
          {"pEstado", "SP"},
          {"pCidade", "São Paulo"},
          {"pTelefone", "(11) 3214-5678"},
          {"pCodReceita", "2100"},
          {"pCompet", "15/03/2024"},
          {"pTipoGPS", "1"},
          {"pDataVencimento", "20/03/2024"},
          {"pDataPgto", "15/04/2024"},
          {"pCalcMultaJuros", "1"},
          {"pValorINSS", "1.234,56"},
          {"pValorOutras", "100"},
          {"pValorMultaJuros", "105,38"},
          {"pObserv", "Folha de março"},
          {"pQuantCopia", "2"},
          {"pImpValorTotal", "1"}};
}

class KeyedPensionVoucherTest : public host::testing::HostTest {
protected:
  // The typed values, then the changes (a later value of a parameter replaces the earlier one).
  ReportRun Imprimir(const Params& mudancas = {}) {
    // Changes go after the defaults, and the test relies on the later value of a name replacing
    // the earlier one.
    Params params = Tipados();
    params.insert(params.end(), mudancas.begin(), mudancas.end());
    return Run("KeyedPensionVoucher", std::move(params));
  }
};

TEST_F(KeyedPensionVoucherTest, TheTypedValuesMakeOneVoucher) {
  // Model 2 is picked explicitly here; LayoutByModel shows that a blank model gives a different
  // layout.
  const auto run = Imprimir({{"pModelo", "2"}});
  ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
  EXPECT_EQ(run.outcome.leakedObjects, 0);
  EXPECT_EQ(run.record["version"], "[versao: 1.1.21.0]");
  const auto layouts = run.Events("layout");
  ASSERT_EQ(layouts.size(), 1u);
  EXPECT_EQ(layouts[0]["name"], "VoucherLayoutPensionOverlay");
  Strings nomes;
  for (const auto& [nome, valor] : layouts[0]["params"].items()) nomes.push_back(nome);
  // Only these four parameters reach the layout, in this order. pQuantCopia is delivered under the
  // name pQtdPagina.
  EXPECT_EQ(nomes, (Strings{"pQtdPagina", "pImpValorTotal", "pCompet", "pReferClientDataSet"}));
  const Json& p = layouts[0]["params"];
  EXPECT_EQ(p["pQtdPagina"], "2");
  EXPECT_EQ(p["pImpValorTotal"], "1");
  // The typed "15/03/2024" is sliced to its month and year, so the day never reaches the layout.
  EXPECT_EQ(p["pCompet"], "03/2024");
  // The dataset reference reaches the layout as an integer text, and it must be nonzero.
  EXPECT_NE(host::rtl::StrToInt64Def(p.value("pReferClientDataSet", ""), 0), 0);

  const auto guias = Guias(run);
  ASSERT_EQ(guias.size(), 1u);
  // DATAVENCIMENTO holds the payment date because pCalcMultaJuros is 1. CODIGOEMPRESA and
  // CHAVEDEBITOGPS are never set by the typed origin, so they stay empty.
  const std::map<std::string, std::string> esperado = {{"NOME", "Padaria Pão Dourado Ltda"},
                                                       {"ENDERECO", "Rua  Augusta  1520  Loja 1"},
                                                       {"BAIRRO", "Consolação"},
                                                       {"CEP", "01304-001"},
                                                       {"CIDADE", "São Paulo"},
                                                       {"ESTADO", "SP"},
                                                       {"TELEFONE", "(11) 3214-5678"},
                                                       {"INSCRFEDERAL", "34.567.890/0001-30"},
                                                       {"IDENTIFICADOR", "34.567.890/0001-30"},
                                                       {"INFORMACAOCOMPLEMENTAR", ""},
                                                       {"DATAVENCIMENTO", "15/04/2024"},
                                                       {"CODIGOPAGAMENTO", "2100"},
                                                       {"COMPETENCIA", "03/2024"},
                                                       {"VALORINSS", "1.234,56"},
                                                       {"VALOROUTRAS", "100,00"},
                                                       {"VALORMULTAJUROS", "105,38"},
                                                       {"VALORTOTAL", "1.439,94"},
                                                       {"OBSERVACAO", "Folha de março"},
                                                       {"CODIGOEMPRESA", ""},
                                                       {"CHAVEDEBITOGPS", ""}};
  // A missing field reads as "?", so its absence fails differently from an empty value.
  for (const auto& [campo, valor] : esperado) EXPECT_EQ(guias[0].value(campo, "?"), valor) << campo;
  // Nothing read or written, no message.
  EXPECT_TRUE(run.Events("write").empty());
  // No statement events confirm that the typed voucher never queries a table.
  EXPECT_TRUE(run.Events("statement").empty());
  EXPECT_EQ((std::vector<Json>{}), run.Events("message"));
}

// The row's competence ("13/yyyy" for the 13th salary of December) and date (the payment date when fine and interest
// are computed); the layout's competence is the slice of the typed text either way.
TEST_F(KeyedPensionVoucherTest, CompetenceAndPaymentDate) {
  // Each case gives the inputs (tipo, compet, calcula) and then the expected row competence, row
  // date and layout competence.
  const struct {
    const char* tipo;
    const char* compet;
    const char* calcula;
    const char* competencia;
    const char* data;
    const char* pCompet;
  } cases[] = {
      {"2", "01/12/2024", "1", "13/2024", "15/04/2024", "12/2024"},
      {"1", "01/12/2024", "1", "12/2024", "15/04/2024", "12/2024"},
      {"2", "01/11/2024", "0", "11/2024", "20/03/2024", "11/2024"},
      {" 2 ", "20/12/2023", "", "13/2023", "20/03/2024", "12/2023"},
  };
  // The last case shows the trimming of " 2 " and a blank computation flag, which falls back to
  // the due date 20/03/2024.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.compet + " " + c.calcula);
    const auto run = Imprimir({{"pTipoGPS", c.tipo}, {"pCompet", c.compet}, {"pCalcMultaJuros", c.calcula}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    const auto guias = Guias(run);
    ASSERT_EQ(guias.size(), 1u);
    EXPECT_EQ(guias[0]["COMPETENCIA"], c.competencia);
    EXPECT_EQ(guias[0]["DATAVENCIMENTO"], c.data);
    EXPECT_EQ(run.Events("layout")[0]["params"]["pCompet"], c.pCompet);
  }
}

// The model selects the layout. A blank or non-numeric model gives the drawn layout, and an
// unknown model prints nothing without raising.
TEST_F(KeyedPensionVoucherTest, LayoutByModel) {
  const struct {
    const char* modelo;
    const char* layout;
  } cases[] = {{"", "VoucherLayoutPensionDrawn"},
               {"3", "VoucherLayoutPensionFanfold"},
               {"x", "VoucherLayoutPensionDrawn"},
               {"4", nullptr},
               {"0", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modelo);
    const auto run = Imprimir({{"pModelo", c.modelo}});
    ASSERT_FALSE(run.outcome.raised) << run.outcome.exceptionMessage;
    EXPECT_EQ(run.outcome.leakedObjects, 0);
    const auto layouts = run.Events("layout");
    // With no layout for the model, no layout event appears and the run still ends without leaked
    // objects.
    ASSERT_EQ(layouts.size(), c.layout != nullptr ? 1u : 0u);
    if (c.layout != nullptr) {
      EXPECT_EQ(layouts[0]["name"], c.layout);
    }
  }
}

// An amount not in the Brazilian form, or a competence that is no date, stops the run before anything prints.
TEST_F(KeyedPensionVoucherTest, RefusesWhatWouldPrintAWrongVoucher) {
  // Every case raises EConvertError with the exact message naming the parameter and the text as
  // typed.
  const struct {
    const char* parametro;
    const char* valor;
    const char* mensagem;
  } cases[] = {
      {"pValorINSS", "1234.56",
       "Valor inválido em pValorINSS: '1234.56'. Informe o valor com vírgula decimal, como 1.234,56."},
      {"pValorOutras", "10.50",
       "Valor inválido em pValorOutras: '10.50'. Informe o valor com vírgula decimal, como 1.234,56."},
      // A third decimal would make box 11 differ from the sum of boxes 6, 9 and 10.
      {"pValorINSS", "1,005",
       "Valor inválido em pValorINSS: '1,005'. Informe o valor com vírgula decimal, como 1.234,56."},
      {"pValorMultaJuros", "abc",
       "Valor inválido em pValorMultaJuros: 'abc'. Informe o valor com vírgula decimal, como 1.234,56."},
      {"pCompet", "", "Competência inválida: ''. Informe a competência como data, como 01/03/2024."},
      {"pCompet", "03/2024", "Competência inválida: '03/2024'. Informe a competência como data, como 01/03/2024."},
  };
  // Each case changes one parameter of the otherwise valid voucher, so the failure comes from that
  // value alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.parametro) + "=" + c.valor);
    const auto run = Imprimir({{c.parametro, c.valor}});
    ASSERT_TRUE(run.outcome.raised);
    EXPECT_EQ(run.outcome.exceptionClass, "EConvertError");
    EXPECT_EQ(run.outcome.exceptionMessage, c.mensagem);
    // No layout event proves the refusal happens in Gerar, before ImprimirInterno looks for a
    // layout.
    EXPECT_TRUE(run.Events("layout").empty());
    EXPECT_EQ(run.outcome.leakedObjects, 0);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The parameter screen, driven headlessly on an instance of the report class.

class KeyedPensionScreenTest : public host::testing::HostTest {
protected:
  // The definition's defaults go in first and the typed values follow. INSS is then lowered to
  // 1.000,00, so the debit becomes 1.100,00, and the fine field is emptied so the first entry
  // computes.
  KeyedPensionScreenTest() {
    for (const auto& [nome, valor] : definition.parameters) Set(nome, valor);
    for (const auto& [nome, valor] : Tipados()) Set(nome, valor);
    Set("pValorINSS", "1.000,00");
    Set("pValorMultaJuros", "");
    Set("pCodigoTabFeriado", "3");
    // Binds the code and variation fields to these names; PickerAndSavedDefaults expects them back
    // in the picker's calls.
    host::HostAccess::ConfigureScreen(report->GetParams(),
                                      {{"pCodReceita", "CODIGOIMPOSTO"}, {"pVariacaoImposto", "VARIACAOIMPOSTO"}});
    auto& modelo = host::printframe::nDMDBXDataModel();
    // pCodigoEstab "x" is no number, so the plugin sends SetCodigoEstab(0) while the company code
    // passes as 7.
    modelo.ExternalVars = {{"pCodigoEmpresa", "7"}, {"pCodigoEstab", "x"}};
    db.SetLog([this](const Json& e) { context.Emit(e); });
    sink.Begin({});
    // The host calculator is dropped before the instance is created and again in the destructor,
    // so every test starts from a fresh one.
    host::ledgercore::DestroyControleMultaJuro();
    instance = plugin.ClassDll()->Create(*report);
  }
  // The data model is shared across tests, so its external variables and saved defaults are
  // cleared here.
  ~KeyedPensionScreenTest() override {
    instance.reset();
    host::ledgercore::DestroyControleMultaJuro();
    db.SetLog(nullptr);
    host::printframe::nDMDBXDataModel().ExternalVars.clear();
    host::printframe::nDMDBXDataModel().Padroes.clear();
  }

  void Set(const std::string& nome, const std::string& valor) {
    host::HostAccess::SetInput(report->GetParams().Param(nome), valor);
  }
  std::string Get(const std::string& nome) { return report->GetParams().GetValues(nome); }

  // Enters the parameter's field; the calculator's calls it made, "Op(value)".
  Strings Entrar(const std::string& nome) {
    // The event count is taken before the call, so only the calculator calls made by this entry
    // are returned.
    const auto antes = sink.Record()["events"].size();
    instance->DoParamEnter(nullptr, report->GetParams().Param(nome));
    Strings out;
    const auto& eventos = sink.Record()["events"];
    for (auto i = antes; i < eventos.size(); ++i) {
      const Json& e = eventos[i];
      // Create events and non-calculator events are skipped, leaving only the setters and results
      // in call order.
      if (e.value("type", "") != "calculator" || e.value("op", "") == "Create") continue;
      // Values are written as JSON, so strings keep their quotes and a double shows as 1100.0.
      out.push_back(e.value("op", "") + "(" + (e.contains("value") ? e["value"].dump() : "") + ")");
    }
    return out;
  }

  // Members are built in declaration order. The report needs the context and the definition, and
  // the context needs the sink, so this order must stay.
  host::MemorySink sink;
  host::RunContext context{sink};
  host::ReportDefinition definition = host::ReportDefinition::ForDeliverable("KeyedPensionVoucher");
  std::unique_ptr<host::printframe::TnrwReport> report =
      std::make_unique<host::printframe::TnrwReport>(context, definition);
  host::Plugin plugin{host::Plugin::Resolve("KeyedPensionVoucher")};
  std::unique_ptr<host::printframe::TnrwBaseDll> instance;
};

// Due 20/03/2024, paid 15/04/2024: 26 days late, 8,58 % fine and 1 % interest on 1.100,00.
TEST_F(KeyedPensionScreenTest, EnteringTheFieldComputesFineAndInterest) {
  // The field name in capitals still triggers the computation. The fine of 94,38 (8,58 % of
  // 1.100,00) and the interest of 11,00 add up to 105,38 in the field.
  EXPECT_EQ(Entrar("PVALORMULTAJUROS"),
            (Strings{"SetCodigoEmpresa(7)", "SetCodigoEstab(0)", "SetCodigoImposto(2100)", "SetVariacaoImposto(1)",
                     "SetTipoCalculo(\"GPS\")", "SetDataApuracao(\"2024-03-20\")", "SetDataVencimento(\"2024-03-20\")",
                     "SetDataLimite(\"2024-04-15\")", "SetValorDebito(1100.0)", "SetCodigoTabFeriado(3)",
                     "setFormaCalcINSS(1)", "ValorMulta(94.38)", "setFormaCalcINSS(1)", "ValorJuro(11.0)"}));
  EXPECT_EQ(Get("pValorMultaJuros"), "105,38");
}

// Up to November 2008 the former rule applies, by what was declared.
TEST_F(KeyedPensionScreenTest, DueDatesUpToNovember2008TakeTheFormerRule) {
  const struct {
    const char* vencimento;
    Strings regra;
  } cases[] = {{"30/11/2008", {"setFormaCalcINSS(0)", "SetDeclaradoGFIP(2)"}}, {"01/12/2008", {"setFormaCalcINSS(1)"}}};
  // The first ten calls are the shared setup and three calls always follow the rule. 30/11/2008 is
  // not after the cut-off, so it takes the former rule with SetDeclaradoGFIP(2).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vencimento);
    Set("pDataVencimento", c.vencimento);
    // The field is emptied before each entry so the unchanged amounts do not keep the previous
    // result.
    Set("pValorMultaJuros", "");
    const Strings chamadas = Entrar("pValorMultaJuros");
    ASSERT_GE(chamadas.size(), 10u + c.regra.size());
    EXPECT_EQ(Strings(chamadas.begin() + 10, chamadas.begin() + 10 + static_cast<long>(c.regra.size())), c.regra);
    EXPECT_EQ(chamadas.size(), 10u + c.regra.size() + 3);
  }
}

// A value typed over the computed one stays while the amounts are unchanged; a changed amount computes again.
TEST_F(KeyedPensionScreenTest, ReentryKeepsATypedValueUntilAnAmountChanges) {
  // The first entry computes and stores the amounts that later entries compare against.
  ASSERT_FALSE(Entrar("pValorMultaJuros").empty());
  // A typed value is read as typed, thousands separators included.
  for (const char* digitado : {"50,00", "1.250,00"}) {
    Set("pValorMultaJuros", digitado);
    EXPECT_TRUE(Entrar("pValorMultaJuros").empty()) << digitado;
    EXPECT_EQ(Get("pValorMultaJuros"), digitado);
  }
  // Changing the other amount to 0 lowers the debit to 1.000,00, so the entry computes again and
  // overwrites the typed 1.250,00.
  Set("pValorOutras", "0");
  EXPECT_FALSE(Entrar("pValorMultaJuros").empty());
  EXPECT_EQ(Get("pValorMultaJuros"), "95,8");  // 8,58 % and 1 % of 1.000,00, as the field shows it
  // Another field, or the computation switched off: nothing.
  EXPECT_TRUE(Entrar("pValorINSS").empty());
  Set("pValorMultaJuros", "");
  Set("pCalcMultaJuros", "0");
  EXPECT_TRUE(Entrar("pValorMultaJuros").empty());
  EXPECT_EQ(Get("pValorMultaJuros"), "");
}

// A failing calculator leaves the fine in the field and passes to the screen; the amounts are not kept, so the next
// entry computes again. A typed amount not in the Brazilian form stops before the calculator.
TEST_F(KeyedPensionScreenTest, FailuresLeaveTheNextEntryToComputeAgain) {
  // The harness makes ValorJuro fail with this message while the row exists.
  Exec("INSERT INTO NH_FALHA (SERVICO, MENSAGEM) VALUES ('ValorJuro', 'Taxa Selic não cadastrada.')");
  try {
    Entrar("pValorMultaJuros");
    ADD_FAILURE() << "the calculator's failure must pass";
  } catch (const host::rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Taxa Selic não cadastrada.");
  }
  // The fine was written to the field before the interest call failed, so 94,38 remains.
  EXPECT_EQ(Get("pValorMultaJuros"), "94,38");
  Exec("DELETE FROM NH_FALHA");
  // The amounts were never stored after the failure, so the filled field does not stop a new
  // computation.
  EXPECT_FALSE(Entrar("pValorMultaJuros").empty());
  EXPECT_EQ(Get("pValorMultaJuros"), "105,38");

  // A point as the decimal separator is refused by the amount reader before any calculator call.
  Set("pValorINSS", "1000.00");
  EXPECT_THROW(Entrar("pValorMultaJuros"), host::rtl::EConvertError);
}

TEST_F(KeyedPensionScreenTest, PickerAndSavedDefaults) {
  // The phone, the CEP and the address complement are left unsaved to show what an empty saved
  // default produces.
  host::printframe::nDMDBXDataModel().Padroes = {{"pNomeEmpresa_Pad", "Padaria Pão Dourado Ltda"},
                                                 {"pInscrFederal_Pad", "34.567.890/0001-30"},
                                                 {"pNomeMunic_Pad", "São Paulo"},
                                                 {"pLOGRADESTAB_Pad", "Rua"},
                                                 {"pENDERECOESTAB_Pad", "Augusta"},
                                                 {"pNUMENDERESTAB_Pad", "1520"},
                                                 {"pBAIRROENDERESTAB_Pad", "Consolação"},
                                                 {"pSiglaEstado_Pad", "SP"}};
  // No parent control is passed, so only the picker setup and the saved defaults are exercised.
  instance->DepoisConfigurar(nullptr);
  Strings picker;
  for (const auto& e : sink.Record()["events"]) {
    if (e["type"] == "controleImposto") picker.push_back(e.value("op", "") + "(" + e.value("value", "") + ")");
  }
  EXPECT_EQ(picker, (Strings{"SetCodigoImposto(CODIGOIMPOSTO)", "SetVariacaoImposto(VARIACAOIMPOSTO)",
                             "LimparImpostoGrupo()", "CriarControleImposto()"}));
  const std::map<std::string, std::string> esperado = {{"pNome", "Padaria Pão Dourado Ltda"},
                                                       {"pInscrFed", "34.567.890/0001-30"},
                                                       {"pCidade", "São Paulo"},
                                                       {"pTelefone", ""},  // never saved
                                                       {"pEndereco", "Rua  Augusta  1520  "},
                                                       {"pBairro", "Consolação"},
                                                       {"pCEP", ""},
                                                       {"pEstado", "SP"}};
  for (const auto& [parametro, valor] : esperado) EXPECT_EQ(Get(parametro), valor) << parametro;
}

}  // namespace
