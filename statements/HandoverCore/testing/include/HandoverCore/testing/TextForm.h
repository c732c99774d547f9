// For the tests of the handover receipts: a run written in the text form the runner prints, through the report's
// own definition, for checks of what the paper shows (columns, alignment).
#pragma once

#include <string>

#include "host/testing/Harness.h"

namespace handovercore::testing {

// The text of a run of the deliverable over the current database; the run must not raise.
using host::testing::TextForm;

// The column (in characters) of a byte position of a line.
inline int Coluna(const std::string& line, std::size_t position) {
  int columns = 0;
  for (std::size_t i = 0; i < position && i < line.size(); ++i)
    columns += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
  return columns;
}

}  // namespace handovercore::testing
