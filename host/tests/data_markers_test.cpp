// Named markers, literal lifting and identifier checks of SQL texts.
#include <gtest/gtest.h>

#include "host/Database.h"

namespace host {
namespace {

using rtl::Variant;

// An input SQL text, the text expected from RewriteMarkers and the marker names it should report.
struct MarkerCase {
  const char* name;
  const char* sql;
  const char* expected;
  std::vector<std::string> names;
};

// Named markers become numbered ?N by order of first appearance, one number per name whatever its
// case, with the name kept as first written; markers inside literals, quoted identifiers and
// comments are kept.
TEST(DataMarkers, RewritesNamesToNumberedParameters) {
  const MarkerCase cases[] = {
      {"two names",
       "select * from T where A = :pA and B = :pB",
       "select * from T where A = ?1 and B = ?2",
       {"pA", "pB"}},
      {"repeated, any case", "A = :pData or B = :PDATA or C = :pdata", "A = ?1 or B = ?1 or C = ?1", {"pData"}},
      {"order of first appearance", ":b, :a, :b, :c", "?1, ?2, ?1, ?3", {"b", "a", "c"}},
      {"underscore and digits", "x = :_a1 and y = :p2x", "x = ?1 and y = ?2", {"_a1", "p2x"}},
      {"at the very end", "where D <= :pFim", "where D <= ?1", {"pFim"}},
      {"in a literal", "A = ':pX' and B = :pB", "A = ':pX' and B = ?1", {"pB"}},
      {"literal with doubled quote", "'it''s :x' || :y", "'it''s :x' || ?1", {"y"}},
      {"quoted identifier", "\"col:x\" = :v and `b:c` = [d:e]", "\"col:x\" = ?1 and `b:c` = [d:e]", {"v"}},
      {"line comment", "select 1 -- :a\n, :b", "select 1 -- :a\n, ?1", {"b"}},
      {"block comment", "/* :a */ :b /* :c", "/* :a */ ?1 /* :c", {"b"}},
      {"double colon", "a::b and x = :c", "a::b and x = ?1", {"c"}},
      {"colon before a digit or blank", "'10:30' = t || :1 || : x", "'10:30' = t || :1 || : x", {}},
      {"unterminated literal", "A = 'abc :x", "A = 'abc :x", {}},
      {"no markers", "select 1", "select 1", {}},
      {"multibyte text around", "NOME = 'São :x' and C = :pCodigo", "NOME = 'São :x' and C = ?1", {"pCodigo"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto out = RewriteMarkers(c.sql);
    EXPECT_EQ(out.Sql, c.expected);
    EXPECT_EQ(out.Names, c.names);
  }
}

// An input condition, the text expected from LiftLiterals and the values it should lift, in order.
struct LiftCase {
  const char* name;
  const char* sql;
  const char* expected;
  std::vector<Variant> values;
};

// Numbers and texts in conditions become numbered parameters; a sign stays in the SQL, and an
// integer beyond 64 bits is lifted as a float.
TEST(DataMarkers, LiftsLiteralsOfConditions) {
  const LiftCase cases[] = {
      {"integers",
       "CODIGOEMPRESA = 5 and CHAVE = 12",
       "CODIGOEMPRESA = ?1 and CHAVE = ?2",
       {Variant(std::int64_t{5}), Variant(std::int64_t{12})}},
      {"date text", "DATA <= '2024-03-31'", "DATA <= ?1", {Variant("2024-03-31")}},
      {"doubled quote", "NOME = 'O''Brien'", "NOME = ?1", {Variant("O'Brien")}},
      {"empty text", "NOME = ''", "NOME = ?1", {Variant("")}},
      {"float and sign",
       "V >= 1.5 and W = -3 and Z = .25 and E = 1e3",
       "V >= ?1 and W = -?2 and Z = ?3 and E = ?4",
       {Variant(1.5), Variant(std::int64_t{3}), Variant(0.25), Variant(1000.0)}},
      {"digits inside names",
       "VALOR1NOME = 'a' and T1.X = 2",
       "VALOR1NOME = ?1 and T1.X = ?2",
       {Variant("a"), Variant(std::int64_t{2})}},
      {"functions keep their shape",
       "substr(X, 1, 4) = '2024'",
       "substr(X, ?1, ?2) = ?3",
       {Variant(std::int64_t{1}), Variant(std::int64_t{4}), Variant("2024")}},
      {"quoted identifier kept", "\"A 1\" = 1", "\"A 1\" = ?1", {Variant(std::int64_t{1})}},
      {"too large for 64 bits", "X = 9223372036854775808", "X = ?1", {Variant(9223372036854775808.0)}},
      {"hex left alone", "X = 0x1F", "X = 0x1F", {}},
      {"a text with any unusual number is left alone", "A = 'a' or B = 'b'0x1F", "A = 'a' or B = 'b'0x1F", {}},
      {"exponents that are no number", "X = -.5e-.5e33", "X = -.5e-.5e33", {}},
      {"kept apart from what follows",
       "A = 'a'5 or B = 'b'",
       "A = ?1 ?2 or B = ?3",
       {Variant("a"), Variant(std::int64_t{5}), Variant("b")}},
      {"blob left alone", "B = X'00' and C = 1", "B = X'00' and C = ?1", {Variant(std::int64_t{1})}},
      {"positions of order by", "A = 1 order by 1", "A = 1 order by 1", {}},
      {"cast type", "cast(X as varchar(10)) = 'a'", "cast(X as varchar(10)) = 'a'", {}},
      {"own parameters", "A = ? and B = 1", "A = ? and B = 1", {}},
      {"own markers", "A = :p and B = 1", "A = :p and B = 1", {}},
      {"unterminated", "A = 1 and B = 'x", "A = 1 and B = 'x", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto out = LiftLiterals(c.sql);
    EXPECT_EQ(out.Sql, c.expected);
    EXPECT_EQ(out.Values, c.values);
  }
}

// A dotted name passes only with the second argument true, with exactly one dot; names must start
// with an ASCII letter or underscore and hold only letters, digits and underscores.
TEST(DataMarkers, IdentifiersAreNamesOnly) {
  EXPECT_TRUE(IsSqlIdentifier("ESTAB"));
  EXPECT_TRUE(IsSqlIdentifier("_x1"));
  EXPECT_TRUE(IsSqlIdentifier("I.CODIGOGRUPOIMPOSTO", true));
  EXPECT_FALSE(IsSqlIdentifier("I.CODIGOGRUPOIMPOSTO"));
  for (const char* bad : {"", "1A", "A B", "A;drop table X", "A.", ".A", "A.B.C", "A--", "\"A\"", "Ação"}) {
    EXPECT_FALSE(IsSqlIdentifier(bad, true)) << bad;
  }
}

}  // namespace
}  // namespace host
