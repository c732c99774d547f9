// The host's SQLite connection: binding, typed rows, exact sums, statement cache, transactions and its log.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "host/DataCoreLib.h"
#include "host/Database.h"

namespace host {
namespace {

using rtl::EDatabaseError;
using rtl::Null;
using rtl::TDateTime;
using rtl::VarArrayOf;
using rtl::Variant;
using uicore::TFieldType;

class DataDatabase : public ::testing::Test {
protected:
  DataDatabase() : current_(db) {
    db.SetLog([this](const Database::Json& e) { events.push_back(e); });
  }

  Variant Value(std::string_view sql, const Variant& values = Null) {
    const auto result = db.Select(sql, values);
    return result.Rows.at(0).at(0);
  }
  std::vector<std::string> Ops() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e["type"] == "transaction") out.push_back(e["op"].get<std::string>() + (e["done"] ? "" : " (nothing)"));
    }
    return out;
  }

  Database db{":memory:"};
  std::vector<Database::Json> events;

private:
  ScopedCurrentDatabase current_;
};

TEST_F(DataDatabase, BindsEachKindOfValue) {
  db.Exec("create table V (N, A)");
  const struct {
    const char* name;
    Variant value;
    const char* type;
    const char* text;
  } cases[] = {
      {"integer", Variant(std::int64_t{9007199254740993}), "integer", "9007199254740993"},
      {"float", Variant(1234.5), "real", "1234.5"},
      {"text", Variant("São Paulo 'x'"), "text", "São Paulo 'x'"},
      {"date at midnight", Variant(rtl::EncodeDate(2024, 3, 31)), "text", "2024-03-31"},
      {"date with time", Variant(rtl::EncodeDateTime(2024, 3, 31, 10, 5, 0)), "text", "2024-03-31 10:05:00"},
      {"zero date", Variant(TDateTime{}), "text", "1899-12-30"},
      {"true", Variant(true), "integer", "1"},
      {"false", Variant(false), "integer", "0"},
      {"null", Null, "null", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db.Execute("insert into V values (:pN, :pValor)", VarArrayOf({++n, c.value}));
    EXPECT_EQ(Value("select typeof(A) from V where N = :pN", n), Variant(c.type));
    EXPECT_EQ(Value("select coalesce(cast(A as text), '') from V where N = :pN", n), Variant(c.text));
  }
}

TEST_F(DataDatabase, DatesCompareAsIsoText) {
  db.Exec(
      "create table D (K integer, DATALCTOCTR DATE);"
      "insert into D values (1, '2024-02-29'), (2, '2024-03-01'), (3, '2024-03-31'),"
      " (4, '2024-03-31 10:00:00'), (5, '2024-04-01')");
  const auto rows = db.Select("select K from D where DATALCTOCTR between :pDataInicial and :pDataFinal order by 1",
                              VarArrayOf({rtl::EncodeDate(2024, 3, 1), rtl::EncodeDate(2024, 3, 31)}))
                        .Rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], Variant(2));
  EXPECT_EQ(rows[1][0], Variant(3));
}

