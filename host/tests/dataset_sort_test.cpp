// Order of the in-memory dataset: index field names, named indexes with descending fields, key search.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "host/UiCoreLib.h"

namespace {

using host::rtl::EDatabaseError;
using host::rtl::EncodeDate;
using host::rtl::Null;
using host::rtl::Variant;
using host::rtl::VariantArray;
using namespace host::uicore;

using Rows = std::vector<std::vector<Variant>>;

std::unique_ptr<TnClientDataSet> Open(std::vector<TFieldDef> fields, Rows rows) {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->Load("select * from T", std::move(fields), std::move(rows));
  return ds;
}

std::vector<std::string> Walk(TnClientDataSet& ds, std::string_view field) {
  std::vector<std::string> out;
  for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName(field).AsString());
  return out;
}

// ID, NOME (text), VALOR (float), QTD (integer), DATA (date)
std::unique_ptr<TnClientDataSet> Mixed() {
  return Open({{"ID", TFieldType::ftInteger},
               {"NOME", TFieldType::ftString},
               {"VALOR", TFieldType::ftFloat},
               {"QTD", TFieldType::ftInteger},
               {"DATA", TFieldType::ftDate}},
              {
                  {1, "Zé", 10.0, 10, EncodeDate(2024, 3, 1)},
                  {2, "abacate", 9.5, 2, EncodeDate(2023, 12, 31)},
                  {3, Null, Null, Null, Null},
                  {4, "Ábaco", 100.25, 9, EncodeDate(2024, 1, 15)},
                  {5, "ação", -1.0, 2, EncodeDate(2024, 3, 1)},
                  {6, "acao", 2.0, 10, EncodeDate(2024, 1, 15)},
                  {7, "Acre", 9.5, 1, EncodeDate(2022, 6, 30)},
                  {8, "árvore", 0.0, 2, Null},
                  {9, "arvore", 10.0, 9, EncodeDate(2024, 3, 1)},
                  {10, "zebra", 3.0, -5, EncodeDate(2024, 2, 29)},
              });
}

TEST(DatasetSort, OrdersByTypeWithNullsFirstAndTiesInLoadOrder) {
  struct Case {
    const char* index;
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases = {
      // Accents sort with their base letter; byte order would put every accented name after "zebra".
      {"NOME", {"3", "2", "4", "6", "5", "7", "9", "8", "1", "10"}},
      // Floats by value ("100,25" after "10"), ties (9.5 twice, 10.0 twice) in load order.
      {"VALOR", {"3", "5", "8", "6", "10", "2", "7", "1", "9", "4"}},
      // Integers by value, not text ("10" after "9"); equal quantities keep load order.
      {"QTD", {"3", "10", "7", "2", "5", "8", "4", "9", "1", "6"}},
      {"DATA", {"3", "8", "7", "2", "4", "6", "10", "1", "5", "9"}},
      // Two fields: quantity, then name within a quantity.
      {"QTD;NOME", {"3", "10", "7", "2", "5", "8", "4", "9", "6", "1"}},
      // Names are read without regard to case and blanks around them.
      {" qtd ; Data", {"3", "10", "7", "8", "2", "5", "4", "9", "6", "1"}},
      {"", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
  };
  auto ds = Mixed();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ds->SetIndexFieldNames(c.index);
    EXPECT_EQ(ds->GetIndexFieldNames(), c.index);
    EXPECT_EQ(Walk(*ds, "ID"), c.ids);
  }
}

TEST(DatasetSort, ChangingTheOrderKeepsTheCurrentRowAndUnknownFieldsRaise) {
  auto ds = Mixed();
  ds->SetRecNo(4);  // ID 4
  ds->SetIndexFieldNames("NOME");
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 4);
  EXPECT_EQ(ds->RecNo(), 3);
  try {
    ds->SetIndexFieldNames("NOME;CODIGO");
    FAIL() << "no exception";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'CODIGO' not found");
  }
  EXPECT_EQ(ds->GetIndexFieldNames(), "NOME");  // the order in force stays
  EXPECT_THROW(ds->SetIndexName("ixNada"), EDatabaseError);
}

