// The posting process and its prepared modules: registration, the selection rule, what a run records, failures.
#include <gtest/gtest.h>

#include "host/DataCoreLib.h"
#include "host/Database.h"
#include "host/Generate.h"
#include "host/LedgerCoreLib.h"
#include "host/PrintFrameLib.h"
#include "host/Session.h"
#include "host/testing/Harness.h"

namespace host::ledgercore {
namespace {

using Json = Database::Json;
using datacore::As;
using datacore::CriarDMNovo;
using datacore::PrepararDM;
using printframe::TnDMPowerParam;

// Company 1: establishment 1 with postings of every option in February 2024 (one on the last day with a time of
// day, one in March), establishment 2 with one; company 2 with one. Managerial lines split two of them.
constexpr const char* kFixture = R"(
insert into NH_LCTOCTB_SIM (CODIGOEMPRESA, CODIGOESTAB, ORIGEM, CHAVEORIGEM, SEQ, DATALCTOCTB, CONTACTBDEB,
                            CONTACTBCRED, VALORLCTOCTB, CODIGOHISTCTB, COMPLHIST, INFORMAR) values
  (1, 1, 4, 'CP000000160100001', 1, '2024-02-05', '21401', '11201', 2350.00, 14, 'Ana', 2),
  (1, 1, 1, 'CF000000100300001', 2, '2024-02-20', '31501', null, 10.00, 15, 'IRRF', 2),
  (1, 1, 1, 'CF000000100300001', 1, '2024-02-20', '21301', '11201', 85.40, 10, 'IRRF', 2),
  (1, 1, 2, 'CE000000110100001', 1, '2024-02-29 10:30:00', '21310', '11201', 1845.30, 12, 'ICMS', 1),
  (1, 1, 3, 'CM000000120100001', 1, '2024-02-09', '21320', '11101', 45.60, 13, 'ISS', 2),
  (1, 1, 0, 'CG000000140100001', 1, '2024-02-01', '21402', '11201', 5432.10, 11, 'GPS', 2),
  (1, 1, 0, 'CG000000140200001', 1, '2024-03-01', '21402', '11201', 100.00, 11, 'GPS', 2),
  (1, 2, 1, 'CF000000100700001', 1, '2024-02-10', '21302', '11201', 200.00, 2, 'PIS', 2),
  (2, 1, 1, 'CF000000200100001', 1, '2024-02-23', '21306', '11201', 8000.00, 2, 'IPI', 2);
insert into NH_LCTOGER_SIM (CODIGOEMPRESA, CHAVEORIGEM, SEQ, SEQGER, CODIGOCENTROCUSTO, NATURLCTOCTB,
                            VALORLCTOGER) values
  (1, 'CF000000100300001', 1, 2, '09.000', 2, 85.40),
  (1, 'CF000000100300001', 1, 1, '01.001', 1, 85.40),
  (1, 'CE000000110100001', 1, 1, '02.001', 1, 1845.30),
  (1, 'CG000000140200001', 1, 1, '03.001', 1, 100.00),
  (2, 'CF000000200100001', 1, 1, '10.100', 1, 8000.00);
)";

// Each test starts with kFixture loaded and a log hook that sorts the database's events into the
// three lists below, which the tests then assert on.
class PostingProcess : public testing::HostTest {
protected:
  PostingProcess() {
    // Runs before SetLog installs the hook, so the fixture's own inserts never reach it and
    // changes starts empty; RecordsEveryRunAndWritesNothing depends on that order.
    db.Exec(kFixture);
    // The runs of the process, and anything that would change the database.
    db.SetLog([this](const Json& e) {
      if (e["type"] == "process") runs.push_back(e);
      // A statement counts as a managerial selection whenever its SQL text names NH_LCTOGER_SIM
      // anywhere, so the tests can count how often that table was read.
      if (e["type"] == "statement" && e["sql"].get<std::string>().find("NH_LCTOGER_SIM") != std::string::npos) {
        managerialSelections.push_back(e);
      }
      // Both single writes and transaction events count, so a run that only opened a transaction
      // would still show up as a change.
      if (e["type"] == "write" || e["type"] == "transaction") changes.push_back(e);
    });
  }