TEST_F(DataDatabase, FieldTypesComeFromDeclarationThenValue) {
  db.Exec(
      "create table T (I INTEGER, F DOUBLE PRECISION, N DECIMAL(15,2), D DATE, S TIMESTAMP, V VARCHAR(20), B BLOB);"
      "insert into T values (7, 100, 100, '2024-03-31', '2024-03-31 08:30:00', 'abc', x'00ff');"
      "insert into T values (null, null, 2.5, null, '2024-04-01', null, null)");
  const auto r = db.Select(
      "select I, F, N, D, S, V, B, I + 1 as EXPRI, N * 2 as EXPRF, V || 'x' as EXPRS, null as NADA, "
      "case when I is null then 1.5 else 1 end as MISTO, case when I is null then 'x' else 1 end as CONFLITO "
      "from T order by I desc",
      Null);
  const std::vector<std::pair<std::string, TFieldType>> expected = {
      {"I", TFieldType::ftInteger},       {"F", TFieldType::ftFloat},       {"N", TFieldType::ftFloat},
      {"D", TFieldType::ftDate},          {"S", TFieldType::ftDateTime},    {"V", TFieldType::ftString},
      {"B", TFieldType::ftBlob},          {"EXPRI", TFieldType::ftInteger}, {"EXPRF", TFieldType::ftFloat},
      {"EXPRS", TFieldType::ftString},    {"NADA", TFieldType::ftUnknown},  {"MISTO", TFieldType::ftFloat},
      {"CONFLITO", TFieldType::ftUnknown}};
  ASSERT_EQ(r.Fields.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(r.Fields[i].Name, expected[i].first);
    EXPECT_EQ(r.Fields[i].DataType, expected[i].second) << expected[i].first;
  }
  const auto& row = r.Rows.at(0);
  EXPECT_EQ(row[0], Variant(7));
  EXPECT_EQ(row[1], Variant(100.0));  // REAL stays double
  EXPECT_EQ(row[2], Variant(100.0));  // an integer stored in a float column reads as a double
  EXPECT_EQ(row[3], Variant(rtl::EncodeDate(2024, 3, 31)));
  EXPECT_EQ(row[4], Variant(rtl::EncodeDateTime(2024, 3, 31, 8, 30, 0)));
  EXPECT_EQ(row[5], Variant("abc"));
  EXPECT_EQ(row[6], Variant(std::string("\0\xff", 2)));
  EXPECT_EQ(row[11], Variant(1.0));  // typed REAL by a later row: its integers read as doubles
  EXPECT_EQ(r.Rows.at(1)[11], Variant(1.5));
  EXPECT_EQ(row[12], Variant(1));  // mixed kinds: kept as stored
  EXPECT_EQ(r.Rows.at(1)[12], Variant("x"));
  EXPECT_TRUE(r.Rows.at(1)[3].IsNull());
}

TEST_F(DataDatabase, UnparsableStoredDateRaisesAtOnce) {
  db.Exec("create table D (DATAVENCIMENTO DATE); insert into D values ('31/03/2024')");
  try {
    db.Select("select DATAVENCIMENTO from D", Null);
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(e.Message().find("DATAVENCIMENTO"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("31/03/2024"), std::string::npos) << e.Message();
  }
}

TEST_F(DataDatabase, SumsAreExactDecimals) {
  db.Exec(
      "create table C (G integer, VALORCREDITO DOUBLE PRECISION, Q integer);"
      "insert into C values (1, 0.1, 1), (1, 0.2, 2), (2, 1.005, 3), (2, 2.675, 4), (3, null, null)");
  EXPECT_EQ(Value("select sum(VALORCREDITO) from C where G = 1"), Variant(0.3));
  EXPECT_EQ(Value("select sum(VALORCREDITO) from C where G = 2"), Variant(3.68));
  EXPECT_EQ(Value("select sum(Q) from C"), Variant(10));  // integers stay integers
  EXPECT_EQ(Value("select sum(Q) + 0.5 from C"), Variant(10.5));
  EXPECT_TRUE(Value("select sum(VALORCREDITO) from C where G = 9").IsNull());
  EXPECT_TRUE(Value("select sum(VALORCREDITO) from C where G = 3").IsNull());
  EXPECT_EQ(Value("select total(VALORCREDITO) from C where G = 9"), Variant(0.0));
  EXPECT_EQ(Value("select total(Q) from C"), Variant(10.0));
  EXPECT_EQ(Value("select sum(VALORCREDITO) - 0.3 from C where G = 1"), Variant(0.0));

  // Values finer than a millionth are not rounded away: such a sum adds approximately.
  db.Exec(
      "create table F (G integer, TAXA DOUBLE PRECISION);"
      "insert into F values (1, 0.0000001), (2, 0.0000001), (2, 0.1234567), (3, 1.23456789), (3, 0.01)");
  EXPECT_EQ(Value("select sum(TAXA) from F where G = 1"), Variant(0.0000001));
  EXPECT_EQ(Value("select total(TAXA) from F where G = 2"), Variant(0.1234568));
  EXPECT_EQ(Value("select sum(TAXA) from F where G = 3"), Variant(1.24456789));

  // Ten thousand cents add up to exactly 100 (binary addition drifts away from it).
  db.Exec(
      "create table M (V DOUBLE PRECISION);"
      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 10000) "
      "insert into M select 0.01 from n");
  EXPECT_EQ(Value("select sum(V) from M"), Variant(100.0));
  EXPECT_EQ(Value("select sum(-V) from M"), Variant(-100.0));

  // Also as a window function, rows leaving the frame subtracted exactly.
  const auto running = db.Select(
      "select sum(VALORCREDITO) over (order by Q rows between 1 preceding and current row) from C where G in (1, 2) "
      "order by Q",
      Null);
  ASSERT_EQ(running.Rows.size(), 4u);
  EXPECT_EQ(running.Rows[1][0], Variant(0.3));
  EXPECT_EQ(running.Rows[2][0], Variant(1.205));
  EXPECT_EQ(running.Rows[3][0], Variant(3.68));
}

