// The dataset filter: a small expression language compiled once against the dataset's fields and evaluated per row.
//
//   expr       := term { "or" term }
//   term       := factor { "and" factor }
//   factor     := "not" factor | "(" expr ")" | comparison
//   comparison := operand ( ("=" | "<>" | "!=" | "<" | "<=" | ">" | ">=") operand | "is" ["not"] "null" )
//   operand    := field | [field name] | integer | decimal ("1234.56", "1e3") | 'text' ('' inside) | null | true |
//   false
//
// Keywords and field names are read without regard to case. A literal compared with a field takes the field's type
// when the expression is compiled: '2024-03-31' (or '31/03/2024') against a date field is a date, '10' against an
// integer field is a number, 10 against a text field is the text "10". A comparison with a null value is false
// (as in SQL), so "X <> 1" leaves out the rows where X is null; "X = null" reads as "X is null".
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "host/Table.h"
#include "host/UiCoreLib.h"

namespace host::uicore {

namespace dataset {
struct FilterNode;
struct FilterShape;
}  // namespace dataset

struct TnClientDataSet::FilterExpr {
  // Raises EDatabaseError naming the expression when it is not valid or names a field the dataset lacks. `last`, a
  // filter compiled before against the same fields, is given the new constants and returned when the expression is
  // written as it was with only other numbers and texts, so a filter set again for every row is not parsed again.
  static std::shared_ptr<FilterExpr> Compile(std::string_view expression, const TnClientDataSet& dataset,
                                             const std::shared_ptr<FilterExpr>& last = nullptr);

  bool Matches(const dataset::Table& table, std::size_t row) const;

  // A "field = value" comparison that every matching row satisfies: the whole expression, or one of the terms of
  // its outer "and". The value is the expression's constant, in the field's type (the same one when new constants
  // are put in).
  struct Equality {
    int field;
    const Variant* value;
  };
  // In the order they are written; empty when the expression has none.
  std::vector<Equality> equalities;
  // The expression is its equalities and nothing else: a row that satisfies them all matches.
  bool onlyEqualities = false;

  FilterExpr();
  ~FilterExpr();
  FilterExpr(const FilterExpr&) = delete;
  FilterExpr& operator=(const FilterExpr&) = delete;

  std::unique_ptr<dataset::FilterNode> root;
  std::unique_ptr<dataset::FilterShape> shape;

private:
  // Puts the constants of `expression` in, when it has this expression's shape and they all compile; false, with
  // nothing changed, otherwise.
  bool Rebind(std::string_view expression, const TnClientDataSet& dataset);
  void CollectEqualities();
};

}  // namespace host::uicore
