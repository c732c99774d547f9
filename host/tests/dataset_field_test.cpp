// Fields of the in-memory dataset: lookup, text and number forms, loading, navigation and column maps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/UiCoreLib.h"

namespace {

using host::rtl::EConvertError;
using host::rtl::EDatabaseError;
using host::rtl::EncodeDate;
using host::rtl::EncodeDateTime;
using host::rtl::Null;
using host::rtl::TDateTime;
using host::rtl::Variant;
using namespace host::uicore;

// Loads one integer column N with the values 1 to count in load order, so on every row N equals
// RecNo; a count of 0 gives an open dataset with no rows.
std::unique_ptr<TnClientDataSet> Numbers(int count) {
  std::vector<std::vector<Variant>> rows;
  for (int i = 1; i <= count; ++i) rows.push_back({i});
  auto ds = std::make_unique<TnClientDataSet>();
  ds->Load("select N from T", {{"N", TFieldType::ftInteger}}, std::move(rows));
  return ds;
}

TEST(DatasetField, LookupIgnoresCaseAndUnknownNamesRaise) {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->Load("select CodigoEmpresa, NOME, nome from T",
           {{"CodigoEmpresa", TFieldType::ftInteger}, {"NOME", TFieldType::ftString}, {"nome", TFieldType::ftString}},
           {{1, "primeiro", "segundo"}});
  EXPECT_EQ(ds->CommandText(), "select CodigoEmpresa, NOME, nome from T");
  EXPECT_EQ(ds->GetState(), TnClientDataSet::State::Browse);
  // Lookup ignores case and returns the very field object that Fields(0) returns, not a copy.
  EXPECT_EQ(&ds->FieldByName("CODIGOEMPRESA"), &ds->Fields(0));
  EXPECT_EQ(ds->FieldByName("codigoempresa").FieldName(), "CodigoEmpresa");
  // Both NOME and nome match "Nome"; the first in column order wins, so the value read is
  // "primeiro", not "segundo".
  EXPECT_EQ(ds->FieldByName("Nome").AsString(), "primeiro");  // the first of equal names
  EXPECT_EQ(ds->FindField("CODIGO"), nullptr);
  try {
    ds->FieldByName("CodigoEstab");
    FAIL() << "no exception";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'CodigoEstab' not found");
  }
  // Fields(3) is past the three columns and raises instead of returning a field.
  EXPECT_THROW(ds->Fields(3), EDatabaseError);
}

TEST(DatasetField, TextAndNumberForms) {
  struct Case {
    TFieldType type;
    Variant value;
    std::string text;
    int integer;
    double number;
  };
  // Each case is one stored value and what every reader gives for it. For example, 1234.5 reads as
  // text "1234,5" with a comma and as integer 1235, and -2.5 reads as -3. A date reads as its day
  // number 45382, and 10:30:05 adds 37805/86400 = 0.4375578704. Null reads as empty text and zero.
  const std::vector<Case> cases = {
      {TFieldType::ftInteger, 42, "42", 42, 42.0},
      {TFieldType::ftInteger, -7, "-7", -7, -7.0},
      {TFieldType::ftInteger, Null, "", 0, 0.0},
      {TFieldType::ftFloat, 1234.5, "1234,5", 1235, 1234.5},  // whole numbers round half away from zero
      {TFieldType::ftFloat, -2.5, "-2,5", -3, -2.5},
      {TFieldType::ftFloat, 10.0, "10", 10, 10.0},
      {TFieldType::ftFloat, Null, "", 0, 0.0},
      {TFieldType::ftString, "0561", "0561", 561, 561.0},
      {TFieldType::ftDate, EncodeDate(2024, 3, 31), "31/03/2024", 45382, 45382.0},
      {TFieldType::ftDateTime, EncodeDateTime(2024, 3, 31, 10, 30, 5), "31/03/2024 10:30:05", 45382, 45382.4375578704},
      {TFieldType::ftDateTime, EncodeDate(2024, 3, 31), "31/03/2024", 45382, 45382.0},
      {TFieldType::ftDate, Null, "", 0, 0.0},
  };
  // The form that writes into a buffer replaces what the buffer held.
  std::string buffer = "a text longer than any of the values";
  // Each case gets its own single-column dataset, so one case's type or value cannot leak into the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TnClientDataSet ds;
    ds.Load("", {{"F", c.type}}, {{c.value}});
    const TField& f = ds.Fields(0);
    EXPECT_EQ(f.AsString(), c.text);
    EXPECT_EQ(f.Text(), c.text);
    // The buffer starts longer than every expected text, so this check shows that no tail of the
    // old content survives.
    f.AsString(buffer);
    EXPECT_EQ(buffer, c.text);
    EXPECT_EQ(f.IsNull(), c.value.IsNull());
    EXPECT_EQ(f.AsInteger(), c.integer);
    EXPECT_NEAR(f.AsFloat(), c.number, 1e-9);
  }
  TnClientDataSet ds;
  ds.Load("", {{"D", TFieldType::ftDate}, {"T", TFieldType::ftString}}, {{Null, "abc"}});
  EXPECT_TRUE(ds.Fields(0).AsDateTime().IsZero());  // a null date reads as the zero date
  // "0561" converted to 561 above, but "abc" cannot, so integer reading raises EConvertError
  // instead of giving 0.
  EXPECT_THROW(ds.Fields(1).AsInteger(), EConvertError);
}

