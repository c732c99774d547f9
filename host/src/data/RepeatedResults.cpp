/*
 * Remembers, for each statement text, the values and read shape of its latest run, in a list kept
 * most recently noted first and indexed by text. Note stores a result only when a run repeats the
 * one before it for that text, and Find hands that stored result back while the values and shape
 * still match. At forgets everything once the data mark moves. When more texts are noted than the
 * capacity allows, the least recently noted one is dropped.
 */
#include "data/RepeatedResults.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <variant>

namespace host {

namespace {

// The same value bound the same way: kinds agree and numbers agree to the bit (0.0 and -0.0 bind differently).
bool SameValue(const rtl::Variant& a, const rtl::Variant& b) {
  if (a.kind() != b.kind()) return false;
  return std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        const T& y = std::get<T>(b.raw());
        if constexpr (std::is_same_v<T, double>) {
          return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
        } else if constexpr (std::is_same_v<T, rtl::TDateTime>) {
          return std::bit_cast<std::uint64_t>(x.Value) == std::bit_cast<std::uint64_t>(y.Value);
        } else if constexpr (std::is_same_v<T, std::vector<rtl::Variant>>) {
          // Nested arrays compare element by element with the same rule, so a list that holds 0.0
          // does not match one that holds -0.0.
          return std::equal(x.begin(), x.end(), y.begin(), y.end(), SameValue);
        } else {
          return x == y;
        }
      },
      a.raw());
}

std::vector<uicore::TFieldType> TypesOf(const QueryResult& result) {
  std::vector<uicore::TFieldType> types;
  types.reserve(result.Fields.size());
  for (const auto& field : result.Fields) types.push_back(field.DataType);
  return types;
}

}  // namespace

bool RepeatedResults::Same(const Run& run, std::span<const rtl::Variant> values, ReadShape shape) {
  // Rows read with a dataset's types equal those read with the statement's own when the types are the same.
  const bool typed = shape.fixed != nullptr ? *shape.fixed == run.types : run.typedByRun;
  return run.maxRows == shape.maxRows && typed &&
         std::equal(run.values.begin(), run.values.end(), values.begin(), values.end(), SameValue);
}

void RepeatedResults::At(std::uint64_t mark) {
  if (mark == mark_) return;
  index_.clear();
  runs_.clear();
  mark_ = mark;
}

const QueryResult* RepeatedResults::Find(std::string_view text, std::span<const rtl::Variant> values, ReadShape shape) {
  const auto it = index_.find(text);
  if (it == index_.end()) return nullptr;
  const Run& run = *it->second;
  if (!run.result || !Same(run, values, shape)) return nullptr;
  // A hit moves the run to the front of the list, so texts that keep being served are the last
  // ones evicted.
  runs_.splice(runs_.begin(), runs_, it->second);
  ++served_;
  return &*run.result;
}

void RepeatedResults::Note(std::string_view text, std::span<const rtl::Variant> values, ReadShape shape,
                           const QueryResult& result) {
  if (capacity_ == 0) return;
  if (const auto it = index_.find(text); it != index_.end()) {
    Run& run = *it->second;
    runs_.splice(runs_.begin(), runs_, it->second);
    // A second run with the same values and shape is what turns a remembered run into a kept
    // result.
    if (Same(run, values, shape)) {
      run.result = result;
      return;
    }
    // The values differ, so this run becomes the new one to compare with, and any result kept for
    // the old values is dropped.
    run.values.assign(values.begin(), values.end());
    run.maxRows = shape.maxRows;
    run.typedByRun = shape.fixed == nullptr;
    run.types = TypesOf(result);
    run.result.reset();
    return;
  }
  runs_.push_front(Run{std::string(text),
                       {values.begin(), values.end()},
                       shape.maxRows,
                       shape.fixed == nullptr,
                       TypesOf(result),
                       std::nullopt});
  // The index key is a view into the list node's own text; nodes of a std::list never move, so the
  // view stays valid until that node is erased.
  index_.emplace(runs_.front().text, runs_.begin());
  // With a capacity of 2, noting a third text evicts the oldest. Its index entry is erased before
  // pop_back, while the text the key views still exists.
  if (runs_.size() > capacity_) {
    index_.erase(runs_.back().text);
    runs_.pop_back();
  }
}

}  // namespace host
