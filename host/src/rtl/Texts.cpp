// Texts: UTF-8 strings measured in UTF-16 units where the runtime counts characters, case mapping and folding
// through ICU, and the Format subset the SQL templates use.
#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/stringoptions.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <limits>

#include "RtlInternal.h"

namespace host::rtl {

using detail::AsciiLower;
using detail::AsciiUpper;
using detail::IsAscii;

namespace {

// Converts UTF-8 to ICU's UTF-16; the non-ASCII paths below measure and search in these units.
icu::UnicodeString U16(std::string_view s) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<std::int32_t>(s.size())));
}

std::string U8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

// Built once on first call; gives non-ASCII case mapping Portuguese (Brazil) rules.
const icu::Locale& PortugueseBrazil() {
  static const icu::Locale locale("pt", "BR");
  return locale;
}

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Position (UTF-16 units) of `from` in `s` at or after `start`, -1 when absent.
std::int32_t FindIn(const icu::UnicodeString& s, const icu::UnicodeString& from, std::int32_t start, bool ignoreCase) {
  // Each start is tried in turn, the next n units of s compared case-folded with from: s "xABc"
  // with from "ab" matches at 1.
  if (!ignoreCase) return s.indexOf(from, start);
  const std::int32_t n = from.length();
  for (std::int32_t i = start; i + n <= s.length(); ++i) {
    if (s.caseCompare(i, n, from, U_FOLD_CASE_DEFAULT) == 0) return i;
  }
  return -1;
}

}  // namespace

std::string Trim(std::string_view s) { return std::string(detail::TrimView(s)); }

// A blank is any byte up to the space, tabs and line breaks included; bytes of non-ASCII
// characters never are.
std::string TrimLeft(std::string_view s) {
  while (!s.empty() && detail::IsBlank(s.front())) s.remove_prefix(1);
  return std::string(s);
}

