// The dataset filter: the expression language, its literals as the filter-literal writer produces them, and how
// navigation, counts and edits see a filtered dataset.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/UiCoreLib.h"

namespace {

using host::rtl::EDatabaseError;
using host::rtl::EncodeDate;
using host::rtl::EncodeDateTime;
using host::rtl::Null;
using host::rtl::Variant;
using namespace host::uicore;

// Postings: ID, CODIGOEMPRESA, CHAVEORIGEM (text), SEQ, CHAVEDEBITOFED, VALOR, DATA (date), NOME, HORA (date-time)
std::unique_ptr<TnClientDataSet> Postings() {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->Load("select * from LCTO",
           {{"ID", TFieldType::ftInteger},
            {"CODIGOEMPRESA", TFieldType::ftInteger},
            {"CHAVEORIGEM", TFieldType::ftString},
            {"SEQ", TFieldType::ftInteger},
            {"CHAVEDEBITOFED", TFieldType::ftInteger},
            {"VALOR", TFieldType::ftFloat},
            {"DATA", TFieldType::ftDate},
            {"NOME", TFieldType::ftString},
            {"HORA", TFieldType::ftDateTime}},
           {
               {1, 1, "10", 2, 123, 10.5, EncodeDate(2024, 3, 31), "D'Ávila", EncodeDateTime(2024, 3, 31, 10, 0, 0)},
               {2, 1, "10", 1, 123, 100.0, EncodeDate(2024, 1, 1), "Ana", EncodeDateTime(2024, 3, 31, 0, 0, 0)},
               {3, 1, "11", 2, 124, Null, EncodeDate(2024, 4, 1), Null, Null},
               {4, 2, "10", 2, 123, -3.25, Null, "ana", Null},
               {5, 1, Null, Null, Null, 0.0, EncodeDate(2023, 12, 31), "Zé", Null},
           });
  return ds;
}

std::vector<int> Ids(TnClientDataSet& ds) {
  std::vector<int> ids;
  for (ds.First(); !ds.Eof(); ds.Next()) ids.push_back(ds.FieldByName("ID").AsInteger());
  return ids;
}

TEST(DatasetFilter, EvaluatesExpressions) {
  struct Case {
    std::string expression;
    std::vector<int> ids;
  };
  const std::vector<Case> cases = {
      {"CODIGOEMPRESA = 1 and CHAVEORIGEM = 10 and SEQ = 2", {1}},
      {"CODIGOEMPRESA = 1 and CHAVEORIGEM = '10' and SEQ = 2", {1}},
      {"ChaveDebitoFed = 123", {1, 2, 4}},
      {"chavedebitofed <> 123", {3}},  // a null never satisfies a comparison
      {"SEQ = '2'", {1, 3, 4}},        // a text literal against an integer field
      {"VALOR >= 10.5", {1, 2}},
      {"VALOR < 1e2", {1, 4, 5}},
      {"VALOR > -3.25 and VALOR <= 0", {5}},
      {"VALOR = -3.25", {4}},
      {"DATA = '2024-03-31'", {1}},
      {"DATA > '2024-01-01' and DATA <= '2024-03-31'", {1}},
      {"DATA >= '01/01/2024'", {1, 2, 3}},
      {"HORA = '2024-03-31 10:00:00'", {1}},
      {"HORA < '2024-03-31 10:00:00'", {2}},
      {"NOME = 'D''Ávila'", {1}},
      {"NOME = 'ana'", {4}},
      {"NOME < 'B'", {2, 4}},  // by collation: "ana" and "Ana" sort before "B", "D'Ávila" and "Zé" after
      {"NOME is null", {3}},
      {"NOME is not null", {1, 2, 4, 5}},
      {"NOME = null", {3}},
      {"NOME <> NULL", {1, 2, 4, 5}},
      {"not (SEQ = 2)", {2, 5}},                             // not of a comparison with null holds
      {"SEQ = 1 or SEQ = 2 and CODIGOEMPRESA = 2", {2, 4}},  // and binds tighter than or
      {"(SEQ = 1 or SEQ = 2) and CODIGOEMPRESA = 2", {4}},
      {"NOT(SEQ=2)AND(ID<>5)", {2}},
      {"((not not SEQ = 1))", {2}},
      {"[Nome] = 'Zé'", {5}},
      {"ID = CODIGOEMPRESA", {1}},
      {"1 = ID", {1}},
      {"", {1, 2, 3, 4, 5}},
      {"   ", {1, 2, 3, 4, 5}},
  };
  auto ds = Postings();
  ds->SetFiltered(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    ds->SetFilter(c.expression);
    EXPECT_EQ(Ids(*ds), c.ids);
    EXPECT_EQ(ds->RecordCount(), static_cast<int>(c.ids.size()));
  }
}

TEST(DatasetFilter, InvalidExpressionsRaiseNamingTheExpression) {
  const std::vector<std::string> invalid = {
      "SEQ =",       "SEQ = 'abc",  "FOO = 1",         "SEQ 1",       "(SEQ = 1", "SEQ = 1)",
      "SEQ = 1 and", "SEQ = 1.2.3", "DATA = 'xyz'",    "SEQ = 'abc'", "SEQ is 1", "and SEQ = 1",
      "SEQ == 1",    "SEQ",         "SEQ = 1 SEQ = 2", "[SEQ = 1",    "SEQ = ;",  "NOME like 'a%'",
  };
  auto ds = Postings();
  ds->SetFilter("SEQ = 2");
  ds->SetFiltered(true);
  for (const std::string& expression : invalid) {
    SCOPED_TRACE(expression);
    try {
      ds->SetFilter(expression);
      ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError& e) {
      EXPECT_NE(e.Message().find("\"" + expression + "\""), std::string::npos) << e.Message();
    }
    // The filter in force stays.
    EXPECT_EQ(ds->GetFilter(), "SEQ = 2");
    EXPECT_EQ(Ids(*ds), (std::vector<int>{1, 3, 4}));
  }
  try {
    ds->SetFilter("FOO = 1");
    ADD_FAILURE() << "an unknown field was accepted";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(e.Message().find("Field 'FOO' not found"), std::string::npos) << e.Message();
  }
  // Nesting is bounded instead of exhausting the stack.
  EXPECT_THROW(ds->SetFilter(std::string(100000, '(') + "SEQ = 2" + std::string(100000, ')')), EDatabaseError);

  // An invalid text set while filtering is off raises when filtering is switched on.
  ds->SetFiltered(false);
  ds->SetFilter("SEQ =");
  EXPECT_THROW(ds->SetFiltered(true), EDatabaseError);
  EXPECT_FALSE(ds->GetFiltered());
  EXPECT_EQ(ds->RecordCount(), 5);
}

// The filter literal writer and the filter agree on every kind of value.
TEST(DatasetFilter, AcceptsTheLiteralsOfValorParaFiltro) {
  struct Case {
    const char* field;
    Variant value;
    std::vector<int> ids;
  };
  const std::vector<Case> cases = {
      {"CHAVEDEBITOFED", 124, {3}},
      {"CHAVEORIGEM", "11", {3}},
      {"NOME", "D'Ávila", {1}},
      {"VALOR", -3.25, {4}},
      {"VALOR", 100.0, {2}},
      {"DATA", EncodeDate(2023, 12, 31), {5}},
      {"HORA", EncodeDateTime(2024, 3, 31, 10, 0, 0), {1}},
      {"NOME", Null, {3}},
  };
  auto ds = Postings();
  ds->SetFiltered(true);
  for (const Case& c : cases) {
    const std::string expression = std::string(c.field) + " = " + ValorParaFiltro(c.value);
    SCOPED_TRACE(expression);
    ds->SetFilter(expression);
    EXPECT_EQ(Ids(*ds), c.ids);
  }
}

TEST(DatasetFilter, NavigationCountsAndEditsSeeOnlyVisibleRows) {
  auto ds = Postings();
  ds->SetFilter("CODIGOEMPRESA = 1 and SEQ = 2");
  EXPECT_EQ(ds->RecordCount(), 5);  // not filtered yet
  ds->Last();
  ds->SetFiltered(true);
  EXPECT_EQ(ds->RecNo(), 1);  // a new filter starts on the first row
  EXPECT_EQ(ds->RecordCount(), 2);
  ds->Last();
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);
  EXPECT_FALSE(ds->PeekNext());
  ds->First();
  ASSERT_TRUE(ds->PeekNext());
  EXPECT_EQ(ds->PeekNext()->Value(0), Variant(3));
  EXPECT_EQ(ds->VisibleRows().size(), 2u);

