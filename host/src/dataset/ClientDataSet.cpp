// The client dataset: its structure and rows, the current row, navigation and editing. Its order, key search and
// filter live in ClientDataSetOrder.cpp.
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "dataset/DataSetShared.h"
#include "dataset/Filter.h"
#include "dataset/Values.h"
#include "host/UiCoreLib.h"

namespace host::uicore {
namespace {

using dataset::Cell;
using dataset::Column;
using dataset::Fail;
using dataset::kNone;
using dataset::Table;

// Folds ASCII letters only; bytes from 0x80 upwards compare exactly, so field names match
// case-insensitively only in their ASCII letters.
constexpr char Upper(char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// Hash and equality both fold through Upper, so "Nome" and "NOME" land in the same bucket and
// compare equal, as an unordered map needs.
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

// True when the new definitions have the same names and types, position by position, as the
// current fields. The TField objects are then kept, so pointers to them that are already held stay
// valid, and only fieldDefs_ (with any new sizes) is replaced.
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

// A column count that differs from the definitions is accepted only when there are no rows, giving
// one empty column per definition. Otherwise each column whose storage differs from its field's is
// rebuilt, and values not already stored as the field type are coerced.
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
      if (!dataset::Stored(value, defs[i].DataType)) {
        try {
          value = dataset::Coerce(value, defs[i].DataType);
        } catch (const rtl::Exception& e) {
          // A coercion error is raised again with the field's name, so a row that does not fit
          // names its column.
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
  // Paging ends first; any earlier page source has no bearing on the new rows.
  EndPaging();
  state_ = State::Browse;
  editBuffer_.clear();
  *rows_ = std::move(rows);
  // The order and filter set before the dataset opened take effect now; ones that no longer fit the fields go.
  try {
    // A failing index clears the whole order, and a failing filter clears the whole filter, so
    // Open still succeeds with the rows in natural order.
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
  // A copy is passed because BuildFields moves its argument into fieldDefs_; handing it fieldDefs_
  // itself would move the member into itself.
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
  // Fitting an empty table against the definitions gives one empty column of the right storage per
  // field.
  Open(FitRows(Table(), fieldDefs_));
}

void TnClientDataSet::Load(std::string commandText, std::vector<TFieldDef> fields, Table rows) {
  // Rows are fitted before anything changes. If FitRows fails, the command text, fields and rows
  // stay as they were.
  Table fitted = FitRows(std::move(rows), fields);
  commandText_ = std::move(commandText);
  BuildFields(std::move(fields));
  Open(std::move(fitted));
}

TnClientDataSet::PageSource::~PageSource() = default;
void TnClientDataSet::PageSource::Reuse(Table /*spent*/) {}

void TnClientDataSet::LoadPaged(std::string commandText, std::vector<TFieldDef> fields, Table firstPage,
                                std::unique_ptr<PageSource> pages, std::string_view pageField, int recordCount) {
  Load(std::move(commandText), std::move(fields), std::move(firstPage));
  // An empty name leaves no page field (-1).
  pageField_ = pageField.empty() ? -1 : FieldByName(pageField).Index();
  pages_ = std::move(pages);
  pagedCount_ = recordCount;
  // Paging is kept only when the order is empty or led ascending by the page field, and no filter
  // is set. Otherwise every page is read at once through Whole.
  if (!LedByPageField(keyFields_) || filtered_) Whole();
}

void TnClientDataSet::ReplacePaged(Table firstPage, std::unique_ptr<PageSource> pages, int recordCount) {
  ReplaceRows(std::move(firstPage));
  pages_ = std::move(pages);
  pagedCount_ = recordCount;
  if (!LedByPageField(keyFields_) || filtered_) Whole();
}

void TnClientDataSet::EndPaging() noexcept {
  pages_.reset();
  pageField_ = -1;
  pageBase_ = 0;
  pagedCount_ = 0;
}

bool TnClientDataSet::LedByPageField(const std::vector<KeyField>& keys) const noexcept {
  return keys.empty() || (keys.front().field == pageField_ && !keys.front().descending);
}

void TnClientDataSet::CheckWhole() const {
  // Fails once a page past the first was reached, or while pages are still pending.
  if (pages_ != nullptr && (pageBase_ > 0 || pages_->Pending() != nullptr)) {
    Fail("The dataset is read one page at a time and does not hold every row");
  }
}

bool TnClientDataSet::NextPage() {
  if (pages_ == nullptr || pages_->Pending() == nullptr) return false;
  // pageBase_ counts the rows of pages left behind. After a first page of 50 rows it is 50, and
  // the next page's first row reports RecNo 51.
  pageBase_ += visible_.size();
  Table next = FitRows(pages_->NextPage(), fieldDefs_);
  // The spent table goes back to the source through Reuse; the default Reuse just lets it go.
  pages_->Reuse(std::exchange(*rows_, std::move(next)));
  editBuffer_.clear();
  Rebuild();
  MoveTo(0);
  // Set after MoveTo, which clears eof_, so an empty next page still ends the scan.
  eof_ = visible_.empty();
  return !visible_.empty();
}

void TnClientDataSet::Whole() {
  if (pages_ == nullptr) return;
  if (pageBase_ > 0) Fail("The rows of a page already left behind cannot be read again");
  CheckBrowseMode();
  // The start flag and the storage row under the cursor are kept so the cursor returns to the same
  // row once every page is appended.
  const bool atStart = bof_;
  const std::size_t row = visible_.empty() ? kNone : visible_[cursor_];
  while (pages_->Pending() != nullptr) {
    const Table page = FitRows(pages_->NextPage(), fieldDefs_);
    for (std::size_t r = 0; r < page.RowCount(); ++r) rows_->AppendRow(page.Row(r));
  }
  EndPaging();
  Rebuild();
  if (row == kNone) {
    ClampCursor();
  } else {
    GoToRow(row);
    bof_ = atStart;
  }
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
  EndPaging();
  state_ = State::Browse;
  editBuffer_.clear();
  Table previous = std::exchange(*rows_, std::move(fitted));
  Rebuild();
  First();
  return previous;
}

void TnClientDataSet::CopyFrom(const TnClientDataSet& source) {
  if (&source == this) return;
  source.CheckWhole();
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
  if (state_ == State::Edit) written_[static_cast<std::size_t>(field)] = 1;
  return editBuffer_[static_cast<std::size_t>(field)];
}

std::optional<TnClientDataSet::NextRow> TnClientDataSet::PeekNext() const noexcept {
  if (state_ == State::Inactive || visible_.empty()) return std::nullopt;
  if (cursor_ + 1 < visible_.size()) return NextRow(*this, visible_[cursor_ + 1]);
  // At the end of the loaded rows, the next row is row 0 of the pending page, so the group break
  // also sees the boundary between two pages.
  if (pages_ != nullptr && pages_->Pending() != nullptr) return NextRow(*this, *pages_->Pending(), 0);
  return std::nullopt;
}

TnClientDataSet::NextRow::NextRow(const TnClientDataSet& owner, std::size_t row)
    : owner_(&owner), table_(owner.rows_.get()), row_(row) {}

Variant TnClientDataSet::NextRow::Value(int field) const {
  return table_->At(row_, static_cast<std::size_t>(field)).ToVariant();
}

bool TnClientDataSet::NextRow::Same(int field) const {
  // Compares the current row's cell with the next row's cell for this field; TnQuebra calls it to
  // decide whether a group closes.
  return dataset::SameCells(owner_->CurrentCell(field), table_->At(row_, static_cast<std::size_t>(field)));
}

std::vector<std::vector<Variant>> TnClientDataSet::VisibleRows() const {
  CheckWhole();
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
  // Coming back to the start after leaving the first page asks the source to restart and reloads
  // the first page.
  if (pageBase_ > 0) {
    pageBase_ = 0;
    *rows_ = FitRows(pages_->Restart(), fieldDefs_);
    Rebuild();
  }
  cursor_ = 0;
  bof_ = true;
  eof_ = visible_.empty();
}

void TnClientDataSet::Last() {
  CheckActive();
  // The last row is known only once every page is read.
  Whole();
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
  } else if (!NextPage()) {
    eof_ = true;
  }
}

void TnClientDataSet::Prior() {
  CheckActive();
  CheckBrowseMode();
  if (bof_ || visible_.empty()) return;
  // Stepping back past the first row of a later page would need rows that are already gone.
  if (cursor_ == 0 && pageBase_ > 0) Fail("The rows of a page already left behind cannot be read again");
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
int TnClientDataSet::RecordCount() const {
  if (pages_ == nullptr) return static_cast<int>(visible_.size());
  // A negative count means not yet known. The source is asked once and the answer is cached.
  if (pagedCount_ < 0) pagedCount_ = static_cast<int>(pages_->Count());
  return pagedCount_;
}
int TnClientDataSet::RecNo() const noexcept {
  return state_ == State::Inactive || visible_.empty() ? 0 : static_cast<int>(pageBase_ + cursor_) + 1;
}

void TnClientDataSet::SetRecNo(int recNo) {
  CheckActive();
  Whole();
  CheckBrowseMode();
  // An out-of-range number leaves the cursor where it is.
  if (recNo >= 1 && static_cast<std::size_t>(recNo) <= visible_.size()) MoveTo(static_cast<std::size_t>(recNo) - 1);
}

void TnClientDataSet::GoToRow(std::size_t row) {
  auto it = std::find(visible_.begin(), visible_.end(), row);
  if (it != visible_.end()) {
    MoveTo(static_cast<std::size_t>(it - visible_.begin()));
  } else {
    // A row that is no longer visible leaves the cursor clamped at its current position.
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
// Editing

void TnClientDataSet::StartInsert(bool append) {
  CheckActive();
  Whole();
  CheckBrowseMode();
  // The new row starts with every field Null. OnNewRecord may fill defaults.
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
  // Editing an empty dataset starts an insert instead.
  if (visible_.empty()) {
    Insert();
    return;
  }
  // The row's values stay where they are until a field is written: only written fields are copied and posted.
  editRow_ = visible_[cursor_];
  editBuffer_.assign(fields_.size(), rtl::Null);
  written_.assign(fields_.size(), 0);
  state_ = State::Edit;
}

void TnClientDataSet::Post() {
  if (state_ == State::Edit) {
    const std::size_t row = editRow_;
    // The row must move when a written key field now compares differently from its stored cell.
    // Writes that leave the key equal keep the row in place.
    const bool moved = std::any_of(keyFields_.begin(), keyFields_.end(), [&](const KeyField& k) {
      const auto f = static_cast<std::size_t>(k.field);
      return written_[f] != 0 && dataset::CompareCells(rows_->At(row, f), Cell::Of(editBuffer_[f])) != 0;
    });
    for (std::size_t f = 0; f < editBuffer_.size(); ++f) {
      if (written_[f] != 0) rows_->ColumnAt(f).Set(row, editBuffer_[f]);
    }
    // Cached equality lookups are dropped after any posted edit, since stored cells changed.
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
  // Rows are shifted only when the new row goes in among existing ones. Appending at RowCount()
  // leaves no stored row after it.
  if (row < rows_->RowCount()) ShiftRows(row, true);
  rows_->InsertRow(row, editBuffer_);
  editBuffer_.clear();
  state_ = State::Browse;
  // kNone means the new row has no place among the visible rows (for example it fails the filter),
  // so the cursor is clamped instead.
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
  // Deleting during an insert only discards the unposted row.
  if (state_ == State::Insert) {
    Cancel();
    return;
  }
  Cancel();
  // All pages are read before a row is removed.
  Whole();
  if (visible_.empty()) Fail("Cannot perform this operation on an empty dataset");
  const std::size_t row = visible_[cursor_];
  // The row leaves the visible order before its storage is erased, then ShiftRows is called with
  // the erased index.
  RemoveRow(row);
  rows_->EraseRow(row);
  ShiftRows(row, false);
  ClampCursor();
}

void TnClientDataSet::EmptyDataSet() {
  CheckActive();
  Cancel();
  // Paging ends too, so no pending page can bring rows back.
  EndPaging();
  rows_->ClearRows();
  order_.clear();
  equalIndex_.reset();
  visible_.clear();
  ClampCursor();
}

}  // namespace host::uicore
