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

LiftedLiterals LiftLiterals(std::string_view sql) {
  // Beyond this many values a text gains nothing from sharing a statement.
  constexpr std::size_t kMaxValues = 999;
  const auto unchanged = [sql] { return LiftedLiterals{std::string(sql), {}}; };
  LiftedLiterals out;
  out.Sql.reserve(sql.size() + 16);
  out.Values.reserve(4);  // conditions hold a few literals
  const std::size_t n = sql.size();
  // ?N, kept apart from a word or number that follows it in the text ('a'5 must not become ?15).
  const auto placeholder = [&out, sql, n](rtl::Variant value, std::size_t next) {
    out.Values.push_back(std::move(value));
    out.Sql += '?';
    out.Sql += std::to_string(out.Values.size());
    if (next < n && sqltext::IsWordChar(sql[next])) out.Sql += ' ';
  };
  std::size_t i = 0;
  std::size_t wordEnd = std::string_view::npos;  // where the last name ended
  while (i < n) {
    const char c = sql[i];
    if (c == '\'') {
      bool closed = false;
      const std::size_t end = SkipQuoted(sql, i, &closed);
      if (!closed) return unchanged();
      std::string text;
      text.reserve(end - i - 2);
      for (std::size_t k = i + 1; k + 1 < end; ++k) {
        text += sql[k];
        if (sql[k] == '\'') ++k;  // '' stands for one quote
      }
      placeholder(rtl::Variant(std::move(text)), end);
      i = end;
      continue;
    }
    bool closed = false;
    const std::size_t skipped = sqltext::MayOpenQuoted(c) ? SkipQuoted(sql, i, &closed) : i;
    if (skipped != i) {
      if (!closed) return unchanged();
      out.Sql.append(sql, i, skipped - i);
      i = skipped;
      continue;
    }
    if (sqltext::IsWordStart(c)) {
      std::size_t end = i + 1;
      while (end < n && sqltext::IsWordChar(sql[end])) ++end;
      const std::string_view word = sql.substr(i, end - i);
      if (SameName(word, "by") || SameName(word, "cast")) return unchanged();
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
    // A number; ".5" right after a name ("T.5") is left to SQLite.
    if (sqltext::IsDigit(c) || (c == '.' && i + 1 < n && sqltext::IsDigit(sql[i + 1]) && i != wordEnd)) {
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
      if (end < n && sqltext::IsWordChar(sql[end])) return unchanged();
      const char* first = sql.data() + i;
      const char* last = sql.data() + end;
      std::int64_t whole = 0;
      if (integer && std::from_chars(first, last, whole).ec == std::errc()) {
        placeholder(rtl::Variant(whole), end);
      } else {
        double real = 0;
        // A leading "." is valid SQL but not for from_chars.
        std::string text(*first == '.' ? "0" : "");
        text.append(first, last);
        if (std::from_chars(text.data(), text.data() + text.size(), real).ec != std::errc()) return unchanged();
        placeholder(rtl::Variant(real), end);
      }
      i = end;
      continue;
    }
    if (c == '?' || c == ':' || c == '@' || c == '$') return unchanged();
    out.Sql += c;
    ++i;
  }
  if (out.Values.size() > kMaxValues) return unchanged();
  return out;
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
