// What a connection keeps of the inclusion texts of its runs (the lists of codes of the report parameters), for the
// tests and the benchmarks: each text is parsed once and each condition built once, then reused.
#pragma once

#include <cstddef>

#include "host/Rtl.h"

namespace host {

class Database;

struct InclusionWork {
  std::size_t parses = 0;  // texts parsed, not found kept
  std::size_t builds = 0;  // conditions built, not found kept
};
HOST_API InclusionWork KeptInclusionWork(Database& db);

}  // namespace host
