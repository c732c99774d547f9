// What users run, timed for the benchmarks: a report with its text form written through the real renderer, and
// with its JSON record, each to /dev/null.
#pragma once

#include <cstdint>

#include "host/Session.h"

namespace bench {

struct OutputTimes {
  double text = 1e300;  // seconds, the best run
  double json = 1e300;
  std::uintmax_t textBytes = 0;
  std::uintmax_t jsonBytes = 0;
};

// The best of `repeat` runs with the text form, then with the JSON record (the compact form unless `form` says).
OutputTimes TimeOutputs(const host::Plugin& plugin, const host::RunRequest& request, int repeat,
                        host::JsonForm form = host::JsonForm::Compact);

}  // namespace bench