TEST_F(DataDatabase, ValuesMustMatchTheMarkers) {
  db.Exec("create table T (A integer, B integer); insert into T values (1, 2)");
  const std::string sql = "select A from T where A = :pA and B = :pB";
  for (const Variant& values : {Null, Variant(1), VarArrayOf({1, 2, 3}), VarArrayOf({})}) {
    try {
      db.Select(sql, values);
      FAIL() << "no error";
    } catch (const EDatabaseError& e) {
      EXPECT_NE(e.Message().find(sql), std::string::npos) << e.Message();
    }
  }
  EXPECT_EQ(db.Select(sql, VarArrayOf({1, 2})).Rows.size(), 1u);
  EXPECT_EQ(db.Select("select A from T where :pA in (A, B)", 2).Rows.size(), 1u);  // one value, not an array
  EXPECT_THROW(db.Select("select A from T where A = :pA", VarArrayOf({VarArrayOf({1})})), EDatabaseError);
}

TEST_F(DataDatabase, OneStatementPerTextAndNoForeignParameters) {
  db.Exec("create table X (A integer)");
  EXPECT_THROW(db.Select("select 1; drop table X", Null), EDatabaseError);
  EXPECT_THROW(db.Execute("delete from X; drop table X"), EDatabaseError);
  EXPECT_THROW(db.Select("select A from X where A = ?", Null), EDatabaseError);
  EXPECT_THROW(db.Select("select A from X where A = @a", VarArrayOf({1})), EDatabaseError);
  EXPECT_THROW(db.Select("select from", Null), EDatabaseError);
  EXPECT_EQ(db.Select("select A from X; -- end\n", Null).Rows.size(), 0u);
  // SQLite reads up to a NUL byte only: a text holding one is refused, not cut short.
  EXPECT_THROW(db.Select(std::string_view("select A from X where 1 = 0\0 or 1 = 1", 37), Null), EDatabaseError);
  EXPECT_THROW(db.Execute(std::string_view("delete from X\0 where A = 1", 26)), EDatabaseError);
  EXPECT_EQ(Value("select count(*) from sqlite_master where name = 'X'"), Variant(1));
}

TEST_F(DataDatabase, StatementsStayPreparedUntilTheLeastRecentlyUsedLeaveAFullCache) {
  // How often the statement the connection holds prepared for `sql` ran since it was prepared; -1 when none is.
  const auto runs = [this](std::string_view sql) {
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.Handle(), nullptr); s != nullptr;
         s = sqlite3_next_stmt(db.Handle(), s)) {
      if (sqlite3_sql(s) == sql) return sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0);
    }
    return -1;
  };
  constexpr std::string_view kLookup = "select A from T where A = ?1";
  db.Exec("create table T (A integer)");
  const std::size_t before = db.CachedStatements();
  for (int i = 0; i < 5; ++i) db.Select("select A from T where A = :pA", i);
  EXPECT_EQ(db.CachedStatements(), before + 1);
  EXPECT_EQ(runs(kLookup), 5);

  // A full cache holds 256 statements; one used now and then stays prepared while the oldest of the others go.
  for (int i = 0; i < 400; ++i) {
    db.Select("select " + std::to_string(i), Null);
    if (i % 100 == 99) db.Select("select A from T where A = :pA", 10 + i / 100);
  }
  EXPECT_EQ(db.CachedStatements(), 256u);
  EXPECT_EQ(runs(kLookup), 9);
  EXPECT_EQ(runs("select 0"), -1);
  EXPECT_EQ(runs("select 399"), 1);

  // Left unused, it goes too, and is prepared again when needed.
  for (int i = 400; i < 700; ++i) db.Select("select " + std::to_string(i), Null);
  EXPECT_EQ(runs(kLookup), -1);
  db.Exec("insert into T values (1)");
  EXPECT_EQ(db.Select("select A from T where A = :pA", 1).Rows.size(), 1u);
  EXPECT_EQ(runs(kLookup), 1);
  EXPECT_EQ(db.CachedStatements(), 256u);
}

