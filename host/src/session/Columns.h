// Widths in the columns of the text form: one column per character, whatever its UTF-8 length.
#pragma once

#include <cstddef>
#include <string_view>

namespace host {

inline std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (const unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace host
