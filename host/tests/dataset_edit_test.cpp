// Editing the in-memory dataset: states, typed storage, where posted rows land, deletion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/UiCoreLib.h"

namespace {

using host::rtl::EConvertError;
using host::rtl::EDatabaseError;
using host::rtl::EncodeDate;
using host::rtl::Null;
using host::rtl::TDateTime;
using host::rtl::Variant;
using namespace host::uicore;
using State = TnClientDataSet::State;

// ID, NOME, VALOR (float), DATA (date)
std::unique_ptr<TnClientDataSet> Three() {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->Load("select ID, NOME, VALOR, DATA from T",
           {{"ID", TFieldType::ftInteger},
            {"NOME", TFieldType::ftString},
            {"VALOR", TFieldType::ftFloat},
            {"DATA", TFieldType::ftDate}},
           {{1, "c", 1.0, Null}, {2, "a", 2.0, Null}, {3, "b", 3.0, Null}});
  return ds;
}

std::vector<int> Ids(TnClientDataSet& ds) {
  std::vector<int> ids;
  for (ds.First(); !ds.Eof(); ds.Next()) ids.push_back(ds.FieldByName("ID").AsInteger());
  return ids;
}

TEST(DatasetEdit, WritesNeedEditOrInsertState) {
  auto ds = Three();
  TField& nome = ds->FieldByName("NOME");
  EXPECT_THROW(nome.SetAsString("x"), EDatabaseError);
  EXPECT_THROW(nome.Clear(), EDatabaseError);
  ds->Edit();
  EXPECT_EQ(ds->GetState(), State::Edit);
  nome.SetAsString("x");
  EXPECT_EQ(nome.AsString(), "x");  // the edit buffer reads back before Post
  ds->Cancel();
  EXPECT_EQ(ds->GetState(), State::Browse);
  EXPECT_EQ(nome.AsString(), "c");
  ds->Edit();
  nome.SetAsString("x");
  ds->Post();
  EXPECT_EQ(nome.AsString(), "x");
  EXPECT_THROW(nome.SetAsString("y"), EDatabaseError);
}

TEST(DatasetEdit, StoresValuesInTheFieldType) {
  struct Case {
    const char* field;
    Variant in;
    Variant stored;
  };
  const std::vector<Case> cases = {
      {"ID", "12", 12},
      {"ID", " -7 ", -7},
      {"ID", 2.5, 3},  // half away from zero
      {"ID", -2.5, -3},
      {"ID", "", Null},
      {"VALOR", "1234,5", 1234.5},
      {"VALOR", 4, 4.0},
      {"NOME", 42, "42"},
      {"NOME", 1.5, "1,5"},
      {"DATA", "31/03/2024", EncodeDate(2024, 3, 31)},
      {"DATA", "2024-03-31", EncodeDate(2024, 3, 31)},
      {"DATA", TDateTime(45382.75), TDateTime(45382.75)},  // a time stored in a date column is kept
      {"DATA", " ", Null},
  };
  auto ds = Three();
  ds->Edit();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + c.in.AsString());
    ds->FieldByName(c.field).SetValue(c.in);
    EXPECT_EQ(ds->FieldByName(c.field).Value(), c.stored);
  }
  const std::vector<std::pair<const char*, Variant>> invalid = {
      {"ID", "abc"}, {"ID", "1,5"}, {"VALOR", "1.5x"}, {"DATA", "31/02/2024"}, {"DATA", "ontem"}};
  for (const auto& [field, value] : invalid) {
    SCOPED_TRACE(field);
    ds->FieldByName(field).SetAsInteger(1);
    EXPECT_THROW(ds->FieldByName(field).SetValue(value), EConvertError);
    EXPECT_EQ(ds->FieldByName(field).AsInteger(), 1);  // unchanged
  }
}

TEST(DatasetEdit, PostedRowsTakeTheirPlace) {
  auto ds = Three();
  // Natural order: Insert goes before the current row, Append at the end.
  ds->SetRecNo(2);
  ds->Insert();
  EXPECT_EQ(ds->GetState(), State::Insert);
  ds->FieldByName("ID").SetAsInteger(4);
  ds->Post();
  EXPECT_EQ(ds->RecNo(), 2);
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 4);
  ds->Append();
  ds->FieldByName("ID").SetAsInteger(5);
  ds->Post();
  EXPECT_EQ(ds->RecNo(), 5);
  EXPECT_EQ(Ids(*ds), (std::vector<int>{1, 4, 2, 3, 5}));

  // With an index both go to their key's place, after equal keys; an edited key moves its row.
  ds->SetIndexFieldNames("NOME");  // nulls first: 4, 5, then a, b, c
  EXPECT_EQ(Ids(*ds), (std::vector<int>{4, 5, 2, 3, 1}));
  ds->First();
  ds->Insert();
  ds->FieldByName("ID").SetAsInteger(6);
  ds->FieldByName("NOME").SetAsString("b");
  ds->Post();
  EXPECT_EQ(ds->RecNo(), 5);
  ds->FindKey({"c"});
  ds->Edit();
  ds->FieldByName("NOME").SetAsString("á");
  ds->Post();
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 1);
  EXPECT_EQ(ds->RecNo(), 4);
  EXPECT_EQ(Ids(*ds), (std::vector<int>{4, 5, 2, 1, 3, 6}));
}

