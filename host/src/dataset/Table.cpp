/*
 * Holds a table column by column, each Column keeping one null flag per row in nulls_ beside a
 * single typed vector chosen by its Storage. Text columns keep one span per row into a shared byte
 * buffer, so several rows can point at the same bytes. A value the storage cannot hold turns the
 * whole column into variants before it is written. Table keeps its columns the same length and
 * counts rows itself, and Cell gives a read view of a Variant without building another one.
 */
#include "host/Table.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace host::uicore::dataset {

using K = Variant::Kind;

// Scalars are copied into the cell: a date keeps its double Value and a bool becomes 1 or 0 in
// integer. An array cell only points at `value`, so `value` must outlive the cell.
Cell Cell::Of(const Variant& value) noexcept {
  Cell cell;
  cell.kind = value.kind();
  const auto& raw = value.raw();
  switch (cell.kind) {
    case K::Null:
      break;
    case K::Integer:
      cell.integer = std::get<std::int64_t>(raw);
      break;
    case K::Float:
      cell.real = std::get<double>(raw);
      break;
    case K::Text:
      cell.text = std::get<std::string>(raw);
      break;
    case K::Date:
      cell.real = std::get<TDateTime>(raw).Value;
      break;
    case K::Bool:
      cell.integer = std::get<bool>(raw) ? 1 : 0;
      break;
    case K::Array:
      cell.array = &value;
      break;
  }
  return cell;
}

// Rebuilds a Variant from the cell's kind. An array cell reads through its pointer, so the variant
// it came from must still be alive.
Variant Cell::ToVariant() const {
  switch (kind) {
    case K::Null:
      return {};
    case K::Integer:
      return integer;
    case K::Float:
      return real;
    case K::Text:
      return text;
    case K::Date:
      return TDateTime(real);
    case K::Bool:
      return integer != 0;
    case K::Array:
      return *array;
  }
  return {};
}

// Date and date-time fields share one Date storage of doubles, while blob and unknown fields fall
// back to Any.
Storage StorageOf(TFieldType type) noexcept {
  switch (type) {
    case TFieldType::ftInteger:
      return Storage::Integer;
    case TFieldType::ftFloat:
      return Storage::Float;
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
      return Storage::Date;
    case TFieldType::ftBoolean:
      return Storage::Boolean;
    case TFieldType::ftString:
      return Storage::Text;
    case TFieldType::ftBlob:
    case TFieldType::ftUnknown:
      break;
  }
  return Storage::Any;
}

// ---------------------------------------------------------------------------------------------------------------
// Column

void Column::reserve(std::size_t rows) {
  nulls_.reserve(rows);
  switch (storage_) {
    case Storage::Integer:
    case Storage::Boolean:
      integers_.reserve(rows);
      break;
    case Storage::Float:
    case Storage::Date:
      reals_.reserve(rows);
      break;
    case Storage::Text:
      texts_.reserve(rows);
      break;
    case Storage::Any:
      variants_.reserve(rows);
      break;
  }
}

void Column::shrink_to_fit() {
  nulls_.shrink_to_fit();
  integers_.shrink_to_fit();
  reals_.shrink_to_fit();
  texts_.shrink_to_fit();
  bytes_.shrink_to_fit();
  variants_.shrink_to_fit();
}

// Null fits every storage because nulls live in nulls_ and not in the typed vector. Otherwise the
// kinds must match exactly, so a Float sent to an Integer column does not fit.
bool Column::Fits(K kind) const noexcept {
  if (kind == K::Null) return true;
  switch (storage_) {
    case Storage::Integer:
      return kind == K::Integer;
    case Storage::Boolean:
      return kind == K::Bool;
    case Storage::Float:
      return kind == K::Float;
    case Storage::Date:
      return kind == K::Date;
    case Storage::Text:
      return kind == K::Text;
    case Storage::Any:
      return true;
  }
  return false;
}

