// A query read one page (one company) at a time: it walks as the whole result does, holds the page in hand only,
// and refuses what would need the rows left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/DataCoreLib.h"
#include "host/Database.h"

namespace host {
namespace {

using rtl::EDatabaseError;
using rtl::Null;
using rtl::Variant;

constexpr char kSql[] = "select EMP, CHAVE, NOME, VALOR from T where VALOR >= :pMinimo order by EMP, CHAVE";
constexpr char kCount[] = "select count(*) from T where VALOR >= :pMinimo";

// The packet queries' statement, over the table of CreateNumbers: 40,000 numbers K, each with G, its rest by 3.
constexpr char kPackets[] = "select K, G from N where G <> :pG order by K desc";

// The first column of every row, from the first.
std::vector<std::int64_t> Keys(uicore::TnClientDataSet& ds) {
  std::vector<std::int64_t> out;
  for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.Fields(0).AsLargeInt());
  return out;
}

class DataPaged : public ::testing::Test {
protected:
  void CreateNumbers() {
    db.Exec(
        "create table N (K integer, G integer);"
        "insert into N with recursive s(k) as (select 1 union all select k + 1 from s where k < 40000) "
        "select k, k % 3 from s;");
  }

  DataPaged() : current_(db) {
    // Three companies, the second with one row, keys out of the order by name.
    db.Exec(
        "create table T (EMP integer, CHAVE integer, NOME varchar, VALOR double precision);"
        "insert into T values (1, 10, 'Carla', 5), (1, 11, 'Ana', 7), (1, 12, 'Bruno', 1),"
        "(2, 20, 'Davi', 3), (3, 30, 'Eva', 2), (3, 31, 'Ana', 9);");
  }

  std::unique_ptr<uicore::TnClientDataSet> Paged(const char* count = kCount) {
    return db.OpenPagedDataSet(kSql, Variant(0), "EMP", count, Variant(0));
  }

  // Each row as "RecNo:EMP/CHAVE/NOME", with whether a next row is seen and of the same company.
  static std::vector<std::string> Walk(uicore::TnClientDataSet& ds) {
    std::vector<std::string> out;
    const int emp = ds.FieldByName("EMP").Index();
    for (ds.First(); !ds.Eof(); ds.Next()) {
      const auto next = ds.PeekNext();
      out.push_back(std::to_string(ds.RecNo()) + ":" + ds.FieldByName("EMP").AsString() + "/" +
                    ds.FieldByName("CHAVE").AsString() + "/" + ds.FieldByName("NOME").AsString() +
                    (next ? (next->Same(emp) ? " same" : " next") : " end"));
    }
    return out;
  }

  Database db{":memory:"};

private:
  ScopedCurrentDatabase current_;
};

TEST_F(DataPaged, WalksAsTheWholeResultSortedWithinEachCompany) {
  for (const char* index : {"", "EMP;NOME", "EMP;VALOR"}) {
    SCOPED_TRACE(index);
    auto whole = db.OpenDataSet(kSql, Variant(0));
    auto paged = Paged();
    whole->SetIndexFieldNames(index);
    paged->SetIndexFieldNames(index);
    EXPECT_EQ(paged->RecordCount(), 6);
    EXPECT_EQ(Walk(*paged), Walk(*whole));
    EXPECT_EQ(paged->RecordCount(), 6);
  }
  auto paged = Paged();
  paged->SetIndexFieldNames("EMP;NOME");
  EXPECT_EQ(Walk(*paged), (std::vector<std::string>{"1:1/11/Ana same", "2:1/12/Bruno same", "3:1/10/Carla next",
                                                    "4:2/20/Davi next", "5:3/31/Ana same", "6:3/30/Eva end"}));
}

TEST_F(DataPaged, AnEditStaysWithItsRowWhileItsPageIsInHand) {
  auto paged = Paged();
  paged->SetIndexFieldNames("EMP;NOME");
  paged->First();
  paged->Edit();
  paged->FieldByName("VALOR").SetAsFloat(70);
  paged->Post();
  paged->Next();
  paged->Prior();
  EXPECT_EQ(paged->FieldByName("VALOR").AsFloat(), 70);
}

TEST_F(DataPaged, WhatNeedsEveryRowReadsThemAllBeforeLeavingTheFirstPage) {
  auto paged = Paged();
  paged->SetIndexFieldNames("NOME;CHAVE");  // not led by the company: every row is read first
  EXPECT_FALSE(paged->Paged());
  std::vector<std::string> names;
  for (paged->First(); !paged->Eof(); paged->Next()) names.push_back(paged->FieldByName("NOME").AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"Ana", "Ana", "Bruno", "Carla", "Davi", "Eva"}));

  auto located = Paged();
  EXPECT_TRUE(located->Locate("CHAVE", {Variant(30)}));
  EXPECT_EQ(located->RecNo(), 5);
}

