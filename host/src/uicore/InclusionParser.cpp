/*
 * Parses the semicolon-separated inclusion text of a report parameter into checked bounds, then
 * turns those bounds into an SQL condition. ParseInclusion trims each item, splits it at a single
 * "-" into a range, and passes each bound to ParseBound, which picks the whole-number, text or
 * date parser by kind. Each parser fills an InclusionBound with its comparable text and its SQL
 * literal. ParseColumns checks the column list with IsSqlIdentifier, and BuildInclusionCondition
 * combines columns and items, joining alternatives through JoinOr so long lists nest in halves.
 * Parsing stops at the first bad item and clears what was collected.
 */
#include "uicore/InclusionParser.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <system_error>

namespace host::uicore::detail {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Returns an empty view when text holds only blanks, so callers see an all-blank item as empty;
// once first is found, last cannot be npos.
std::string_view TrimView(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool IsPlainIdentifier(std::string_view name) {
  if (name.empty() || !(IsAsciiLetter(name.front()) || name.front() == '_')) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; });
}

std::optional<InclusionBound> ParseWholeNumber(std::string_view text) {
  // Signs, spaces and decimal points fail the all-digits test, so "-3" or "+3" is never a whole
  // number here.
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsAsciiDigit)) return std::nullopt;
  const auto nonZero = text.find_first_not_of('0');
  // Leading zeros are dropped so "007" and "7" give the same literal "7", and "000" becomes "0".
  const std::string_view digits = nonZero == std::string_view::npos ? std::string_view("0") : text.substr(nonZero);
  InclusionBound bound;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), bound.number);
  // A value above the largest int64 makes from_chars report out of range, and the item fails
  // instead of wrapping.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  bound.literal = std::string(digits);
  bound.text = bound.literal;
  return bound;
}

std::optional<InclusionBound> ParseText(std::string_view text) {
  // UTF-8 is checked first, so bytes above 0x7F that pass the control test below belong to valid
  // sequences.
  if (text.empty() || !IsValidUtf8(text)) return std::nullopt;
  const bool hasControl = std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
  if (hasControl) return std::nullopt;
  InclusionBound bound;
  bound.text = std::string(text);
  // The text is kept as typed for comparisons, and only the literal is quoted.
  bound.literal = QuoteSqlText(text);
  return bound;
}

// A run of 1 to maxDigits ASCII digits at pos; advances pos.
std::optional<int> ReadNumberField(std::string_view text, std::size_t& pos, std::size_t minDigits,
                                   std::size_t maxDigits) {
  std::size_t end = pos;
  while (end < text.size() && IsAsciiDigit(text[end]) && end - pos < maxDigits) ++end;
  // A digit still following after maxDigits means the field is too long, and it fails instead of
  // being cut: "123/1/2024" is refused, not read as day 12. On failure pos is left where it was.
  if (end - pos < minDigits || (end < text.size() && IsAsciiDigit(text[end]))) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < end; ++i) value = value * 10 + (text[i] - '0');
  pos = end;
  return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Only valid for month 1 to 12; ParseDate checks that range before calling, because the index is
  // month minus one.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<InclusionBound> ParseDate(std::string_view text) {
  std::size_t pos = 0;
  const auto day = ReadNumberField(text, pos, 1, 2);
  // The post-increment consumes the "/" only after checking it is there and present.
  if (!day || pos >= text.size() || text[pos++] != '/') return std::nullopt;
  const auto month = ReadNumberField(text, pos, 1, 2);
  if (!month || pos >= text.size() || text[pos++] != '/') return std::nullopt;
  const auto year = ReadNumberField(text, pos, 4, 4);
  if (!year || pos != text.size()) return std::nullopt;
  // The month bounds come before DaysIn in this chain, so short-circuiting keeps kDays from being
  // indexed out of range.
  if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysIn(*year, *month)) return std::nullopt;
  InclusionBound bound;
  // Dates become "YYYY-MM-DD", so text order equals calendar order; "1/3/2024" gives "2024-03-01".
  // put writes digits right to left, padding with zeros to the width.
  bound.text.resize(10);
  const auto put = [&bound](std::size_t at, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10) bound.text[at + static_cast<std::size_t>(i)] = '0' + value % 10;
  };
  put(0, *year, 4);
  bound.text[4] = '-';
  put(5, *month, 2);
  bound.text[7] = '-';
  put(8, *day, 2);
  bound.literal = QuoteSqlText(bound.text);
  return bound;
}

std::optional<InclusionBound> ParseBound(std::string_view text, InclusionKind kind) {
  switch (kind) {
    case InclusionKind::Inteiro:
      return ParseWholeNumber(text);
    case InclusionKind::Texto:
      return ParseText(text);
    case InclusionKind::Data:
      return ParseDate(text);
  }
  // Reached only for a kind value outside the three enumerators.
  return std::nullopt;
}

}  // namespace

// Rejects stray continuation bytes and the leads C0, C1 and F5 to FF. It also rejects three-byte
// forms below 0x800, four-byte forms below 0x10000 or above 0x10FFFF, and the surrogates D800 to
// DFFF.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is invalid.
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