// A text needs more than a matching kind: SpanFits must also accept its length before it can be
// stored as a span.
bool Column::Holds(const Variant& value) const noexcept {
  if (!Fits(value.kind())) return false;
  return storage_ != Storage::Text || value.kind() != K::Text || SpanFits(std::get<std::string>(value.raw()).size());
}

// Puts a zero or empty placeholder at `row` so the typed vector stays aligned with nulls_ before
// Store writes the real value.
void Column::InsertSlot(std::size_t row) {
  const auto at = static_cast<std::ptrdiff_t>(row);
  switch (storage_) {
    case Storage::Integer:
    case Storage::Boolean:
      integers_.insert(integers_.begin() + at, 0);
      break;
    case Storage::Float:
    case Storage::Date:
      reals_.insert(reals_.begin() + at, 0.0);
      break;
    case Storage::Text:
      texts_.insert(texts_.begin() + at, TextSpan{});
      break;
    case Storage::Any:
      variants_.emplace(variants_.begin() + at);
      break;
  }
}

// The slot must already exist and the value must fit the storage. Null is not handled here,
// because callers set nulls_ themselves.
void Column::Store(std::size_t row, const Variant& value) {
  const Cell cell = Cell::Of(value);
  switch (storage_) {
    case Storage::Integer:
    case Storage::Boolean:
      integers_[row] = cell.integer;
      break;
    case Storage::Float:
    case Storage::Date:
      reals_[row] = cell.real;
      break;
    case Storage::Text:
      // Other rows may share the bytes of the text it replaces: an equal text keeps them, another goes to the end.
      if (cell.text != std::string_view(bytes_.data() + texts_[row].offset, texts_[row].size)) {
        // bytes_ only grows here, and the replaced text's bytes stay where they are.
        texts_[row] = TextSpan{bytes_.size(), cell.text.size()};
        bytes_.append(cell.text);
      }
      break;
    case Storage::Any:
      variants_[row] = value;
      break;
  }
}

// The column is converted before anything is written, so the value goes into the storage that can
// hold it.
void Column::Append(const Variant& value) {
  if (!Holds(value)) KeepAsVariants();
  if (value.IsNull()) return AppendNull();
  const Cell cell = Cell::Of(value);
  switch (storage_) {
    case Storage::Integer:
    case Storage::Boolean:
      nulls_.push_back(0);
      integers_.push_back(cell.integer);
      break;
    case Storage::Float:
    case Storage::Date:
      nulls_.push_back(0);
      reals_.push_back(cell.real);
      break;
    case Storage::Text:
      AppendText(cell.text);
      break;
    case Storage::Any:
      nulls_.push_back(0);
      variants_.push_back(value);
      break;
  }
}

// The null flag goes in first, then the slot. A null value keeps the zero placeholder and is never
// passed to Store.
void Column::Insert(std::size_t row, const Variant& value) {
  if (!Holds(value)) KeepAsVariants();
  nulls_.insert(nulls_.begin() + static_cast<std::ptrdiff_t>(row), value.IsNull() ? 1 : 0);
  InsertSlot(row);
  if (!value.IsNull()) Store(row, value);
}

// Setting null only flips the flag and leaves the typed slot's old value, which is then ignored. A
// variant slot is reset so it no longer holds the old value.
void Column::Set(std::size_t row, const Variant& value) {
  if (!Holds(value)) KeepAsVariants();
  nulls_[row] = value.IsNull() ? 1 : 0;
  if (value.IsNull()) {
    if (storage_ == Storage::Any) variants_[row] = Variant();
    return;
  }
  Store(row, value);
}

// A text row's bytes stay in bytes_ after its span is erased.
void Column::Erase(std::size_t row) {
  const auto at = static_cast<std::ptrdiff_t>(row);
  nulls_.erase(nulls_.begin() + at);
  switch (storage_) {
    case Storage::Integer:
    case Storage::Boolean:
      integers_.erase(integers_.begin() + at);
      break;
    case Storage::Float:
    case Storage::Date:
      reals_.erase(reals_.begin() + at);
      break;
    case Storage::Text:
      texts_.erase(texts_.begin() + at);
      break;
    case Storage::Any:
      variants_.erase(variants_.begin() + at);
      break;
  }
}

