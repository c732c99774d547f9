#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <span>
#include <utility>

#include "dataset/Filter.h"
#include "dataset/Values.h"
#include "host/UiCoreLib.h"

namespace host::uicore {
namespace {

using dataset::Cell;
using dataset::Column;
using dataset::Table;

[[noreturn]] void Fail(std::string message) { throw rtl::EDatabaseError(std::move(message)); }

constexpr char Upper(char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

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

// The value already has the storage form of the field's type.
bool Stored(const Variant& v, TFieldType type) noexcept {
  using K = Variant::Kind;
  const K k = v.kind();
  switch (type) {
    case TFieldType::ftInteger:
      return k == K::Integer || k == K::Null;
    case TFieldType::ftFloat:
      return k == K::Float || k == K::Null;
    case TFieldType::ftString:
      return k == K::Text || k == K::Null;
    case TFieldType::ftDate:
      if (k != K::Date) return k == K::Null;
      return std::get<TDateTime>(v.raw()).Value == std::floor(std::get<TDateTime>(v.raw()).Value);
    case TFieldType::ftDateTime:
      return k == K::Date || k == K::Null;
    case TFieldType::ftBoolean:
      return k == K::Bool || k == K::Null;
    case TFieldType::ftBlob:
    case TFieldType::ftUnknown:
      return true;
  }
  return true;
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

}  // namespace

// The rows of the active order stably sorted on the fields a filter compares for equality with constants: the rows
// such a filter can show lie in one range of it, in the active order.
struct TnClientDataSet::EqualIndex {
  std::vector<KeyField> fields;
  bool built = false;
  std::vector<std::size_t> rows;
};

std::size_t TnClientDataSet::NameHash::operator()(std::string_view name) const noexcept {
  std::size_t h = 1469598103934665603ull;  // FNV-1a over the upper-cased bytes
  for (char c : name) {
    h ^= static_cast<unsigned char>(Upper(c));
    h *= 1099511628211ull;
  }
  return h;
}

bool TnClientDataSet::NameEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

TnClientDataSet::TnClientDataSet() : rows_(std::make_unique<Table>()) {}
TnClientDataSet::~TnClientDataSet() = default;

// ---------------------------------------------------------------------------------------------------------------
// Structure

TField& TnClientDataSet::Fields(int i) {
  if (i < 0 || i >= FieldCount()) Fail(fmt::format("Field index {} out of range", i));
  return *fields_[static_cast<std::size_t>(i)];
}

TField* TnClientDataSet::FindField(std::string_view name) noexcept {
  auto it = fieldIndex_.find(name);
  return it == fieldIndex_.end() ? nullptr : fields_[static_cast<std::size_t>(it->second)].get();
}

TField& TnClientDataSet::FieldByName(std::string_view name) {
  if (TField* f = FindField(name)) return *f;
  Fail(fmt::format("Field '{}' not found", name));
}

void TnClientDataSet::CheckActive() const {
  if (state_ == State::Inactive) Fail("Cannot perform this operation on a closed dataset");
}

void TnClientDataSet::CheckBrowseMode() {
  if (state_ == State::Edit || state_ == State::Insert) Post();
}

bool TnClientDataSet::BuildFields(std::vector<TFieldDef> defs) {
  bool same = defs.size() == fields_.size();
  for (std::size_t i = 0; same && i < defs.size(); ++i) {
    same = defs[i].Name == fields_[i]->FieldName() && defs[i].DataType == fields_[i]->DataType();
  }
  fieldDefs_ = std::move(defs);
  if (same) return true;

  fields_.clear();
  fieldIndex_.clear();
  for (std::size_t i = 0; i < fieldDefs_.size(); ++i) {
    fields_.push_back(std::make_unique<TField>(*this, static_cast<int>(i), fieldDefs_[i].Name, fieldDefs_[i].DataType));
    fieldIndex_.emplace(fieldDefs_[i].Name, static_cast<int>(i));  // the first of equal names wins
  }
  // Column maps already handed out stay the same objects, bound again to the new fields; a map whose column is
  // gone is dropped and made again (raising) on its next use.
  for (auto it = fieldMaps_.begin(); it != fieldMaps_.end();) {
    try {
      FieldMapper().MapearFields(*this, *it->second);
      ++it;
    } catch (const rtl::Exception&) {
      it = fieldMaps_.erase(it);
    }
  }
  return false;
}

Table TnClientDataSet::FitRows(Table rows, const std::vector<TFieldDef>& defs) {
  if (rows.ColumnCount() != defs.size()) {
    if (rows.RowCount() > 0) Fail(fmt::format("A row has {} values for {} fields", rows.ColumnCount(), defs.size()));
    std::vector<Column> columns;
    columns.reserve(defs.size());
    for (const TFieldDef& def : defs) columns.emplace_back(dataset::StorageOf(def.DataType));
    return Table(std::move(columns));
  }
  for (std::size_t i = 0; i < defs.size(); ++i) {
    Column& column = rows.ColumnAt(i);
    const dataset::Storage storage = dataset::StorageOf(defs[i].DataType);
    // Blob and unknown fields keep their values as they came.
    if (column.GetStorage() == storage || storage == dataset::Storage::Any) continue;
    Column fitted(storage);
    fitted.reserve(rows.RowCount());
    for (std::size_t r = 0; r < rows.RowCount(); ++r) {
      Variant value = column.Value(r);
      if (!Stored(value, defs[i].DataType)) {
        try {
          value = dataset::Coerce(value, defs[i].DataType);
        } catch (const rtl::Exception& e) {
          Fail(fmt::format("Invalid value for field '{}': {}", defs[i].Name, e.Message()));
        }
      }
      fitted.Append(value);
    }
    column = std::move(fitted);
  }
  return rows;
}

void TnClientDataSet::Open(Table rows) {
  state_ = State::Browse;
  editBuffer_.clear();
  *rows_ = std::move(rows);
  // The order and filter set before the dataset opened take effect now; ones that no longer fit the fields go.
  try {
    Reindex();
  } catch (const rtl::EDatabaseError&) {
    indexFieldNames_.clear();
    indexName_.clear();
    keyFields_.clear();
  }
  try {
    filterExpr_ = filtered_ ? FilterExpr::Compile(filter_, *this) : nullptr;
  } catch (const rtl::EDatabaseError&) {
    filter_.clear();
    filtered_ = false;
    filterExpr_.reset();
  }
  Rebuild();
  First();
}

void TnClientDataSet::CreateDataSet() {
  std::vector<TFieldDef> defs = fieldDefs_;
  BuildFields(std::move(defs));
  commandText_.clear();
  try {
    Reindex();  // the index chosen before CreateDataSet must name fields of the new structure
  } catch (...) {
    // The fields are already the new ones: rows of the old structure must not stay readable through them.
    state_ = State::Inactive;
    editBuffer_.clear();
    *rows_ = Table();
    order_.clear();
    equalIndex_.reset();
    visible_.clear();
    ClampCursor();
    throw;
  }
  Open(FitRows(Table(), fieldDefs_));
}

void TnClientDataSet::Load(std::string commandText, std::vector<TFieldDef> fields, Table rows) {
  Table fitted = FitRows(std::move(rows), fields);
  commandText_ = std::move(commandText);
  BuildFields(std::move(fields));
  Open(std::move(fitted));
}

Table TnClientDataSet::TableOf(const std::vector<std::vector<Variant>>& rows, std::size_t fields) {
  Table table{std::vector<Column>(fields)};
  for (const auto& row : rows) {
    if (row.size() != fields) Fail(fmt::format("A row has {} values for {} fields", row.size(), fields));
    table.AppendRow(row);
  }
  return table;
}

void TnClientDataSet::Load(std::string commandText, std::vector<TFieldDef> fields,
                           const std::vector<std::vector<Variant>>& rows) {
  Table table = TableOf(rows, fields.size());
  Load(std::move(commandText), std::move(fields), std::move(table));
}

void TnClientDataSet::ReplaceRows(const std::vector<std::vector<Variant>>& rows) {
  ReplaceRows(TableOf(rows, fieldDefs_.size()));
}

Table TnClientDataSet::ReplaceRows(Table rows) {
  CheckActive();
  Table fitted = FitRows(std::move(rows), fieldDefs_);
  state_ = State::Browse;
  editBuffer_.clear();
  Table previous = std::exchange(*rows_, std::move(fitted));
  Rebuild();
  First();
  return previous;
}

void TnClientDataSet::CopyFrom(const TnClientDataSet& source) {
  if (&source == this) return;
  std::vector<TFieldDef> defs;
  defs.reserve(source.fields_.size());
  for (std::size_t i = 0; i < source.fields_.size(); ++i) {
    const TField& f = *source.fields_[i];
    const int size =
        i < source.fieldDefs_.size() && source.fieldDefs_[i].Name == f.FieldName() ? source.fieldDefs_[i].Size : 0;
    defs.push_back(TFieldDef{f.FieldName(), f.DataType(), size});
  }
  Table rows = *source.rows_;
  indexFieldNames_.clear();
  indexName_.clear();
  keyFields_.clear();
  filter_.clear();
  filtered_ = false;
  filterExpr_.reset();
  Load(std::string(), std::move(defs), std::move(rows));
}

// ---------------------------------------------------------------------------------------------------------------
// Current row

Variant& TnClientDataSet::EditableValue(int field) {
  if (state_ != State::Edit && state_ != State::Insert) Fail("Dataset not in edit or insert mode");
  return editBuffer_[static_cast<std::size_t>(field)];
}

std::optional<TnClientDataSet::NextRow> TnClientDataSet::PeekNext() const noexcept {
  if (state_ == State::Inactive || cursor_ + 1 >= visible_.size()) return std::nullopt;
  return NextRow(*this, visible_[cursor_ + 1]);
}

Variant TnClientDataSet::NextRow::Value(int field) const {
  return owner_->rows_->At(row_, static_cast<std::size_t>(field)).ToVariant();
}

bool TnClientDataSet::NextRow::Same(int field) const {
  return dataset::SameCells(owner_->CurrentCell(field), owner_->rows_->At(row_, static_cast<std::size_t>(field)));
}

std::vector<std::vector<Variant>> TnClientDataSet::VisibleRows() const {
  std::vector<std::vector<Variant>> out;
  out.reserve(visible_.size());
  for (std::size_t r : visible_) out.push_back(rows_->Row(r));
  return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Navigation

void TnClientDataSet::MoveTo(std::size_t position) {
  cursor_ = position;
  bof_ = false;
  eof_ = false;
}

void TnClientDataSet::First() {
  CheckActive();
  CheckBrowseMode();
  cursor_ = 0;
  bof_ = true;
  eof_ = visible_.empty();
}

void TnClientDataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  cursor_ = visible_.empty() ? 0 : visible_.size() - 1;
  eof_ = true;
  bof_ = visible_.empty();
}

void TnClientDataSet::Next() {
  CheckActive();
  CheckBrowseMode();
  if (eof_ || visible_.empty()) return;
  bof_ = false;
  if (cursor_ + 1 < visible_.size()) {
    ++cursor_;
  } else {
    eof_ = true;
  }
}

void TnClientDataSet::Prior() {
  CheckActive();
  CheckBrowseMode();
  if (bof_ || visible_.empty()) return;
  eof_ = false;
  if (cursor_ > 0) {
    --cursor_;
  } else {
    bof_ = true;
  }
}

bool TnClientDataSet::Eof() const noexcept { return state_ == State::Inactive || visible_.empty() || eof_; }
bool TnClientDataSet::Bof() const noexcept { return state_ == State::Inactive || visible_.empty() || bof_; }
bool TnClientDataSet::IsEmpty() const noexcept { return visible_.empty() && state_ != State::Insert; }
int TnClientDataSet::RecordCount() const noexcept { return static_cast<int>(visible_.size()); }
int TnClientDataSet::RecNo() const noexcept {
  return state_ == State::Inactive || visible_.empty() ? 0 : static_cast<int>(cursor_) + 1;
}

void TnClientDataSet::SetRecNo(int recNo) {
  CheckActive();
  CheckBrowseMode();
  if (recNo >= 1 && static_cast<std::size_t>(recNo) <= visible_.size()) MoveTo(static_cast<std::size_t>(recNo) - 1);
}

void TnClientDataSet::GoToRow(std::size_t row) {
  auto it = std::find(visible_.begin(), visible_.end(), row);
  if (it != visible_.end()) {
    MoveTo(static_cast<std::size_t>(it - visible_.begin()));
  } else {
    ClampCursor();
  }
}

void TnClientDataSet::ClampCursor() {
  if (visible_.empty()) {
    cursor_ = 0;
    bof_ = eof_ = true;
  } else if (cursor_ >= visible_.size()) {
    cursor_ = visible_.size() - 1;
    bof_ = false;
    eof_ = true;
  } else {
    bof_ = eof_ = false;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Order and filter

int TnClientDataSet::CompareRows(std::size_t a, std::size_t b) const {
  for (const KeyField& k : keyFields_) {
    const Column& column = rows_->ColumnAt(static_cast<std::size_t>(k.field));
    if (const int c = dataset::CompareCells(column.At(a), column.At(b)); c != 0) return k.descending ? -c : c;
  }
  return a < b ? -1 : (a > b ? 1 : 0);
}

void TnClientDataSet::SortOrder() {
  equalIndex_.reset();
  order_.resize(rows_->RowCount());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  SortRows(order_, keyFields_);
}

void TnClientDataSet::SortRows(std::vector<std::size_t>& rows, const std::vector<KeyField>& keyFields) const {
  const std::size_t n = rows_->RowCount();
  if (keyFields.empty() || rows.size() < 2) return;

  // Texts are compared through their collation keys, made once per row: one buffer per key field, with each row's
  // key at an offset (no allocation per row). A column whose texts are all byte-ordered compares them as they are.
  struct TextKeys {
    std::string bytes;
    std::vector<std::uint32_t> offset;  // n + 1 offsets; row i's key is [offset[i], offset[i + 1])
    bool byBytes = false;
  };
  std::vector<TextKeys> keys(keyFields.size());
  std::u16string scratch;
  std::string key;
  std::vector<const Column*> columns;
  columns.reserve(keyFields.size());
  for (std::size_t k = 0; k < keyFields.size(); ++k) {
    const Column& column = rows_->ColumnAt(static_cast<std::size_t>(keyFields[k].field));
    columns.push_back(&column);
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
    if (byBytes) continue;
    tk.offset.reserve(n + 1);
    tk.offset.push_back(0);
    for (std::size_t r = 0; r < n; ++r) {
      const Cell cell = column.At(r);
      if (cell.kind == Variant::Kind::Text) tk.bytes += dataset::TextSortKey(cell.text, scratch, key);
      tk.offset.push_back(static_cast<std::uint32_t>(tk.bytes.size()));
    }
  }

  std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
    for (std::size_t k = 0; k < keyFields.size(); ++k) {
      const Cell va = columns[k]->At(a);
      const Cell vb = columns[k]->At(b);
      int c;
      const Variant::Kind kind = va.kind;
      if (kind == Variant::Kind::Integer && vb.kind == kind) {
        c = va.integer < vb.integer ? -1 : (vb.integer < va.integer ? 1 : 0);
      } else if (kind == Variant::Kind::Text && vb.kind == kind) {
        const TextKeys& tk = keys[k];
        if (tk.byBytes) {
          c = va.text.compare(vb.text);
        } else {
          const std::string_view ka(tk.bytes.data() + tk.offset[a], tk.offset[a + 1] - tk.offset[a]);
          const std::string_view kb(tk.bytes.data() + tk.offset[b], tk.offset[b + 1] - tk.offset[b]);
          c = ka.compare(kb);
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
  for (std::size_t r : range ? *range : std::span<const std::size_t>(order_)) {
    if (filterExpr_->Matches(*rows_, r)) visible_.push_back(r);
  }
}

std::optional<std::span<const std::size_t>> TnClientDataSet::EqualRange() {
  const std::vector<FilterExpr::Equality>& equalities = filterExpr_->equalities;
  if (equalities.empty()) return std::nullopt;
  std::vector<KeyField> fields;
  fields.reserve(equalities.size());
  for (const auto& e : equalities) fields.push_back(KeyField{e.field, false});
  const auto same = [&](const KeyField& a, const KeyField& b) { return a.field == b.field; };
  if (!equalIndex_ ||
      !std::equal(fields.begin(), fields.end(), equalIndex_->fields.begin(), equalIndex_->fields.end(), same)) {
    // A filter used once is cheaper read row by row than sorted for.
    equalIndex_ = std::make_unique<EqualIndex>(EqualIndex{std::move(fields), false, {}});
    return std::nullopt;
  }
  EqualIndex& index = *equalIndex_;
  if (!index.built) {
    index.rows = order_;
    SortRows(index.rows, index.fields);
    index.built = true;
  }
  std::vector<Cell> values;
  values.reserve(equalities.size());
  for (const auto& e : equalities) {
    if (e.value.IsNull()) return std::span<const std::size_t>();  // equal to null: no row
    values.push_back(Cell::Of(e.value));
  }
  const auto compare = [&](std::size_t row) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int c = dataset::CompareCells(rows_->At(row, static_cast<std::size_t>(equalities[i].field)), values[i]);
      if (c != 0) return c;
    }
    return 0;
  };
  const auto first =
      std::partition_point(index.rows.begin(), index.rows.end(), [&](std::size_t row) { return compare(row) < 0; });
  const auto last = std::partition_point(first, index.rows.end(), [&](std::size_t row) { return compare(row) == 0; });
  return std::span<const std::size_t>(first, last);
}

void TnClientDataSet::Rebuild() {
  SortOrder();
  Refilter();
}

std::size_t TnClientDataSet::PlaceRow(std::size_t row) {
  equalIndex_.reset();
  const auto before = [this](std::size_t x, std::size_t r) { return CompareRows(x, r) < 0; };
  order_.insert(std::lower_bound(order_.begin(), order_.end(), row, before), row);
  if (!RowVisible(row)) return kNone;
  auto at = std::lower_bound(visible_.begin(), visible_.end(), row, before);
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
  indexName_ = std::move(indexName);
  indexFieldNames_.clear();
  ChangeOrder(std::move(keys));
}

bool TnClientDataSet::FindKey(const VariantArray& key) {
  CheckActive();
  CheckBrowseMode();
  if (keyFields_.empty()) Fail("No index currently active");
  if (key.size() > keyFields_.size()) {
    Fail(fmt::format("{} key values for an index of {} fields", key.size(), keyFields_.size()));
  }
  VariantArray typed;
  typed.reserve(key.size());
  for (std::size_t i = 0; i < key.size(); ++i) {
    try {
      typed.push_back(dataset::Coerce(key[i], fields_[static_cast<std::size_t>(keyFields_[i].field)]->DataType()));
    } catch (const rtl::Exception&) {
      return false;  // a value the field cannot hold matches no row
    }
  }
  std::vector<Cell> cells;
  cells.reserve(typed.size());
  for (const Variant& v : typed) cells.push_back(Cell::Of(v));
  const auto compare = [&](std::size_t row) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int c = dataset::CompareCells(rows_->At(row, static_cast<std::size_t>(keyFields_[i].field)), cells[i]);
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
    filter_ = std::string(expression);
    filterExpr_.reset();
    return;
  }
  CheckBrowseMode();
  auto compiled = FilterExpr::Compile(expression, *this);
  filter_ = std::string(expression);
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
  if (on) filterExpr_ = FilterExpr::Compile(filter_, *this);
  filtered_ = on;
  Refilter();
  First();
}

// ---------------------------------------------------------------------------------------------------------------
// Editing

void TnClientDataSet::StartInsert(bool append) {
  CheckActive();
  CheckBrowseMode();
  editBuffer_.assign(fields_.size(), rtl::Null);
  appending_ = append;
  state_ = State::Insert;
  if (OnNewRecord) {
    try {
      OnNewRecord(*this);
    } catch (...) {
      Cancel();
      throw;
    }
  }
}

void TnClientDataSet::Append() { StartInsert(true); }
void TnClientDataSet::Insert() { StartInsert(false); }

void TnClientDataSet::Edit() {
  CheckActive();
  if (state_ == State::Edit || state_ == State::Insert) return;
  if (visible_.empty()) {
    Insert();
    return;
  }
  editRow_ = visible_[cursor_];
  editBuffer_ = rows_->Row(editRow_);
  state_ = State::Edit;
}

void TnClientDataSet::Post() {
  if (state_ == State::Edit) {
    const std::size_t row = editRow_;
    const bool moved = std::any_of(keyFields_.begin(), keyFields_.end(), [&](const KeyField& k) {
      const auto f = static_cast<std::size_t>(k.field);
      return dataset::CompareCells(rows_->At(row, f), Cell::Of(editBuffer_[f])) != 0;
    });
    rows_->SetRow(row, editBuffer_);
    equalIndex_.reset();
    state_ = State::Browse;
    editBuffer_.clear();
    if (moved) {
      RemoveRow(row);
      const std::size_t position = PlaceRow(row);
      if (position != kNone) {
        MoveTo(position);
      } else {
        ClampCursor();
      }
    } else if (!RowVisible(row)) {
      // The edit took the row out of the filter: the cursor stays at its place, now on the next row.
      visible_.erase(visible_.begin() + static_cast<std::ptrdiff_t>(cursor_));
      ClampCursor();
    }
    return;
  }
  if (state_ != State::Insert) return;
  // Natural order: Insert puts the row before the current one, Append at the end. With an index the row's place
  // comes from its key, ties after the rows already there.
  std::size_t row = rows_->RowCount();
  if (!appending_ && keyFields_.empty() && !visible_.empty()) row = visible_[cursor_];
  if (row < rows_->RowCount()) ShiftRows(row, true);
  rows_->InsertRow(row, editBuffer_);
  editBuffer_.clear();
  state_ = State::Browse;
  const std::size_t position = PlaceRow(row);
  if (position != kNone) {
    MoveTo(position);
  } else {
    ClampCursor();
  }
}

void TnClientDataSet::Cancel() {
  if (state_ != State::Edit && state_ != State::Insert) return;
  editBuffer_.clear();
  state_ = State::Browse;
}

void TnClientDataSet::Delete() {
  CheckActive();
  if (state_ == State::Insert) {
    Cancel();
    return;
  }
  Cancel();
  if (visible_.empty()) Fail("Cannot perform this operation on an empty dataset");
  const std::size_t row = visible_[cursor_];
  RemoveRow(row);
  rows_->EraseRow(row);
  ShiftRows(row, false);
  ClampCursor();
}

void TnClientDataSet::EmptyDataSet() {
  CheckActive();
  Cancel();
  rows_->ClearRows();
  order_.clear();
  equalIndex_.reset();
  visible_.clear();
  ClampCursor();
}

}  // namespace host::uicore