// A lookup run in a loop finds its statement where it left it in the cache; once the cache has dropped it, or the
// condition's text around its literals changes, the statement is looked up (or prepared) by its text again.
TEST_F(DataDatabase, ALookupFindsItsStatementAgainOnceTheCacheHasDroppedIt) {
  db.Exec("create table T (A integer, B integer); insert into T values (1, 10), (2, 20);");
  EXPECT_EQ(db.Lookup("T", "B", "A = 1").AsInt64(), 10);
  EXPECT_EQ(db.Lookup("T", "B", "A = 2").AsInt64(), 20);
  for (int i = 0; i < 300; ++i) db.Select("select " + std::to_string(i), Null);
  EXPECT_EQ(db.Lookup("T", "B", "A = 1").AsInt64(), 10);
  EXPECT_EQ(db.Lookup("T", "B", "A = 2 and B = 20").AsInt64(), 20);
  EXPECT_TRUE(db.Lookup("T", "B", "A = 1 and B = 20").IsNull());
  EXPECT_EQ(db.Lookup("T", "B", "A = 2").AsInt64(), 20);
}

// A refresh fills the columns its statement's previous result gave back: what each run shows is its own rows only,
// whether the run brings more rows, fewer, shorter texts or nulls where values were; a dataset opened by the same
// statement meanwhile keeps its rows.
TEST_F(DataDatabase, RefreshesShowTheirOwnRowsOnly) {
  db.Exec(
      "create table G (K integer, N varchar(20), V double, D date);"
      "insert into G values (1, 'primeiro longo', 1.5, '2024-01-31'), (1, 'segundo', 2.5, '2024-02-29'),"
      " (2, 'x', null, null), (3, null, 7, '2023-12-01'), (3, 'y', 8, '2023-12-02'), (3, 'z', 9, '2023-12-03')");
  const std::string sql = "select N, V, D from G where K = :pK order by V";
  auto dataset = db.OpenDataSet(sql, Variant(1));
  auto other = db.OpenDataSet(sql, Variant(1));
  const auto rows = [](uicore::TnClientDataSet& ds) {
    std::vector<std::string> out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      out.push_back(ds.Fields(0).AsString() + "|" + ds.Fields(1).AsString() + "|" + ds.Fields(2).AsString() +
                    (ds.Fields(1).IsNull() ? "|null" : ""));
    }
    return out;
  };
  const struct {
    int key;
    std::vector<std::string> rows;
  } runs[] = {
      {2, {"x|||null"}},
      {3, {"|7|01/12/2023", "y|8|02/12/2023", "z|9|03/12/2023"}},
      {1, {"primeiro longo|1,5|31/01/2024", "segundo|2,5|29/02/2024"}},
      {4, {}},
      {2, {"x|||null"}},
  };
  for (const auto& run : runs) {
    db.Refresh(*dataset, Variant(run.key));
    EXPECT_EQ(rows(*dataset), run.rows) << "K = " << run.key;
  }
  EXPECT_EQ(rows(*other), runs[2].rows);
}

// Equal texts of neighbouring rows share their bytes: rewriting one row's text leaves the others as read.
TEST_F(DataDatabase, EqualNeighbouringTextsStayApartWhenOneIsRewritten) {
  db.Exec(
      "create table T (K integer, N varchar(20));"
      "insert into T values (1, 'igual'), (2, 'igual'), (3, null), (4, 'igual'), (5, ''), (6, ''), (7, 'igual')");
  auto dataset = db.OpenDataSet("select N from T order by K", Null);
  const auto texts = [&dataset] {
    std::string out;
    for (dataset->First(); !dataset->Eof(); dataset->Next()) out += dataset->Fields(0).AsString() + "|";
    return out;
  };
  EXPECT_EQ(texts(), "igual|igual||igual|||igual|");
  const struct {
    int row;
    const char* text;
    const char* texts;
  } edits[] = {
      {2, "outro", "igual|outro||igual|||igual|"},
      {1, "igu", "igu|outro||igual|||igual|"},
      {5, "x", "igu|outro||igual|x||igual|"},
      {7, "igual", "igu|outro||igual|x||igual|"},
      {4, "igualdade", "igu|outro||igualdade|x||igual|"},
  };
  for (const auto& edit : edits) {
    dataset->SetRecNo(edit.row);
    dataset->Edit();
    dataset->Fields(0).SetAsString(edit.text);
    dataset->Post();
    EXPECT_EQ(texts(), edit.texts) << "row " << edit.row;
  }
}