  // A process with the parameters a posting check writes, for company 1, establishment 1, February 2024.
  static std::unique_ptr<printframe::TDataModule> Process(const char* options) {
    // CriarDMNovo hands back a new module owned by the returned pointer; the caller must keep it
    // alive for as long as it calls Executar.
    auto module = CriarDMNovo("TnCtrDPContabilizacao", nullptr);
    auto& p = As<TnDMPowerParam>(module.get())->Params();
    p.Param("pDataInicial").SetAsDate(rtl::EncodeDate(2024, 2, 1));
    p.Param("pDataFinal").SetAsDate(rtl::EncodeDate(2024, 2, 29));
    p.Param("pIndividual").SetAsString("0");
    p.Param("pGravarLctoCtb").SetAsString("0");
    p.Param("pConferencia").SetAsString("1");
    p.Param("pMovimento").SetAsString("C");
    const char* names[] = {"pCreditoFederal", "pCreditoEstadual", "pCreditoMunicipal", "pCreditoFolha"};
    // options is read by position, so it needs at least four characters. Character i sets names[i]
    // to 1 when it is '1' and to 0 for anything else, so "1010" turns on the federal and municipal
    // options only.
    for (int i = 0; i < 4; ++i) p.Param(names[i]).SetAsInteger(options[i] == '1' ? 1 : 0);
    // Set as integers, yet the recorded run shows both as the text "1".
    p.Param("pCodigoEmpresa").SetValue(1);
    p.Param("pCodigoEstab").SetValue(1);
    return module;
  }

  // PrepararDM returns the host's one shared instance, so every call reaches the dataset the
  // latest run filled, with whatever index and filter a test left on it.
  static uicore::TnClientDataSet& Accounting() {
    return As<TnCtrDMLctoCtrCtb>(PrepararDM("TnCtrDMLctoCtrCtb", "", false, true, ""))->cdsLctoCtb;
  }
  static uicore::TnClientDataSet& Managerial() {
    return As<TnCtrDMLctoCtrGer>(PrepararDM("TnCtrDMLctoCtrGer", "", false, true, ""))->cdsLctoGer;
  }

  // "key/seq" of every visible row.
  static std::vector<std::string> Keys(uicore::TnClientDataSet& ds, const char* extra = "SEQ") {
    std::vector<std::string> out;
    // Walks from First to Eof, so only rows that pass the filter appear, in index order, and the
    // cursor ends past the last row. A row with key CF000000100300001 and SEQ 2 gives
    // "CF000000100300001/2".
    for (ds.First(); !ds.Eof(); ds.Next()) {
      out.push_back(ds.FieldByName("CHAVEORIGEM").AsString() + "/" + ds.FieldByName(extra).AsString());
    }
    return out;
  }