// The receipt items: a dataset made in memory with a named index whose last field runs descending.
TEST(DatasetSort, NamedIndexWithDescendingFieldPutsNullsLast) {
  TnClientDataSet items;
  items.FieldDefs() = {{"CodigoEmpresa", TFieldType::ftInteger},
                       {"CodigoEstab", TFieldType::ftInteger},
                       {"Seq", TFieldType::ftInteger},
                       {"Desc", TFieldType::ftString, 70},
                       {"Vcto", TFieldType::ftDateTime}};
  items.IndexDefs().push_back({"ixIndice", "CodigoEmpresa;CodigoEstab;Seq;Vcto", "Vcto"});
  items.SetIndexName("ixIndice");
  items.CreateDataSet();
  EXPECT_TRUE(items.Active());
  EXPECT_EQ(items.CommandText(), "");
  const std::vector<std::tuple<int, int, int, const char*, Variant>> input = {
      {1, 1, 2, "b-mar", EncodeDate(2024, 3, 20)}, {1, 1, 1, "livre", Null},
      {1, 1, 1, "jan", EncodeDate(2024, 1, 20)},   {1, 1, 1, "mar", EncodeDate(2024, 3, 20)},
      {1, 0, 9, "estab0", EncodeDate(2020, 1, 1)}, {1, 1, 2, "b-jan", EncodeDate(2024, 1, 20)},
  };
  for (const auto& [company, estab, seq, desc, due] : input) {
    items.Append();
    items.FieldByName("CodigoEmpresa").SetAsInteger(company);
    items.FieldByName("CodigoEstab").SetAsInteger(estab);
    items.FieldByName("Seq").SetAsInteger(seq);
    items.FieldByName("Desc").SetAsString(desc);
    items.FieldByName("Vcto").SetValue(due);
    items.Post();
    EXPECT_EQ(items.FieldByName("Desc").AsString(), desc);  // the cursor follows the posted row
  }
  EXPECT_EQ(items.GetIndexName(), "ixIndice");
  EXPECT_EQ(items.GetIndexFieldNames(), "");
  EXPECT_EQ(Walk(items, "Desc"), (std::vector<std::string>{"estab0", "mar", "jan", "livre", "b-mar", "b-jan"}));
  EXPECT_TRUE(items.FindKey({1, 1, 2}));
  EXPECT_EQ(items.FieldByName("Desc").AsString(), "b-mar");
  EXPECT_TRUE(items.FindKey({1, 1, 1, EncodeDate(2024, 1, 20)}));
  EXPECT_EQ(items.FieldByName("Desc").AsString(), "jan");

  items.SetIndexName("");
  EXPECT_EQ(Walk(items, "Desc"), (std::vector<std::string>{"b-mar", "livre", "jan", "mar", "estab0", "b-jan"}));
}

TEST(DatasetSort, CreateDataSetRaisesForAnIndexOnAMissingField) {
  TnClientDataSet ds;
  ds.FieldDefs() = {{"A", TFieldType::ftInteger}};
  ds.IndexDefs().push_back({"ix", "A;B", ""});
  ds.SetIndexName("ix");
  EXPECT_THROW(ds.CreateDataSet(), EDatabaseError);
}

// A failed CreateDataSet has already taken the new fields: the rows of the old structure must not stay reachable
// through them (a third field would read past the end of two-value rows).
TEST(DatasetSort, FailedCreateDataSetLeavesNoRowsOfTheOldStructure) {
  auto ds = Open({{"A", TFieldType::ftInteger}, {"B", TFieldType::ftInteger}}, {{1, 2}, {3, 4}});
  ds->SetIndexFieldNames("B");
  ds->FieldDefs() = {{"A", TFieldType::ftInteger}, {"C", TFieldType::ftString}, {"D", TFieldType::ftString}};
  EXPECT_THROW(ds->CreateDataSet(), EDatabaseError);
  EXPECT_FALSE(ds->Active());
  EXPECT_EQ(ds->RecordCount(), 0);
  EXPECT_TRUE(ds->FieldByName("D").IsNull());
  EXPECT_THROW(ds->First(), EDatabaseError);
  ds->SetIndexFieldNames("");
  ds->CreateDataSet();  // with an index that fits, the dataset opens on the new structure
  EXPECT_TRUE(ds->Active());
  EXPECT_TRUE(ds->IsEmpty());
}

