// Simplified-regime options, the headless tax-code picker and the warning list.
#include <gtest/gtest.h>

#include "host/Database.h"
#include "host/HostAccess.h"
#include "host/LedgerCoreLib.h"
#include "host/PrintFrameLib.h"
#include "host/Session.h"

namespace host::ledgercore {
namespace {

using Json = Database::Json;
using rtl::TDateTime;

// Takes day, month, year in the order the cases read them, and passes them to EncodeDate as year,
// month, day.
TDateTime D(int day, int month, int year) { return rtl::EncodeDate(year, month, day); }

class LedgerServices : public ::testing::Test {
protected:
  // current_ is declared after db, so db is built first and ScopedCurrentDatabase receives a
  // constructed database; moving that member above db would break this.
  LedgerServices() : current_(db) {
    db.LoadSchema();
    // Every event is kept; OfType filters them by their "type" key afterwards.
    db.SetLog([this](const Json& e) { events.push_back(e); });
  }

  std::vector<Json> OfType(std::string_view type) const {
    std::vector<Json> out;
    for (const auto& e : events) {
      if (e["type"] == type) out.push_back(e);
    }
    return out;
  }

  Database db{":memory:"};
  std::vector<Json> events;

private:
  ScopedCurrentDatabase current_;
};

TEST_F(LedgerServices, SimplesOptionStartsByTheFinalDateAndIsNotExcludedBeforeTheDate) {
  db.Exec(
      "insert into NH_SIMPLESNACIONAL (CODIGOEMPRESA, DATAOPCAO, DATAEXCLUSAO) values "
      "(1, '2020-01-01', null), (2, '2019-01-01', '2023-06-30'), (3, '2025-01-01', null), "
      "(5, '2018-01-01', '2019-12-31'), (5, '2022-01-01', null)");
  const struct {
    int company;
    TDateTime final;
    TDateTime date;
    bool found;
    TDateTime option;
  } cases[] = {
      {1, D(31, 12, 2024), D(1, 12, 2024), true, D(1, 1, 2020)},
      {2, D(31, 12, 2024), D(1, 6, 2023), true, D(1, 1, 2019)},
      {2, D(31, 12, 2024), D(30, 6, 2023), true, D(1, 1, 2019)},  // excluded on the date itself: not before it
      {2, D(31, 12, 2024), D(1, 7, 2023), false, TDateTime{}},
      {3, D(31, 12, 2024), D(1, 12, 2024), false, TDateTime{}},  // starts after the final date
      {3, D(1, 1, 2025), D(1, 1, 2025), true, D(1, 1, 2025)},
      {3, rtl::EncodeDateTime(2025, 1, 1, 10, 0, 0), rtl::EncodeDateTime(2025, 1, 1, 10, 0, 0), true, D(1, 1, 2025)},
      {5, D(31, 12, 2024), D(1, 1, 2019), true, D(1, 1, 2022)},  // the latest option that holds
      {5, D(31, 12, 2020), D(1, 1, 2020), false, TDateTime{}},
      {4, D(31, 12, 2024), D(1, 1, 2024), false, TDateTime{}},
      {1, TDateTime{}, D(1, 1, 2024), false, TDateTime{}},  // no final date
  };
  // The same host instance serves every case, so each one sets company and final date again. An
  // option holds when it starts on or before the final date and has no exclusion before the date.
  // For company 5 with final date 31/12/2020 and date 01/01/2020, the 2018 option was excluded on
  // 31/12/2019 and the 2022 one starts after the final date, so none is found.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.company << " " << rtl::DateTimeToStr(c.final) << " "
                                    << rtl::DateTimeToStr(c.date));
    auto& simples = ControleSSIMPLESFederal();
    simples.SetCodigoEmpresa(c.company);
    simples.SetDataFinal(c.final);
    // Starts at the opposite of the expected value, so the check passes only if ProcurarDataOpcao
    // writes found.
    bool found = !c.found;
    EXPECT_EQ(simples.ProcurarDataOpcao(c.date, found), c.option);
    EXPECT_EQ(found, c.found);
  }
  EXPECT_EQ(&ControleSSIMPLESFederal(), &ControleSSIMPLESFederal());
  EXPECT_TRUE(IsHostOwned(ControleSSIMPLESFederal()));
}

