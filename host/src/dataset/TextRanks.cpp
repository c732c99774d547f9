// The collation rank of each text of a column, its key made once per distinct text.
#include "dataset/TextRanks.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>

#include "dataset/Values.h"

namespace host::uicore::dataset {

std::vector<std::uint32_t> TextRanks(const Column& column, std::size_t rows) {
  // The distinct texts in the order met, each with its collation key at an offset of one buffer; each row holds
  // its text's number from 1 (0: no text) until it is replaced by its rank.
  std::unordered_map<std::string_view, std::uint32_t> distinct;
  std::vector<std::uint32_t> ranks(rows, 0);
  std::string keys;
  std::vector<std::size_t> offset{0};
  std::u16string scratch;
  std::string key;
  // A text equal to the one just met (a run of rows of one name, sharing its bytes) takes its number unsearched.
  std::string_view last;
  std::uint32_t lastNumber = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    const Cell cell = column.At(r);
    if (cell.kind != Variant::Kind::Text) continue;
    if (lastNumber != 0 && cell.text.data() == last.data() && cell.text.size() == last.size()) {
      ranks[r] = lastNumber;
      continue;
    }
    const auto [found, added] = distinct.try_emplace(cell.text, static_cast<std::uint32_t>(distinct.size()));
    if (added) {
      keys += TextSortKey(cell.text, scratch, key);
      offset.push_back(keys.size());
    }
    ranks[r] = found->second + 1;
    last = cell.text;
    lastNumber = ranks[r];
  }
  const auto keyOf = [&](std::uint32_t text) {
    return std::string_view(keys).substr(offset[text], offset[text + 1] - offset[text]);
  };

  // The distinct texts ordered by their keys; equal keys get the rank of the first of them. Ranks start at 1.
  std::vector<std::uint32_t> ordered(distinct.size());
  std::iota(ordered.begin(), ordered.end(), std::uint32_t{0});
  std::sort(ordered.begin(), ordered.end(), [&](std::uint32_t a, std::uint32_t b) { return keyOf(a) < keyOf(b); });
  std::vector<std::uint32_t> rankOf(distinct.size());
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const bool tied = i > 0 && keyOf(ordered[i]) == keyOf(ordered[i - 1]);
    rankOf[ordered[i]] = tied ? rankOf[ordered[i - 1]] : static_cast<std::uint32_t>(i + 1);
  }

  for (auto& rank : ranks) {
    if (rank != 0) rank = rankOf[rank - 1];
  }
  return ranks;
}

}  // namespace host::uicore::dataset
