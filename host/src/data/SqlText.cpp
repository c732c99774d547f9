// Named markers, literal lifting and identifier checks over SQL texts.
#include "data/SqlText.h"

#include <charconv>
#include <string>

#include "host/Database.h"

namespace host {

namespace sqltext {

namespace {

constexpr bool IsAsciiLetter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool IsNameStart(char c) noexcept { return IsAsciiLetter(c) || c == '_'; }
constexpr bool IsNameChar(char c) noexcept { return IsNameStart(c) || IsDigit(c); }
// Characters SQLite accepts inside a bare identifier (bytes of UTF-8 sequences included).
constexpr bool IsWordChar(char c) noexcept {
  return IsNameChar(c) || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}
constexpr bool IsWordStart(char c) noexcept { return IsNameStart(c) || static_cast<unsigned char>(c) >= 0x80; }

// Whether a literal, quoted identifier or comment may start with `c` (SkipQuoted finds none at any other character).
constexpr bool MayOpenQuoted(char c) noexcept {
  return c == '\'' || c == '"' || c == '`' || c == '[' || c == '-' || c == '/';
}

constexpr char Lower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::size_t SkipQuoted(std::string_view s, std::size_t i, bool* closed) noexcept {
  const std::size_t n = s.size();
  bool dummy = false;
  bool& done = closed ? *closed : dummy;
  done = true;
  const char c = s[i];
  if (c == '\'' || c == '"' || c == '`') {
    std::size_t j = i + 1;
    while (j < n) {
      if (s[j] == c) {
        if (j + 1 < n && s[j + 1] == c) {
          j += 2;  // doubled quote inside
          continue;
        }
        return j + 1;
      }
      ++j;
    }
    done = false;
    return n;
  }
  if (c == '[') {
    const auto close = s.find(']', i + 1);
    done = close != std::string_view::npos;
    return done ? close + 1 : n;
  }
  if (c == '-' && i + 1 < n && s[i + 1] == '-') {
    const auto eol = s.find('\n', i + 2);
    return eol == std::string_view::npos ? n : eol + 1;
  }
  if (c == '/' && i + 1 < n && s[i + 1] == '*') {
    const auto close = s.find("*/", i + 2);
    done = close != std::string_view::npos;
    return done ? close + 2 : n;
  }
  return i;
}

bool HasTerminatorOrComment(std::string_view s) noexcept {
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == ';') return true;
    if (!MayOpenQuoted(c)) {
      ++i;
      continue;
    }
    if ((c == '-' && i + 1 < s.size() && s[i + 1] == '-') || (c == '/' && i + 1 < s.size() && s[i + 1] == '*')) {
      return true;
    }
    const std::size_t j = SkipQuoted(s, i);
    i = j != i ? j : i + 1;
  }
  return false;
}

}  // namespace sqltext

using sqltext::SameName;
using sqltext::SkipQuoted;

MarkerRewrite RewriteMarkers(std::string_view sql) {
  MarkerRewrite out;
  out.Sql.reserve(sql.size());
  const std::size_t n = sql.size();
  std::size_t i = 0;
  while (i < n) {
    const std::size_t skipped = sqltext::MayOpenQuoted(sql[i]) ? SkipQuoted(sql, i) : i;
    if (skipped != i) {
      out.Sql.append(sql, i, skipped - i);
      i = skipped;
      continue;
    }
    const char c = sql[i];
    if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
      out.Sql += "::";
      i += 2;
      continue;
    }
    if (c == ':' && i + 1 < n && sqltext::IsNameStart(sql[i + 1])) {
      std::size_t end = i + 1;
      while (end < n && sqltext::IsNameChar(sql[end])) ++end;
      const std::string_view name = sql.substr(i + 1, end - i - 1);
      std::size_t index = 0;
      while (index < out.Names.size() && !SameName(out.Names[index], name)) ++index;
      if (index == out.Names.size()) out.Names.emplace_back(name);
      out.Sql += '?';
      out.Sql += std::to_string(index + 1);
      i = end;
      continue;
    }
    out.Sql += c;
    ++i;
  }
  return out;
}