  // One entry per Executar, with the module name and every parameter as text.
  std::vector<Json> runs;
  std::vector<Json> managerialSelections;  // the statements that read managerial postings
  // Any write or transaction event; a checking run must leave this empty.
  std::vector<Json> changes;
};

TEST_F(PostingProcess, ModulesByName) {
  auto first = CriarDMNovo("TnCtrDPContabilizacao", nullptr);
  auto second = CriarDMNovo("TnCtrDPContabilizacao", nullptr);
  ASSERT_NE(As<TnDMPowerParam>(first.get()), nullptr);
  EXPECT_NE(first.get(), second.get());  // the caller's own, each time

  auto* ctb = PrepararDM("TnCtrDMLctoCtrCtb", "", false, true, "");
  ASSERT_NE(As<TnCtrDMLctoCtrCtb>(ctb), nullptr);
  // Names are matched without regard to case and resolve to the same prepared instance.
  EXPECT_EQ(PrepararDM("tnctrdmlctoctrctb", "", false, true, ""), ctb);  // the host's one instance
  ASSERT_NE(As<TnCtrDMLctoCtrGer>(PrepararDM("TnCtrDMLctoCtrGer", "", false, true, "")), nullptr);
  // As throws on a module of another class instead of returning null.
  EXPECT_THROW(As<TnCtrDMLctoCtrGer>(ctb), rtl::EInvalidCast);
  EXPECT_TRUE(IsHostOwned(*ctb));
  EXPECT_TRUE(IsHostOwned(As<TnCtrDMLctoCtrCtb>(ctb)->cdsLctoCtb));
  // An unregistered name gives null rather than an exception.
  EXPECT_EQ(PrepararDM("TnCtrDMNenhum", "", false, true, ""), nullptr);

  // A name the host no longer has gives nil, prepared before or not; registered again, the same instance.
  printframe::UnregisterModule("TnCtrDMLctoCtrCtb");
  printframe::UnregisterModule("TnCtrDPContabilizacao");
  EXPECT_EQ(PrepararDM("TnCtrDMLctoCtrCtb", "", false, true, ""), nullptr);
  EXPECT_EQ(CriarDMNovo("TnCtrDPContabilizacao", nullptr), nullptr);
  // Registering again gives back the instance prepared earlier, as the next line checks, so
  // unregistering does not destroy it.
  printframe::RegisterStandardModules();
  EXPECT_EQ(PrepararDM("TnCtrDMLctoCtrCtb", "", false, true, ""), ctb);
}

TEST_F(PostingProcess, SelectsByCompanyEstablishmentPeriodAndOption) {
  const struct {
    const char* options;  // federal, state, municipal, payroll
    std::vector<std::string> accounting;
  } cases[] = {
      {"0000", {"CG000000140100001/1"}},
      {"1111",
       {"CG000000140100001/1", "CF000000100300001/1", "CF000000100300001/2", "CE000000110100001/1",
        "CM000000120100001/1", "CP000000160100001/1"}},
      {"1010", {"CG000000140100001/1", "CF000000100300001/1", "CF000000100300001/2", "CM000000120100001/1"}},
      {"0101", {"CG000000140100001/1", "CE000000110100001/1", "CP000000160100001/1"}},
  };
  // The expected lists follow the fixture's ORIGEM 0 to 4 and then SEQ, not its insert order. The
  // ORIGEM 0 posting (CG) is selected whatever the options, while the March posting, establishment
  // 2 and company 2 never are. CE, dated 29 February at 10:30, falls inside a period ending that
  // day, so the final date covers the whole day.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    As<TnDMPowerParam>(Process(c.options).get())->Executar();
    EXPECT_EQ(Keys(Accounting()), c.accounting);
  }
  // The managerial lines of exactly the postings selected (not those of March), by posting and line.
  EXPECT_EQ(Keys(Managerial(), "SEQGER"), std::vector<std::string>{"CE000000110100001/1"});
  // After the last case ("0101") only the CE posting's line was there, not the March CG line.
  // "1000" selects the CF posting, whose two lines come back ordered by SEQGER although the
  // fixture inserted SEQGER 2 first.
  As<TnDMPowerParam>(Process("1000").get())->Executar();
  EXPECT_EQ(Keys(Managerial(), "SEQGER"), (std::vector<std::string>{"CF000000100300001/1", "CF000000100300001/2"}));
  auto& m = Managerial();
  m.First();
  // The first row is SEQGER 1, so its centre is 01.001 rather than the 09.000 of the line inserted
  // first.
  EXPECT_EQ(m.FieldByName("CODIGOCENTROCUSTO").AsString(), "01.001");
  EXPECT_EQ(m.FieldByName("NATURLCTOCTB").AsInteger(), 1);
  EXPECT_DOUBLE_EQ(m.FieldByName("VALORLCTOGER").AsFloat(), 85.40);

  // Columns as the checks read them: a posting without a credit account has a null one.
  auto& a = Accounting();
  // Locate takes the key fields as one semicolon-separated list with a value for each field.
  ASSERT_TRUE(a.Locate("CHAVEORIGEM;SEQ", {std::string("CF000000100300001"), 2}));
  EXPECT_TRUE(a.FieldByName("CONTACTBCRED").IsNull());
  EXPECT_EQ(a.FieldByName("CONTACTBDEB").AsString(), "31501");
  // Stored as '2024-02-20', read back as day/month/year text.
  EXPECT_EQ(a.FieldByName("DATALCTOCTB").AsString(), "20/02/2024");
  EXPECT_EQ(a.FieldByName("CODIGOHISTCTB").AsInteger(), 15);
  EXPECT_EQ(a.FieldByName("INFORMAR").AsInteger(), 2);
}

TEST_F(PostingProcess, EachRunReplacesTheRowsAndKeepsOrderAndFilter) {
  auto module = Process("1111");
  auto& process = *As<TnDMPowerParam>(module.get());
  process.Executar();
  auto& a = Accounting();
  // The order and filter are set on the shared dataset; the runs below must reload its rows
  // without dropping them.
  a.SetIndexFieldNames("DATALCTOCTB;CHAVEORIGEM");
  a.SetFilter("SEQ = 1");
  a.SetFiltered(true);
  // Ordered by date, the CG posting of 1 February comes first among the SEQ 1 rows.
  EXPECT_EQ(Keys(a).front(), "CG000000140100001/1");

  process.Params().Param("pCodigoEstab").SetValue(2);
  process.Executar();
  // Establishment 2 has a single posting, CF000000100700001, and it carries no managerial lines.
  EXPECT_EQ(Keys(a), std::vector<std::string>{"CF000000100700001/1"});
  EXPECT_EQ(a.GetIndexFieldNames(), "DATALCTOCTB;CHAVEORIGEM");
  EXPECT_TRUE(a.GetFiltered());
  EXPECT_TRUE(Keys(Managerial()).empty());

  process.Params().Param("pCodigoEmpresa").SetValue(2);
  process.Params().Param("pCodigoEstab").SetValue(1);
  // The filter is turned off before the company 2 run so the result is not narrowed by SEQ.
  a.SetFiltered(false);
  process.Executar();
  EXPECT_EQ(Keys(a), std::vector<std::string>{"CF000000200100001/1"});
  // Keys reads SEQ here, so the one managerial line shows as "/1".
  EXPECT_EQ(Keys(Managerial()), std::vector<std::string>{"CF000000200100001/1"});
}

