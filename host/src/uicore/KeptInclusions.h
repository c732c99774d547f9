// Inclusion texts parsed once per connection and kept with the conditions built from them: a report asks for the same
// list of codes for each of its establishments, and a list may hold thousands of items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "uicore/InclusionParser.h"

namespace host::uicore::detail {

// A parsed inclusion with the single whole numbers also sorted, so that a membership test is a binary search
// however long the list.
struct KeptInclusion {
  InclusionParse parse;
  std::vector<std::int64_t> singles;                          // whole numbers only: the single values, sorted
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges;  // whole numbers only: the ranges, as written
};

// The last few inclusions parsed and conditions built, most recently used first.
class KeptInclusions {
public:
  // How many of each kind are kept: a report reads a few lists at a time (companies, establishments, situations).
  static constexpr std::size_t kCapacity = 8;

  // `text` parsed as `kind`, on its first use; a text outside the grammar is kept too, with its bad item.
  std::shared_ptr<const KeptInclusion> Parse(std::string_view text, InclusionKind kind);
  // The condition for these columns (already checked) and text: `build` makes it on its first use.
  const std::string& Condition(const std::vector<std::string>& columns, std::string_view text, InclusionKind kind,
                               const std::function<std::string()>& build);

  std::size_t Parses() const noexcept { return parses_; }
  std::size_t Builds() const noexcept { return builds_; }

private:
  struct Parsed {
    std::string text;
    InclusionKind kind;
    std::shared_ptr<const KeptInclusion> value;
  };
  struct Built {
    std::vector<std::string> columns;
    std::string text;
    InclusionKind kind;
    std::string condition;
  };
  std::list<Parsed> parsed_;
  std::list<Built> built_;
  std::size_t parses_ = 0;
  std::size_t builds_ = 0;
};

// `text` parsed as `kind` with its single whole numbers sorted: what Parse keeps, and what a call made while no
// connection is current uses once.
std::shared_ptr<const KeptInclusion> ParseForMembership(std::string_view text, InclusionKind kind);

// The inclusions kept with the current connection; null when no connection is current.
KeptInclusions* ConnectionInclusions() noexcept;

// Whether a whole number is in a kept inclusion of whole numbers.
bool WholeNumberIn(std::int64_t value, const KeptInclusion& kept);

}  // namespace host::uicore::detail