namespace {

// A literal LiftLiterals lifts, at `i`: a quoted text or a plain number. Unusual: one starts there but the text must
// stay as written (an unterminated quote, a number run into a word). `wordEnd` is where the last name ended.
struct ScannedLiteral {
  enum class Kind { None, Lifted, Unusual } kind = Kind::None;
  std::size_t end = 0;
  rtl::Variant value;
};

ScannedLiteral ScanLiteral(std::string_view sql, std::size_t i, std::size_t wordEnd) {
  using Kind = ScannedLiteral::Kind;
  const std::size_t n = sql.size();
  const char c = sql[i];
  if (c == '\'') {
    bool closed = false;
    const std::size_t end = SkipQuoted(sql, i, &closed);
    if (!closed) return {Kind::Unusual, 0, {}};
    const std::string_view inside = sql.substr(i + 1, end - i - 2);
    if (inside.find('\'') == std::string_view::npos) return {Kind::Lifted, end, rtl::Variant(std::string(inside))};
    std::string text;
    text.reserve(inside.size());
    for (std::size_t k = 0; k < inside.size(); ++k) {
      text += inside[k];
      if (inside[k] == '\'') ++k;  // '' stands for one quote
    }
    return {Kind::Lifted, end, rtl::Variant(std::move(text))};
  }
  // A number; ".5" right after a name ("T.5") is left to SQLite.
  if (!sqltext::IsDigit(c) && !(c == '.' && i + 1 < n && sqltext::IsDigit(sql[i + 1]) && i != wordEnd)) return {};
  std::size_t end = i;
  bool integer = true;
  while (end < n && sqltext::IsDigit(sql[end])) ++end;
  if (end < n && sql[end] == '.') {
    integer = false;
    ++end;
    while (end < n && sqltext::IsDigit(sql[end])) ++end;
  }
  if (end < n && (sql[end] == 'e' || sql[end] == 'E')) {
    std::size_t exp = end + 1;
    if (exp < n && (sql[exp] == '+' || sql[exp] == '-')) ++exp;
    if (exp < n && sqltext::IsDigit(sql[exp])) {
      integer = false;
      end = exp;
      while (end < n && sqltext::IsDigit(sql[end])) ++end;
    }
  }
  // 0x1F, 12abc, .5e-: not a plain number; a text with anything unusual is left to SQLite as it stands.
  if (end < n && sqltext::IsWordChar(sql[end])) return {Kind::Unusual, 0, {}};
  const char* first = sql.data() + i;
  const char* last = sql.data() + end;
  std::int64_t whole = 0;
  if (integer && std::from_chars(first, last, whole).ec == std::errc()) return {Kind::Lifted, end, rtl::Variant(whole)};
  double real = 0;
  // A leading "." is valid SQL but not for from_chars.
  std::string text(*first == '.' ? "0" : "");
  text.append(first, last);
  if (std::from_chars(text.data(), text.data() + text.size(), real).ec != std::errc()) return {Kind::Unusual, 0, {}};
  return {Kind::Lifted, end, rtl::Variant(real)};
}

// ?N for the value just added, kept apart from a word or number that follows it in the text ('a'5 must not become
// ?15).
void AppendPlaceholder(std::string& out, std::size_t number, std::string_view sql, std::size_t next) {
  out += '?';
  out += std::to_string(number);
  if (next < sql.size() && sqltext::IsWordChar(sql[next])) out += ' ';
}

// LiftLiterals, noting where each lifted literal lies in `sql` when `literals` is given. False when the text stays
// as written (`out` is then left partly built).
bool LiftInto(std::string_view sql, LiftedLiterals& out, std::vector<std::pair<std::size_t, std::size_t>>* literals) {
  // Beyond this many values a text gains nothing from sharing a statement.
  constexpr std::size_t kMaxValues = 999;
  out.Sql.clear();
  out.Values.clear();
  out.Sql.reserve(sql.size() + 16);
  out.Values.reserve(4);  // conditions hold a few literals
  if (literals != nullptr) literals->clear();
  const std::size_t n = sql.size();
  std::size_t i = 0;
  std::size_t wordEnd = std::string_view::npos;  // where the last name ended
  while (i < n) {
    const char c = sql[i];
    if (ScannedLiteral literal = ScanLiteral(sql, i, wordEnd); literal.kind != ScannedLiteral::Kind::None) {
      if (literal.kind == ScannedLiteral::Kind::Unusual) return false;
      out.Values.push_back(std::move(literal.value));
      AppendPlaceholder(out.Sql, out.Values.size(), sql, literal.end);
      if (literals != nullptr) literals->emplace_back(i, literal.end);
      i = literal.end;
      continue;
    }
    bool closed = false;
    const std::size_t skipped = sqltext::MayOpenQuoted(c) ? SkipQuoted(sql, i, &closed) : i;
    if (skipped != i) {
      if (!closed) return false;
      out.Sql.append(sql, i, skipped - i);
      i = skipped;
      continue;
    }
    if (sqltext::IsWordStart(c)) {
      std::size_t end = i + 1;
      while (end < n && sqltext::IsWordChar(sql[end])) ++end;
      const std::string_view word = sql.substr(i, end - i);
      if (SameName(word, "by") || SameName(word, "cast")) return false;
      out.Sql.append(word);
      i = end;
      wordEnd = end;
      if (SameName(word, "x") && i < n && sql[i] == '\'') {  // blob literal X'..' stays as written
        const std::size_t close = SkipQuoted(sql, i);
        out.Sql.append(sql, i, close - i);
        i = close;
      }
      continue;
    }
    if (c == '?' || c == ':' || c == '@' || c == '$') return false;
    out.Sql += c;
    ++i;
  }
  return out.Values.size() <= kMaxValues;
}

}  // namespace