// An edit reads the fields it has not written from the row and posts only those it wrote; a cancel leaves the row.
TEST(DatasetEdit, AnEditReadsTheRowAndPostsWhatItWrote) {
  auto ds = Three();
  ds->SetRecNo(2);
  ds->Edit();
  EXPECT_EQ(ds->FieldByName("NOME").AsString(), "a");
  ds->FieldByName("VALOR").SetAsFloat(20);
  ds->FieldByName("DATA").Clear();
  EXPECT_EQ(ds->FieldByName("VALOR").AsFloat(), 20);
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 2);
  ds->Post();
  EXPECT_EQ(ds->VisibleRows()[1], (std::vector<Variant>{Variant(2), Variant("a"), Variant(20.0), Null}));
  ds->Edit();
  ds->FieldByName("NOME").SetAsString("z");
  ds->Cancel();
  EXPECT_EQ(ds->FieldByName("NOME").AsString(), "a");
}

TEST(DatasetEdit, MovingTheCursorPostsAndCancelDropsANewRow) {
  auto ds = Three();
  ds->Edit();
  ds->FieldByName("VALOR").SetAsFloat(9.5);
  ds->Next();
  EXPECT_EQ(ds->GetState(), State::Browse);
  ds->First();
  EXPECT_DOUBLE_EQ(ds->FieldByName("VALOR").AsFloat(), 9.5);

  ds->SetRecNo(3);
  ds->Append();
  EXPECT_FALSE(ds->IsEmpty());
  EXPECT_TRUE(ds->FieldByName("ID").IsNull());
  ds->Cancel();
  EXPECT_EQ(ds->RecordCount(), 3);
  EXPECT_EQ(ds->RecNo(), 3);
  ds->Post();  // nothing pending: no effect
  EXPECT_EQ(ds->RecordCount(), 3);
}

TEST(DatasetEdit, OnNewRecordSetsDefaultsOnTheNewRow) {
  auto ds = Three();
  ds->OnNewRecord.Set(nullptr, [](TnClientDataSet& d) {
    EXPECT_EQ(d.GetState(), State::Insert);
    d.FieldByName("NOME").SetAsString("padrão");
  });
  ds->Append();
  EXPECT_EQ(ds->FieldByName("NOME").AsString(), "padrão");
  ds->FieldByName("ID").SetAsInteger(9);
  ds->Post();
  ds->Last();
  EXPECT_EQ(ds->FieldByName("NOME").AsString(), "padrão");

  ds->OnNewRecord.Set(nullptr, [](TnClientDataSet&) { throw EConvertError("recusado"); });
  EXPECT_THROW(ds->Append(), EConvertError);
  EXPECT_EQ(ds->GetState(), State::Browse);
  EXPECT_EQ(ds->RecordCount(), 4);
}

TEST(DatasetEdit, DeleteAndEmpty) {
  auto ds = Three();
  ds->SetRecNo(2);
  ds->Delete();
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);  // the next row becomes current
  EXPECT_FALSE(ds->Eof());
  ds->Delete();  // the last row: the cursor goes back one and sits at the end
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 1);
  EXPECT_TRUE(ds->Eof());
  ds->Delete();
  EXPECT_TRUE(ds->IsEmpty());
  EXPECT_TRUE(ds->Eof());
  EXPECT_TRUE(ds->Bof());
  EXPECT_THROW(ds->Delete(), EDatabaseError);

  // Edit on an empty dataset starts a new row.
  ds->Edit();
  EXPECT_EQ(ds->GetState(), State::Insert);
  ds->FieldByName("ID").SetAsInteger(7);
  ds->Post();
  EXPECT_EQ(Ids(*ds), std::vector<int>{7});

  // The delete-while-walking loop sees every row once.
  ds = Three();
  for (ds->First(); !ds->Eof();) {
    if (ds->FieldByName("ID").AsInteger() != 2) {
      ds->Delete();
    } else {
      ds->Next();
    }
  }
  EXPECT_EQ(Ids(*ds), std::vector<int>{2});

  ds = Three();
  ds->SetIndexFieldNames("NOME");
  ds->EmptyDataSet();
  EXPECT_TRUE(ds->IsEmpty());
  EXPECT_EQ(ds->FieldCount(), 4);
  EXPECT_EQ(ds->GetIndexFieldNames(), "NOME");
  for (const char* name : {"b", "a"}) {
    ds->Append();
    ds->FieldByName("NOME").SetAsString(name);
    ds->Post();
  }
  ds->First();
  EXPECT_EQ(ds->FieldByName("NOME").AsString(), "a");
}

