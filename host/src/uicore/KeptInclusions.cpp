// Inclusion texts parsed once per connection and kept with the conditions built from them.
#include "uicore/KeptInclusions.h"

#include <algorithm>

#include "host/Database.h"
#include "host/KeptInclusions.h"

namespace host::uicore::detail {
namespace {

// Moves the entry `matches` accepts to the front of `entries` and returns it; null when there is none.
template <class Entry, class Matches>
Entry* Touch(std::list<Entry>& entries, Matches matches) {
  // The search is linear; splice relinks the found node to the front without copying, so the list
  // stays most recently used first.
  const auto it = std::find_if(entries.begin(), entries.end(), matches);
  if (it == entries.end()) return nullptr;
  entries.splice(entries.begin(), entries, it);
  return &entries.front();
}

template <class Entry>
Entry& Keep(std::list<Entry>& entries, Entry entry) {
  // When the list grows past kCapacity, the last entry, the least recently used, is dropped. The
  // returned reference stays valid until its entry is evicted.
  entries.push_front(std::move(entry));
  if (entries.size() > KeptInclusions::kCapacity) entries.pop_back();
  return entries.front();
}

}  // namespace

std::shared_ptr<const KeptInclusion> ParseForMembership(std::string_view text, InclusionKind kind) {
  auto kept = std::make_shared<KeptInclusion>();
  kept->parse = ParseInclusion(text, kind);
  // Only whole numbers fill singles and ranges; for texts and dates both stay empty. A failed
  // parse still yields an entry, with ok false and no items.
  if (kind == InclusionKind::Inteiro) {
    for (const auto& item : kept->parse.items) {
      if (item.range) {
        kept->ranges.emplace_back(item.low.number, item.high.number);
      } else {
        kept->singles.push_back(item.low.number);
      }
    }
    std::sort(kept->singles.begin(), kept->singles.end());
  }
  return kept;
}

std::shared_ptr<const KeptInclusion> KeptInclusions::Parse(std::string_view text, InclusionKind kind) {
  // The key is the text and kind, so the same text read as another kind is a separate entry.
  if (const auto* found = Touch(parsed_, [&](const Parsed& p) { return p.kind == kind && p.text == text; })) {
    return found->value;
  }
  // parses_ counts only misses.
  ++parses_;
  return Keep(parsed_, Parsed{std::string(text), kind, ParseForMembership(text, kind)}).value;
}

const std::string& KeptInclusions::Condition(const std::vector<std::string>& columns, std::string_view text,
                                             InclusionKind kind, const std::function<std::string()>& build) {
  if (const auto* found =
          Touch(built_, [&](const Built& b) { return b.kind == kind && b.columns == columns && b.text == text; })) {
    return found->condition;
  }
  // build runs before the counter and list change, so an exception leaves both untouched.
  std::string condition = build();  // may raise: nothing is kept then
  ++builds_;
  return Keep(built_, Built{columns, std::string(text), kind, std::move(condition)}).condition;
}

KeptInclusions* ConnectionInclusions() noexcept {
  Database* db = FindCurrentDatabase();
  return db != nullptr ? &db->Kept<KeptInclusions>() : nullptr;
}

bool WholeNumberIn(std::int64_t value, const KeptInclusion& kept) {
  // Single values take a binary search over the sorted vector; ranges are scanned one by one.
  if (std::binary_search(kept.singles.begin(), kept.singles.end(), value)) return true;
  return std::any_of(kept.ranges.begin(), kept.ranges.end(),
                     [value](const auto& range) { return range.first <= value && value <= range.second; });
}

}  // namespace host::uicore::detail

namespace host {

InclusionWork KeptInclusionWork(Database& db) {
  const auto& kept = db.Kept<uicore::detail::KeptInclusions>();
  return {kept.Parses(), kept.Builds()};
}

}  // namespace host