// A float computed as 0/0 must not break the order: NaN sorts first among the numbers (after null), equal to itself,
// and the key search finds the values around it.
TEST(DatasetSort, NotANumberKeepsAConsistentOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Rows rows;
  const std::vector<Variant> values = {5.0, nan, 3.0, Null, 7.5, nan, -1.0, 3.0,  nan,  2.0, 9.0,  0.5,
                                       nan, 4.0, 6.0, 8.0,  1.0, nan, 10.0, 11.0, 12.0, nan, 13.0, -2.0};
  for (std::size_t i = 0; i < values.size(); ++i) rows.push_back({static_cast<int>(i), values[i]});
  auto ds = Open({{"ID", TFieldType::ftInteger}, {"V", TFieldType::ftFloat}}, rows);
  ds->SetIndexFieldNames("V");
  std::vector<double> seen;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    if (!ds->FieldByName("V").IsNull()) seen.push_back(ds->FieldByName("V").AsFloat());
  }
  ASSERT_EQ(seen.size(), values.size() - 1);
  const auto firstNumber = std::find_if(seen.begin(), seen.end(), [](double d) { return !std::isnan(d); });
  EXPECT_EQ(firstNumber - seen.begin(), 6);  // every NaN before the numbers
  EXPECT_TRUE(std::is_sorted(firstNumber, seen.end()));
  for (const double key : {-2.0, 3.0, 7.5, 13.0}) {
    ASSERT_TRUE(ds->FindKey({key})) << key;
    EXPECT_EQ(ds->FieldByName("V").AsFloat(), key);
  }
}

// A float or date key alone sorts its values apart from the column; the same key followed by the load order (ID)
// goes the general way. Both give one order, ascending and descending, with ties, zeros of both signs and, for the
// sets that hold them, nulls.
TEST(DatasetSort, OneNumberKeySortsAsTheGeneralWay) {
  std::mt19937 random(11);
  for (const bool withNulls : {false, true}) {
    Rows rows;
    for (int i = 0; i < 500; ++i) {
      const int v = static_cast<int>(random() % 40) - 20;
      const Variant value = withNulls && i % 37 == 0 ? Variant(Null) : Variant(v == 0 && i % 2 ? -0.0 : v * 0.5);
      rows.push_back({i, value, withNulls && i % 41 == 0 ? Variant(Null) : Variant(EncodeDate(2024, 1, 1 + i % 9))});
    }
    for (const char* key : {"V", "D"}) {
      SCOPED_TRACE(std::string(key) + (withNulls ? " with nulls" : ""));
      auto ds = Open({{"ID", TFieldType::ftInteger}, {"V", TFieldType::ftFloat}, {"D", TFieldType::ftDateTime}}, rows);
      ds->IndexDefs() = {{"one", key, ""},
                         {"oneDesc", key, key},
                         {"two", std::string(key) + ";ID", ""},
                         {"twoDesc", std::string(key) + ";ID", key}};
      for (const auto& [alone, general] : {std::pair{"one", "two"}, std::pair{"oneDesc", "twoDesc"}}) {
        ds->SetIndexName(alone);
        const std::vector<std::string> sorted = Walk(*ds, "ID");
        ds->SetIndexName(general);
        EXPECT_EQ(sorted, Walk(*ds, "ID")) << alone;
      }
    }
  }
}

