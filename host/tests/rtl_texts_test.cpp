// Texts: trimming, case, UTF-16 counting, quoting, replacing and the Format subset.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "host/Rtl.h"

namespace {

using namespace host::rtl;

// Each row gives the input, then what Trim, TrimLeft and TrimRight must return. Tab, carriage
// return, newline and the control bytes \x01 and \x1f are dropped like spaces. The no-break space
// U+00A0 and the UTF-8 bytes of accented letters stay, so "ação " loses only its trailing space.
TEST(RtlTexts, TrimFamilyDropsBlanksAndControlCharacters) {
  struct Case {
    const char* text;
    const char* both;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {" \t a b \r\n", "a b", "a b \r\n", " \t a b"},
      {"\x01x\x1f", "x", "x\x1f", "\x01x"},
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"ação ", "ação", "ação ", "ação"},
      {"\u00a0x\u00a0", "\u00a0x\u00a0", "\u00a0x\u00a0", "\u00a0x\u00a0"},  // no-break space is no blank
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Trim(c.text), c.both) << c.text;
    EXPECT_EQ(TrimLeft(c.text), c.left) << c.text;
    EXPECT_EQ(TrimRight(c.text), c.right) << c.text;
  }
}

TEST(RtlTexts, CaseMapping) {
  struct Case {
    const char* text;
    const char* upper;      // ASCII only
    const char* lower;      // ASCII only
    const char* ansiUpper;  // Portuguese
  };
  // UpperCase and LowerCase change only ASCII letters. So "ação" becomes "AçãO", with ç and ã left
  // lower case, and "AÇÃO" lowers to "aÇÃo". AnsiUpperCase also maps the Portuguese accented
  // letters. The ordinal sign º and digits stay as they are under all three.
  const Case cases[] = {
      {"ação abc", "AçãO ABC", "ação abc", "AÇÃO ABC"},
      {"SINDICAIS - Funcionário", "SINDICAIS - FUNCIONáRIO", "sindicais - funcionário", "SINDICAIS - FUNCIONÁRIO"},
      {"AÇÃO", "AÇÃO", "aÇÃo", "AÇÃO"},
      {"são joão d'oeste", "SãO JOãO D'OESTE", "são joão d'oeste", "SÃO JOÃO D'OESTE"},
      {"item 1º", "ITEM 1º", "item 1º", "ITEM 1º"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpperCase(c.text), c.upper) << c.text;
    EXPECT_EQ(LowerCase(c.text), c.lower) << c.text;
    EXPECT_EQ(AnsiUpperCase(c.text), c.ansiUpper) << c.text;
  }
}

