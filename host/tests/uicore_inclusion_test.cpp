/*
 * Tests FilterInterval, which turns a semicolon-separated inclusion text into an SQL condition
 * over one or more columns, and CheckInInclusion, which tells whether one value lies in the same
 * inclusion text. Items are single values or two values joined by a dash. The kind 1, 2 or 3
 * decides whether they are read as integers, text or dd/mm/yyyy dates. Anything outside that
 * grammar raises EConvertError naming the item. The table cases pin the exact condition text and
 * the error cases pin the messages of both functions. The SQLite fixture runs each condition
 * against real rows and checks, row by row, that CheckInInclusion agrees with what the condition
 * selected.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/UiCoreLib.h"

namespace {

using host::rtl::EConvertError;
using host::rtl::Variant;
using host::uicore::CheckInInclusion;
using host::uicore::FilterInterval;

// The message of the EConvertError the call raises, or "<no error>".
template <class F>
std::string ConvertErrorOf(F&& call) {
  // Only EConvertError is caught, so any other exception escapes and fails the test instead of
  // being read as a message.
  try {
    call();
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "<no error>";
}

// One row of the condition table: the column list, the inclusion text, its kind, whether the
// result starts with " and ", and the exact text expected.
struct FilterCase {
  const char* columns;
  const char* inclusion;
  int kind;
  bool andPrefix;
  const char* expected;
};

TEST(UiCoreInclusion, BuildsConditionsForEveryKind) {
  // Single items are gathered into one "=" or "in" term placed before the ranges, all joined by
  // "or": "1-5;8;10" gives "in (8, 10)" and then "between 1 and 5". Integers lose leading zeros,
  // text is quoted with apostrophes doubled, and dates become ISO text. Blank items are skipped.
  // Several columns give one parenthesised group each, joined by "or". An inclusion with no items
  // gives an empty string even when the prefix was asked for.
  const FilterCase cases[] = {
      {"CODIGOEMPRESA", "1-5;8;10", 1, false, "(CODIGOEMPRESA in (8, 10) or CODIGOEMPRESA between 1 and 5)"},
      {"D.CHAVEDEBITOFED", "7", 1, true, " and (D.CHAVEDEBITOFED = 7)"},
      {"C", " 0561 ; ; 3 ;", 1, false, "(C in (561, 3))"},
      {"C", "2 - 4;6-9", 1, false, "(C between 2 and 4 or C between 6 and 9)"},
      {"C", "0000", 1, false, "(C = 0)"},
      {"C", "9223372036854775807", 1, false, "(C = 9223372036854775807)"},
      {"RDF.TIPOIMPOSTORETIDO", "24;25;26", 2, true, " and (RDF.TIPOIMPOSTORETIDO in ('24', '25', '26'))"},
      {"C", "A-C; São Paulo", 2, false, "(C = 'São Paulo' or C between 'A' and 'C')"},
      {"C", "O'Brien", 2, false, "(C = 'O''Brien')"},
      {"g.DATALCTOCTR", "15/03/2024", 3, true, " and (g.DATALCTOCTR = '2024-03-15')"},
      {"g.DATALCTOCTR", "1/3/2024-31/3/2024;29/02/2024", 3, false,
       "(g.DATALCTOCTR = '2024-02-29' or g.DATALCTOCTR between '2024-03-01' and '2024-03-31')"},
      {"D.CODIGOEMPRESA;F.CODIGOEMPRESA", "1;2", 1, false,
       "((D.CODIGOEMPRESA in (1, 2)) or (F.CODIGOEMPRESA in (1, 2)))"},
      {" A , _b2 ", "3-4", 1, true, " and ((A between 3 and 4) or (_b2 between 3 and 4))"},
      {"C", "", 1, true, ""},
      {"C", " ; ;  ", 2, false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FilterInterval(c.columns, c.inclusion, c.kind, c.andPrefix, 0), c.expected)
        << c.columns << " / " << c.inclusion;
    // The six-argument overload, with the prefix flag in fifth place, must build exactly the same
    // text as the five-argument one.
    EXPECT_EQ(FilterInterval(c.columns, c.inclusion, c.kind, 0, c.andPrefix, 3), c.expected)
        << c.columns << " / " << c.inclusion;
  }
}

// An inclusion text outside the grammar of its kind and the exact message it must raise.
struct HostileCase {
  const char* inclusion;
  int kind;
  const char* message;
};

TEST(UiCoreInclusion, RejectsItemsOutsideTheGrammarNamingThem) {
  // Each rejected item is quoted whole in the message, trimmed: "3; 1- " names "1-" and not the
  // valid "3". Integers take only ASCII digits that fit a signed 64-bit value, so
  // 9223372036854775807 passes elsewhere but 9223372036854775808 fails. Text items reject control
  // bytes, a 0xFF byte and a dash that does not split into two non-empty parts. Dates need
  // d/m/yyyy with a real calendar day, so 31/02/2024 and 00/01/2024 fail.
  const HostileCase cases[] = {
      {"1;drop table X", 1, "Item inválido no filtro: 'drop table X'"},
      {"9' or 'a'<>'", 1, "Item inválido no filtro: '9' or 'a'<>''"},
      {"3; 1- ", 1, "Item inválido no filtro: '1-'"},
      {"-5", 1, "Item inválido no filtro: '-5'"},
      {"a-b", 1, "Item inválido no filtro: 'a-b'"},
      {"--", 1, "Item inválido no filtro: '--'"},
      {"1/*", 1, "Item inválido no filtro: '1/*'"},
      {"1-2-3", 1, "Item inválido no filtro: '1-2-3'"},
      {"1 2", 1, "Item inválido no filtro: '1 2'"},
      {"+5", 1, "Item inválido no filtro: '+5'"},
      {"1,5", 1, "Item inválido no filtro: '1,5'"},
      {"1e3", 1, "Item inválido no filtro: '1e3'"},
      {"１２", 1, "Item inválido no filtro: '１２'"},  // full-width digits
      {"١٢", 1, "Item inválido no filtro: '١٢'"},      // Arabic-Indic digits
      {"9223372036854775808", 1, "Item inválido no filtro: '9223372036854775808'"},
      {"123456789012345678901234567890", 1, "Item inválido no filtro: '123456789012345678901234567890'"},
      {"--", 2, "Item inválido no filtro: '--'"},
      {"a-", 2, "Item inválido no filtro: 'a-'"},
      {"a-b-c", 2, "Item inválido no filtro: 'a-b-c'"},
      {"a\x01z", 2, "Item inválido no filtro: 'a\x01z'"},
      {"ok;\xff", 2, "Item inválido no filtro: '\xff'"},
      {"31/02/2024", 3, "Item inválido no filtro: '31/02/2024'"},
      {"2024-03-01", 3, "Item inválido no filtro: '2024-03-01'"},
      {"15/03/24", 3, "Item inválido no filtro: '15/03/24'"},
      {"15/03/2024 10:00", 3, "Item inválido no filtro: '15/03/2024 10:00'"},
      {"00/01/2024", 3, "Item inválido no filtro: '00/01/2024'"},
      {"15/03/2024'--", 3, "Item inválido no filtro: '15/03/2024'--'"},
  };
  for (const auto& c : cases) {
    // Both functions must raise the same message; CheckInInclusion must raise for the value 1
    // rather than answer false.
    EXPECT_EQ(ConvertErrorOf([&] { FilterInterval("C", c.inclusion, c.kind, true, 0); }), c.message) << c.inclusion;
    EXPECT_EQ(ConvertErrorOf([&] { CheckInInclusion(Variant(1), c.inclusion, c.kind); }), c.message) << c.inclusion;
  }
}

TEST(UiCoreInclusion, TextItemsAreQuotedLiterals) {
  // As text items, strings rejected as integers become quoted literals: each apostrophe is
  // doubled, so "9' or 'a'<>'" stays one value.
  EXPECT_EQ(FilterInterval("C", "9' or 'a'<>'", 2, false, 0), "(C = '9'' or ''a''<>''')");
  EXPECT_EQ(FilterInterval("C", "1;drop table X", 2, false, 0), "(C in ('1', 'drop table X'))");
  EXPECT_EQ(FilterInterval("C", "1/*", 2, false, 0), "(C = '1/*')");
}

// Columns are split at semicolons or commas, trimmed and checked one by one: a name is an
// identifier with at most one qualifier before a dot. A list of only blanks and separators is
// named whole and trimmed, as ";". Both functions refuse kinds outside 1 to 3 and put the number
// in the message.
TEST(UiCoreInclusion, RejectsBadColumnsAndKinds) {
  EXPECT_EQ(ConvertErrorOf([] { FilterInterval("CODIGOEMPRESA; drop table X", "1", 1, true, 0); }),
            "Coluna inválida no filtro: 'drop table X'");
  EXPECT_EQ(ConvertErrorOf([] { FilterInterval("1A", "1", 1, true, 0); }), "Coluna inválida no filtro: '1A'");
  EXPECT_EQ(ConvertErrorOf([] { FilterInterval("a.b.c", "1", 1, true, 0); }), "Coluna inválida no filtro: 'a.b.c'");
  EXPECT_EQ(ConvertErrorOf([] { FilterInterval("C)--", "1", 1, true, 0); }), "Coluna inválida no filtro: 'C)--'");
  EXPECT_EQ(ConvertErrorOf([] { FilterInterval(" ; ", "1", 1, true, 0); }), "Coluna inválida no filtro: ';'");
  EXPECT_EQ(ConvertErrorOf([] { FilterInterval("C", "1", 4, true, 0); }), "Tipo de inclusão inválido: 4");
  EXPECT_EQ(ConvertErrorOf([] { CheckInInclusion(Variant(1), "1", 0); }), "Tipo de inclusão inválido: 0");
}

TEST(UiCoreInclusion, ChecksMembershipByTheSameGrammar) {
  // EncodeDate gives a value with no time part, which is what the dd/mm/yyyy items below are
  // compared with.
  const auto march15 = host::rtl::EncodeDate(2024, 3, 15);
  // Ranges are inclusive. A null value is outside any inclusion with items, and an inclusion with
  // no items takes every value, null included. Kind 1 compares numbers, so "0007" equals 7, and
  // 7.5 lies in 7-8 but matches neither 7 nor 8; text that is no number is simply outside. Kind 2
  // compares text case-sensitively, so "b" is not between "A" and "C". Kind 3 compares whole
  // date-time values, so 15/03/2024 at 10:00 is not 15/03/2024.
  struct Case {
    Variant value;
    const char* inclusion;
    int kind;
    bool expected;
  } cases[] = {
      {Variant(3), "1-5;8", 1, true},
      {Variant(8), "1-5;8", 1, true},
      {Variant(6), "1-5;8", 1, false},
      {Variant("0007"), "7", 1, true},
      {Variant("x"), "7", 1, false},
      {Variant(7.5), "7-8", 1, true},
      {Variant(7.5), "7;8", 1, false},
      {Variant(), "1-5", 1, false},
      {Variant(), "", 1, true},
      {Variant(99), " ; ", 1, true},
      {Variant(std::int64_t{9223372036854775807}), "9223372036854775807", 1, true},
      {Variant("B"), "A-C", 2, true},
      {Variant("b"), "A-C", 2, false},
      {Variant(0), "0;1", 2, true},
      {Variant("O'Brien"), "O'Brien", 2, true},
      {Variant(march15), "01/03/2024-31/03/2024", 3, true},
      {Variant(march15), "15/3/2024", 3, true},
      {Variant(host::rtl::EncodeDateTime(2024, 3, 15, 10, 0, 0)), "15/03/2024", 3, false},
      {Variant(host::rtl::EncodeDate(2024, 4, 1)), "01/03/2024-31/03/2024", 3, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckInInclusion(c.value, c.inclusion, c.kind), c.expected)
        << c.value.AsString() << " in " << c.inclusion;
}

// A few rows in SQLite: the conditions select what CheckInInclusion includes, and hostile texts stay literals.
class UiCoreInclusionDatabase : public ::testing::Test {
protected:
  // Each test gets a fresh in-memory database. The rows mix numbers, text that reads as SQL, and
  // ISO dates stored as text at the edges of March and on 29/02.
  void SetUp() override {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    db_.reset(raw);
    Exec(
        "create table DEBITO (CODIGOEMPRESA integer, SITUACAO integer, NOME varchar(40), DATALCTOCTR date);"
        "insert into DEBITO values (1, 0, 'A', '2024-03-01'), (2, 1, 'O''Brien', '2024-03-15'),"
        " (5, 2, '9'' or ''a''<>''', '2024-03-31'), (8, 0, 'x', '2024-04-01'), (10, 3, 'drop table X', '2024-02-29');");
  }

  // sqlite3_exec runs every statement in the text; its error string is copied before sqlite3_free
  // so the assertion can still print it.
  void Exec(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    ASSERT_EQ(rc, SQLITE_OK) << message << "\n" << sql;
  }

  // One table row: its company code and the tested column's value as SQLite returned it, either an
  // integer or text.
  struct Row {
    std::int64_t code;
    Variant value;
  };

  // The company codes of the rows the condition selects, and every row with its value of the column.
  std::vector<std::int64_t> Select(const std::string& column, const std::string& condition, std::vector<Row>& rows) {
    sqlite3_stmt* raw = nullptr;
    // The condition sits in the select list, so it yields 1 or 0 for every row instead of
    // filtering, and every row can also be checked with CheckInInclusion. Ordering by the first
    // column makes the selected codes ascending.
    const std::string sql = "select CODIGOEMPRESA, " + column + ", " + condition + " from DEBITO order by 1";
    EXPECT_EQ(sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK) << sql;
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt(raw, &sqlite3_finalize);
    std::vector<std::int64_t> selected;
    // When prepare fails, raw stays null and the loop is skipped, leaving the failure to the
    // EXPECT above.
    while (raw != nullptr && sqlite3_step(raw) == SQLITE_ROW) {
      Row row{sqlite3_column_int64(raw, 0), Variant()};
      // Only integer storage becomes an int64 Variant; everything else, the dates included, is
      // read as text.
      if (sqlite3_column_type(raw, 1) == SQLITE_INTEGER) {
        row.value = Variant(static_cast<std::int64_t>(sqlite3_column_int64(raw, 1)));
      } else {
        row.value = Variant(std::string(reinterpret_cast<const char*>(sqlite3_column_text(raw, 1))));
      }
      // A nonzero third column means the condition held for the row.
      if (sqlite3_column_int(raw, 2) != 0) selected.push_back(row.code);
      rows.push_back(std::move(row));
    }
    return selected;
  }

  // Closed by sqlite3_close when the fixture is destroyed; empty until SetUp opens the database.
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, &sqlite3_close};
};

TEST_F(UiCoreInclusionDatabase, ConditionsSelectWhatCheckInInclusionIncludes) {
  // SITUACAO is an integer column compared with quoted text items. SQLite applies the column's
  // numeric affinity to the literals, so the rows with 0 and 2 (codes 1, 5 and 8) are selected.
  // The NOME cases select only rows whose name is exactly one of the texts, apostrophes and SQL
  // words included.
  struct Case {
    const char* column;
    const char* inclusion;
    int kind;
    std::vector<std::int64_t> expected;
  } cases[] = {
      {"CODIGOEMPRESA", "1-5;8", 1, {1, 2, 5, 8}},
      {"SITUACAO", "0;2", 2, {1, 5, 8}},
      {"NOME", "9' or 'a'<>'", 2, {5}},
      {"NOME", "drop table X;O'Brien", 2, {2, 10}},
      {"NOME", "1;drop table X", 2, {10}},
      {"DATALCTOCTR", "01/03/2024-31/03/2024", 3, {1, 2, 5}},
      {"DATALCTOCTR", "29/02/2024", 3, {10}},
  };
  for (const auto& c : cases) {
    std::vector<Row> rows;
    const auto condition = FilterInterval(c.column, c.inclusion, c.kind, false, 0);
    EXPECT_EQ(Select(c.column, condition, rows), c.expected) << condition;
    for (const auto& row : rows) {
      Variant value = row.value;
      // Dates come back as ISO text and are turned into date values, so CheckInInclusion compares
      // them as kind 3 expects.
      if (c.kind == 3) {
        host::rtl::TDateTime date;
        ASSERT_TRUE(host::rtl::TryIsoToDate(row.value.AsString(), date));
        value = Variant(date);
      }
      // The expected list is the truth for both functions: a row is included exactly when its code
      // is listed.
      const bool selected = std::find(c.expected.begin(), c.expected.end(), row.code) != c.expected.end();
      EXPECT_EQ(CheckInInclusion(value, c.inclusion, c.kind), selected) << c.inclusion << " row " << row.code;
    }
  }
  std::vector<Row> rows;
  // A condition of 1 selects every row, showing the table still holds its five rows after all the
  // conditions ran.
  EXPECT_EQ(Select("NOME", "1", rows).size(), 5u);
}

}  // namespace
