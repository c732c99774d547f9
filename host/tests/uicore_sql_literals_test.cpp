/*
 * Tests ValorParaSQL and ValorParaFiltro, which write a Variant as an SQL literal. It also tests
 * the ValorParaSQL overloads that first convert to a field type or write a whole "field operator
 * literal" term. Numbers are written in plain decimal and text and dates are quoted. Values with
 * no literal raise EConvertError. The SQLite fixture reads each literal back to show it stands for
 * the same value.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "host/UiCoreLib.h"

namespace {

using host::rtl::EConvertError;
using host::rtl::EncodeDate;
using host::rtl::EncodeDateTime;
using host::rtl::Variant;
using host::uicore::TFieldType;
using host::uicore::ValorParaFiltro;
using host::uicore::ValorParaSQL;

TEST(UiCoreSqlLiterals, WritesEachKindOfValue) {
  const struct {
    Variant value;
    // Doubles are written with no exponent and no trailing zeros, so 1e-7 is written 0.0000001 and
    // 10.0 is written 10. Negative zero is written 0, and booleans become 1 and 0. A date with no
    // time becomes 'yyyy-mm-dd' and one with a time 'yyyy-mm-dd hh:mm:ss'. Apostrophes in text are
    // doubled. Both functions must agree on every case.
    const char* expected;
  } cases[] = {
      {Variant(), "null"},
      {Variant(561), "561"},
      {Variant(std::int64_t{-9223372036854775807 - 1}), "-9223372036854775808"},
      {Variant(10.0), "10"},
      {Variant(1234.56), "1234.56"},
      {Variant(0.1), "0.1"},
      {Variant(-0.0), "0"},
      {Variant(-2.5), "-2.5"},
      {Variant(1e-7), "0.0000001"},
      {Variant(1e20), "100000000000000000000"},
      {Variant("abc"), "'abc'"},
      {Variant(""), "''"},
      {Variant("9' or 'a'<>'"), "'9'' or ''a''<>'''"},
      {Variant("São João"), "'São João'"},
      {Variant(EncodeDate(2024, 3, 15)), "'2024-03-15'"},
      {Variant(EncodeDateTime(2024, 3, 15, 8, 5, 9)), "'2024-03-15 08:05:09'"},
      {Variant(true), "1"},
      {Variant(false), "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValorParaSQL(c.value), c.expected);
    EXPECT_EQ(ValorParaFiltro(c.value), c.expected);
  }
}

// Infinity, NaN, a string holding a NUL byte and an array each raise EConvertError in both
// functions.
TEST(UiCoreSqlLiterals, RejectsValuesWithoutASafeLiteral) {
  const Variant values[] = {Variant(std::numeric_limits<double>::infinity()),
                            Variant(std::numeric_limits<double>::quiet_NaN()), Variant(std::string("a\0b", 3)),
                            host::rtl::VarArrayOf({1, 2})};
  for (const auto& value : values) {
    EXPECT_THROW(ValorParaSQL(value), EConvertError);
    EXPECT_THROW(ValorParaFiltro(value), EConvertError);
  }
}

// The value is converted to the field type before it is written. "0561" as an integer becomes 561.
// A float takes a comma as its decimal mark, so "1.5" is refused. ftDate drops the time and
// ftDateTime adds the seconds. 2 as a boolean is written 1, and null stays null whatever the type.
// Text that is not a whole value of the type raises.
TEST(UiCoreSqlLiterals, ConvertsToTheFieldTypeFirst) {
  EXPECT_EQ(ValorParaSQL(Variant("0561"), TFieldType::ftInteger), "561");
  EXPECT_EQ(ValorParaSQL(Variant("1234,5"), TFieldType::ftFloat), "1234.5");
  EXPECT_EQ(ValorParaSQL(Variant(12), TFieldType::ftString), "'12'");
  EXPECT_EQ(ValorParaSQL(Variant("15/03/2024"), TFieldType::ftDate), "'2024-03-15'");
  EXPECT_EQ(ValorParaSQL(Variant(EncodeDateTime(2024, 3, 15, 10, 0, 0)), TFieldType::ftDate), "'2024-03-15'");
  EXPECT_EQ(ValorParaSQL(Variant("15/03/2024 10:30"), TFieldType::ftDateTime), "'2024-03-15 10:30:00'");
  EXPECT_EQ(ValorParaSQL(Variant(2), TFieldType::ftBoolean), "1");
  EXPECT_EQ(ValorParaSQL(Variant(), TFieldType::ftInteger), "null");
  EXPECT_EQ(ValorParaSQL(Variant("x'y"), TFieldType::ftUnknown), "'x''y'");
  EXPECT_THROW(ValorParaSQL(Variant("1 or 1=1"), TFieldType::ftInteger), EConvertError);
  EXPECT_THROW(ValorParaSQL(Variant("1.5"), TFieldType::ftFloat), EConvertError);
  EXPECT_THROW(ValorParaSQL(Variant("31/02/2024"), TFieldType::ftDate), EConvertError);
}

TEST(UiCoreSqlLiterals, FieldFormWritesNameOperatorAndLiteral) {
  // A one-row dataset gives real fields with names, types and posted values for the term form.
  host::uicore::TnClientDataSet ds;
  ds.FieldDefs() = {{"CODIGOEMPRESA", TFieldType::ftInteger, 0},
                    {"NOME", TFieldType::ftString, 40},
                    {"DATALCTOCTR", TFieldType::ftDate, 0}};
  ds.CreateDataSet();
  ds.Append();
  ds.FieldByName("CODIGOEMPRESA").SetAsInteger(7);
  ds.FieldByName("NOME").SetAsString("O'Brien");
  ds.FieldByName("DATALCTOCTR").SetAsDateTime(EncodeDate(2024, 3, 15));
  ds.Post();

  EXPECT_EQ(ValorParaSQL(ds.FieldByName("CODIGOEMPRESA"), "="), "CODIGOEMPRESA = 7");
  // The operator is trimmed, lowercased and set between single spaces. An empty operator, "==",
  // anything carrying more than an operator, ";" and "in" are refused.
  EXPECT_EQ(ValorParaSQL(ds.FieldByName("NOME"), " LIKE "), "NOME like 'O''Brien'");
  EXPECT_EQ(ValorParaSQL(ds.FieldByName("DATALCTOCTR"), ">="), "DATALCTOCTR >= '2024-03-15'");
  for (const char* op : {"", "==", "= 1 or 1 =", ";", "in"})
    EXPECT_THROW(ValorParaSQL(ds.FieldByName("CODIGOEMPRESA"), op), EConvertError) << op;
}

// The literals read back in SQLite as the values they stand for.
class UiCoreSqlLiteralsDatabase : public ::testing::Test {
protected:
  // Each test opens its own in-memory database; no table is needed because each literal is
  // selected alone.
  void SetUp() override {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    db_.reset(raw);
  }

  // "select <literal>" prepared and stepped to its one row.
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> SelectLiteral(const std::string& literal) {
    // Returns the statement stepped to its one row, or a null pointer when prepare failed, so the
    // caller's ASSERT stops before a column is read.
    const std::string sql = "select " + literal;
    sqlite3_stmt* raw = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK) << sql;
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt(raw, &sqlite3_finalize);
    if (raw != nullptr) {
      EXPECT_EQ(sqlite3_step(raw), SQLITE_ROW) << sql;
    }
    return stmt;
  }

  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, &sqlite3_close};
};

TEST_F(UiCoreSqlLiteralsDatabase, LiteralsReadBackAsTheirValues) {
  for (const double value :
       {0.1, 1234.56, 10.0, -2.5, 1.0 / 3.0, 1e-7, 123456789.123, 5e-324, 1.7976931348623157e308}) {
    const auto stmt = SelectLiteral(ValorParaSQL(Variant(value)));
    ASSERT_NE(stmt, nullptr);
    EXPECT_EQ(sqlite3_column_double(stmt.get(), 0), value) << ValorParaSQL(Variant(value));
  }
  // Text with apostrophes, a semicolon and a comment marker must come back unchanged, so it stayed
  // one literal.
  const std::string text = "9' or 'a'<>'; drop table X; --";
  const auto stmt = SelectLiteral(ValorParaSQL(Variant(text)));
  ASSERT_NE(stmt, nullptr);
  EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)), text);
}

}  // namespace