std::string TrimBlanks(std::string_view text) { return std::string(TrimView(text)); }

// Each quote is doubled inside the surrounding quotes: O'Neil becomes 'O''Neil'.
std::string QuoteSqlText(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  for (const char c : text) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  quoted += '\'';
  return quoted;
}

bool IsSqlIdentifier(std::string_view name) {
  // Only the first dot splits; a second dot lands in the right part and fails there, so "a.b.c" is
  // refused.
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return IsPlainIdentifier(name);
  return IsPlainIdentifier(name.substr(0, dot)) && IsPlainIdentifier(name.substr(dot + 1));
}

ColumnParse ParseColumns(std::string_view columns) {
  ColumnParse result;
  std::size_t start = 0;
  // The condition uses <= so the segment after the last separator is read too; start passing size
  // ends the loop.
  while (start <= columns.size()) {
    const auto end = std::min(columns.find_first_of(";,", start), columns.size());
    const auto column = TrimView(columns.substr(start, end - start));
    if (!column.empty()) {
      if (!IsSqlIdentifier(column)) {
        result.ok = false;
        result.badColumn = std::string(column);
        result.columns.clear();
        return result;
      }
      result.columns.emplace_back(column);
    }
    start = end + 1;
  }
  // An all-blank or separators-only list fails, with the trimmed input (possibly empty) as the bad
  // column.
  if (result.columns.empty()) {
    result.ok = false;
    result.badColumn = std::string(TrimView(columns));
  }
  return result;
}

InclusionParse ParseInclusion(std::string_view text, InclusionKind kind) {
  InclusionParse result;
  // Returns a copy of the cleared result, so callers never get a partial item list.
  const auto fail = [&result](std::string_view item) {
    result.ok = false;
    result.badItem = std::string(item);
    result.items.clear();
    return result;
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = std::min(text.find(';', start), text.size());
    const auto item = TrimView(text.substr(start, end - start));
    // start moves on before the empty-item continue, so ";;" cannot loop forever.
    start = end + 1;
    if (item.empty()) continue;
    // Any "-" marks a range for every kind, so a text with one hyphen, "A-C", becomes the range A
    // to C, and two hyphens fail.
    const auto dash = item.find('-');
    InclusionItem parsed;
    if (dash == std::string_view::npos) {
      auto bound = ParseBound(item, kind);
      if (!bound) return fail(item);
      // A single value stores the same bound as low and high, so membership tests can treat every
      // item as a range.
      parsed.low = *bound;
      parsed.high = std::move(*bound);
    } else {
      if (item.find('-', dash + 1) != std::string_view::npos) return fail(item);
      auto low = ParseBound(TrimView(item.substr(0, dash)), kind);
      auto high = ParseBound(TrimView(item.substr(dash + 1)), kind);
      if (!low || !high) return fail(item);
      parsed.low = std::move(*low);
      parsed.high = std::move(*high);
      parsed.range = true;
    }
    result.items.push_back(std::move(parsed));
  }
  return result;
}

namespace {

std::string JoinOr(std::span<const std::string> terms) {
  // With 40 terms the halves of 20 split again into 10s, which are written flat: "((a or … ) or (
  // … )) or (…)".
  if (terms.size() > kFlatOrTerms) {
    const auto half = terms.size() / 2;
    return "(" + JoinOr(terms.first(half)) + ") or (" + JoinOr(terms.subspan(half)) + ")";
  }
  std::string joined;
  for (const auto& term : terms) {
    if (!joined.empty()) joined += " or ";
    joined += term;
  }
  return joined;
}

}  // namespace

std::string JoinOr(const std::vector<std::string>& terms) { return JoinOr(std::span<const std::string>(terms)); }

std::string BuildInclusionCondition(const std::vector<std::string>& columns, const std::vector<InclusionItem>& items) {
  // No columns or no items gives an empty condition, which BuildFilter returns without " and ".
  if (items.empty() || columns.empty()) return {};
  std::vector<const InclusionItem*> singles;
  std::vector<const InclusionItem*> ranges;
  for (const auto& item : items) (item.range ? ranges : singles).push_back(&item);

  const auto forColumn = [&](const std::string& column) {
    std::vector<std::string> terms;
    // Items "1-5;8;10" on column C give "(C in (8, 10) or C between 1 and 5)": singles first, in
    // input order, then each range.
    if (singles.size() == 1) {
      terms.push_back(column + " = " + singles.front()->low.literal);
    } else if (singles.size() > 1) {
      std::string in = column + " in (";
      for (std::size_t i = 0; i < singles.size(); ++i) {
        if (i > 0) in += ", ";
        in += singles[i]->low.literal;
      }
      terms.push_back(in + ')');
    }
    for (const auto* range : ranges) {
      terms.push_back(column + " between " + range->low.literal + " and " + range->high.literal);
    }
    return "(" + JoinOr(terms) + ")";
  };

  // A single column skips the outer pair of parentheses that several columns get.
  if (columns.size() == 1) return forColumn(columns.front());
  std::vector<std::string> conditions;
  for (const auto& column : columns) conditions.push_back(forColumn(column));
  return "(" + JoinOr(conditions) + ")";
}

}  // namespace host::uicore::detail
