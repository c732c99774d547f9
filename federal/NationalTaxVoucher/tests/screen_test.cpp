// The parameter screen's hooks and the separator event, driven headlessly on an instance of the report class.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "host/DataCoreLib.h"
#include "host/HostAccess.h"

namespace nationaltaxvoucher {
namespace {

using host::printframe::TnrwBaseDll;
using host::printframe::TnrwReport;
using Strings = std::vector<std::string>;

// Members are built in declaration order: the sink, the context that writes to it, the definition,
// the report that needs both, and then the plug-in. The constructor body runs after all of them,
// so it can fill the report's parameters.
class ScreenTest : public VoucherTest {
protected:
  // Every database log entry is forwarded into the run context, so the statements the instance
  // runs show up as events in the sink. Each parameter then gets its default from the definition.
  // The screen maps pCodigoImposto and pVariacaoImposto to the fields that the hooks test expects
  // to see in SetCodigoImposto(CODIGOIMPOSTO) and SetVariacaoImposto(VARIACAOIMPOSTO).
  ScreenTest() {
    db.SetLog([this](const Json& e) { context.Emit(e); });
    for (const auto& [name, value] : definition.parameters)
      host::HostAccess::SetInput(report->GetParams().Param(name), value);
    host::HostAccess::ConfigureScreen(report->GetParams(),
                                      {{"pCodigoImposto", "CODIGOIMPOSTO"}, {"pVariacaoImposto", "VARIACAOIMPOSTO"}});
  }
  // The log callback captures this and reads context, which is destroyed along with the fixture,
  // so the callback is cleared first.
  ~ScreenTest() override { db.SetLog(nullptr); }

  // Each call gives the caller a new instance of the plug-in's registered class, bound to this
  // report. Destroying it takes the events it installed away with it.
  std::unique_ptr<TnrwBaseDll> Criar() { return plugin.ClassDll()->Create(*report); }

  // Formats each event of the given type as "field(value)". When "value" is absent it falls back
  // to "item", and to an empty argument when both are missing; for example op AddImpostoGrupo with
  // value 1 gives "AddImpostoGrupo(1)".
  Strings Eventos(const std::string& type, const std::string& field) {
    Strings out;
    for (const auto& e : sink.Record()["events"]) {
      if (e.value("type", "") == type)
        out.push_back(e.value(field, "") + "(" + e.value("value", e.value("item", "")) + ")");
    }
    return out;
  }

  // The companies a print on the same instance goes through.
  Strings Empresas(TnrwBaseDll& instance) {
    // The count is taken before printing so that only the layouts of this print are read. Each of
    // them contributes its pControleCustoEmpresa.
    const auto before = sink.Record()["events"].size();
    instance.ImprimirInterno();
    Strings out;
    const auto& events = sink.Record()["events"];
    for (auto i = before; i < events.size(); ++i) {
      if (events[i].value("type", "") == "layout")
        out.push_back(events[i]["params"].value("pControleCustoEmpresa", ""));
    }
    return out;
  }

  // Sets a parameter through the same input path the constructor uses for the defaults.
  void Set(const std::string& name, const std::string& value) {
    host::HostAccess::SetInput(report->GetParams().Param(name), value);
  }