TEST(DatasetFindKey, SearchesTheLeadingFieldsOfTheActiveOrder) {
  auto ds = Open({{"EMP", TFieldType::ftInteger}, {"CONTA", TFieldType::ftString}, {"ID", TFieldType::ftInteger}},
                 {{2, "1.1.02", 1},
                  {1, "2.1", 2},
                  {1, "1.1.01", 3},
                  {2, "1.1.01", 4},
                  {1, "1.1.01", 5},
                  {3, Null, 6},
                  {1, "Área", 7}});
  ds->SetIndexFieldNames("EMP;CONTA");
  struct Case {
    VariantArray key;
    bool found;
    int id;  // the row the cursor is on afterwards
  };
  const std::vector<Case> cases = {
      {{1, "1.1.01"}, true, 3},  // the first of two equal keys
      {{2}, true, 4},            // partial key
      {{2, "1.1.02"}, true, 1},
      {{"2", "1.1.02"}, true, 1},  // a text key for an integer field is converted
      {{1, "1.1.03"}, false, 1},   // not found: the cursor stays
      {{4}, false, 1},
      {{0}, false, 1},
      {{3, Null}, true, 6},
      {{1, "area"}, false, 6},  // texts match exactly, case included
      {{1, "Área"}, true, 7},
      {{"x"}, false, 7},        // no integer can match
      {{1.0, "2.1"}, true, 2},  // a float key for an integer field is converted
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_EQ(ds->FindKey(c.key), c.found);
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), c.id);
  }
  EXPECT_THROW(ds->FindKey({1, "x", 3}), EDatabaseError);

  ds->SetIndexFieldNames("");
  EXPECT_THROW(ds->FindKey({1}), EDatabaseError);
}

TEST(DatasetFindKey, RespectsTheFilter) {
  auto ds = Open({{"A", TFieldType::ftInteger}, {"B", TFieldType::ftInteger}}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}});
  ds->SetIndexFieldNames("A;B");
  ds->SetFilter("B = 2");
  ds->SetFiltered(true);
  ASSERT_TRUE(ds->FindKey({1}));
  EXPECT_EQ(ds->FieldByName("B").AsInteger(), 2);
  EXPECT_FALSE(ds->FindKey({2, 1}));
}

TEST(DatasetLocate, FindsTheFirstVisibleMatchInTheCurrentOrder) {
  auto ds = Mixed();
  ds->SetIndexFieldNames("NOME");
  EXPECT_TRUE(ds->Locate("qtd", {2}));
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 2);  // "abacate" comes first by name
  EXPECT_TRUE(ds->Locate("QTD;VALOR", {"2", 0.0}));
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 8);
  EXPECT_TRUE(ds->Locate("NOME", {Null}));
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);
  EXPECT_FALSE(ds->Locate("NOME", {"Abacate"}));
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);
  EXPECT_THROW(ds->Locate("NOME;QTD", {"x"}), EDatabaseError);
  EXPECT_THROW(ds->Locate("NADA", {"x"}), EDatabaseError);
}

// Large sets are sorted through collation keys and searched through the collator: both must agree on every text.
// Key fields of integers, floats, dates and texts sort as whole numbers side by side; a field of mixed values
// among them sends the sort back to comparing cell by cell. Both give one order, nulls and descending included.
TEST(DatasetSort, KeysAsNumbersOrderAsCellByCell) {
  const std::vector<Variant> texts = {"ação", "acao", "Acre", "b", "B", "10", "2", Null};
  const std::vector<Variant> reals = {-0.0, 0.0, -1.5, 2.25, 1e300, -1e300, Null};
  Rows rows;
  std::mt19937 random(11);
  for (int i = 0; i < 3000; ++i) {
    const Variant date = random() % 9 == 0 ? Variant() : Variant(EncodeDate(2024, 1 + random() % 3, 1));
    const Variant integer = random() % 7 == 0 ? Variant() : Variant(static_cast<int>(random() % 5) - 2);
    // Increasing with the load order (numbers before texts), so that it decides only where the load order does.
    const Variant mixed = i < 1500 ? Variant(i) : Variant(std::to_string(100000 + i));
    rows.push_back({i, integer, reals[random() % reals.size()], date, texts[random() % texts.size()], mixed});
  }
  const std::vector<TFieldDef> fields = {{"ID", TFieldType::ftInteger}, {"I", TFieldType::ftInteger},
                                         {"F", TFieldType::ftFloat},    {"D", TFieldType::ftDate},
                                         {"T", TFieldType::ftString},   {"M", TFieldType::ftUnknown}};
  for (const char* index : {"I;F;D;T", "T;F;I", "D;I"}) {
    auto numbers = Open(fields, rows);
    auto cells = Open(fields, rows);
    TIndexDef def{"X", index, "F;I"};
    numbers->IndexDefs().push_back(def);
    def.Fields += ";M";
    cells->IndexDefs().push_back(def);
    numbers->SetIndexName("X");
    cells->SetIndexName("X");
    EXPECT_EQ(Walk(*numbers, "ID"), Walk(*cells, "ID")) << index;
  }
}