TEST_F(DataDatabase, ReadOnlyTransactionRefusesWritesAndRollbackLeavesNothing) {
  db.Exec("create table T (A integer)");
  db.StartTransactionRO();
  EXPECT_TRUE(db.InTransaction());
  EXPECT_TRUE(db.InReadOnlyTransaction());
  EXPECT_EQ(Value("pragma query_only"), Variant(1));
  EXPECT_THROW(db.Execute("insert into T values (1)"), EDatabaseError);
  EXPECT_THROW(db.StartTransaction(), EDatabaseError);
  EXPECT_THROW(db.StartTransactionRO(), EDatabaseError);
  EXPECT_TRUE(db.InTransaction());  // the failures left the transaction as it was
  db.Commit();
  EXPECT_FALSE(db.InTransaction());
  EXPECT_EQ(Value("pragma query_only"), Variant(0));

  db.StartTransaction();
  EXPECT_FALSE(db.InReadOnlyTransaction());
  db.Execute("insert into T values (:pA)", 1);
  db.RollBack();
  EXPECT_EQ(Value("select count(*) from T"), Variant(0));

  db.StartTransaction();
  db.Execute("insert into T values (:pA)", 2);
  db.CommitAll();
  db.RollBack();  // nothing open: nothing happens
  EXPECT_EQ(Value("select sum(A) from T"), Variant(2));

  EXPECT_EQ(Ops(), (std::vector<std::string>{"StartTransactionRO", "StartTransaction (nothing)",
                                             "StartTransactionRO (nothing)", "Commit", "StartTransaction", "RollBack",
                                             "StartTransaction", "CommitAll", "RollBack (nothing)"}));
}

TEST_F(DataDatabase, ServiceWritesPassTheReadOnlyTransaction) {
  db.Exec("create table T (A integer primary key, B text)");
  db.StartTransactionRO();
  EXPECT_EQ(db.ServiceWrite("insert into T values (:pA, :pB)", VarArrayOf({1, "um"})), 1);
  EXPECT_EQ(Value("pragma query_only"), Variant(1));  // put back at once
  EXPECT_THROW(db.Execute("insert into T values (2, 'dois')"), EDatabaseError);
  // A failing service write rolls back its own savepoint only.
  EXPECT_THROW(db.ServiceWrite("insert into T values (:pA, :pB)", VarArrayOf({1, "de novo"})), EDatabaseError);
  EXPECT_TRUE(db.InReadOnlyTransaction());
  EXPECT_EQ(Value("pragma query_only"), Variant(1));
  db.Commit();
  EXPECT_EQ(Value("select B from T where A = 1"), Variant("um"));

  // With no transaction open, the savepoint is the transaction.
  db.ServiceWrite("update T set B = :pB where A = :pA", VarArrayOf({"one", 1}));
  EXPECT_FALSE(db.InTransaction());
  EXPECT_EQ(Value("select B from T"), Variant("one"));
}

// A service write whose failure ends the whole read-only transaction (a conflict resolved by ROLLBACK, a full disk)
// must not leave query_only on behind it, and its error names the real cause.
TEST_F(DataDatabase, ServiceWriteThatEndsTheReadOnlyTransactionLeavesTheConnectionWritable) {
  db.Exec("create table T (A integer primary key, B text)");
  db.Exec("insert into T values (1, 'um')");
  db.StartTransactionRO();
  try {
    db.ServiceWrite("insert or rollback into T values (:pA, :pB)", VarArrayOf({1, "de novo"}));
    ADD_FAILURE() << "the duplicate key was accepted";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(e.Message().find("UNIQUE constraint failed"), std::string::npos) << e.Message();
  }
  EXPECT_FALSE(db.InTransaction());
  EXPECT_FALSE(db.InReadOnlyTransaction());
  EXPECT_EQ(Value("pragma query_only"), Variant(0));
  EXPECT_EQ(db.Execute("insert into T values (:pA, :pB)", VarArrayOf({2, "dois"})), 1);
  EXPECT_EQ(Value("select count(*) from T"), Variant(2));
}

