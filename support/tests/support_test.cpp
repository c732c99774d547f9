// The plug-in support library over an in-memory database: write transactions of each policy on commit and on
// failure, the kept query's open, refresh and release, column positions, the scope exit, and the statements joined
// from shared SQL fragments.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Session.h"
#include "host/testing/Harness.h"
#include "support/Query.h"
#include "support/ScopeExit.h"
#include "support/SqlFragments.h"
#include "support/Transaction.h"
#include "support/testing/QueryPlan.h"

namespace {

using host::Json;
using host::rtl::Null;
using host::rtl::VarArrayOf;
namespace datacore = host::datacore;

class SupportTest : public host::testing::HostTest {
protected:
  // Every event the database logs is kept in events, where Steps and Of pick out transactions and
  // statements.
  SupportTest() {
    db.SetLog([this](const Json& e) { events.push_back(e); });
  }
  // The log callback captures this, so it is removed before the fixture is destroyed.
  ~SupportTest() override { db.SetLog(nullptr); }

  // The transaction steps logged, "RollBack" marked "-" when nothing was open.
  std::vector<std::string> Steps() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      // An event logged without done counts as done; an operation logged with done false gets the
      // trailing minus.
      if (e.value("type", "") == "transaction") out.push_back(e.value("op", "") + (e.value("done", true) ? "" : "-"));
    }
    return out;
  }
  std::vector<std::string> Of(std::string_view type, std::string_view kind = {}) const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      // An empty kind matches every event of the type; the sql of each match is returned in log
      // order.
      if (e.value("type", "") == type && (kind.empty() || e.value("kind", "") == kind))
        out.push_back(e.value("sql", ""));
    }
    return out;
  }
  // Counts the EMPRESA rows through the host's single-value reader, to tell whether the insert
  // survived.
  int Companies() { return datacore::nDMSQLDataSet().PegarValorCampo("EMPRESA", "Count(*)", "").AsInteger(); }

  std::vector<Json> events;
};

constexpr std::string_view kInsert = "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'A')";