TEST(DatasetField, LoadStoresValuesInTheDeclaredTypes) {
  TnClientDataSet ds;
  // The values arrive in other types: 2.0 becomes integer 2, 100 becomes float 100.0, ISO text
  // becomes a date, and "" in the integer column becomes null.
  ds.Load("", {{"I", TFieldType::ftInteger}, {"F", TFieldType::ftFloat}, {"D", TFieldType::ftDate}},
          {{2.0, 100, "2024-03-31"}, {"", 1.5, Null}});
  EXPECT_EQ(ds.Fields(0).Value(), Variant(2));
  EXPECT_EQ(ds.Fields(1).Value(), Variant(100.0));
  EXPECT_EQ(ds.Fields(2).Value(), Variant(EncodeDate(2024, 3, 31)));
  ds.Next();
  EXPECT_TRUE(ds.Fields(0).IsNull());

  try {
    // February 30 is not a real date; the error message quotes the column name 'D'.
    ds.Load("", {{"D", TFieldType::ftDate}}, {{"2024-02-30"}});
    FAIL() << "no exception";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(e.Message().find("'D'"), std::string::npos) << e.Message();
  }
  // The three columns from before the failed load are still there.
  EXPECT_EQ(ds.FieldCount(), 3);  // a failed load leaves the dataset as it was
  // A row with two values against one declared column is refused.
  EXPECT_THROW(ds.Load("", {{"A", TFieldType::ftInteger}}, {{1, 2}}), EDatabaseError);
}

// A text of 16 MB and more is kept whole, loaded, edited in place of a short one or appended, beside the short texts
// of its column.
TEST(DatasetField, TextsOfAnySizeAreKeptWhole) {
  // 2^24 bytes is exactly 16 MB; adding "y" below makes the loaded text one byte longer.
  const std::string longa(std::size_t{1} << 24, 'x');
  TnClientDataSet ds;
  ds.Load("", {{"T", TFieldType::ftString}}, {{"a"}, {longa + "y"}, {"b"}});
  const auto textos = [&] {
    std::vector<std::string> out;
    for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.Fields(0).AsString());
    return out;
  };
  EXPECT_EQ(textos(), (std::vector<std::string>{"a", longa + "y", "b"}));
  // The dataset is reloaded with short texts, so the long text now enters by an edit over "b" and
  // is followed by an appended row.
  ds.Load("", {{"T", TFieldType::ftString}}, {{"a"}, {"b"}});
  ds.Last();
  ds.Edit();
  ds.Fields(0).SetAsString(longa);
  ds.Post();
  ds.Append();
  ds.Fields(0).SetAsString("c");
  ds.Post();
  EXPECT_EQ(textos(), (std::vector<std::string>{"a", longa, "c"}));
}