void Column::Clear() {
  nulls_.clear();
  integers_.clear();
  reals_.clear();
  texts_.clear();
  bytes_.clear();
  variants_.clear();
}

// Every value is read out before Clear, because Clear drops bytes_, which the text spans point
// into. storage_ changes last so that Value still reads the old layout.
void Column::KeepAsVariants() {
  if (storage_ == Storage::Any) return;
  std::vector<Variant> values;
  values.reserve(size());
  for (std::size_t row = 0; row < size(); ++row) values.push_back(Value(row));
  Clear();
  nulls_.reserve(values.size());
  for (const Variant& v : values) nulls_.push_back(v.IsNull() ? 1 : 0);
  variants_ = std::move(values);
  storage_ = Storage::Any;
}

// All values are dropped: a 3-row column that adopts Integer storage ends up with 3 null rows.
void Column::Adopt(Storage storage) {
  const std::size_t rows = size();
  Clear();
  storage_ = storage;
  reserve(rows);
  for (std::size_t row = 0; row < rows; ++row) AppendNull();
}

// ---------------------------------------------------------------------------------------------------------------
// Table

Table::Table(std::vector<Column> columns) : columns_(std::move(columns)) {
  // The first column sets the row count, and a table with no columns has 0 rows. Any column of
  // another length raises logic_error.
  rows_ = columns_.empty() ? 0 : columns_.front().size();
  for (const Column& c : columns_) {
    if (c.size() != rows_) throw std::logic_error("Table: columns of different lengths");
  }
}

std::vector<Variant> Table::Row(std::size_t row) const {
  if (row >= rows_) throw std::out_of_range(fmt::format("Table: row {} of {}", row, rows_));
  std::vector<Variant> values;
  values.reserve(columns_.size());
  for (const Column& c : columns_) values.push_back(c.Value(row));
  return values;
}

void Table::AppendRow(const std::vector<Variant>& values) { InsertRow(rows_, values); }

// Inserting at the end appends instead of shifting. `values` needs one entry per column, and its
// length is not checked.
void Table::InsertRow(std::size_t row, const std::vector<Variant>& values) {
  if (row == rows_) {
    for (std::size_t c = 0; c < columns_.size(); ++c) columns_[c].Append(values[c]);
    ++rows_;
    return;
  }
  for (std::size_t c = 0; c < columns_.size(); ++c) columns_[c].Insert(row, values[c]);
  ++rows_;
}

// Nothing is checked here: `row` must exist and `values` must have one entry per column.
void Table::SetRow(std::size_t row, const std::vector<Variant>& values) {
  for (std::size_t c = 0; c < columns_.size(); ++c) columns_[c].Set(row, values[c]);
}

// `row` must be below the row count.
void Table::EraseRow(std::size_t row) {
  for (Column& c : columns_) c.Erase(row);
  --rows_;
}

void Table::ClearRows() {
  for (Column& c : columns_) c.Clear();
  rows_ = 0;
}

// The largest column capacity; 0 when there are no columns.
std::size_t Table::RowCapacity() const noexcept {
  std::size_t rows = 0;
  for (const Column& c : columns_) rows = std::max(rows, c.capacity());
  return rows;
}

void Table::ShrinkToFit() {
  for (Column& c : columns_) c.shrink_to_fit();
}

// Checks the column against the table's column count before reading through operator[].
Variant Table::RowRef::at(std::size_t column) const {
  if (column >= table_->columns_.size()) {
    throw std::out_of_range(fmt::format("Table: column {} of {}", column, table_->columns_.size()));
  }
  return (*this)[column];
}

// Checked access: a row past the end raises out_of_range before a RowRef is made.
Table::RowRef Table::at(std::size_t row) const {
  if (row >= rows_) throw std::out_of_range(fmt::format("Table: row {} of {}", row, rows_));
  return RowRef(*this, row);
}

}  // namespace host::uicore::dataset