  // An edit that takes the current row out of the filter leaves the cursor on the next visible row.
  ds->Edit();
  ds->FieldByName("SEQ").SetAsInteger(7);
  ds->Post();
  EXPECT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);
  // A new row that does not pass the filter is kept but not shown.
  ds->Append();
  ds->FieldByName("ID").SetAsInteger(6);
  ds->FieldByName("CODIGOEMPRESA").SetAsInteger(9);
  ds->Post();
  EXPECT_EQ(Ids(*ds), (std::vector<int>{3}));
  ds->Append();
  ds->FieldByName("ID").SetAsInteger(7);
  ds->FieldByName("CODIGOEMPRESA").SetAsInteger(1);
  ds->FieldByName("SEQ").SetAsInteger(2);
  ds->Post();
  EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 7);
  EXPECT_EQ(Ids(*ds), (std::vector<int>{3, 7}));

  ds->SetFiltered(false);
  EXPECT_EQ(Ids(*ds), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // Refreshed rows keep the filter.
  ds->SetFiltered(true);
  ds->ReplaceRows({{8, 1, "x", 2, 1, 1.0, Null, Null, Null}, {9, 2, "x", 2, 1, 1.0, Null, Null, Null}});
  EXPECT_EQ(Ids(*ds), (std::vector<int>{8}));
}