// Under a RolledBackRun the steps' commits stay pending in its outer transaction, a step's roll back undoes that
// step only, no commit reaches the database, and everything is undone when it ends.
TEST_F(DataDatabase, ARolledBackRunUndoesTheCommitsOfItsSteps) {
  db.Exec("create table T (A integer primary key)");
  db.Execute("insert into T values (1)");
  {
    RolledBackRun undone(db);
    EXPECT_FALSE(db.InTransaction());
    db.StartTransactionRO();
    EXPECT_TRUE(db.InReadOnlyTransaction());
    EXPECT_THROW(db.Execute("insert into T values (9)"), EDatabaseError);
    db.ServiceWrite("insert into T values (:pA)", 2);
    db.Commit();
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(Value("pragma query_only"), Variant(0));
    db.StartTransaction();
    db.Execute("insert into T values (:pA)", 3);
    db.CommitAll();
    db.StartTransaction();
    db.Execute("insert into T values (:pA)", 4);
    db.RollBack();
    EXPECT_EQ(Value("select group_concat(A) from T"), Variant("1,2,3"));
    db.StartTransactionRO();
    EXPECT_THROW(db.StartTransactionRO(), EDatabaseError);
    db.RollBack();
    // A commit of its own fails, and what was pending is undone with it.
    EXPECT_THROW(db.Execute("commit"), EDatabaseError);
    EXPECT_THROW(db.Execute("insert into T values (5)"), EDatabaseError);
  }
  EXPECT_EQ(Value("select group_concat(A) from T"), Variant("1"));
  EXPECT_FALSE(db.InTransaction());
  EXPECT_EQ(Ops(), (std::vector<std::string>{"StartTransactionRO", "Commit", "StartTransaction", "CommitAll",
                                             "StartTransaction", "RollBack", "StartTransactionRO",
                                             "StartTransactionRO (nothing)", "RollBack"}));
  // Only with no transaction open.
  db.StartTransaction();
  EXPECT_THROW(RolledBackRun{db}, EDatabaseError);
  db.RollBack();
  db.Execute("insert into T values (6)");
  EXPECT_EQ(Value("select count(*) from T"), Variant(2));
}

// A list of ten thousand codes makes one long statement, prepared once however many times it runs.
TEST_F(DataDatabase, AStatementWithALongListIsPreparedOnce) {
  db.Exec("create table T (A integer, E integer)");
  for (int i = 0; i < 20; ++i) db.Execute("insert into T values (:pA, :pE)", VarArrayOf({i * 700, i % 4}));
  std::string list;
  for (int i = 1; i <= 10000; ++i) list += (i > 1 ? "," : "") + std::to_string(i);
  const std::string sql = "select count(*) from T where E = :pE and A in (" + list + ")";
  const std::size_t before = db.CachedStatements();
  const int counts[] = {3, 4, 4, 3};  // A = 700 i for i up to 19, E = i mod 4; 0 is not in the list
  for (int e = 0; e < 200; ++e) EXPECT_EQ(Value(sql, e % 4), Variant(counts[e % 4])) << e;
  EXPECT_EQ(db.CachedStatements(), before + 1);
}

TEST_F(DataDatabase, LogsStatementsAndWrites) {
  db.Exec("create table T (A integer, D DATE)");
  events.clear();
  db.Execute("insert into T values (:pA, :pD)", VarArrayOf({5, rtl::EncodeDate(2024, 1, 2)}));
  db.Select("select A from T where A = :pA", 5, StatementKind::Service);
  EXPECT_THROW(db.Select("select nada from T", Null), EDatabaseError);
  ASSERT_EQ(events.size(), 3u);
  const std::string write =
      R"j({"type":"write","kind":"direct","sql":"insert into T values (:pA, :pD)","values":[5,"2024-01-02"],)j"
      R"j("changes":1})j";
  const std::string select =
      R"({"type":"statement","kind":"service","sql":"select A from T where A = :pA","values":[5],"rows":1})";
  EXPECT_EQ(events[0].dump(), write);
  EXPECT_EQ(events[1].dump(), select);
  EXPECT_EQ(events[2]["type"], "statement");
  EXPECT_TRUE(events[2].contains("error"));
}

