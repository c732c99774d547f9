// The last result of each statement text, kept so that a statement run again with the same values, while nothing
// can have changed the data, is answered without running it. A result is kept only once its statement has shown
// that it repeats (run twice in a row with the same values), so statements that never repeat cost no copy; memory
// stays at one result per text, for a bounded number of texts, and is given back as soon as the data may change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/Database.h"

namespace host {

// How a run reads its rows: at most `maxRows`, with the field types of a dataset being refreshed (`fixed`) or, when
// null, with the types the statement's columns and values give.
struct ReadShape {
  std::size_t maxRows;
  const std::vector<uicore::TFieldType>* fixed;
};

class RepeatedResults {
public:
  explicit RepeatedResults(std::size_t capacity) : capacity_(capacity) {}

  // Starts serving under the data mark `mark`: the runs noted under another one are forgotten (marks only grow,
  // so none of them could be served again).
  void At(std::uint64_t mark);

  // The result kept for `text` run with `values` and read as `shape`; null when none.
  const QueryResult* Find(std::string_view text, std::span<const rtl::Variant> values, ReadShape shape);

  // Notes a run of `text` that gave `result`: when the run it follows had the same values and shape, the result is
  // kept; otherwise this run is remembered for the next one to compare with.
  void Note(std::string_view text, std::span<const rtl::Variant> values, ReadShape shape, const QueryResult& result);

  std::uint64_t Served() const noexcept { return served_; }  // results handed out again so far

private:
  struct Run {
    std::string text;
    std::vector<rtl::Variant> values;
    std::size_t maxRows = 0;
    bool typedByRun = false;                // the types came from the columns and values, not from a dataset
    std::vector<uicore::TFieldType> types;  // the field types of the result
    std::optional<QueryResult> result;
  };
  static bool Same(const Run& run, std::span<const rtl::Variant> values, ReadShape shape);

  std::size_t capacity_;
  std::list<Run> runs_;  // most recently noted first
  std::unordered_map<std::string_view, std::list<Run>::iterator> index_;
  std::uint64_t mark_ = 0;
  std::uint64_t served_ = 0;
};

}  // namespace host
