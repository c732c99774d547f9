// The client dataset's order, key search and filter: the active index, the rows a filter shows, and the key range
// that answers a filter repeated on the same fields.
#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dataset/DataSetShared.h"
#include "dataset/Filter.h"
#include "dataset/TextRanks.h"
#include "dataset/Values.h"
#include "host/UiCoreLib.h"

namespace host::uicore {
namespace {

using dataset::Cell;
using dataset::Column;
using dataset::Fail;
using dataset::kNone;

// "A; B;;C" -> {"A", "B", "C"}
std::vector<std::string> SplitNames(std::string_view list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    std::string name = rtl::Trim(list.substr(start, end - start));
    if (!name.empty()) names.push_back(std::move(name));
    start = end + 1;
  }
  return names;
}

// Sorts [first, last) stably when it is made of a few ascending runs, as rows read in the order of another key
// and then of this one are: the runs are merged pairwise, in a few passes over the range. False, with the range
// unchanged, when it has more runs than that.
template <class It, class Less>
bool MergeRuns(It first, It last, Less less) {
  constexpr std::size_t kFewRuns = 16;
  std::vector<It> bounds{first};
  for (It it = first; it != last && std::next(it) != last; ++it) {
    if (less(*std::next(it), *it)) {
      if (bounds.size() == kFewRuns) return false;
      bounds.push_back(std::next(it));
    }
  }
  bounds.push_back(last);
  while (bounds.size() > 2) {
    std::vector<It> merged{first};
    for (std::size_t i = 0; i + 2 < bounds.size(); i += 2) {
      std::inplace_merge(bounds[i], bounds[i + 1], bounds[i + 2], less);
      merged.push_back(bounds[i + 2]);
    }
    if (bounds.size() % 2 == 0) merged.push_back(last);  // an odd run left over waits for the next pass
    bounds = std::move(merged);
  }
  return true;
}

// The ranks of a column's texts in byte order (0 for a row without text), for texts the collation orders as bytes.
// Texts that come in their order already, or in a few ordered runs, are ranked without a full sort.
std::vector<std::uint32_t> ByteRanks(const Column& column, std::size_t rows) {
  struct Text {
    std::string_view text;
    std::uint32_t row;
  };
  std::vector<Text> texts;
  texts.reserve(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    const Cell cell = column.At(r);
    if (cell.kind == Variant::Kind::Text) texts.push_back({cell.text, static_cast<std::uint32_t>(r)});
  }
  const auto before = [](const Text& a, const Text& b) { return a.text < b.text; };
  if (!MergeRuns(texts.begin(), texts.end(), before)) std::sort(texts.begin(), texts.end(), before);
  std::vector<std::uint32_t> rank(rows, 0);
  std::uint32_t current = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i == 0 || texts[i].text != texts[i - 1].text) ++current;
    rank[texts[i].row] = current;
  }
  return rank;
}