// What a host service keeps of a table stays valid exactly while the mark of that table stays.
TEST_F(DataDatabase, TablesMarkMovesWithEveryChangeThatReachesTheTable) {
  db.Exec("create table R (A INTEGER); create table OUTRA (A INTEGER); insert into R values (1), (2)");
  const struct {
    const char* what;
    std::function<void()> change;
    bool moves;
  } cases[] = {
      {"nothing", [] {}, false},
      {"a read", [&] { db.Select("select * from R", Null); }, false},
      {"a write to another table", [&] { db.Execute("insert into OUTRA values (1)"); }, false},
      {"a service write to another table", [&] { db.ServiceWrite("update OUTRA set A = 2", Null); }, false},
      {"an insert", [&] { db.Execute("insert into R values (3)"); }, true},
      {"an update", [&] { db.Execute("update R set A = A + 1 where A = 3"); }, true},
      {"a service write", [&] { db.ServiceWrite("delete from R where A = 4", Null); }, true},
      {"a delete without where", [&] { db.Execute("delete from R"); }, true},
      {"a write rolled back",
       [&] {
         db.StartTransaction();
         db.Execute("insert into R values (5)");
         db.RollBack();
       },
       true},
      {"a script", [&] { db.Exec("select 1"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = db.TablesMark({"R"});
    c.change();
    EXPECT_EQ(db.TablesMark({"r"}) != before, c.moves);
  }
}

// A reader and a writer on a new database file with a table R (A INTEGER), removed afterwards.
class TwoConnections : public ::testing::Test {
protected:
  static std::filesystem::path NewFile() {
    const auto path = std::filesystem::temp_directory_path() /
                      (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                       std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    return path;
  }
  ~TwoConnections() override {
    reader.reset();
    writer.reset();
    std::filesystem::remove(path);
  }
  TwoConnections() {
    reader->Exec("create table R (A INTEGER)");
    writer = std::make_unique<Database>(path.string());
  }

  std::filesystem::path path = NewFile();
  std::unique_ptr<Database> reader = std::make_unique<Database>(path.string());
  std::unique_ptr<Database> writer;
};

TEST_F(TwoConnections, TablesMarkSeesAnotherConnectionsCommitOnceItsTransactionsAllowIt) {
  const auto mark = reader->TablesMark({"R"});
  writer->Execute("insert into R values (1)");
  EXPECT_NE(reader->TablesMark({"R"}), mark) << "outside a transaction";

  reader->StartTransactionRO();
  const auto inside = reader->TablesMark({"R"});
  EXPECT_EQ(reader->TablesMark({"R"}), inside);
  reader->Commit();
  writer->Execute("insert into R values (2)");
  reader->StartTransactionRO();
  EXPECT_NE(reader->TablesMark({"R"}), inside) << "in the next transaction";
  reader->Commit();
}

// A query run again with the values of its last run is answered from the rows it gave, once it has shown that it
// repeats, and recorded exactly as a run; whatever may have changed the data makes it run again.
class DataRepeatedQuery : public DataDatabase {
protected:
  static constexpr const char* kSql = "select A, B from R where A >= :pA order by A";

  DataRepeatedQuery() {
    db.Exec("create table R (A INTEGER, B TEXT); create table OUTRA (A); insert into R values (1, 'um')");
  }

  // The rows of kSql from `from` on, and whether they were served again.
  std::pair<std::vector<std::vector<Variant>>, bool> Run(int from = 1) {
    const auto served = db.ServedAgain();
    const auto result = db.Select(kSql, Variant(from));
    std::vector<std::vector<Variant>> rows;
    for (std::size_t r = 0; r < result.Rows.size(); ++r) {
      auto& row = rows.emplace_back();
      for (std::size_t c = 0; c < result.Fields.size(); ++c) row.push_back(result.Rows.at(r).at(c));
    }
    return {std::move(rows), db.ServedAgain() != served};
  }
  // Runs kSql until it is served again: the run that repeats the one before keeps its rows for the next.
  void Prime() {
    bool served = false;
    for (int run = 0; run < 3 && !served; ++run) served = Run().second;
    EXPECT_TRUE(served);
  }
  std::size_t Rows() { return db.Select("select count(*) from R", Null).Rows.at(0).at(0).AsInt64(); }
};

TEST_F(DataRepeatedQuery, ServesTheSameRowsRecordedAsARun) {
  const auto first = Run();
  events.clear();
  Run();
  const auto third = Run();
  EXPECT_TRUE(third.second);
  EXPECT_EQ(third.first, first.first);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].dump(), events[0].dump());
  EXPECT_EQ(events[1].dump(),
            R"({"type":"statement","kind":"service","sql":"select A, B from R where A >= :pA order by A",)"
            R"("values":[1],"rows":1})");

  EXPECT_FALSE(Run(2).second) << "other values";
  EXPECT_TRUE(Run(2).first.empty());
  EXPECT_FALSE(Run(1).second) << "the values of the run before the last one";
  EXPECT_EQ(Run(1).first, first.first);
  EXPECT_FALSE(db.Select(kSql, Variant(1.0)).Rows.empty());
  EXPECT_FALSE(Run(1).second) << "1.0 after 1";

  // A dataset refreshed with its own types takes the rows its opening gave.
  auto dataset = db.OpenDataSet(kSql, Variant(1));
  db.Refresh(*dataset, Variant(1));
  db.Refresh(*dataset, Variant(1));
  EXPECT_EQ(db.ServedAgain(), 3u);
  EXPECT_EQ(dataset->FieldByName("B").AsString(), "um");
}

TEST_F(DataRepeatedQuery, RunsAgainAfterAnythingThatMayChangeTheData) {
  const struct {
    const char* what;
    std::function<void()> change;
    std::size_t rows;  // rows of R afterwards
  } cases[] = {
      {"an insert", [&] { db.Execute("insert into R values (2, 'dois')"); }, 2},
      {"a write to another table", [&] { db.Execute("insert into OUTRA values (1)"); }, 2},
      {"a service write", [&] { db.ServiceWrite("delete from R where A = 2", Null); }, 1},
      {"a table changed by a statement", [&] { db.Execute("alter table R add column C"); }, 1},
      {"a script", [&] { db.Exec("insert into R (A, B) values (3, 'três')"); }, 2},
      {"a write rolled back",
       [&] {
         db.StartTransaction();
         db.Execute("insert into R (A, B) values (4, 'quatro')");
         Prime();  // with the row the roll back drops
         EXPECT_EQ(Run().first.size(), 3u);
         db.RollBack();
       },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prime();
    c.change();
    const auto [rows, served] = Run();
    EXPECT_FALSE(served);
    EXPECT_EQ(rows.size(), c.rows);
    EXPECT_EQ(rows.size(), Rows());
  }
}

TEST_F(TwoConnections, RepeatedQueryRunsAgainAfterAnotherConnectionsCommit) {
  const auto count = [&] { return reader->Select("select count(*) from R", Null).Rows.at(0).at(0).AsInt64(); };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(count(), 0);
  EXPECT_EQ(reader->ServedAgain(), 1u);
  writer->Execute("insert into R values (1)");
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(reader->ServedAgain(), 1u);
}

TEST(DataCurrentDatabase, ScopedAndRequired) {
  if (FindCurrentDatabase() == nullptr) {
    try {
      CurrentDatabase();
      FAIL() << "no error";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), "Nenhum banco de dados aberto.");
    }
  }
  Database outer(":memory:");
  ScopedCurrentDatabase a(outer);
  {
    Database inner(":memory:");
    ScopedCurrentDatabase b(inner);
    EXPECT_EQ(&CurrentDatabase(), &inner);
    EXPECT_EQ(datacore::PegarTipoCon(), 2);
    EXPECT_EQ(datacore::nDMConexao().CodigoUsuario(), 1);
    inner.SetUserCode(42);
    inner.SetConnectionKind(1);
    EXPECT_EQ(datacore::nDMConexao().CodigoUsuario(), 42);
    EXPECT_EQ(datacore::PegarTipoCon(), 1);
  }
  EXPECT_EQ(&CurrentDatabase(), &outer);
  EXPECT_THROW(datacore::nDMConexao().StartTransaction(2, true, false), EDatabaseError);
  EXPECT_FALSE(datacore::nDMConexao().GetInTransaction());
}

}  // namespace
}  // namespace host