TEST(RtlTexts, ComparisonsWithoutRegardToCase) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // SameText ignores case for accented letters too, so "Ação" matches "AÇÃO". It never equates an
  // accented letter with its plain one, so "acao" against "ação" is false. A length difference is
  // never equal.
  const Case same[] = {
      {"ABC", "abc", true},
      {"pCodigoEmpresa", "PCODIGOEMPRESA", true},
      {"Ação", "AÇÃO", true},
      {"acao", "ação", false},
      {"abc", "abcd", false},
      {"", "", true},
      {"Funcionário", "FUNCIONÁRIO", true},
  };
  for (const Case& c : same) EXPECT_EQ(SameText(c.a, c.b), c.same) << c.a << " " << c.b;

  // AnsiContainsText is a substring test that ignores case, accents included. An empty needle
  // gives false even against a non-empty text, and an empty text contains nothing.
  const Case contains[] = {
      {"Sindicais - Funcionário", "FUNCIONÁRIO", true},
      {"ÁGUA MINERAL", "água", true},
      {"abc", "B", true},
      {"abc", "d", false},
      {"abc", "", false},
      {"", "a", false},
      {"ação", "acao", false},
  };
  for (const Case& c : contains) EXPECT_EQ(AnsiContainsText(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(RtlTexts, LengthCopyAndPosCountUtf16Units) {
  struct LengthCase {
    const char* text;
    int units;
  };
  // Length counts UTF-16 code units, not bytes or code points. "ação" is 4 although its UTF-8
  // takes 6 bytes, and "€" is 1 unit. The emoji lies outside the Basic Multilingual Plane and
  // takes a surrogate pair, so "a😀b" is 1 + 2 + 1 = 4.
  const LengthCase lengths[] = {{"abc", 3}, {"ação", 4}, {"", 0}, {"€", 1}, {"😀", 2}, {"a😀b", 4}};
  for (const LengthCase& c : lengths) EXPECT_EQ(Length(c.text), c.units) << c.text;

  struct CopyCase {
    const char* text;
    int index;
    int count;
    const char* part;
  };
  // Copy takes a 1-based index in UTF-16 units. An index below 1 acts as 1, so 0 and -5 both give
  // "ab". A count past the end stops at the end, including INT_MAX with no overflow. An index past
  // the length, or a count of zero or less, gives an empty text. In "a😀b", index 2 with count 2
  // takes both surrogate units, and index 4 lands on "b".
  const CopyCase copies[] = {
      {"abcdef", 2, 3, "bcd"},   {"abcdef", 0, 2, "ab"},       {"abcdef", -5, 2, "ab"}, {"abcdef", 5, 10, "ef"},
      {"abcdef", 7, 1, ""},      {"abcdef", 2, 0, ""},         {"abcdef", 2, -1, ""},   {"abcdef", 4, INT_MAX, "def"},
      {"ação", 2, 2, "çã"},      {"ação", 1, INT_MAX, "ação"}, {"a😀b", 2, 2, "😀"},      {"a😀b", 4, 1, "b"},
      {"03/2024", 4, 7, "2024"},
  };
  for (const CopyCase& c : copies) EXPECT_EQ(Copy(c.text, c.index, c.count), c.part) << c.text << " " << c.index;

  struct PosCase {
    const char* sub;
    const char* text;
    int pos;
  };
  // Pos returns the 1-based UTF-16 position of the first match, or 0 when there is none. It is
  // case sensitive, so "A" in "abc" is 0. An empty or longer sub also gives 0. "b" in "a😀b" is at
  // 4 because the emoji counts as two units.
  const PosCase positions[] = {
      {"c", "abc", 3},    {"x", "abc", 0}, {"", "abc", 0},    {"A", "abc", 0},    {"ã", "ação", 3},
      {"ção", "ação", 2}, {"b", "a😀b", 4}, {"-", "01-02", 3}, {"abcd", "abc", 0},
  };
  for (const PosCase& c : positions) EXPECT_EQ(Pos(c.sub, c.text), c.pos) << c.sub << " in " << c.text;
}

// QuotedStr wraps the text in single quotes and doubles each inner quote, as SQL literals require.
// So "''" gives two outer quotes around four inner ones, six in all.
TEST(RtlTexts, QuotedStrDoublesQuotes) {
  EXPECT_EQ(QuotedStr("abc"), "'abc'");
  EXPECT_EQ(QuotedStr("d'água"), "'d''água'");
  EXPECT_EQ(QuotedStr(""), "''");
  EXPECT_EQ(QuotedStr("''"), "''''''");
}

TEST(RtlTexts, StringReplaceFlags) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    ReplaceFlags flags;
    const char* result;
  };
  // First and IgnoreCase replace only the first match; All and AllIgnoreCase replace every one.
  // Matches do not overlap, and the scan resumes after each replacement, so "aaa" with "aa" gives
  // "ba". An empty search text leaves the input unchanged. Ignoring case also folds accented
  // letters, so "AÇÃO" hits both "Ação" and "ação".
  const Case cases[] = {
      {"a-b-c", "-", "+", ReplaceFlags::All, "a+b+c"},
      {"a-b-c", "-", "+", ReplaceFlags::First, "a+b-c"},
      {"aXbxc", "x", "_", ReplaceFlags::All, "aXb_c"},
      {"aXbxc", "x", "_", ReplaceFlags::AllIgnoreCase, "a_b_c"},
      {"aXbxc", "x", "_", ReplaceFlags::IgnoreCase, "a_bxc"},
      {"abc", "", "z", ReplaceFlags::All, "abc"},
      {"aaa", "aa", "b", ReplaceFlags::All, "ba"},
      {"abc", "abc", "", ReplaceFlags::All, ""},
      {"where X in (%:0s)", "%:0s", "1, 2", ReplaceFlags::All, "where X in (1, 2)"},
      {"Ação ação", "AÇÃO", "x", ReplaceFlags::AllIgnoreCase, "x x"},
      {"Ação ação", "ação", "x", ReplaceFlags::All, "Ação x"},
      {"ção", "ã", "a", ReplaceFlags::All, "çao"},
      {"😀a😀", "😀", "-", ReplaceFlags::All, "-a-"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringReplace(c.text, c.from, c.to, c.flags), c.result) << c.text;
  EXPECT_EQ(StringReplace("a.b.c", ".", ""), "abc");  // All by default
}

TEST(RtlTexts, FormatSubset) {
  struct Case {
    const char* pattern;
    VariantArray args;
    const char* text;
  };
  // %s and %d take the next argument in turn. %n: picks argument n, and the next plain hole
  // continues from n+1. So "%1:s %s" over a, b, c gives "b c", and "%s %0:s %s" gives a, a, then
  // b. %% is a literal percent. A float prints with a decimal comma, Null prints as empty text,
  // and upper-case S and D work like lower case. Unused arguments are ignored.
  const Case cases[] = {
      {"%s = %d", {"x", 5}, "x = 5"},
      {"%0:s and %0:s", {"a"}, "a and a"},
      {"%1:s %s", {"a", "b", "c"}, "b c"},
      {"%s %0:s %s", {"a", "b"}, "a a b"},
      {"100%%", {}, "100%"},
      {"%d", {-42}, "-42"},
      {"%d", {std::int64_t{9000000000}}, "9000000000"},
      {"%s", {1.5}, "1,5"},
      {"%s", {Null}, ""},
      {"%s", {7}, "7"},
      {"%S %D", {"a", 1}, "a 1"},
      {"", {}, ""},
      {"no holes", {"unused"}, "no holes"},
      {"CODIGOEMPRESA in (%s) and DATA >= '%s'",
       {"1, 2", "2024-01-01"},
       "CODIGOEMPRESA in (1, 2) and DATA >= '2024-01-01'"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.pattern, c.args), c.text) << c.pattern;
  EXPECT_EQ(Format("%s-%d", {"a", 2}), "a-2");

  struct Bad {
    const char* pattern;
    VariantArray args;
  };
  // Each pattern must raise EConvertError. The cases are: %d given text, a float or Null; a hole
  // with no argument left or an index past the last one; a conversion letter other than s or d; a
  // width, precision or minus flag; a bare or trailing percent; an array argument; an index with
  // no letter; and an index too large for an int.
  const Bad bad[] = {
      {"%d", {"12"}},
      {"%d", {1.5}},
      {"%d", {Null}},
      {"%d", {}},
      {"%s %s", {"a"}},
      {"%2:s", {"a"}},
      {"%x", {1}},
      {"%5d", {1}},
      {"%", {}},
      {"%-s", {"a"}},
      {"%.2d", {1}},
      {"abc %", {1}},
      {"%s", {VarArrayOf({1})}},
      {"%0:", {1}},
      {"%99999999999:s", {1}},
  };
  for (const Bad& c : bad) EXPECT_THROW(Format(c.pattern, c.args), EConvertError) << c.pattern;
}

TEST(RtlTexts, CaseInsensitiveLessOrdersAsciiNames) {
  const CaseInsensitiveLess less;
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  // Two names equal but for case are neither less than the other, and a proper prefix sorts first.
  // "_" sorts before "A", which holds only if letters are compared as lower case: '_' is 95,
  // between 'A'..'Z' (65–90) and 'a'..'z' (97–122).
  const Case cases[] = {
      {"a", "B", true},    {"B", "a", false}, {"abc", "ABC", false}, {"ABC", "abc", false},
      {"ab", "abc", true}, {"_", "A", true},  {"", "a", true},       {"", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(less(c.a, c.b), c.less) << c.a << " < " << c.b;

  // As a map comparator it makes names that differ only in case one key. So count and find hit the
  // stored entry, and operator[] on "PDATAINICIAL" overwrites value 2 with 3 rather than adding a
  // third key. find with a std::string_view compiles only because the comparator declares
  // is_transparent for heterogeneous lookup.
  std::map<std::string, int, CaseInsensitiveLess> names{{"pCodigoEmpresa", 1}, {"pDataInicial", 2}};
  EXPECT_EQ(names.count("PCODIGOEMPRESA"), 1u);
  EXPECT_EQ(names.find(std::string_view("pdatainicial"))->second, 2);
  names["PDATAINICIAL"] = 3;
  EXPECT_EQ(names.size(), 2u);
}

}  // namespace
