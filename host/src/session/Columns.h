// Widths in the columns of the text form: one column per character, whatever its UTF-8 length.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace host {

namespace detail {

// The continuation bytes (10xxxxxx) among the bytes of one word read at `p`, the first `counted` of them left out: a
// continuation byte has its top bit set and the next one clear; the multiplication adds up the byte flags.
template <typename Word>
std::size_t ContinuationsIn(const char* p, std::size_t counted) {
  constexpr Word kOnes = static_cast<Word>(0x0101010101010101);
  Word word;
  std::memcpy(&word, p, sizeof word);
  Word flags = (word & ~(word << 1) & (kOnes << 7)) >> 7;  // one flag per byte, in the byte's lowest bit
  flags = std::endian::native == std::endian::little ? flags >> (8 * counted) : flags << (8 * counted);
  return static_cast<std::size_t>((flags * kOnes) >> (8 * (sizeof(Word) - 1)));
}

}  // namespace detail

// The bytes that start a character: all but the continuation bytes. Words of eight bytes are counted at a time; the
// bytes that do not fill a word are read in the word that ends the text, its bytes already counted left out.
inline std::size_t CodePoints(std::string_view s) {
  const std::size_t n = s.size();
  const char* p = s.data();
  std::size_t continuations = 0;
  if (n >= 8) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) continuations += detail::ContinuationsIn<std::uint64_t>(p + i, 0);
    if (i < n) continuations += detail::ContinuationsIn<std::uint64_t>(p + n - 8, i + 8 - n);
  } else if (n >= 4) {
    continuations = detail::ContinuationsIn<std::uint32_t>(p, 0);
    if (n > 4) continuations += detail::ContinuationsIn<std::uint32_t>(p + n - 4, 8 - n);
  } else {
    for (std::size_t i = 0; i < n; ++i) continuations += (static_cast<unsigned char>(p[i]) & 0xC0) == 0x80;
  }
  return n - continuations;
}

// The text's first `count` characters (all of it when it has no more).
inline std::string_view FirstCodePoints(std::string_view s, std::size_t count) {
  if (s.size() <= count) return s;  // no more bytes than characters wanted
  std::size_t at = 0;
  for (std::size_t kept = 0; at < s.size(); ++at) {
    if ((static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) continue;
    if (kept++ == count) break;
  }
  return s.substr(0, at);
}

}  // namespace host
