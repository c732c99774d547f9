// Widths in the columns of the text form: one column per character, whatever its UTF-8 length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace host {

// The bytes that start a character: all but the continuation bytes (10xxxxxx). Eight bytes are counted at a time:
// a continuation byte has its top bit set and the next one clear; the multiplication adds up the byte flags.
inline std::size_t CodePoints(std::string_view s) {
  constexpr std::uint64_t kTopBits = 0x8080808080808080;
  std::size_t continuations = 0;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, sizeof word);
    const std::uint64_t flags = (word & ~(word << 1) & kTopBits) >> 7;
    continuations += static_cast<std::size_t>((flags * 0x0101010101010101) >> 56);
  }
  for (; i < s.size(); ++i) continuations += (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
  return s.size() - continuations;
}

}  // namespace host