TEST_F(PostingProcess, ManagerialPostingsSelectedOnlyWhenTheirModuleIsPrepared) {
  auto module = Process("1111");
  auto& process = *As<TnDMPowerParam>(module.get());
  process.Executar();
  process.Params().Param("pCodigoEstab").SetValue(2);
  process.Executar();
  // Prepares the accounting module only, as a check of accounting postings would.
  Accounting();
  EXPECT_TRUE(managerialSelections.empty());  // a check of the accounting postings alone never selects them

  // Prepared after the runs: the last run's, selected once however often the module is prepared again.
  process.Params().Param("pCodigoEstab").SetValue(1);
  process.Executar();
  // Prepared after three runs, the module holds only the last run's lines (company 1,
  // establishment 1, every option): the two CF lines by SEQGER, then CE.
  EXPECT_EQ(Keys(Managerial(), "SEQGER"),
            (std::vector<std::string>{"CF000000100300001/1", "CF000000100300001/2", "CE000000110100001/1"}));
  // Preparing again reuses the selection instead of reading the table a second time, which the
  // count below confirms.
  EXPECT_EQ(Keys(Managerial(), "SEQGER").size(), 3U);
  ASSERT_EQ(managerialSelections.size(), 1U);
  EXPECT_EQ(managerialSelections[0]["values"][1], 1);

  // A failed run leaves the rows selected before.
  db.Exec("insert into NH_FALHA values ('PostingProcess', 'Falha do processo.')");
  // The NH_FALHA row makes the next Executar raise; the managerial rows and the selection count
  // stay as they were.
  EXPECT_THROW(process.Executar(), rtl::Exception);
  EXPECT_EQ(Keys(Managerial(), "SEQGER").size(), 3U);
  EXPECT_EQ(managerialSelections.size(), 1U);
}

TEST_F(PostingProcess, RecordsEveryRunAndWritesNothing) {
  auto module = Process("1001");
  auto& process = *As<TnDMPowerParam>(module.get());
  process.Executar();
  process.Params().Param("pCodigoEstab").SetValue(2);
  process.Executar();

  // Two Executar calls give two process events.
  ASSERT_EQ(runs.size(), 2U);
  EXPECT_EQ(runs[0]["name"], "TnCtrDPContabilizacao");
  // Every parameter comes back as text: dates as day/month/year, and integer options as "1" or
  // "0".
  EXPECT_EQ(runs[0]["params"],
            Json::parse(R"({"pDataInicial": "01/02/2024", "pDataFinal": "29/02/2024", "pIndividual": "0",
                            "pGravarLctoCtb": "0", "pConferencia": "1", "pMovimento": "C", "pCreditoFederal": "1",
                            "pCreditoEstadual": "0", "pCreditoMunicipal": "0", "pCreditoFolha": "1",
                            "pCodigoEmpresa": "1", "pCodigoEstab": "1"})"));
  EXPECT_EQ(runs[1]["params"]["pCodigoEstab"], "2");
  // With pGravarLctoCtb at 0, the runs neither write nor open a transaction.
  EXPECT_TRUE(changes.empty());
}

TEST_F(PostingProcess, FailuresLeaveTheModulesAsTheyWere) {
  As<TnDMPowerParam>(Process("1111").get())->Executar();
  const auto before = Keys(Accounting());

  const struct {
    const char* name;
    const char* setup;
    const char* param;
    const char* value;
    const char* message;
  } cases[] = {
      {"injected", "insert into NH_FALHA values ('PostingProcess', 'Falha do processo.')", nullptr, nullptr,
       "Falha do processo."},
      {"store asked", nullptr, "pGravarLctoCtb", "1",
       "O processo de contabilização do host não grava lançamentos (pGravarLctoCtb deve ser 0)."},
      {"bad company", nullptr, "pCodigoEmpresa", "1a", "'1a' não é um valor inteiro válido"},
      {"bad date", nullptr, "pDataFinal", "31/02/2024", "'31/02/2024' não é uma data válida"},
  };
  // Each case runs a fresh module with "0000", which would select only the CG posting. If a failed
  // run replaced the rows, Keys would shrink to that one and differ from before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.setup) db.Exec(c.setup);
    auto module = Process("0000");
    auto& process = *As<TnDMPowerParam>(module.get());
    // Setting an invalid text does not throw here; the conversion fails inside Executar, where the
    // try expects it.
    if (c.param) process.Params().Param(c.param).SetAsString(c.value);
    try {
      process.Executar();
      ADD_FAILURE() << "no exception";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(Keys(Accounting()), before);
    // Cleared after every case so the injected failure does not reach the cases after it.
    db.Exec("delete from NH_FALHA");
  }
}