// A key field's cells as whole numbers in the order CompareCells gives them, a null before every value: integers as
// they are, floats and dates through an order-keeping image of their bits, texts by their rank. None for a column
// these do not cover (mixed values, the least integer, a NaN), which is then compared cell by cell.
std::optional<std::vector<std::int64_t>> OrderNumbers(const Column& column, std::size_t rows,
                                                      const std::vector<std::uint32_t>& ranks) {
  constexpr std::int64_t kNull = std::numeric_limits<std::int64_t>::min();
  std::vector<std::int64_t> out(rows, kNull);
  const dataset::Storage storage = column.GetStorage();
  for (std::size_t r = 0; r < rows; ++r) {
    if (column.IsNull(r)) continue;
    const Cell cell = column.At(r);
    switch (storage) {
      case dataset::Storage::Integer:
        if (cell.integer == kNull) return std::nullopt;
        out[r] = cell.integer;
        break;
      case dataset::Storage::Float:
      case dataset::Storage::Date: {
        if (cell.real != cell.real) return std::nullopt;
        const double real = cell.real == 0 ? 0.0 : cell.real;  // -0 and 0 are equal
        const auto bits = std::bit_cast<std::int64_t>(real);
        const std::int64_t number = bits < 0 ? bits ^ std::numeric_limits<std::int64_t>::max() : bits;
        if (number == kNull) return std::nullopt;
        out[r] = number;
        break;
      }
      case dataset::Storage::Text:
        out[r] = ranks[r];
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

}  // namespace

int TnClientDataSet::CompareRows(std::size_t a, std::size_t b) const {
  for (const KeyField& k : keyFields_) {
    const Column& column = rows_->ColumnAt(static_cast<std::size_t>(k.field));
    if (const int c = dataset::CompareCells(column.At(a), column.At(b)); c != 0) return k.descending ? -c : c;
  }
  return a < b ? -1 : (a > b ? 1 : 0);
}

void TnClientDataSet::SortOrder() {
  // New rows or a new order: a key range kept for a filter is made again when a filter on its fields next asks, so
  // that a dataset read again and filtered on the same fields for each of its rows keeps a range from its first
  // filter on.
  if (equalIndex_) {
    equalIndex_->built = false;
    equalIndex_->rows.clear();
  }
  order_.resize(rows_->RowCount());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  SortRows(order_, keyFields_);
}

void TnClientDataSet::SortRows(std::vector<std::size_t>& rows, const std::vector<KeyField>& keyFields) const {
  const std::size_t n = rows_->RowCount();
  if (keyFields.empty() || rows.size() < 2) return;

  // Texts are compared through their ranks in the collation, each text's key made once. A column whose texts are
  // all byte-ordered compares them as they are.
  struct TextKeys {
    std::vector<std::uint32_t> rank;  // by row
    bool byBytes = false;
  };
  std::vector<TextKeys> keys(keyFields.size());
  std::vector<const Column*> columns;
  columns.reserve(keyFields.size());
  // A key field that holds the same value in every row to sort orders nothing, and is left out.
  std::vector<std::size_t> active;
  active.reserve(keyFields.size());
  for (std::size_t k = 0; k < keyFields.size(); ++k) {
    const Column& column = rows_->ColumnAt(static_cast<std::size_t>(keyFields[k].field));
    columns.push_back(&column);
    const Cell first = column.At(rows.front());
    if (std::all_of(rows.begin(), rows.end(), [&](std::size_t r) { return dataset::SameCells(column.At(r), first); }))
      continue;
    active.push_back(k);
    bool hasText = false;
    bool byBytes = true;
    for (std::size_t r = 0; r < n && byBytes; ++r) {
      const Cell cell = column.At(r);
      if (cell.kind != Variant::Kind::Text) continue;
      hasText = true;
      byBytes = dataset::ByteOrdered(cell.text);
    }
    if (!hasText) continue;
    TextKeys& tk = keys[k];
    tk.byBytes = byBytes;
    if (!byBytes) tk.rank = dataset::TextRanks(column, n);
  }

  if (active.empty()) return;

  // Every active key as whole numbers, side by side per row: rows compare as runs of numbers.
  const std::size_t width = active.size();
  std::vector<std::int64_t> numbers(n * width);
  bool numbered = true;
  for (std::size_t i = 0; numbered && i < width; ++i) {
    const std::size_t k = active[i];
    std::vector<std::uint32_t> ranks;
    if (columns[k]->GetStorage() == dataset::Storage::Text) {
      ranks = keys[k].byBytes || keys[k].rank.empty() ? ByteRanks(*columns[k], n) : keys[k].rank;
    }
    const auto column = OrderNumbers(*columns[k], n, ranks);
    if (!column) {
      numbered = false;
      break;
    }
    const bool descending = keyFields[k].descending;
    for (std::size_t r = 0; r < n; ++r) numbers[r * width + i] = descending ? ~(*column)[r] : (*column)[r];
  }
  if (numbered) {
    const auto before = [&](std::size_t a, std::size_t b) {
      const std::int64_t* x = &numbers[a * width];
      const std::int64_t* y = &numbers[b * width];
      for (std::size_t i = 0; i < width; ++i) {
        if (x[i] != y[i]) return x[i] < y[i];
      }
      return false;
    };
    if (!MergeRuns(rows.begin(), rows.end(), before)) std::stable_sort(rows.begin(), rows.end(), before);
    return;
  }
  std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
    for (const std::size_t k : active) {
      const Cell va = columns[k]->At(a);
      const Cell vb = columns[k]->At(b);
      int c;
      const Variant::Kind kind = va.kind;
      if (kind == Variant::Kind::Integer && vb.kind == kind) {
        c = va.integer < vb.integer ? -1 : (vb.integer < va.integer ? 1 : 0);
      } else if ((kind == Variant::Kind::Date || kind == Variant::Kind::Float) && vb.kind == kind &&
                 !std::isnan(va.real) && !std::isnan(vb.real)) {
        c = va.real < vb.real ? -1 : (vb.real < va.real ? 1 : 0);
      } else if (kind == Variant::Kind::Text && vb.kind == kind) {
        const TextKeys& tk = keys[k];
        if (tk.byBytes) {
          c = va.text.compare(vb.text);
        } else {
          const std::uint32_t ra = tk.rank[a];
          const std::uint32_t rb = tk.rank[b];
          c = ra < rb ? -1 : (rb < ra ? 1 : 0);
        }
      } else {
        c = dataset::CompareCells(va, vb);
      }
      if (c != 0) return keyFields[k].descending ? c > 0 : c < 0;
    }
    return false;
  });
}