  host::MemorySink sink;
  host::RunContext context{sink};
  host::ReportDefinition definition = host::ReportDefinition::ForDeliverable("NationalTaxVoucher");
  std::unique_ptr<TnrwReport> report = std::make_unique<TnrwReport>(context, definition);
  host::Plugin plugin{host::Plugin::Resolve("NationalTaxVoucher")};
};

// DepoisConfigurar sets pImpInferior to 1 and drives the tax control in a fixed order: the two
// codes from the mapped fields, the group cleared, the control created, and then group 1 added.
TEST_F(ScreenTest, HooksOfTheParameterScreen) {
  sink.Begin({});
  auto instance = Criar();
  EXPECT_EQ(instance->Versao(), "[versao: 1.1.38.0]");
  instance->DepoisConfigurar(nullptr);
  EXPECT_EQ(report->GetParams().GetValues("pImpInferior"), "1");
  EXPECT_EQ(Eventos("controleImposto", "op"),
            (Strings{"SetCodigoImposto(CODIGOIMPOSTO)", "SetVariacaoImposto(VARIACAOIMPOSTO)", "LimparImpostoGrupo()",
                     "CriarControleImposto()", "AddImpostoGrupo(1)"}));
  auto& item = report->GetParams().Param("pCodigoEmpresa");
  instance->DoParamEnter(nullptr, item);
  instance->DoParamExit(nullptr, item);
  instance->DoParamChange(nullptr, item);  // not overridden: the inherited handling runs
  // DoParamEnter and DoParamExit leave no "inherited" event, so only two hooks reach the inherited
  // handling.
  EXPECT_EQ(Eventos("inherited", "hook"), (Strings{"DepoisConfigurar()", "DoParamChange(pCodigoEmpresa)"}));
}

TEST_F(ScreenTest, SeparatorStatementForTheCompanies) {
  sink.Begin({});
  auto instance = Criar();
  auto& params = report->GetParams();
  // The second separator is the last one, so recNo 1 designates pCodigoEmpresa and recNo 0 does
  // not.
  host::HostAccess::Separadores(params) = {{"pCodigoEstab", false}, {"pCodigoEmpresa", false}};
  auto* control = params.EdFindFieldControl("pCodigoEmpresa");
  ASSERT_NE(control, nullptr);
  const std::string original = "select CODIGOEMPRESA from ESTAB";
  auto sql = [&](int recNo) {
    return host::HostAccess::SeparatorSql(params, "CODIGOEMPRESA", "ESTAB", "", recNo, original);
  };

  control->Checked = false;
  EXPECT_EQ(sql(1), original);  // element switched off
  control->Checked = true;
  EXPECT_EQ(sql(0), original);  // not the last separator
  host::HostAccess::Separadores(params)[1].ParamName = "pCodigoEstab";
  EXPECT_EQ(sql(1), original);  // another parameter
  // The parameter name is matched ignoring case: PCODIGOEMPRESA still selects the rewrite.
  host::HostAccess::Separadores(params)[1].ParamName = "PCODIGOEMPRESA";

  const std::string grupo =
      "select CODIGOEMPRESA  from EMPRESA  INNER JOIN GRUPOEMPRESA    ON EMPRESA.CODIGOEMPRESA = "
      "GRUPOEMPRESA.CODIGOEMPRESAPROC  WHERE GRUPOEMPRESA.CODIGOGRUPOPROC = ";
  // A processing group wins over the company list: " 5 " is trimmed to 5 and pCodigoEmpresa is
  // emptied.
  Set("pCodigoGrupoProc", " 5 ");
  Set("pCodigoEmpresa", "1");
  EXPECT_EQ(sql(1), "select distinct T_T.CODIGOEMPRESA from  ( " + grupo + "5) T_T  order by T_T.CODIGOEMPRESA");
  EXPECT_EQ(params.GetValues("pCodigoEmpresa"), "");
  Set("pCodigoGrupoProc", "");
  Set("pCodigoEmpresa", "1;3");
  // Without a group, the list "1;3" becomes "in (1, 3)" over the original table.
  EXPECT_EQ(sql(1), "select distinct T_T.CODIGOEMPRESA from ESTAB T_T  where (CODIGOEMPRESA in (1, 3)) order by 1");
  Set("pCodigoEmpresa", "");
  // With neither a group nor companies, the group statement runs with group 0.
  EXPECT_EQ(sql(1), "select distinct T_T.CODIGOEMPRESA from  ( " + grupo + "0) T_T  order by T_T.CODIGOEMPRESA");
  // The statements run on the schema.
  Set("pCodigoEmpresa", "1;3");
  // Running both forms on the schema checks that the generated text is valid SQL and not just
  // equal to the expected string.
  EXPECT_NO_THROW(db.Select(sql(1), host::rtl::Null));
  Set("pCodigoGrupoProc", "5");
  EXPECT_NO_THROW(db.Select(sql(1), host::rtl::Null));
}

// Once the separator event has split the run, the companies come from pCodigoEmpresa alone; the before-execute
// event of the next host run lets the processing group choose again. Every print ends with the split set.
TEST_F(ScreenTest, SplitRunTakesTheCompaniesFromTheParameter) {
  sink.Begin({});
  for (int empresa = 1; empresa <= 3; ++empresa) {
    // Three companies, each with one inclusion under its own key. Group 5 then holds companies 2
    // and 3.
    Empresa(empresa, "Empresa " + std::to_string(empresa), "3456789000013" + std::to_string(empresa - 1));
    Incluir({.chave = empresa, .empresa = empresa});
  }
  Exec("insert into GRUPOEMPRESA (CODIGOGRUPOPROC, CODIGOEMPRESAPROC) values (5, 2), (5, 3)");
  Set("pDataInicial", "01/01/2024");
  Set("pDataFinal", "31/03/2024");
  Set("pImposto", "1.99");
  auto instance = Criar();
  auto& params = report->GetParams();
  host::HostAccess::Separadores(params) = {{"pCodigoEmpresa", false}};
  params.EdFindFieldControl("pCodigoEmpresa")->Checked = true;
  Set("pCodigoEmpresa", "1");
  // With a single separator, recNo 0 is the last one, so this call splits the run with company 1
  // before the group is set.
  host::HostAccess::SeparatorSql(params, "CODIGOEMPRESA", "ESTAB", "", 0, "");
  Set("pCodigoGrupoProc", "5");
  EXPECT_EQ(Empresas(*instance), Strings{"1"});
  ASSERT_TRUE(host::HostAccess::DMPower(*report).OnBeforeExecute);
  // After the before-execute event, group 5 picks 2 and 3. The print after that is back on company
  // 1 alone.
  EXPECT_TRUE(host::HostAccess::DMPower(*report).OnBeforeExecute());
  EXPECT_EQ(Empresas(*instance), (Strings{"2", "3"}));
  EXPECT_EQ(Empresas(*instance), Strings{"1"});
}

// The events the instance installed are gone with it; connection kind 1 gets no separator event.
TEST_F(ScreenTest, EventsLeaveWithTheInstance) {
  sink.Begin({});
  auto instance = Criar();
  EXPECT_TRUE(report->GetParams().OnSQLSeparador.Assigned());
  EXPECT_TRUE(host::HostAccess::DMPower(*report).OnBeforeExecute.Assigned());
  instance.reset();
  EXPECT_FALSE(report->GetParams().OnSQLSeparador.Assigned());
  EXPECT_FALSE(host::HostAccess::DMPower(*report).OnBeforeExecute.Assigned());
  // With no handler installed, the separator statement comes back unchanged, "x" in and "x" out.
  EXPECT_EQ(host::HostAccess::SeparatorSql(report->GetParams(), "CODIGOEMPRESA", "ESTAB", "", 0, "x"), "x");
  // Destroying the instance emits ExcluirIdent exactly once.
  ASSERT_EQ(Eventos("ident", "op"), Strings{"ExcluirIdent()"});

  // With connection kind 1 only the before-execute event is installed.
  db.SetConnectionKind(1);
  instance = Criar();
  EXPECT_FALSE(report->GetParams().OnSQLSeparador.Assigned());
  EXPECT_TRUE(host::HostAccess::DMPower(*report).OnBeforeExecute.Assigned());
}

}  // namespace
}  // namespace nationaltaxvoucher