TEST_F(PostingProcess, PreparedModulesAreNoLeakOfTheRunThatMadeThem) {
  // A name no earlier test prepared, so the module is made here.
  printframe::RegisterModule("TnCtrDMLctoCtrCtbTeste", [] { return std::make_unique<TnCtrDMLctoCtrCtb>(); });
  // Serial taken before the module is made; LiveObjectsSince lists the objects created after it
  // that are still alive.
  const auto baseline = rtl::CurrentSerial();
  auto* module = PrepararDM("TnCtrDMLctoCtrCtbTeste", "", false, true, "");
  ASSERT_NE(module, nullptr);
  const auto made = rtl::LiveObjectsSince(baseline);
  EXPECT_GE(made.size(), 2U);  // the module and its dataset
  // Every object the preparation left alive must be owned by the host, so none counts as leaked by
  // this run.
  for (const auto* object : made) EXPECT_TRUE(IsHostOwned(*object)) << object->ClassName();
  // Removes the test name so later tests do not find it.
  printframe::UnregisterModule("TnCtrDMLctoCtrCtbTeste");
}

TEST(GeneratedPostings, OnePostingPerPaymentWithABalancedSplitOnTheCompanysChart) {
  Database db(":memory:");
  db.LoadSchema();
  GenerateScaleData(db, {.establishments = 20, .debitsPerKind = 300, .seed = 7});
  // Reads the first column of the first row as a 64-bit integer; at throws if the query returns no
  // row.
  const auto count = [&db](const std::string& sql) { return db.Select(sql, rtl::Null).Rows.at(0).at(0).AsInt64(); };

  std::int64_t payments = 0;
  // Each paid debit in any of the five credit tables should have produced exactly one posting, as
  // the next check compares.
  for (const char* table : {"CREDITOFEDERAL", "CREDITOESTADUAL", "CREDITOMUNICIPAL", "CREDITOGPS", "CREDITOFOLHA"}) {
    payments += count(std::string("select count(*) from ") + table + " where DATAPAGAMENTO is not null");
  }
  EXPECT_GT(payments, 0);
  EXPECT_EQ(count("select count(*) from NH_LCTOCTB_SIM"), payments);
  // SQLite's total gives 0.0 for no rows, so a posting without managerial lines fails here unless
  // its value is zero. Each posting's value must equal the sum of its nature 1 lines and also the
  // sum of its nature 2 lines.
  EXPECT_EQ(count("select count(*) from NH_LCTOCTB_SIM C where VALORLCTOCTB <> (select total(VALORLCTOGER) from "
                  "NH_LCTOGER_SIM G where G.CODIGOEMPRESA = C.CODIGOEMPRESA and G.CHAVEORIGEM = C.CHAVEORIGEM "
                  "and G.SEQ = C.SEQ and G.NATURLCTOCTB = 1) or VALORLCTOCTB <> (select total(VALORLCTOGER) from "
                  "NH_LCTOGER_SIM G where G.CODIGOEMPRESA = C.CODIGOEMPRESA and G.CHAVEORIGEM = C.CHAVEORIGEM "
                  "and G.SEQ = C.SEQ and G.NATURLCTOCTB = 2)"),
            0);
  // Each debit account must be in the company's chart and each history code must exist. Every key
  // must be 17 characters long, like "CF000000100300001".
  EXPECT_EQ(count("select count(*) from NH_LCTOCTB_SIM C where not exists (select 1 from PLANOESPEC P where "
                  "P.CODIGOEMPRESA = C.CODIGOEMPRESA and P.CONTACTB = C.CONTACTBDEB) or not exists (select 1 from "
                  "HISTORICOCTB H where H.CODIGOHISTCTB = C.CODIGOHISTCTB) or length(CHAVEORIGEM) <> 17"),
            0);
}

}  // namespace
}  // namespace host::ledgercore