bool TnClientDataSet::RowVisible(std::size_t row) const {
  return !filtered_ || !filterExpr_ || filterExpr_->Matches(*rows_, row);
}

void TnClientDataSet::Refilter() {
  if (!filtered_ || !filterExpr_) {
    visible_ = order_;
    return;
  }
  visible_.clear();
  const std::optional<std::span<const std::size_t>> range = EqualRange();
  if (range && filterExpr_->onlyEqualities) {
    visible_.assign(range->begin(), range->end());  // every row of the range matches the whole filter
    return;
  }
  for (std::size_t r : range ? *range : std::span<const std::size_t>(order_)) {
    if (filterExpr_->Matches(*rows_, r)) visible_.push_back(r);
  }
}

std::optional<std::span<const std::size_t>> TnClientDataSet::EqualRange() {
  const std::vector<FilterExpr::Equality>& equalities = filterExpr_->equalities;
  if (equalities.empty()) return std::nullopt;
  const auto sameField = [](const FilterExpr::Equality& e, const KeyField& k) { return e.field == k.field; };
  if (!equalIndex_ || !std::equal(equalities.begin(), equalities.end(), equalIndex_->fields.begin(),
                                  equalIndex_->fields.end(), sameField)) {
    // A filter used once is cheaper read row by row than sorted for.
    std::vector<KeyField> fields;
    fields.reserve(equalities.size());
    for (const auto& e : equalities) fields.push_back(KeyField{e.field, false});
    equalIndex_ = std::make_unique<EqualIndex>(EqualIndex{std::move(fields), false, {}, {}, {}});
    return std::nullopt;
  }
  EqualIndex& index = *equalIndex_;
  if (!index.built) {
    index.rows = order_;
    SortRows(index.rows, index.fields);
    index.byBytes.clear();
    for (const KeyField& k : index.fields) {
      const Column& column = rows_->ColumnAt(static_cast<std::size_t>(k.field));
      bool byBytes = true;
      for (std::size_t r = 0; r < column.size() && byBytes; ++r) {
        const Cell cell = column.At(r);
        byBytes = cell.kind != Variant::Kind::Text || dataset::ByteOrdered(cell.text);
      }
      index.byBytes.push_back(byBytes);
    }
    index.built = true;
  }
  // The constants that compare with their columns' texts as bytes (the collation's order for them), as bits.
  // The constants are read as cells once for the whole search.
  std::uint64_t byBytes = 0;
  std::vector<Cell>& values = index.values;
  values.clear();
  for (std::size_t i = 0; i < equalities.size(); ++i) {
    const Variant& value = *equalities[i].value;
    if (value.IsNull()) return std::span<const std::size_t>();  // equal to null: no row
    values.push_back(Cell::Of(value));
    if (i < 64 && index.byBytes[i] && value.kind() == Variant::Kind::Text && dataset::ByteOrdered(values.back().text)) {
      byBytes |= std::uint64_t{1} << i;
    }
  }
  const auto compare = [&](std::size_t row) {
    for (std::size_t i = 0; i < equalities.size(); ++i) {
      const Cell cell = rows_->At(row, static_cast<std::size_t>(equalities[i].field));
      const Cell& value = values[i];
      int c;
      if (cell.kind == Variant::Kind::Integer && value.kind == Variant::Kind::Integer) {
        c = cell.integer < value.integer ? -1 : (value.integer < cell.integer ? 1 : 0);
      } else if (i < 64 && (byBytes >> i & 1U) != 0 && cell.kind == Variant::Kind::Text) {
        c = cell.text.compare(value.text);
      } else {
        c = dataset::CompareCells(cell, value);
      }
      if (c != 0) return c;
    }
    return 0;
  };
  const auto first =
      std::partition_point(index.rows.begin(), index.rows.end(), [&](std::size_t row) { return compare(row) < 0; });
  // The equal rows follow the first one, and the filter goes through each of them anyway: read on to the first
  // other row instead of searching for it.
  auto last = first;
  while (last != index.rows.end() && compare(*last) == 0) ++last;
  return std::span<const std::size_t>(first, last);
}

