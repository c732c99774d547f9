// The floor of the posting checks: every row a check prints or looks up for its lines and headings, with the fewest
// statements.
#pragma once

#include <string>
#include <vector>

#include "bench/Harness.h"

namespace bench {

// The statements of a posting check's run that read one of `postings` (the posting process's selections, one per
// establishment), its main dataset and the history table as the run issued them, and in one statement each the
// charts of accounts of the run's companies and the establishments its page headers show (the run reads those once
// per company and once per establishment).
Floor PostingCheckFloor(std::vector<std::string> postings);

}  // namespace bench