TEST_F(SupportTest, WriteTransactionOfEachPolicyCommitsOrRollsBackAndReopensAsItSays) {
  using support::TransactionPolicy;
  namespace t = support::transactions;
  const struct {
    const char* name;
    TransactionPolicy policy;
    bool readOnlyOpen;  // the run's read-only transaction stands before the write
    bool fails;
    // The connection operations expected in log order, counted from after the events are cleared,
    // so the setup's read-only start is not among them.
    std::vector<std::string> steps;
    // Whether the connection stands in a read-only transaction once the write is over.
    bool readOnlyAfter;
  } cases[] = {
      {"forecast, committed",
       t::kForecast,
       true,
       false,
       {"Commit", "StartTransaction", "Commit", "StartTransactionRO"},
       true},
      {"forecast, failed",
       t::kForecast,
       true,
       true,
       {"Commit", "StartTransaction", "RollBack", "StartTransactionRO"},
       true},
      {"social security, committed",
       t::kReadOnlyAfterCommit,
       true,
       false,
       {"Commit", "StartTransaction", "Commit", "StartTransactionRO"},
       true},
      {"social security, failed",
       t::kReadOnlyAfterCommit,
       true,
       true,
       {"Commit", "StartTransaction", "RollBack"},
       false},
      {"municipal, committed", t::kCommitOnly, true, false, {"CommitAll", "StartTransaction", "Commit"}, false},
      {"municipal, none open", t::kCommitOnly, false, false, {"StartTransaction", "Commit"}, false},
      {"municipal, failed", t::kCommitOnly, true, true, {"CommitAll", "StartTransaction", "RollBack"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty table, so the count below reflects only this case's insert.
    Exec("delete from EMPRESA");
    // The municipal case with none open skips this, so no CommitAll is expected: kCommitOnly
    // commits only when a transaction is open.
    if (c.readOnlyOpen) db.StartTransactionRO();
    events.clear();
    const auto write = [&] {
      // The destructor runs when the lambda throws, so the failing cases log its RollBack.
      support::WriteTransaction transaction(c.policy);
      datacore::ExecutarSQLDireto(kInsert);
      // Thrown after the insert, so a failing case shows the row rolled back, not merely never
      // written.
      if (c.fails) throw std::runtime_error("write failed");
      transaction.Commit();
    };
    if (c.fails) {
      EXPECT_THROW(write(), std::runtime_error);
    } else {
      write();
    }
    EXPECT_EQ(Steps(), c.steps);
    EXPECT_EQ(db.InReadOnlyTransaction(), c.readOnlyAfter);
    // Ends whatever transaction the policy left open, so only a committed insert is still counted
    // below.
    db.RollBack();
    EXPECT_EQ(Companies(), c.fails ? 0 : 1);
  }
}

TEST_F(SupportTest, ReusableQueryOpensOnceRerunsWithNewValuesAndIsReleasedOnEveryPath) {
  Exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'A'), (2, 'B')");
  constexpr std::string_view sql = "select NOMEEMPRESA from EMPRESA where CODIGOEMPRESA = :pCodigoEmpresa";
  try {
    support::ReusableQuery query;
    EXPECT_EQ(query.Load(sql, VarArrayOf({1})).Fields(0).AsString(), "A");
    // A second load with other text re-runs the opened statement with code 2, so it reads B.
    EXPECT_EQ(query.Load("ignored once open", VarArrayOf({2})).Fields(0).AsString(), "B");
    // Leaving by exception shows the dataset is released on that path too.
    throw std::runtime_error("the run ends");
  } catch (const std::runtime_error&) {
  }
  // One open, one refresh and one release, all logged under the first statement's text.
  EXPECT_EQ(Of("statement", "open"), std::vector<std::string>{std::string(sql)});
  EXPECT_EQ(Of("statement", "refresh").size(), 1u);
  EXPECT_EQ(Of("release"), std::vector<std::string>{std::string(sql)});
}

TEST_F(SupportTest, BindColumnsFillsEveryPositionFieldAndRaisesForAMissingColumn) {
  auto ds = support::Open("select CODIGOEMPRESA, NOMEEMPRESA from EMPRESA", Null, support::sqloptions::kList);
  int ixNOMEEMPRESA = -1, ixCODIGOEMPRESA = -1, ixOUTRA = -1;
  // The lowercase codigoempresa still binds position 0, so names match without regard to case.
  support::BindColumns(*ds, {{"NOMEEMPRESA", ixNOMEEMPRESA}, {"codigoempresa", ixCODIGOEMPRESA}});
  EXPECT_EQ(ixNOMEEMPRESA, 1);
  EXPECT_EQ(ixCODIGOEMPRESA, 0);
  // The positions before the missing column are filled; the missing one keeps its value.
  int ixNome = -1;
  try {
    // NOMEEMPRESA is bound before OUTRA raises.
    support::BindColumns(*ds, {{"NOMEEMPRESA", ixNome}, {"OUTRA", ixOUTRA}});
    ADD_FAILURE() << "a missing column must raise";
  } catch (const host::rtl::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'OUTRA' not found");
  }
  EXPECT_EQ(ixNome, 1);
  EXPECT_EQ(ixOUTRA, -1);
  datacore::DestruirSQL(ds);
}

// The join is exact (no separator added, no terminator kept) and the statement runs: a payment without an
// establishment takes its debit's.
constexpr auto kSqlEstabDosPagamentos =
    support::JoinSql("with C(CODIGOESTAB, SEQ) as (values (3, 1), (null, 2)), D(CODIGOESTAB) as (values (2)) select ",
                     support::kSqlEstabPagamento, " from C, D order by C.SEQ");
// Checked at compile time: JoinSql puts the pieces together exactly as given.
static_assert(std::string_view(kSqlEstabDosPagamentos) ==
              "with C(CODIGOESTAB, SEQ) as (values (3, 1), (null, 2)), D(CODIGOESTAB) as (values (2)) select "
              "coalesce(C.CODIGOESTAB, D.CODIGOESTAB) from C, D order by C.SEQ");

TEST_F(SupportTest, APaymentsEstablishmentIsItsOwnOrItsDebits) {
  auto ds = support::Open(kSqlEstabDosPagamentos, Null, support::sqloptions::kList);
  std::vector<int> estabs;
  for (ds->First(); !ds->Eof(); ds->Next()) estabs.push_back(ds->Fields(0).AsInteger());
  datacore::DestruirSQL(ds);
  // The first row keeps its own establishment 3; the null one takes its debit's 2.
  EXPECT_EQ(estabs, (std::vector<int>{3, 2}));
}

// The payments of an establishment: its own, and those naming none whose debit is its, in the company asked for
// only; a null establishment asked for picks none. Each of the two parts is read as a range of the payments' index
// on (company, establishment, date), and the parts are merged in the order asked for.
const std::string kSqlPagamentosLidosDoEstab = support::PagamentosDoEstab(
    "select C.SEQ from CREDITOFEDERAL C cross join DEBITOFEDERAL D on D.CODIGOEMPRESA = C.CODIGOEMPRESA and "
    "D.CHAVEDEBITOFED = C.CHAVEDEBITOFED where C.CODIGOEMPRESA = :pCodigoEmpresa ",
    "", "order by C.SEQ");

TEST_F(SupportTest, ThePaymentsReadForAnEstablishmentAreItsOwnAndItsDebitsWithoutOne) {
  Exec(
      "insert into DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO) values "
      "(1, 10, 2, 1, 1), (1, 11, 3, 1, 1), (2, 10, 3, 1, 1)");
  Exec(
      "insert into CREDITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, SEQ, CODIGOESTAB) values "
      "(1, 10, 1, 3), (1, 10, 2, null), (1, 11, 3, 2), (1, 11, 4, null), (2, 10, 5, 3), (2, 10, 6, null)");
  // Company 1 only: establishment 3 gets payment 1 by its own code and 4 through debit 11,
  // establishment 2 gets 3 by its own code and 2 through debit 10; 7 and a null match nothing, and
  // company 2's payments 5 and 6 never appear.
  const std::vector<std::pair<host::rtl::Variant, std::vector<int>>> cases{
      {3, {1, 4}}, {2, {2, 3}}, {7, {}}, {Null, {}}};
  for (const auto& [estab, esperados] : cases) {
    auto ds = support::Open(kSqlPagamentosLidosDoEstab, VarArrayOf({1, estab}), support::sqloptions::kList);
    std::vector<int> seqs;
    for (ds->First(); !ds->Eof(); ds->Next()) seqs.push_back(ds->Fields(0).AsInteger());
    datacore::DestruirSQL(ds);
    EXPECT_EQ(seqs, esperados) << estab.AsString();
  }
  // With porPagamento false, each payment range is expected on company and establishment only,
  // with no date bounds.
  const auto plano = support::testing::PlanoDasPartes(db.Handle(), kSqlPagamentosLidosDoEstab, false);
  EXPECT_EQ(plano.topo, "MERGE (UNION ALL)");
  // Two payment ranges, one per part, under a top step that merges the two parts.
  EXPECT_EQ(plano.faixasPagamentos, 2);
}

TEST(ScopeExit, RunsOnEveryWayOutUnlessReleased) {
  std::vector<int> ran;
  try {
    support::ScopeExit first([&] { ran.push_back(1); });
    support::ScopeExit released([&] { ran.push_back(2); });
    // A released guard skips its action, so 2 never runs.
    released.Release();
    throw std::runtime_error("out");
  } catch (const std::runtime_error&) {
  }
  {
    support::ScopeExit normal([&] { ran.push_back(3); });
  }
  // 1 ran while the exception unwound and 3 at the block's normal end.
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

}  // namespace