TEST(DatasetNavigation, FollowsTheUsualCursorRules) {
  enum class Op { First, Next, Prior, Last, RecNo2, RecNo9 };
  struct Step {
    Op op;
    int recNo;
    bool bof;
    bool eof;
  };
  // Each step gives RecNo, Bof and Eof after its operation. Next on row 3 sets Eof but stays on 3,
  // and a further Next changes nothing. Prior on row 1 keeps Bof. Last also sets Eof, and the
  // out-of-range SetRecNo(9) leaves the cursor on row 2.
  const std::vector<Step> steps = {
      {Op::First, 1, true, false},   {Op::Prior, 1, true, false}, {Op::Next, 2, false, false},
      {Op::Next, 3, false, false},   {Op::Next, 3, false, true},  {Op::Next, 3, false, true},
      {Op::Prior, 2, false, false},  {Op::Last, 3, false, true},  {Op::RecNo2, 2, false, false},
      {Op::RecNo9, 2, false, false}, {Op::First, 1, true, false},
  };
  auto ds = Numbers(3);
  EXPECT_EQ(ds->RecNo(), 1);  // a load opens on the first row
  EXPECT_TRUE(ds->Bof());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    switch (steps[i].op) {
      case Op::First:
        ds->First();
        break;
      case Op::Next:
        ds->Next();
        break;
      case Op::Prior:
        ds->Prior();
        break;
      case Op::Last:
        ds->Last();
        break;
      case Op::RecNo2:
        ds->SetRecNo(2);
        break;
      case Op::RecNo9:
        ds->SetRecNo(9);
        break;  // out of range: ignored
    }
    EXPECT_EQ(ds->RecNo(), steps[i].recNo);
    // N matches RecNo by construction, so this check shows the field values follow the cursor.
    EXPECT_EQ(ds->FieldByName("N").AsInteger(), steps[i].recNo);
    EXPECT_EQ(ds->Bof(), steps[i].bof);
    EXPECT_EQ(ds->Eof(), steps[i].eof);
  }
  auto one = Numbers(1);
  one->Next();
  EXPECT_TRUE(one->Eof());
  EXPECT_EQ(one->RecordCount(), 1);

  // With no rows, Bof and Eof are both true, RecNo is 0, and Next, Last and PeekNext do nothing.
  auto none = Numbers(0);
  EXPECT_TRUE(none->Eof());
  EXPECT_TRUE(none->Bof());
  EXPECT_TRUE(none->IsEmpty());
  EXPECT_EQ(none->RecNo(), 0);
  EXPECT_EQ(none->RecordCount(), 0);
  none->Next();
  none->Last();
  EXPECT_TRUE(none->Eof());
  EXPECT_FALSE(none->PeekNext());
}

TEST(DatasetNavigation, ReplaceRowsKeepsFieldsOrderAndFilter) {
  auto ds = Numbers(5);
  TField* n = &ds->FieldByName("N");
  ds->SetIndexFieldNames("N");
  // With the filter "N > 2" the replacement rows read 9, 7, 3: 1 is filtered out and the rest
  // follow the ixDesc order, not the SetIndexFieldNames order.
  ds->IndexDefs().push_back({"ixDesc", "N", "N"});
  ds->SetIndexName("ixDesc");
  ds->SetFilter("N > 2");
  ds->SetFiltered(true);
  ds->Last();
  // Only the rows change: the same field object, the filter, the index and the command text
  // remain, and the cursor returns to row 1.
  ds->ReplaceRows({{Variant(1)}, {Variant(7)}, {Variant(3)}, {Variant(9)}});
  EXPECT_EQ(&ds->FieldByName("N"), n);
  EXPECT_EQ(ds->RecNo(), 1);
  EXPECT_EQ(ds->VisibleRows(), (std::vector<std::vector<Variant>>{{9}, {7}, {3}}));
  EXPECT_EQ(ds->CommandText(), "select N from T");

  // A new load with the same columns keeps the field objects; one with other columns makes new ones.
  ds->Load("select N from T where 1", {{"N", TFieldType::ftInteger}}, {{Variant(4)}});
  // A load whose columns match keeps the field pointer taken before, and the chosen index name
  // survives it.
  EXPECT_EQ(&ds->FieldByName("N"), n);
  EXPECT_EQ(ds->GetIndexName(), "ixDesc");
}

