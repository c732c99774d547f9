// Scanning of SQL texts shared by the data layer (no database needed, so it builds alone for fuzzing).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/Database.h"

namespace host::sqltext {

// End of the literal, quoted identifier or comment that starts at `i`, or `i` when none starts there. An
// unterminated one runs to the end of the text (`closed` tells which; a -- comment is closed by the end).
std::size_t SkipQuoted(std::string_view sql, std::size_t i, bool* closed = nullptr) noexcept;

// True when the text holds a ";" or a comment outside literals and quoted identifiers.
bool HasTerminatorOrComment(std::string_view sql) noexcept;

}  // namespace host::sqltext

namespace host {

// The literals of host-built conditions lifted as LiftLiterals lifts them, with the last condition kept: conditions
// built by the same code differ only in their literals, so one that has the last one's text around them keeps its
// lifted text and only has its literals read.
class LiteralShape {
public:
  // Reads the literals of `condition` into Last() when its text around them is that of the condition lifted last;
  // false otherwise (Last() is then to be lifted anew).
  bool Relift(std::string_view condition);
  // Lifts `condition` as LiftLiterals does and keeps it as the last one.
  void Lift(std::string_view condition);
  const LiftedLiterals& Last() const noexcept { return last_; }

private:
  std::string text_;                                           // the condition lifted last
  std::vector<std::pair<std::size_t, std::size_t>> literals_;  // where its literals lie in it
  bool lifted_ = false;                                        // its literals were lifted, not left as written
  LiftedLiterals last_;
};

}  // namespace host