LiftedLiterals LiftLiterals(std::string_view sql) {
  LiftedLiterals out;
  if (!LiftInto(sql, out, nullptr)) return LiftedLiterals{std::string(sql), {}};
  return out;
}

void LiteralShape::Lift(std::string_view condition) {
  lifted_ = LiftInto(condition, last_, &literals_);
  if (!lifted_) last_ = {std::string(condition), {}};
  text_.assign(condition);
}

// Scanning goes as LiftInto's does: the text before each literal is the same in both, so the literal starts where
// LiftInto would look for one, and the values read are those lifting the condition gives. A condition that does not
// match may leave some of the last values replaced; every one is replaced when it matches.
bool LiteralShape::Relift(std::string_view condition) {
  if (!lifted_) return false;
  const std::string_view text = text_;
  std::size_t from = 0;  // in text
  std::size_t at = 0;    // in condition
  std::size_t index = 0;
  for (const auto& [start, end] : literals_) {
    const std::string_view between = text.substr(from, start - from);
    if (condition.substr(at, between.size()) != between) return false;
    at += between.size();
    // The literal opens as the last one's did (quote, digit or point): what the text before it ends with (a name, a
    // point, a blob's quote) reads the same against it.
    const auto opening = [](char c) { return c == '\'' ? 0 : c == '.' ? 1 : sqltext::IsDigit(c) ? 2 : 3; };
    if (at >= condition.size() || opening(condition[at]) != opening(text[start])) return false;
    // A name that ends where the literal starts ends the text before it in both.
    const bool afterName = !between.empty() && sqltext::IsWordChar(between.back());
    ScannedLiteral literal = ScanLiteral(condition, at, afterName ? at : std::string_view::npos);
    if (literal.kind != ScannedLiteral::Kind::Lifted) return false;
    last_.Values[index++] = std::move(literal.value);
    at = literal.end;
    from = end;
  }
  return condition.substr(at) == text.substr(from);
}

std::string CountStatement(std::string_view s) {
  // The last "order by" outside parentheses, literals and comments, unless a "limit" follows it at that level.
  std::size_t orderBy = std::string_view::npos;
  int depth = 0;
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (sqltext::MayOpenQuoted(c)) {
      const std::size_t j = sqltext::SkipQuoted(s, i);
      if (j != i) {
        i = j;
        continue;
      }
    }
    if (c == '(' || c == ')') {
      depth += c == '(' ? 1 : -1;
      ++i;
      continue;
    }
    if (!sqltext::IsWordStart(c) || (i > 0 && sqltext::IsWordChar(s[i - 1]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < s.size() && sqltext::IsWordChar(s[end])) ++end;
    const std::string_view word = s.substr(i, end - i);
    if (depth == 0 && sqltext::SameName(word, "limit")) return "select count(*) from (" + std::string(s) + ")";
    if (depth == 0 && sqltext::SameName(word, "order")) {
      std::size_t next = end;
      while (next < s.size() && (s[next] == ' ' || s[next] == '\t' || s[next] == '\r' || s[next] == '\n')) ++next;
      std::size_t byEnd = next;
      while (byEnd < s.size() && sqltext::IsWordChar(s[byEnd])) ++byEnd;
      if (sqltext::SameName(s.substr(next, byEnd - next), "by")) orderBy = i;
    }
    i = end;
  }
  return "select count(*) from (" + std::string(s.substr(0, orderBy)) + ")";
}

bool IsSqlIdentifier(std::string_view name, bool qualified) {
  const auto part = [](std::string_view p) {
    if (p.empty() || !sqltext::IsNameStart(p[0])) return false;
    for (const char c : p) {
      if (!sqltext::IsNameChar(c)) return false;
    }
    return true;
  };
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return part(name);
  return qualified && part(name.substr(0, dot)) && part(name.substr(dot + 1));
}

}  // namespace host