// Binds by name with the same case-insensitive lookup, so "CODIGO" finds the column codigo.
struct Mapa : FieldMapObject {
  TField* Codigo = nullptr;
  TField* Nome = nullptr;
  void Mapear(FieldBinder& bind) override {
    bind("CODIGO", Codigo);
    bind("Nome", Nome);
  }
};

struct MapaFaltando : FieldMapObject {
  TField* Valor = nullptr;
  // VALOR is absent from the test's dataset, so binding this map raises the same error that
  // FieldByName does.
  void Mapear(FieldBinder& bind) override { bind("VALOR", Valor); }
};

TEST(DatasetFieldMap, OneBoundObjectPerClassPerDataset) {
  TnClientDataSet ds;
  ds.Load("", {{"codigo", TFieldType::ftInteger}, {"NOME", TFieldType::ftString}}, {{1, "um"}, {2, "dois"}});
  // GetFieldMap creates and binds the object on first use; later calls on the same dataset return
  // that same object.
  Mapa& map = ds.GetFieldMap<Mapa>();
  EXPECT_EQ(&map, &ds.GetFieldMap<Mapa>());
  EXPECT_EQ(map.Codigo, &ds.FieldByName("codigo"));
  ds.Next();
  // The bound members are field pointers, so after Next they read the new current row.
  EXPECT_EQ(map.Nome->AsString(), "dois");
  try {
    ds.GetFieldMap<MapaFaltando>();
    FAIL() << "no exception";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'VALOR' not found");
  }

  // Another dataset has its own object.
  TnClientDataSet other;
  other.Load("", {{"CODIGO", TFieldType::ftInteger}, {"NOME", TFieldType::ftString}}, {{3, "tres"}});
  EXPECT_NE(&other.GetFieldMap<Mapa>(), &map);
  EXPECT_EQ(other.GetFieldMap<Mapa>().Codigo->AsInteger(), 3);

  // A load with new columns binds the same object to the new fields.
  ds.Load("", {{"NOME", TFieldType::ftString}, {"CODIGO", TFieldType::ftInteger}, {"X", TFieldType::ftFloat}},
          {{"novo", 5, 1.0}});
  // After a load with reordered and extra columns, the same object is kept and rebound: Codigo now
  // reads 5 from the second column.
  EXPECT_EQ(&ds.GetFieldMap<Mapa>(), &map);
  EXPECT_EQ(map.Codigo->AsInteger(), 5);
  EXPECT_EQ(map.Nome->AsString(), "novo");
}

TEST(DatasetCopy, CopiesStructureAndEveryRow) {
  auto source = Numbers(4);
  source->SetIndexFieldNames("N");
  source->SetFilter("N <> 2");
  source->SetFiltered(true);
  TnClientDataSet copy;
  // The source hides row 2 by its filter, yet the copy holds all four rows and none of the command
  // text.
  copy.CopyFrom(*source);
  EXPECT_EQ(copy.CommandText(), "");
  EXPECT_EQ(copy.RecordCount(), 4);
  // An index is set on the copy here before FindKey looks up the row that the source's filter hid.
  copy.SetIndexFieldNames("N");
  EXPECT_TRUE(copy.FindKey({2}));
}

}  // namespace