TEST_F(LedgerServices, TaxPickerRecordsWhatItIsTold) {
  printframe::TnpqPowerParam params;
  params.Param("pCodigoImposto");
  params.Param("pVariacaoImposto");
  // Maps only pCodigoImposto to a field, so pVariacaoImposto has no field name behind its control.
  host::HostAccess::ConfigureScreen(params, {{"pCodigoImposto", "CODIGOIMPOSTO"}});

  TnControleImposto picker;
  picker.SetCodigoImposto(params.EdFindFieldControl("pCodigoImposto"));
  picker.SetVariacaoImposto(params.EdFindFieldControl("pVariacaoImposto"));  // no field behind it: the name
  picker.AddImpostoGrupo("4.02");
  // Clears the groups added so far, so only "1" remains in the list checked below.
  picker.LimparImpostoGrupo();
  picker.CriarControleImposto();
  picker.AddImpostoGrupo("1");
  EXPECT_EQ(picker.CampoCodigoImposto(), "CODIGOIMPOSTO");
  EXPECT_EQ(picker.CampoVariacaoImposto(), "pVariacaoImposto");
  EXPECT_EQ(picker.ImpostoGrupos(), std::vector<std::string>{"1"});
  EXPECT_TRUE(picker.Criado());
  // Chamadas keeps every call in order, including the group that was cleared.
  EXPECT_EQ(picker.Chamadas(),
            (std::vector<std::string>{"SetCodigoImposto(CODIGOIMPOSTO)", "SetVariacaoImposto(pVariacaoImposto)",
                                      "AddImpostoGrupo(4.02)", "LimparImpostoGrupo()", "CriarControleImposto()",
                                      "AddImpostoGrupo(1)"}));
  // Each of the six calls also reaches the database log.
  ASSERT_EQ(OfType("controleImposto").size(), 6u);
  EXPECT_EQ(OfType("controleImposto").back(),
            (Json{{"type", "controleImposto"}, {"op", "AddImpostoGrupo"}, {"value", "1"}}));

  TnControleImposto byName;
  byName.SetCodigoImposto("CODIGOIMPOSTO");
  // A null control leaves the field name empty.
  byName.SetVariacaoImposto(static_cast<printframe::TnFraControle*>(nullptr));
  EXPECT_EQ(byName.CampoCodigoImposto(), "CODIGOIMPOSTO");
  EXPECT_EQ(byName.CampoVariacaoImposto(), "");
  // Criado stays false until CriarControleImposto is called.
  EXPECT_FALSE(byName.Criado());
}

TEST_F(LedgerServices, WarningsAreListedPerCompanyAsKindOneEntries) {
  MemorySink sink;
  RunContext context(sink);
  ReportDefinition definition;
  printframe::TnrwReport report(context, definition);
  auto& list = report.ListaMensagem();
  // An earlier entry, to show that Listar appends after what the list already holds.
  list.Add(0, "antes");

  TnAviso avisos;
  avisos.Listar(list);  // nothing to list
  EXPECT_EQ(list.Count(), 1);

  avisos.AddAviso("Empresa configurada para Não gerar Débito da Folha no Controle de Tributos", 1);
  avisos.AddAviso("Outro aviso", 12345);
  avisos.Exibir = true;
  // Entries are of kind 1, prefixed by the company number padded to four digits, so 1 becomes
  // "0001" and 12345 keeps all five.
  avisos.Listar(list);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Entry(1).Kind, 1);
  EXPECT_EQ(list.Entry(1).Text,
            "Empresa 0001: Empresa configurada para Não gerar Débito da Folha no Controle de Tributos");
  EXPECT_EQ(list.Entry(2).Kind, 1);
  EXPECT_EQ(list.Entry(2).Text, "Empresa 12345: Outro aviso");
  EXPECT_EQ(avisos.Count(), 2);  // the warnings stay after listing

  const auto logged = OfType("aviso");
  ASSERT_EQ(logged.size(), 2u);
  // Listar logs even when it adds nothing, with the Exibir flag and the number of warnings.
  EXPECT_EQ(logged[0], (Json{{"type", "aviso"}, {"op", "Listar"}, {"exibir", false}, {"count", 0}}));
  EXPECT_EQ(logged[1], (Json{{"type", "aviso"}, {"op", "Listar"}, {"exibir", true}, {"count", 2}}));
}

}  // namespace
}  // namespace host::ledgercore