void TnClientDataSet::Rebuild() {
  SortOrder();
  Refilter();
}

std::size_t TnClientDataSet::PlaceRow(std::size_t row) {
  equalIndex_.reset();
  const auto before = [this](std::size_t x, std::size_t r) { return CompareRows(x, r) < 0; };
  // A row that goes after the last one, as appended rows mostly do, is placed without a search.
  const auto place = [&](std::vector<std::size_t>& list) {
    return list.empty() || before(list.back(), row) ? list.end()
                                                    : std::lower_bound(list.begin(), list.end(), row, before);
  };
  order_.insert(place(order_), row);
  if (!RowVisible(row)) return kNone;
  auto at = place(visible_);
  const auto position = static_cast<std::size_t>(at - visible_.begin());
  visible_.insert(at, row);
  return position;
}

void TnClientDataSet::RemoveRow(std::size_t row) {
  equalIndex_.reset();
  if (auto it = std::find(order_.begin(), order_.end(), row); it != order_.end()) order_.erase(it);
  if (auto it = std::find(visible_.begin(), visible_.end(), row); it != visible_.end()) visible_.erase(it);
}

void TnClientDataSet::ShiftRows(std::size_t from, bool up) {
  equalIndex_.reset();
  for (auto* list : {&order_, &visible_}) {
    for (std::size_t& r : *list) {
      if (r >= from) up ? ++r : --r;
    }
  }
}

std::vector<TnClientDataSet::KeyField> TnClientDataSet::KeyFieldsOf(std::string_view fieldNames,
                                                                    std::string_view descFields) const {
  const std::vector<std::string> desc = SplitNames(descFields);
  std::vector<KeyField> keys;
  for (const std::string& name : SplitNames(fieldNames)) {
    auto it = fieldIndex_.find(name);
    if (it == fieldIndex_.end()) Fail(fmt::format("Field '{}' not found", name));
    const bool descending =
        std::any_of(desc.begin(), desc.end(), [&](const std::string& d) { return NameEqual()(d, name); });
    keys.push_back(KeyField{it->second, descending});
  }
  return keys;
}

const TIndexDef& TnClientDataSet::IndexDefByName(std::string_view name) const {
  for (const TIndexDef& def : indexDefs_) {
    if (NameEqual()(def.Name, name)) return def;
  }
  Fail(fmt::format("Index '{}' not found", name));
}

void TnClientDataSet::Reindex() {
  if (!indexName_.empty()) {
    const TIndexDef& def = IndexDefByName(indexName_);
    keyFields_ = KeyFieldsOf(def.Fields, def.DescFields);
  } else {
    keyFields_ = KeyFieldsOf(indexFieldNames_, "");
  }
}

void TnClientDataSet::ChangeOrder(std::vector<KeyField> keys) {
  const bool keepRow = state_ != State::Inactive && !visible_.empty();
  const std::size_t row = keepRow ? visible_[cursor_] : 0;
  keyFields_ = std::move(keys);
  if (state_ == State::Inactive) return;
  Rebuild();
  if (keepRow) {
    GoToRow(row);
  } else {
    ClampCursor();
  }
}

void TnClientDataSet::SetIndexFieldNames(std::string_view fields) {
  if (indexName_.empty() && fields == indexFieldNames_) return;  // already the active order
  CheckBrowseMode();
  std::vector<KeyField> keys = state_ == State::Inactive ? std::vector<KeyField>{} : KeyFieldsOf(fields, "");
  if (!LedByPageField(keys)) Whole();
  indexFieldNames_ = std::string(fields);
  indexName_.clear();
  ChangeOrder(std::move(keys));
}