// Filters on the same fields one after the other (as a report selecting the rows of each key in turn) show the same
// rows in the active order as the first such filter, and see every change of the rows and of the order.
TEST(DatasetFilter, EqualityFiltersRepeatedOnTheSameFieldsFindTheSameRows) {
  struct Case {
    std::string expression;
    std::vector<int> ids;
  };
  const std::vector<Case> cases = {
      {"CODIGOEMPRESA = 1 and CHAVEORIGEM = '10' and SEQ = 2", {1}},
      {"CODIGOEMPRESA = 1 and CHAVEORIGEM = '11' and SEQ = 2", {3}},
      {"CODIGOEMPRESA = 2 and CHAVEORIGEM = '10' and SEQ = 2", {4}},
      {"CODIGOEMPRESA = 1 and CHAVEORIGEM = '10' and SEQ = 9", {}},
      {"CODIGOEMPRESA = 1 and CHAVEORIGEM = null and SEQ = 2", {}},
      {"CODIGOEMPRESA = 1 and CHAVEORIGEM = '10' and SEQ = '1'", {2}},
      {"CHAVEDEBITOFED = 123 and VALOR > 0", {1, 2}},  // an equality beside other terms
      {"123 = CHAVEDEBITOFED and VALOR < 0", {4}},
      {"CHAVEDEBITOFED = 123 or ID = 3", {1, 2, 3, 4}},  // an "or" is read row by row
      {"NOME = 'ana'", {4}},                             // texts equal by collation, case included
      {"NOME = 'Ana'", {2}},
      {"NOME = 'Ze'", {}},
      {"NOME = 'Zé'", {5}},
      {"DATA = '2024-03-31'", {1}},
      {"DATA = '2024-04-01'", {3}},
      {"VALOR = 100", {2}},
      {"VALOR = 0", {5}},
  };
  auto ds = Postings();
  ds->SetFiltered(true);
  for (const std::string order : {"", "NOME;ID", "VALOR"}) {
    ds->SetIndexFieldNames(order);
    for (int round = 0; round < 2; ++round) {
      for (const Case& c : cases) {
        SCOPED_TRACE(order + ": " + c.expression);
        // The rows of a filter set once on a dataset of its own, in the same order.
        auto alone = Postings();
        alone->SetIndexFieldNames(order);
        alone->SetFilter(c.expression);
        alone->SetFiltered(true);
        const std::vector<int> expected = Ids(*alone);
        std::vector<int> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, c.ids);
        ds->SetFilter(c.expression);
        EXPECT_EQ(Ids(*ds), expected);
        ds->SetFilter(c.expression + " ");  // the same fields again
        EXPECT_EQ(Ids(*ds), expected);
      }
    }
  }

  // The rows in the active order: ascending VALOR puts 4 before 1 and 2.
  ds->SetIndexFieldNames("VALOR");
  ds->SetFilter("CHAVEDEBITOFED = 123");
  ds->SetFilter("CHAVEDEBITOFED = 123 ");
  EXPECT_EQ(Ids(*ds), (std::vector<int>{4, 1, 2}));
  ds->SetIndexFieldNames("");
  ds->SetFilter("CHAVEDEBITOFED = 123");
  EXPECT_EQ(Ids(*ds), (std::vector<int>{1, 2, 4}));

  // An edit, a new row, a deletion and a refresh are seen by the next filter on the same fields.
  ds->SetFilter("CHAVEDEBITOFED = 124");
  ds->Edit();
  ds->FieldByName("CHAVEDEBITOFED").SetAsInteger(123);
  ds->Post();
  ds->SetFilter("CHAVEDEBITOFED = 123");
  EXPECT_EQ(Ids(*ds), (std::vector<int>{1, 2, 3, 4}));
  ds->Append();
  ds->FieldByName("ID").SetAsInteger(6);
  ds->FieldByName("CHAVEDEBITOFED").SetAsInteger(124);
  ds->Post();
  ds->SetFilter("CHAVEDEBITOFED = 124");
  EXPECT_EQ(Ids(*ds), (std::vector<int>{6}));
  ds->SetFilter("CHAVEDEBITOFED = 123");
  ds->First();
  ds->Delete();
  ds->SetFilter("CHAVEDEBITOFED = 124");
  ds->SetFilter("CHAVEDEBITOFED = 123");
  EXPECT_EQ(Ids(*ds), (std::vector<int>{2, 3, 4}));
  ds->ReplaceRows({{8, 1, "x", 2, 123, 1.0, Null, Null, Null}, {9, 2, "x", 2, 124, 1.0, Null, Null, Null}});
  EXPECT_EQ(Ids(*ds), (std::vector<int>{8}));
  ds->SetFilter("CHAVEDEBITOFED = 124");
  EXPECT_EQ(Ids(*ds), (std::vector<int>{9}));
}