std::string TrimRight(std::string_view s) {
  while (!s.empty() && detail::IsBlank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// Maps a-z only; bytes of non-ASCII characters pass unchanged.
std::string UpperCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
  return out;
}

std::string AnsiUpperCase(std::string_view s) {
  // Non-ASCII text goes through ICU: "ação" becomes "AÇÃO".
  if (IsAscii(s)) return UpperCase(s);
  return U8(U16(s).toUpper(PortugueseBrazil()));
}

bool SameText(std::string_view a, std::string_view b) {
  // Non-ASCII input is compared after ICU case folding of both sides.
  if (IsAscii(a) && IsAscii(b)) return AsciiEqualNoCase(a, b);
  return U16(a).caseCompare(U16(b), U_FOLD_CASE_DEFAULT) == 0;
}

bool AnsiContainsText(std::string_view text, std::string_view sub) {
  // An empty sub is never contained.
  if (sub.empty()) return false;
  if (IsAscii(text) && IsAscii(sub)) return LowerCase(text).find(LowerCase(sub)) != std::string::npos;
  return U16(text).foldCase().indexOf(U16(sub).foldCase()) >= 0;
}

int Length(std::string_view s) {
  // UTF-16 units: "ação" is 4 though 6 bytes; a character beyond the basic plane counts 2.
  if (IsAscii(s)) return static_cast<int>(s.size());
  return U16(s).length();
}

std::string Copy(std::string_view s, int index, int count) {
  // 1-based; an index below 1 reads as 1 and a count past the end keeps the rest: Copy("abcdef",
  // 2, 10) is "bcdef".
  if (count <= 0) return {};
  const std::int64_t start = index < 1 ? 0 : std::int64_t{index} - 1;
  if (IsAscii(s)) {
    if (start >= static_cast<std::int64_t>(s.size())) return {};
    return std::string(s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
  }
  const icu::UnicodeString u = U16(s);
  if (start >= u.length()) return {};
  return U8(u.tempSubString(static_cast<std::int32_t>(start), count));
}

int Pos(std::string_view sub, std::string_view s) {
  // 1-based, in UTF-16 units; 0 when sub is empty or absent, indexOf's -1 plus one giving that 0.
  if (sub.empty()) return 0;
  if (IsAscii(s)) {
    const auto at = s.find(sub);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
  }
  return U16(s).indexOf(U16(sub)) + 1;
}

std::string QuotedStr(std::string_view s) {
  // Each apostrophe is doubled and the whole enclosed: O'Brien becomes 'O''Brien'.
  std::string out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

std::string StringReplace(std::string_view s, std::string_view from, std::string_view to, ReplaceFlags flags) {
  // An empty from leaves the text as it is.
  if (from.empty()) return std::string(s);
  const bool all = (static_cast<int>(flags) & static_cast<int>(ReplaceFlags::All)) != 0;
  const bool ignoreCase = (static_cast<int>(flags) & static_cast<int>(ReplaceFlags::IgnoreCase)) != 0;
  if (IsAscii(s) && IsAscii(from)) {
    // Lowering ASCII moves no byte, so positions found in hay cut the original s and its case
    // survives outside the matches.
    const std::string hay = ignoreCase ? LowerCase(s) : std::string(s);
    const std::string needle = ignoreCase ? LowerCase(from) : std::string(from);
    std::string out;
    std::size_t done = 0;
    for (auto at = hay.find(needle); at != std::string::npos; at = hay.find(needle, done)) {
      out.append(s.substr(done, at - done));
      out.append(to);
      done = at + needle.size();
      if (!all) break;
    }
    out.append(s.substr(done));
    return out;
  }
  const icu::UnicodeString u = U16(s);
  const icu::UnicodeString needle = U16(from);
  const icu::UnicodeString replacement = U16(to);
  icu::UnicodeString out;
  std::int32_t done = 0;
  for (std::int32_t at = FindIn(u, needle, 0, ignoreCase); at >= 0; at = FindIn(u, needle, done, ignoreCase)) {
    out.append(u, done, at - done);
    out.append(replacement);
    done = at + needle.length();
    if (!all) break;
  }
  out.append(u, done, u.length() - done);
  return U8(out);
}

// ---------------------------------------------------------------------------------------------------------------
// Format: "%" [index ":"] ("s" | "d"), and "%%".
std::string Format(std::string_view pattern, const VariantArray& args) {
  // Builds the error for any malformed pattern or mismatched argument; the callers throw it.
  auto invalid = [&]() {
    return EConvertError(fmt::format("Formato '{}' inválido ou incompatível com o argumento", pattern));
  };
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // A lone % at the end of the pattern raises.
    if (++i >= pattern.size()) throw invalid();
    if (pattern[i] == '%') {
      out += '%';
      continue;
    }
    std::size_t index = next;
    if (detail::IsDigit(pattern[i])) {
      std::size_t n = 0;
      while (i < pattern.size() && detail::IsDigit(pattern[i])) {
        // Clamped at the int32 maximum so a long run of digits cannot overflow; such an index then
        // fails the argument check below.
        n = std::min<std::size_t>(n * 10 + static_cast<std::size_t>(pattern[i] - '0'),
                                  std::numeric_limits<std::int32_t>::max());
        ++i;
      }
      // Digits not followed by ":" would be a width, which the subset does not have.
      if (i >= pattern.size() || pattern[i] != ':') throw invalid();
      ++i;
      index = n;
    }
    if (i >= pattern.size()) throw invalid();
    // The kind is case-insensitive, so %S and %D work too.
    const char kind = AsciiLower(pattern[i]);
    if (kind != 's' && kind != 'd') throw invalid();
    if (index >= args.size()) throw EConvertError(fmt::format("Nenhum argumento para o formato '{}'", pattern));
    const Variant& arg = args[index];
    // Unnumbered specifiers continue after the last one used: "%1:s %s" with ("a", "b", "c") gives
    // "b c".
    next = index + 1;
    if (kind == 'd') {
      // Only the Integer kind is accepted here; no conversion is tried.
      if (arg.kind() != Variant::Kind::Integer) throw invalid();
      out += IntToStr(arg.AsInt64());
    } else {
      if (arg.IsArray()) throw invalid();
      // An empty variant yields an empty text through AsString.
      out += arg.AsString();
    }
  }
  return out;
}

std::string Format(std::string_view pattern, std::initializer_list<Variant> args) {
  return Format(pattern, VariantArray(args));
}

// Lowers ASCII letters only and compares bytes unsigned, so non-ASCII bytes sort after every ASCII
// one.
bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const noexcept {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(AsciiLower(x)) < static_cast<unsigned char>(AsciiLower(y));
  });
}

}  // namespace host::rtl
