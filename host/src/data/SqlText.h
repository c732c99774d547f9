// Scanning of SQL texts shared by the data layer (no database needed, so it builds alone for fuzzing).
#pragma once

#include <cstddef>
#include <string_view>

namespace host::sqltext {

// End of the literal, quoted identifier or comment that starts at `i`, or `i` when none starts there. An
// unterminated one runs to the end of the text (`closed` tells which; a -- comment is closed by the end).
std::size_t SkipQuoted(std::string_view sql, std::size_t i, bool* closed = nullptr) noexcept;

// True when the text holds a ";" or a comment outside literals and quoted identifiers.
bool HasTerminatorOrComment(std::string_view sql) noexcept;

}  // namespace host::sqltext