TEST_F(DataPaged, RefusesTheRowsOfAPageLeftBehind) {
  auto paged = Paged();
  for (int i = 0; i < 3; ++i) paged->Next();  // on company 2
  EXPECT_THROW(paged->Prior(), EDatabaseError);
  EXPECT_THROW(paged->Last(), EDatabaseError);
  EXPECT_THROW(paged->SetIndexFieldNames("NOME"), EDatabaseError);
  EXPECT_THROW(paged->VisibleRows(), EDatabaseError);
  EXPECT_EQ(paged->FieldByName("CHAVE").AsInteger(), 20);
}

TEST_F(DataPaged, ACountOrAnOrderThatDoesNotFitTheRowsRaises) {
  auto miscounted = Paged("select count(*) + 1 from T where VALOR >= :pMinimo");
  EXPECT_THROW(Walk(*miscounted), EDatabaseError);
  EXPECT_THROW(
      db.OpenPagedDataSet("select EMP, CHAVE from T order by CHAVE desc", Null, "EMP", "select 6", Null)->Last(),
      EDatabaseError);
  EXPECT_THROW(db.OpenPagedDataSet(kSql, Variant(0), "NADA", kCount, Variant(0)), EDatabaseError);
}

// A query asked for in packets: pages of rows, counted only when the record states them or RecordCount asks.
TEST_F(DataPaged, APacketQueryWalksRefreshesAndCountsWhenAsked) {
  CreateNumbers();
  auto packets = datacore::ExecutarSQL(kPackets, Variant(0), false, true, 10, "", nullptr, true);
  auto whole = datacore::ExecutarSQL(kPackets, Variant(0), false, true, -1, "", nullptr, true);
  EXPECT_TRUE(packets->Paged());
  EXPECT_EQ(Keys(*packets), Keys(*whole));
  EXPECT_EQ(Keys(*packets), Keys(*whole));  // First reads it again from the start
  EXPECT_EQ(packets->RecordCount(), whole->RecordCount());

  datacore::RefreshSQL(*packets, Variant(1), true);
  datacore::RefreshSQL(*whole, Variant(1), true);
  EXPECT_EQ(packets->RecordCount(), 26666);
  EXPECT_EQ(Keys(*packets), Keys(*whole));

  // Recorded, the open states the count as the whole read does.
  std::vector<Database::Json> events;
  db.SetLog([&events](const Database::Json& e) { events.push_back(e); });
  datacore::ExecutarSQL(kPackets, Variant(2), false, true, 10, "", nullptr, true);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.back()["rows"], 26667);
}

