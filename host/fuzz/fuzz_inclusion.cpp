// libFuzzer target of the inclusion grammar. Input: one byte choosing the kind and the column set, then the
// inclusion text (or, with the column bit set, "columns\ninclusion"). Whatever the input, either the parser names an
// item (or column) that occurs in the input, or the condition it builds contains nothing but the columns, the
// keywords in/between/and/or, decimal numbers, punctuation and quoted literals whose texts are the items as typed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "uicore/InclusionParser.h"

namespace {

using host::uicore::detail::InclusionKind;

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// Checks the shape of a built condition and collects the texts of its quoted literals.
void CheckCondition(std::string_view condition, const std::vector<std::string>& columns,
                    std::multiset<std::string>& literals) {
  static const std::set<std::string_view> kKeywords = {"in", "between", "and", "or"};
  int depth = 0;
  std::size_t i = 0;
  while (i < condition.size()) {
    const char c = condition[i];
    if (c == '\'') {
      std::string text;
      ++i;
      while (true) {
        Require(i < condition.size());  // an unterminated literal
        if (condition[i] == '\'') {
          if (i + 1 < condition.size() && condition[i + 1] == '\'') {
            text += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += condition[i++];
      }
      literals.insert(text);
    } else if (IsWordChar(c)) {
      const std::size_t start = i;
      while (i < condition.size() && IsWordChar(condition[i])) ++i;
      const std::string_view word = condition.substr(start, i - start);
      const bool number = word.find_first_not_of("0123456789") == std::string_view::npos;
      bool column = false;
      for (const auto& name : columns) column = column || word == name;
      Require(number || column || kKeywords.count(word) > 0);
    } else if (c == '(') {
      ++depth;
      ++i;
    } else if (c == ')') {
      Require(--depth >= 0);
      ++i;
    } else {
      Require(c == ' ' || c == ',' || c == '=');
      ++i;
    }
  }
  Require(depth == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto kind = static_cast<InclusionKind>(1 + data[0] % 3);
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string_view columnText = "D.CODIGOEMPRESA";
  if ((data[0] & 0x80) != 0) {
    const auto newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    columnText = input.substr(0, newline);
    input.remove_prefix(newline + 1);
  }

  const auto columns = host::uicore::detail::ParseColumns(columnText);
  if (!columns.ok) {
    Require(columnText.find(columns.badColumn) != std::string_view::npos);
    return 0;
  }
  for (const auto& column : columns.columns) Require(host::uicore::detail::IsSqlIdentifier(column));

  const auto parsed = host::uicore::detail::ParseInclusion(input, kind);
  if (!parsed.ok) {
    Require(!parsed.badItem.empty() && input.find(parsed.badItem) != std::string_view::npos);
    Require(parsed.items.empty());
    return 0;
  }
  const std::string condition = host::uicore::detail::BuildInclusionCondition(columns.columns, parsed.items);
  Require(condition.empty() == parsed.items.empty());

  std::multiset<std::string> literals;
  CheckCondition(condition, columns.columns, literals);
  if (kind == InclusionKind::Inteiro) {
    Require(literals.empty());
  } else {
    // Every bound appears once per column as a literal holding exactly its text.
    std::multiset<std::string> expected;
    for (std::size_t c = 0; c < columns.columns.size(); ++c) {
      for (const auto& item : parsed.items) {
        expected.insert(item.low.text);
        if (item.range) expected.insert(item.high.text);
      }
    }
    Require(literals == expected);
    if (kind == InclusionKind::Texto) {
      for (const auto& item : parsed.items)
        Require(input.find(item.low.text) != std::string_view::npos &&
                input.find(item.high.text) != std::string_view::npos);
    }
  }
  return 0;
}