// Filters set one after another, many written alike with other constants, show and raise exactly as each one
// compiled on a dataset of its own.
TEST(DatasetFilter, FiltersSetInSequenceActAsEachCompiledAfresh) {
  const std::vector<std::string> sequence = {
      "CODIGOEMPRESA = 1 and CHAVEORIGEM = '10' and SEQ = 2",
      "CODIGOEMPRESA = 1 and CHAVEORIGEM = '11' and SEQ = 2",
      "CODIGOEMPRESA = 2 and CHAVEORIGEM = '10' and SEQ = 2",
      "CODIGOEMPRESA = 1 and CHAVEORIGEM = 'D''10' and SEQ = 2",
      "CODIGOEMPRESA = 1 and CHAVEORIGEM = '10' and SEQ = 'x'",  // no integer: raises, the last filter stays
      "CODIGOEMPRESA = 1 and CHAVEORIGEM = '10' and SEQ = 1.2.3",
      "CODIGOEMPRESA = 1 and CHAVEORIGEM = '10' and SEQ = '1'",
      "CODIGOEMPRESA = 1 and CHAVEORIGEM = '10' and SEQ = ' 2 '",
      "CODIGOEMPRESA = 1 and CHAVEORIGEM = 10 and SEQ = 1",  // a number against a text field
      "CODIGOEMPRESA = 1 and CHAVEORIGEM = 11 and SEQ = 2",
      "CODIGOEMPRESA = 1 and CHAVEORIGEM = '10' and SEQ = '1",
      "CODIGOEMPRESA = 1 and CHAVEORIGEM = null and SEQ = 2",
      "CODIGOEMPRESA = 1 AND CHAVEORIGEM = '10' and SEQ = 1",
      "codigoempresa = 1 and [CHAVEORIGEM] = '10' and SEQ = 1",
      "codigoempresa = 1 and [ CHAVEORIGEM ] = '10' and SEQ = 2",
      "codigoempresa = 1 and [CHAVEORIGEMX] = '10' and SEQ = 2",
      "CODIGOEMPRESA = 1\tand CHAVEORIGEM = 'D''10'''\r\nand SEQ = 2",
      "CODIGOEMPRESA = 1\tand CHAVEORIGEM = '''' and SEQ = 2",
      "VALOR > -3.25 and VALOR <= 0",
      "VALOR > -1e2 and VALOR <= 10.5",
      "VALOR > - 200 and VALOR <= 100",
      "VALOR > -x and VALOR <= 100",
      "DATA = '2024-03-31'",
      "DATA = '01/04/2024'",
      "DATA = 'xyz'",
      "DATA = '2023-12-31'",
      "HORA < '2024-03-31 10:00:00'",
      "HORA < '2024-03-31 10:00:01'",
      "1 < null or ID = 3",
      "1.2.3 < null or ID = 3",
      "2 < null or ID = 4",
      "5 = null or ID = 1",
      "null = 5 or ID = 2",
      "NOME = 'ana' or NOME = 'Zé'",
      "NOME = 'Ana' or NOME = ''",
      "FOO = 1 or NOME = ''",
      "NOME = null",
      "NOME = [null]",  // a field of that name, not the keyword
      "ID in (1)",
      "ID = 1 ID = 2",
      "ID = 3",
  };
  const auto outcome = [](TnClientDataSet& ds, const std::string& expression) {
    try {
      ds.SetFilter(expression);
    } catch (const EDatabaseError& e) {
      return e.Message();
    }
    std::string shown;
    for (int id : Ids(ds)) shown += std::to_string(id) + " ";
    return shown;
  };
  auto ds = Postings();
  ds->SetFiltered(true);
  std::string inForce;
  for (const std::string& expression : sequence) {
    SCOPED_TRACE(expression);
    auto fresh = Postings();
    fresh->SetFiltered(true);
    const std::string expected = outcome(*fresh, expression);
    EXPECT_EQ(outcome(*ds, expression), expected);
    if (fresh->GetFilter() == expression) inForce = expression;
    EXPECT_EQ(ds->GetFilter(), inForce);
    // A text that raised leaves the filter before it showing its rows.
    auto before = Postings();
    before->SetFiltered(true);
    before->SetFilter(inForce);
    EXPECT_EQ(Ids(*ds), Ids(*before));
  }
}

TEST(DatasetFilter, EmptyResultHasEofAndBof) {
  auto ds = Postings();
  ds->SetFilter("ID > 100");
  ds->SetFiltered(true);
  EXPECT_TRUE(ds->Eof());
  EXPECT_TRUE(ds->Bof());
  EXPECT_TRUE(ds->IsEmpty());
  EXPECT_EQ(ds->RecNo(), 0);
  EXPECT_TRUE(ds->FieldByName("ID").IsNull());
  EXPECT_EQ(ds->FieldByName("NOME").AsString(), "");
}

}  // namespace

// A long chain of "or" (as a filter listing many keys) is evaluated and freed without deep recursion.
TEST(DatasetFilter, ALongChainOfTermsNeedsNoDeepRecursion) {
  host::uicore::TnClientDataSet ds;
  ds.Load("", {{"ID", host::uicore::TFieldType::ftInteger}}, {{host::rtl::Variant(7)}, {host::rtl::Variant(200001)}});
  std::string filter = "ID = 0";
  for (int i = 1; i <= 200000; ++i) filter += " or ID = " + std::to_string(i);
  ds.SetFilter(filter);
  ds.SetFiltered(true);
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 7);
}