// A run whose report walks its queries forward only reads one asked for all its rows in packets too, and records it
// as asked for; outside such a run it is read whole.
TEST_F(DataPaged, AReportThatReadsForwardGetsPacketsForEveryQuery) {
  constexpr char kRows[] =
      "with recursive s(k) as (select 1 union all select k + 1 from s where k < 20000) select k from s where k > :pK";
  std::vector<Database::Json> events;
  db.SetLog([&events](const Database::Json& e) { events.push_back(e); });
  db.SetQueriesReadForward(true);
  auto forward = datacore::ExecutarSQL(kRows, Variant(1), false, true, -1, "", nullptr, true);
  db.SetQueriesReadForward(false);
  auto whole = datacore::ExecutarSQL(kRows, Variant(1), false, true, -1, "", nullptr, true);
  EXPECT_TRUE(forward->Paged());
  EXPECT_FALSE(whole->Paged());
  std::int64_t sum = 0;
  for (forward->First(); !forward->Eof(); forward->Next()) sum += forward->Fields(0).AsLargeInt();
  EXPECT_EQ(sum, std::int64_t{20000} * 20001 / 2 - 1);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], events[1]);
  EXPECT_EQ(events[0]["rows"], 19999);
  EXPECT_EQ(events[0]["args"][2], -1);
}

// A packet query's statement goes back to the connection when its dataset is released or refreshed, reset and
// unbound, so that the next open or refresh of the same text runs it without preparing it again.
TEST_F(DataPaged, APacketQueryGivesItsStatementBackForTheNextOpen) {
  CreateNumbers();
  const auto open = [&](int g) {
    return datacore::ExecutarSQL(kPackets, Variant(g), false, true, 10, "", nullptr, true);
  };
  const auto whole = [&](int g) {
    auto ds = datacore::ExecutarSQL(kPackets, Variant(g), false, true, -1, "", nullptr, true);
    return Keys(*ds);
  };

  auto underWay = open(0);
  underWay->Next();  // released in the middle of its first page
  underWay.reset();
  const auto prepared = db.StatementsPrepared();
  auto packets = open(1);
  EXPECT_EQ(db.StatementsPrepared(), prepared);
  EXPECT_EQ(Keys(*packets), whole(1));

  // A refresh takes a statement of its own while the old reader still holds one; from then on the two take turns.
  datacore::RefreshSQL(*packets, Variant(2), true);
  EXPECT_EQ(Keys(*packets), whole(2));
  datacore::RefreshSQL(*packets, Variant(0), true);
  EXPECT_EQ(Keys(*packets), whole(0));
  datacore::RefreshSQL(*packets, Variant(1), true);
  EXPECT_EQ(db.StatementsPrepared(), prepared + 1);
  EXPECT_EQ(packets->RecordCount(), 26666);

  // A dataset released after its connection closed finalizes its statement itself.
  std::unique_ptr<uicore::TnClientDataSet> orphan;
  {
    Database other(":memory:");
    other.Exec("create table T (K integer); insert into T values (1), (2);");
    orphan = other.OpenPacketDataSet("select K from T order by K", Null, Database::Json());
    EXPECT_EQ(orphan->RecordCount(), 2);
  }
  orphan.reset();
}

TEST(DataPagedCount, CountsWithoutTheQuerysOwnOrder) {
  const struct {
    const char* query;
    const char* count;
  } cases[] = {
      {"select A from T order by A", "select count(*) from (select A from T )"},
      {"select A from (select A from T order by B) ORDER\n BY A desc",
       "select count(*) from (select A from (select A from T order by B) )"},
      {"select A from T where B = 'order by' order by A",
       "select count(*) from (select A from T where B = 'order by' )"},
      {"select A from T order by A limit 3", "select count(*) from (select A from T order by A limit 3)"},
      {"select A from T", "select count(*) from (select A from T)"},
  };
  for (const auto& c : cases) EXPECT_EQ(CountStatement(c.query), c.count) << c.query;
}

TEST_F(DataPaged, AnEmptyResultIsEmpty) {
  auto empty = db.OpenPagedDataSet(kSql, Variant(100), "EMP", kCount, Variant(100));
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_TRUE(empty->Eof());
  EXPECT_EQ(empty->RecordCount(), 0);
  EXPECT_FALSE(empty->PeekNext());
}

}  // namespace
}  // namespace host