// Texts of a column share one buffer: rewriting one, shorter or longer, leaves its neighbours as they were, also
// after rows are inserted and deleted around it.
TEST(DatasetEdit, RewrittenTextsLeaveTheirNeighboursAlone) {
  auto ds = Three();
  const auto names = [&ds] {
    std::vector<std::string> out;
    for (ds->First(); !ds->Eof(); ds->Next()) out.push_back(ds->FieldByName("NOME").AsString());
    return out;
  };
  ds->SetRecNo(2);
  for (const char* name : {"alfabeto", "z", "", "ação contábil"}) {
    ds->Edit();
    ds->FieldByName("NOME").SetAsString(name);
    ds->Post();
    EXPECT_EQ(names(), (std::vector<std::string>{"c", name, "b"}));
    ds->SetRecNo(2);
  }
  ds->Insert();
  ds->FieldByName("NOME").SetAsString("novo");
  ds->Post();
  ds->SetRecNo(1);
  ds->Delete();
  EXPECT_EQ(names(), (std::vector<std::string>{"novo", "ação contábil", "b"}));
  ds->SetRecNo(2);
  ds->Edit();
  ds->FieldByName("NOME").Clear();
  ds->Post();
  EXPECT_TRUE(ds->FieldByName("NOME").IsNull());
  EXPECT_EQ(names(), (std::vector<std::string>{"novo", "", "b"}));
}

// Rows appended one by one under an index land where sorting the same rows loaded at once puts them, and read
// back the same values: runs of equal keys, keys before the last row's, repeated texts and nulls.
TEST(DatasetEdit, AppendedRowsMatchTheSameRowsLoadedAndSorted) {
  const std::vector<std::vector<Variant>> rows = {
      {1, "b", 1.5, EncodeDate(2024, 3, 1)},   {2, "b", 2.5, EncodeDate(2024, 3, 1)},
      {3, "a", Null, EncodeDate(2024, 2, 1)},  {4, "ação", 4.0, Null},
      {5, Null, 5.0, EncodeDate(2024, 4, 1)},  {6, "b", 6.0, EncodeDate(2024, 3, 1)},
      {7, "c", -7.0, EncodeDate(2023, 1, 31)}, {8, "c", 8.0, EncodeDate(2023, 1, 31)},
      {9, "a", 9.0, EncodeDate(2024, 2, 1)}};
  const std::vector<TFieldDef> fields = {{"ID", TFieldType::ftInteger},
                                         {"NOME", TFieldType::ftString},
                                         {"VALOR", TFieldType::ftFloat},
                                         {"DATA", TFieldType::ftDateTime}};
  for (const char* index : {"", "NOME", "DATA;NOME", "VALOR"}) {
    SCOPED_TRACE(index);
    TnClientDataSet loaded;
    loaded.Load("", fields, rows);
    loaded.SetIndexFieldNames(index);

    TnClientDataSet appended;
    appended.FieldDefs() = fields;
    appended.CreateDataSet();
    appended.SetIndexFieldNames(index);
    for (const auto& row : rows) {
      appended.Append();
      for (int f = 0; f < 4; ++f) appended.Fields(f).SetValue(row[static_cast<std::size_t>(f)]);
      appended.Post();
      EXPECT_EQ(appended.FieldByName("ID").AsInteger(), row[0].AsInt64());  // the cursor on the posted row
    }
    EXPECT_EQ(appended.VisibleRows(), loaded.VisibleRows());
  }
}

TEST(DatasetEdit, ClosedDatasetRaises) {
  TnClientDataSet ds;
  EXPECT_FALSE(ds.Active());
  EXPECT_TRUE(ds.Eof());
  EXPECT_THROW(ds.First(), EDatabaseError);
  EXPECT_THROW(ds.Append(), EDatabaseError);
  EXPECT_THROW(ds.Edit(), EDatabaseError);
}

}  // namespace
