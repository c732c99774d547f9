// JSON text written piece by piece into an output buffer, as the serializer of the JSON library would write the
// same values: no blanks, texts unescaped but for quotes, backslashes and control characters, a text that is not
// UTF-8 with U+FFFD for each byte that is not.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "host/Session.h"
#include "session/OutputBuffer.h"

namespace host {

// A value as the JSON library writes it; a text that is not UTF-8 with U+FFFD for each byte that is not, so that
// text from the database, which need not be UTF-8, keeps the record JSON.
std::string Dump(const Json& value, int indent = -1);

// Whether a text is well-formed UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF).
bool WellFormedUtf8(std::string_view s) noexcept;

// Whether a JSON text escapes a byte of `s` (a control character, a quote, a backslash); `high` tells whether `s`
// has bytes past ASCII. Eight bytes are looked at a time: a byte below 0x20, or one equal to the quote or the
// backslash (zero once xor'ed with it), leaves its top bit set in the differences below, and no other byte can set
// one unless such a byte is there.
inline bool JsonEscapes(std::string_view s, bool& high) noexcept {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kTop = kOnes * 0x80;
  const auto below = [](std::uint64_t word, std::uint64_t byte) { return (word - kOnes * byte) & ~word & kTop; };
  std::uint64_t bytes = 0;
  std::uint64_t escapes = 0;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, sizeof word);
    bytes |= word;
    escapes |= below(word, 0x20) | below(word ^ (kOnes * '"'), 1) | below(word ^ (kOnes * '\\'), 1);
  }
  for (; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    bytes |= c;
    escapes |= c < 0x20 || c == '"' || c == '\\' ? 1 : 0;
  }
  high = (bytes & kTop) != 0;
  return escapes != 0;
}

class JsonWriter {
public:
  explicit JsonWriter(OutputBuffer& out) noexcept : out_(out) {}

  void Raw(std::string_view text) { out_.Append(text); }
  void Char(char c) { out_.Char(c); }

  // A text copied as it is read; one that needs escaping, or is not UTF-8, is written by the JSON library instead.
  void String(std::string_view s) {
    bool high = false;
    if (JsonEscapes(s, high) || (high && !WellFormedUtf8(s))) return Escaped(s);
    char* at = out_.Extend(s.size() + 2);
    *at++ = '"';
    if (!s.empty()) std::memcpy(at, s.data(), s.size());
    at[s.size()] = '"';
  }
  void Integer(std::int64_t n) {
    char* at = out_.Reserve(kDigits);
    out_.Commit(std::to_chars(at, at + kDigits, n).ptr);
  }
  void Variant(const rtl::Variant& v);
  void Variants(std::span<const rtl::Variant> values) {
    Array(values, [this](const rtl::Variant& v) { Variant(v); });
  }
  void Value(const RecordEvent::Value& value);
  void Key(std::string_view name) {
    String(name);
    Char(':');
  }
  // A member with a whole number, its text before the value (",\"line\":").
  void Member(std::string_view before, std::int64_t n) {
    Raw(before);
    Integer(n);
  }
  void Strings(std::span<const std::string_view> texts) {
    Array(texts, [this](std::string_view text) { String(text); });
  }
  template <class T, class Each>
  void Array(std::span<const T> items, Each&& each) {
    Char('[');
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) Char(',');
      each(items[i]);
    }
    Char(']');
  }

private:
  static constexpr std::size_t kDigits = 20;  // a 64-bit integer's, its sign included

  void Escaped(std::string_view s);

  OutputBuffer& out_;
};

}  // namespace host