// Rows read in the order of another key come as a few ordered runs of this one, merged rather than sorted: runs
// that share keys, one run, a reversed set and more runs than are merged all order as cell by cell, ties in load
// order.
TEST(DatasetSort, RowsInOrderedRunsSortAsCellByCell) {
  struct Case {
    const char* name;
    int runs;
    bool reversed;
  };
  for (const Case& c : {Case{"one run", 1, false}, Case{"three runs", 3, false}, Case{"sixteen runs", 16, false},
                        Case{"many runs", 40, false}, Case{"reversed", 1, true}}) {
    Rows rows;
    const int perRun = 120 / c.runs;
    for (int run = 0; run < c.runs; ++run) {
      for (int i = 0; i < perRun; ++i) {
        const int n = c.reversed ? perRun - i : i;
        const int id = static_cast<int>(rows.size());
        // Keys repeat within and across runs; M increases with the load order and decides only where it does.
        rows.push_back({id, fmt::format("CG{:05}", n / 3), n % 2, Variant(id)});
      }
    }
    const std::vector<TFieldDef> fields = {{"ID", TFieldType::ftInteger},
                                           {"CHAVE", TFieldType::ftString},
                                           {"SEQ", TFieldType::ftInteger},
                                           {"M", TFieldType::ftUnknown}};
    for (const char* index : {"CHAVE", "CHAVE;SEQ", "SEQ;CHAVE"}) {
      auto merged = Open(fields, rows);
      auto cells = Open(fields, rows);
      merged->SetIndexFieldNames(index);
      cells->SetIndexFieldNames(std::string(index) + ";M");
      EXPECT_EQ(Walk(*merged, "ID"), Walk(*cells, "ID")) << c.name << ", " << index;
    }
  }
}

TEST(DatasetSort, LargeSetSortAndKeySearchAgree) {
  const std::vector<std::string> stems = {"joão",   "João",  "joao",  "Joao", "ana", "Ana", "ÁNA",
                                          "ângela", "Zélia", "zelia", "çaí",  "caí", "cai", "",
                                          " ",      "a b",   "ab",    "1",    "10",  "2"};
  Rows rows;
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    std::string name = stems[random() % stems.size()] + std::to_string(random() % 50);
    rows.push_back({i, name});
  }
  auto ds = Open({{"ID", TFieldType::ftInteger}, {"NOME", TFieldType::ftString}}, rows);
  ds->SetIndexFieldNames("NOME");
  ASSERT_EQ(ds->RecordCount(), 20000);
  std::vector<std::pair<std::string, int>> seen;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    seen.emplace_back(ds->FieldByName("NOME").AsString(), ds->FieldByName("ID").AsInteger());
  }
  for (std::size_t i = 0; i < seen.size(); i += 97) {
    ASSERT_TRUE(ds->FindKey({seen[i].first})) << seen[i].first;
    // The first row with this text, and no row before it has the same text.
    const auto first = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == seen[i].first; });
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), first->second) << seen[i].first;
  }
}