void TnClientDataSet::SetIndexName(std::string_view name) {
  CheckBrowseMode();
  std::vector<KeyField> keys;
  std::string indexName;
  if (!rtl::Trim(name).empty()) {
    const TIndexDef& def = IndexDefByName(rtl::Trim(name));
    if (state_ != State::Inactive) keys = KeyFieldsOf(def.Fields, def.DescFields);
    indexName = def.Name;
  }
  if (!LedByPageField(keys)) Whole();
  indexName_ = std::move(indexName);
  indexFieldNames_.clear();
  ChangeOrder(std::move(keys));
}

bool TnClientDataSet::FindKey(const VariantArray& key) {
  CheckActive();
  Whole();
  CheckBrowseMode();
  if (keyFields_.empty()) Fail("No index currently active");
  if (key.size() > keyFields_.size()) {
    Fail(fmt::format("{} key values for an index of {} fields", key.size(), keyFields_.size()));
  }
  const auto fieldOf = [this](std::size_t i) { return static_cast<std::size_t>(keyFields_[i].field); };
  // A key already in its fields' types, as most are, is read where it is; another is converted first.
  bool stored = true;
  for (std::size_t i = 0; stored && i < key.size(); ++i) {
    stored = dataset::Stored(key[i], fields_[fieldOf(i)]->DataType());
  }
  VariantArray typed;
  if (!stored) {
    typed.reserve(key.size());
    for (std::size_t i = 0; i < key.size(); ++i) {
      try {
        typed.push_back(dataset::Coerce(key[i], fields_[fieldOf(i)]->DataType()));
      } catch (const rtl::Exception&) {
        return false;  // a value the field cannot hold matches no row
      }
    }
  }
  const VariantArray& values = stored ? key : typed;
  const auto compare = [&](std::size_t row) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int c = dataset::CompareCells(rows_->At(row, fieldOf(i)), Cell::Of(values[i]));
      if (c != 0) return keyFields_[i].descending ? -c : c;
    }
    return 0;
  };
  auto it = std::partition_point(visible_.begin(), visible_.end(), [&](std::size_t row) { return compare(row) < 0; });
  if (it == visible_.end() || compare(*it) != 0) return false;
  MoveTo(static_cast<std::size_t>(it - visible_.begin()));
  return true;
}

bool TnClientDataSet::Locate(std::string_view fields, const VariantArray& values) {
  CheckActive();
  Whole();
  CheckBrowseMode();
  const std::vector<std::string> names = SplitNames(fields);
  if (names.size() != values.size()) {
    Fail(fmt::format("Locate on {} fields with {} values", names.size(), values.size()));
  }
  std::vector<std::size_t> columns;
  VariantArray typed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    TField& f = FieldByName(names[i]);
    columns.push_back(static_cast<std::size_t>(f.Index()));
    try {
      typed.push_back(dataset::Coerce(values[i], f.DataType()));
    } catch (const rtl::Exception&) {
      return false;
    }
  }
  std::vector<Cell> cells;
  cells.reserve(typed.size());
  for (const Variant& v : typed) cells.push_back(Cell::Of(v));
  for (std::size_t pos = 0; pos < visible_.size(); ++pos) {
    const std::size_t row = visible_[pos];
    bool match = true;
    for (std::size_t i = 0; match && i < columns.size(); ++i)
      match = dataset::CompareCells(rows_->At(row, columns[i]), cells[i]) == 0;
    if (match) {
      MoveTo(pos);
      return true;
    }
  }
  return false;
}

void TnClientDataSet::SetFilter(std::string_view expression) {
  if (expression == filter_) return;
  if (state_ == State::Inactive || !filtered_) {
    filter_.assign(expression);
    filterExpr_.reset();
    return;
  }
  CheckBrowseMode();
  Whole();
  auto compiled = FilterExpr::Compile(expression, *this, filterExpr_);
  filter_.assign(expression);
  filterExpr_ = std::move(compiled);
  Refilter();
  First();
}

void TnClientDataSet::SetFiltered(bool on) {
  if (on == filtered_) return;
  if (state_ == State::Inactive) {
    filtered_ = on;
    return;
  }
  CheckBrowseMode();
  if (on) Whole();
  if (on) filterExpr_ = FilterExpr::Compile(filter_, *this, filterExpr_);
  filtered_ = on;
  Refilter();
  First();
}

}  // namespace host::uicore
