// What the client dataset's source files share: how they raise an error, the mark of a row no visible position
// holds, and the order that serves a filter repeated on the same fields.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "host/Table.h"
#include "host/UiCoreLib.h"

namespace host::uicore {

namespace dataset {

[[noreturn]] inline void Fail(std::string message) { throw rtl::EDatabaseError(std::move(message)); }

inline constexpr std::size_t kNone = static_cast<std::size_t>(-1);

}  // namespace dataset

// The rows of the active order stably sorted on the fields a filter compares for equality with constants: the rows
// such a filter can show lie in one range of it, in the active order.
struct TnClientDataSet::EqualIndex {
  std::vector<KeyField> fields;
  bool built = false;
  std::vector<std::size_t> rows;
  // By field: every text of its column is byte-ordered (a text constant that is too compares with them as bytes).
  std::vector<bool> byBytes;
  std::vector<dataset::Cell> values;  // the constants of a search as cells, kept for their room
};

}  // namespace host::uicore