// A text repeated over many rows is placed once: every row of it sorts together, and the next key field orders
// them among themselves.
TEST(DatasetSort, RepeatedTextsSortTogetherOnTheNextField) {
  const std::vector<std::string> stems = {"joão", "João", "joao", "ângela", "Zélia", "zelia", "çaí", "caí", "", "1"};
  Rows once;
  for (std::size_t i = 0; i < stems.size(); ++i) once.push_back({static_cast<int>(i), stems[i], 0});
  auto single =
      Open({{"ID", TFieldType::ftInteger}, {"NOME", TFieldType::ftString}, {"QTD", TFieldType::ftInteger}}, once);
  single->SetIndexFieldNames("NOME");
  const std::vector<std::string> collated = Walk(*single, "NOME");

  Rows rows;
  std::mt19937 random(5);
  for (int i = 0; i < 3000; ++i) rows.push_back({i, stems[random() % stems.size()], static_cast<int>(random() % 7)});
  auto ds = Open({{"ID", TFieldType::ftInteger}, {"NOME", TFieldType::ftString}, {"QTD", TFieldType::ftInteger}}, rows);
  ds->SetIndexFieldNames("NOME;QTD");
  std::vector<std::tuple<std::ptrdiff_t, int, int>> seen;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const auto at = std::find(collated.begin(), collated.end(), ds->FieldByName("NOME").AsString());
    seen.emplace_back(at - collated.begin(), ds->FieldByName("QTD").AsInteger(), ds->FieldByName("ID").AsInteger());
  }
  ASSERT_EQ(seen.size(), rows.size());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

// A key field with one value in all rows but one still orders that row; one with a single value orders nothing.
TEST(DatasetSort, AKeyFieldOfOneValueLeavesTheOrderToTheNext) {
  auto ds = Open({{"ID", TFieldType::ftInteger}, {"GRUPO", TFieldType::ftInteger}, {"NOME", TFieldType::ftString}},
                 {{1, 5, "b"}, {2, 5, "á"}, {3, 5, "c"}, {4, 4, "d"}});
  ds->SetIndexFieldNames("GRUPO;NOME");
  EXPECT_EQ(Walk(*ds, "ID"), (std::vector<std::string>{"4", "2", "1", "3"}));
  ds->SetIndexFieldNames("GRUPO");
  EXPECT_EQ(Walk(*ds, "ID"), (std::vector<std::string>{"4", "1", "2", "3"}));
  ds->SetFilter("GRUPO = 5");
  ds->SetFiltered(true);
  ds->SetIndexFieldNames("GRUPO;NOME");
  EXPECT_EQ(Walk(*ds, "ID"), (std::vector<std::string>{"2", "1", "3"}));
}

// Codes of digits, capitals and separators are ordered and searched by their bytes, without the collator: the order
// must be the collation's, as it is for a column that also holds a text the collator alone can place.
TEST(DatasetSort, CodesOrderAsTheCollationOrdersThem) {
  const std::string alphabet = " -./09AZ";
  std::vector<std::string> codes = {""};
  for (char a : alphabet) {
    codes.emplace_back(1, a);
    for (char b : alphabet) codes.push_back(std::string{a, b});
  }
  std::shuffle(codes.begin(), codes.end(), std::mt19937(11));
  Rows plain;
  for (std::size_t i = 0; i < codes.size(); ++i) plain.push_back({static_cast<int>(i), codes[i]});
  Rows mixed = plain;
  mixed.push_back({static_cast<int>(codes.size()), "Água"});
  const auto ordered = [](Rows rows, std::size_t skip) {
    auto ds = Open({{"ID", TFieldType::ftInteger}, {"NOME", TFieldType::ftString}}, std::move(rows));
    ds->SetIndexFieldNames("NOME");
    std::vector<std::string> out;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      if (ds->FieldByName("ID").AsInteger() != static_cast<int>(skip))
        out.push_back(ds->FieldByName("NOME").AsString());
    }
    return out;
  };
  const std::vector<std::string> byBytes = ordered(plain, codes.size());
  EXPECT_EQ(byBytes, ordered(mixed, codes.size()));
  auto ds = Open({{"ID", TFieldType::ftInteger}, {"NOME", TFieldType::ftString}}, plain);
  ds->SetIndexFieldNames("NOME");
  for (const std::string& code : codes) {
    ASSERT_TRUE(ds->FindKey({code})) << '"' << code << '"';
    EXPECT_EQ(ds->FieldByName("NOME").AsString(), code);
  }
}

}  // namespace
