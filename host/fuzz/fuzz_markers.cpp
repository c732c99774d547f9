// libFuzzer target of the SQL text scanner: the named-marker rewriter and the literal lifting of lookup conditions.
// Input: any text. Whatever it is:
// - the marker names are valid, distinct without regard to case, and none is left in the rewritten text; a text
//   with no ":" comes back unchanged;
// - lifting either leaves the text as it is, with no values, or gives a text whose literals, written back from the
//   lifted values, lift again to the same values and the same text (blanks aside);
// - of the conditions on its lines, each read in the shape the lines before it left is what lifting it gives, and
//   holds a ";" or a comment exactly when the line lifted last does.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/SqlText.h"
#include "host/Database.h"

namespace {

using host::rtl::Variant;

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

void CheckMarkers(std::string_view sql) {
  const auto out = host::RewriteMarkers(sql);
  for (std::size_t i = 0; i < out.Names.size(); ++i) {
    const auto& name = out.Names[i];
    Require(!name.empty() && IsNameStart(name[0]));
    for (const char c : name) Require(IsNameChar(c));
    for (std::size_t j = 0; j < i; ++j) Require(!SameName(out.Names[j], name));
  }
  Require(host::RewriteMarkers(out.Sql).Names.empty());
  if (sql.find(':') == std::string_view::npos) Require(out.Sql == sql);
}

// A lifted value written back as a literal of the same value (a double always with a "." or an exponent).
std::string Literal(const Variant& v) {
  switch (v.kind()) {
    case Variant::Kind::Integer:
      return std::to_string(std::get<std::int64_t>(v.raw()));
    case Variant::Kind::Float: {
      char buffer[64];
      const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(v.raw()));
      std::string text(buffer, r.ptr);
      if (text.find_first_of(".e") == std::string::npos) text += ".0";
      // Written as ".5", as it may have stood right after a word ("X.5"), where "0.5" would join the word.
      if (text.starts_with("0.")) text.erase(0, 1);
      return text;
    }
    case Variant::Kind::Text: {
      std::string text = "'";
      for (const char c : std::get<std::string>(v.raw())) {
        text += c;
        if (c == '\'') text += '\'';
      }
      return text + "'";
    }
    default:
      std::abort();
  }
}

// The text without the blanks outside quoted runs and comments.
std::string WithoutBlanks(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t skipped = host::sqltext::SkipQuoted(text, i);
    if (skipped != i) {
      out.append(text, i, skipped - i);
      i = skipped;
    } else if (text[i++] != ' ') {
      out += text[i - 1];
    }
  }
  return out;
}

void CheckLifting(std::string_view sql) {
  const auto lifted = host::LiftLiterals(sql);
  if (lifted.Values.empty()) return;
  // Put the literals back in place of ?N (outside quoted runs and comments).
  std::string restored;
  const std::string_view text = lifted.Sql;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t skipped = host::sqltext::SkipQuoted(text, i);
    if (skipped != i) {
      restored.append(text, i, skipped - i);
      i = skipped;
      continue;
    }
    if (text[i] == '?') {
      std::size_t end = i + 1;
      std::size_t n = 0;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        n = n * 10 + static_cast<std::size_t>(text[end++] - '0');
      Require(n >= 1 && n <= lifted.Values.size());
      const std::string literal = Literal(lifted.Values[n - 1]);
      // Numbers that stood side by side (4.5.5) are written apart, so they stay two numbers.
      if (!restored.empty() && (IsNameChar(restored.back()) || restored.back() == '.') && literal[0] != '\'') {
        restored += ' ';
      }
      restored += literal;
      i = end;
      continue;
    }
    restored += text[i++];
  }
  const auto again = host::LiftLiterals(restored);
  Require(WithoutBlanks(again.Sql) == WithoutBlanks(lifted.Sql));
  Require(again.Values == lifted.Values);
}

}  // namespace

// Each line after the first is relifted on the shape the lines before it left (lifted anew where one does not fit):
// whenever it fits, it reads as lifting it on its own does.
void CheckShape(std::string_view sql) {
  auto split = sql.find('\n');
  if (split == std::string_view::npos) return;
  std::string_view shaped = sql.substr(0, split);  // the line lifted last
  host::LiteralShape shape;
  shape.Lift(shaped);
  while (split != std::string_view::npos) {
    sql.remove_prefix(split + 1);
    split = sql.find('\n');
    const std::string_view line = sql.substr(0, split);
    if (!shape.Relift(line)) {
      shape.Lift(line);
      shaped = line;
      continue;
    }
    const auto lifted = host::LiftLiterals(line);
    Require(shape.Last().Sql == lifted.Sql);
    Require(shape.Last().Values == lifted.Values);
    Require(host::sqltext::HasTerminatorOrComment(shaped) == host::sqltext::HasTerminatorOrComment(line));
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view sql(reinterpret_cast<const char*>(data), size);
  CheckMarkers(sql);
  CheckLifting(sql);
  CheckShape(sql);
  return 0;
}
