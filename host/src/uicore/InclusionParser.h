// The inclusion grammar of report parameters ("1-5;8;10", "'A';'B'", "01/03/2024-31/03/2024") and the SQL condition
// built from it. Depends on the standard library only, so the fuzzer can build it on its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::uicore::detail {

enum class InclusionKind { Inteiro = 1, Texto = 2, Data = 3 };

// One bound of an item, already checked against the grammar of its kind.
struct InclusionBound {
  std::int64_t number = 0;  // whole numbers
  std::string text;         // texts as typed; dates as "YYYY-MM-DD"
  std::string literal;      // the SQL literal: decimal digits or a quoted text
};

struct InclusionItem {
  InclusionBound low;
  InclusionBound high;  // the same as low for a single value
  bool range = false;
};

struct InclusionParse {
  std::vector<InclusionItem> items;
  std::string badItem;  // the trimmed item outside the grammar
  bool ok = true;
};

struct ColumnParse {
  std::vector<std::string> columns;
  std::string badColumn;
  bool ok = true;
};

// Items separated by ";", blanks trimmed, empty items ignored, "a-b" an inclusive range (exactly one "-", both
// bounds present). Whole numbers: ASCII digits only, up to the largest 64-bit value. Texts: valid UTF-8 without
// control characters. Dates: "d/m/yyyy" or "dd/mm/yyyy", a real calendar day.
InclusionParse ParseInclusion(std::string_view text, InclusionKind kind);

// Columns separated by ";" or ",", blanks trimmed, empty entries ignored, at least one; each an identifier.
ColumnParse ParseColumns(std::string_view columns);

// "NAME" or "alias.NAME"; each part a letter or "_" followed by letters, digits and "_" (ASCII).
bool IsSqlIdentifier(std::string_view name);

bool IsValidUtf8(std::string_view text);
std::string TrimBlanks(std::string_view text);
std::string QuoteSqlText(std::string_view text);  // 'text' with ' doubled

// Terms joined with " or " so that the depth of the expression grows with the logarithm of their number, not with
// the number (SQLite refuses an expression deeper than 1000): up to kFlatOrTerms terms stand as written
// ("a or b or c"); a longer list is split in two halves, each joined the same way and put in parentheses.
constexpr std::size_t kFlatOrTerms = 16;
std::string JoinOr(const std::vector<std::string>& terms);

// One column: "(C = v)", "(C in (v1, v2))", "(C between a and b)" or these joined by JoinOr inside one pair of
// parentheses (all exact values in one "in", however many). Several columns: the per-column conditions joined by
// JoinOr inside parentheses. Empty when there are no items.
std::string BuildInclusionCondition(const std::vector<std::string>& columns, const std::vector<InclusionItem>& items);

}  // namespace host::uicore::detail
