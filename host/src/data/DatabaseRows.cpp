// The rows a statement gives, typed as the data layer types them (by the declared column type, else by the
// values), the queries, refreshes and changing statements of the connection, and the results served again.
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <utility>

#include "data/DatabaseImpl.h"

namespace host {

namespace {

using rtl::EDatabaseError;
using rtl::Variant;
using uicore::TFieldDef;
using uicore::TFieldType;
using uicore::dataset::Column;

// The most rows a result's columns keep room for, for a result of `rows` rows: twice as many, and a few more.
constexpr std::size_t RoomFor(std::size_t rows) noexcept { return 2 * rows + 1024; }

// The values of a call: an array, nothing (Null) or a single value.
std::span<const Variant> ValuesOf(const Variant& values) {
  if (values.IsNull()) return {};
  if (values.IsArray()) return values.AsArray();
  return {&values, 1};
}

// Field type of a declared column type: its first word decides ("DOUBLE PRECISION", "VARCHAR(60)").
TFieldType TypeOfDeclaration(const char* declared) {
  if (declared == nullptr) return TFieldType::ftUnknown;
  // Longer than any known type name by one, so that a longer word matches none.
  char word[11];
  std::size_t length = 0;
  for (const char* p = declared; *p != '\0' && std::isalpha(static_cast<unsigned char>(*p)); ++p) {
    if (length == sizeof word) return TFieldType::ftUnknown;
    word[length++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  }
  static constexpr std::pair<std::string_view, TFieldType> kTypes[] = {
      {"INTEGER", TFieldType::ftInteger},    {"INT", TFieldType::ftInteger},       {"SMALLINT", TFieldType::ftInteger},
      {"BIGINT", TFieldType::ftInteger},     {"TINYINT", TFieldType::ftInteger},   {"MEDIUMINT", TFieldType::ftInteger},
      {"DOUBLE", TFieldType::ftFloat},       {"REAL", TFieldType::ftFloat},        {"FLOAT", TFieldType::ftFloat},
      {"NUMERIC", TFieldType::ftFloat},      {"DECIMAL", TFieldType::ftFloat},     {"DATE", TFieldType::ftDate},
      {"TIMESTAMP", TFieldType::ftDateTime}, {"DATETIME", TFieldType::ftDateTime}, {"CHAR", TFieldType::ftString},
      {"VARCHAR", TFieldType::ftString},     {"TEXT", TFieldType::ftString},       {"NCHAR", TFieldType::ftString},
      {"NVARCHAR", TFieldType::ftString},    {"CHARACTER", TFieldType::ftString},  {"CLOB", TFieldType::ftString},
      {"BLOB", TFieldType::ftBlob}};
  const std::string_view name(word, length);
  for (const auto& [known, type] : kTypes) {
    if (known == name) return type;
  }
  return TFieldType::ftUnknown;
}

TFieldType TypeOfStorage(int storage) {
  switch (storage) {
    case SQLITE_INTEGER:
      return TFieldType::ftInteger;
    case SQLITE_FLOAT:
      return TFieldType::ftFloat;
    case SQLITE_TEXT:
      return TFieldType::ftString;
    case SQLITE_BLOB:
      return TFieldType::ftBlob;
    default:
      return TFieldType::ftUnknown;
  }
}

// Types a column with no declared type by its values: the type of its values when they agree, float for integers
// mixed with REALs, unknown (values kept as stored) for any other mix. The column stores the values of the first
// type it sees.
void InferType(TFieldType& type, unsigned char& state, Column& column, int storage) {
  if (storage == SQLITE_NULL) return;
  const TFieldType t = TypeOfStorage(storage);
  if (state == 0) {
    type = t;
    state = 1;
    column.Adopt(uicore::dataset::StorageOf(t));
  } else if (t != type) {
    const bool numeric = (t == TFieldType::ftFloat || t == TFieldType::ftInteger) &&
                         (type == TFieldType::ftFloat || type == TFieldType::ftInteger);
    type = numeric ? TFieldType::ftFloat : TFieldType::ftUnknown;
    if (!numeric) state = 2;
  }
}

std::string_view ValueText(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return {text == nullptr ? "" : text, static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

// A cell appended as the field type wants it: dates parsed from ISO text (an unparsable one raises at once), an
// integer in a float column as a double, everything else as stored (a blob as its bytes). `value` is the cell as
// the statement's current row holds it, `storage` its type. `Values` is a Column, or a SingleValue for a query read
// for its first row only.
template <class Values>
void ReadValue(Values& column, sqlite3_stmt* stmt, int col, sqlite3_value* value, TFieldType type, int storage) {
  if (storage == SQLITE_NULL) return column.AppendNull();
  if (type == TFieldType::ftDate || type == TFieldType::ftDateTime) {
    const std::string_view text = ValueText(value);
    rtl::TDateTime date;
    if (storage != SQLITE_TEXT || !rtl::TryIsoToDate(text, date)) {
      throw EDatabaseError(fmt::format("Data inválida na coluna {}: '{}'.", sqlite3_column_name(stmt, col), text));
    }
    return column.AppendDate(date);
  }
  switch (storage) {
    case SQLITE_INTEGER:
      if (type == TFieldType::ftFloat) return column.AppendFloat(static_cast<double>(sqlite3_value_int64(value)));
      return column.AppendInteger(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
      return column.AppendFloat(sqlite3_value_double(value));
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
      return column.AppendText(
          std::string_view(bytes == nullptr ? "" : bytes, static_cast<std::size_t>(sqlite3_value_bytes(value))));
    }
    default:
      return column.AppendText(ValueText(value));
  }
}

// The one value of a cell read on its own, kept as a Column keeps it: of the kind it was read as.
struct SingleValue {
  Variant value;
  void AppendNull() { value = Variant(); }
  void AppendInteger(std::int64_t v) { value = v; }
  void AppendFloat(double v) { value = v; }
  void AppendDate(rtl::TDateTime v) { value = v; }
  void AppendText(std::string_view v) { value = Variant(v); }
};

// The key a page is cut on, as the statement's current row holds it.
struct PageKey {
  int storage = SQLITE_NULL;
  std::int64_t integer = 0;
  double real = 0;
  std::string text;

  static PageKey Of(sqlite3_value* value) {
    PageKey key;
    key.storage = sqlite3_value_type(value);
    if (key.storage == SQLITE_INTEGER) key.integer = sqlite3_value_int64(value);
    if (key.storage == SQLITE_FLOAT) key.real = sqlite3_value_double(value);
    if (key.storage == SQLITE_TEXT || key.storage == SQLITE_BLOB) key.text = ValueText(value);
    return key;
  }
  // Negative, zero or positive as the value sorts before, with or after this key (integers and REALs by value).
  int Compare(sqlite3_value* value) const {
    const int storage = sqlite3_value_type(value);
    const auto numeric = [](int s) { return s == SQLITE_INTEGER || s == SQLITE_FLOAT; };
    if (numeric(storage) && numeric(this->storage)) {
      if (storage == SQLITE_INTEGER && this->storage == SQLITE_INTEGER) {
        const std::int64_t v = sqlite3_value_int64(value);
        return v < integer ? -1 : (v > integer ? 1 : 0);
      }
      const double v = sqlite3_value_double(value);
      const double k = this->storage == SQLITE_INTEGER ? static_cast<double>(integer) : real;
      return v < k ? -1 : (v > k ? 1 : 0);
    }
    // SQLite's order of storage classes: NULL, numbers, texts, blobs.
    const auto rank = [&](int s) { return s == SQLITE_NULL ? 0 : (numeric(s) ? 1 : (s == SQLITE_TEXT ? 2 : 3)); };
    if (rank(storage) != rank(this->storage)) return rank(storage) < rank(this->storage) ? -1 : 1;
    if (storage == SQLITE_NULL) return 0;
    return ValueText(value).compare(text);
  }
};

// Rows a page holds at most when the pages are cut by their number of rows (a query read in packets): a result
// that fits in one needs no count of its own.
constexpr std::size_t kPacketPageRows = 4096;
constexpr std::size_t kUncounted = static_cast<std::size_t>(-1);

// The pages of a query, read as the dataset moves on: each page holds the rows of one value of the column the
// query orders by first, or, without such a column, a fixed number of rows; the first row of the next page is
// read ahead (it tells where the page ends and what the next one starts with). The statement is the reader's own,
// out of the connection's cache, so that nothing else runs it while it is under way; a count of the result's rows
// taken beforehand is checked at its end.
class PagedRows final : public uicore::TnClientDataSet::PageSource {
public:
  // `statement` comes bound to its values; `failStep` raises the error of a step that failed. An empty
  // `pageColumn` cuts pages by their number of rows. `types` are those of a dataset being refreshed, if any.
  PagedRows(CachedStatement statement, std::function<void(std::string_view)> failStep, std::string_view pageColumn,
            std::size_t expected, const std::vector<TFieldType>* types)
      : failStep_(std::move(failStep)), statement_(std::move(statement)), expected_(expected) {
    sqlite3_stmt* stmt = statement_.stmt.get();
    const int columns = sqlite3_column_count(stmt);
    if (types != nullptr && static_cast<int>(types->size()) != columns) {
      throw EDatabaseError(fmt::format("A instrução devolve {} coluna(s), o conjunto de dados tem {}: {}", columns,
                                       types->size(), statement_.key));
    }
    for (int c = 0; c < columns; ++c) {
      const char* name = sqlite3_column_name(stmt, c);
      if (key_ < 0 && !pageColumn.empty() && rtl::SameText(name, pageColumn)) key_ = c;
      const TFieldType type = types != nullptr ? (*types)[static_cast<std::size_t>(c)]
                                               : TypeOfDeclaration(sqlite3_column_decltype(stmt, c));
      fields_.push_back(TFieldDef{name, type, 0});
    }
    if (key_ < 0 && !pageColumn.empty()) {
      throw EDatabaseError(fmt::format("A instrução não tem a coluna {}: {}", pageColumn, statement_.key));
    }
    // A column with no declared type takes the type of its value in the first row.
    if (Step()) {
      for (int c = 0; c < columns; ++c) {
        TFieldDef& field = fields_[static_cast<std::size_t>(c)];
        if (field.DataType == TFieldType::ftUnknown) field.DataType = TypeOfStorage(sqlite3_column_type(stmt, c));
      }
      ReadAhead();
    }
  }

  PagedRows(const PagedRows&) = delete;
  PagedRows& operator=(const PagedRows&) = delete;
  // The statement goes back where ReturnTo says, for the next reader of the same text to run it without preparing
  // it again; failing that, it is finalized.
  ~PagedRows() override {
    if (!home_) return;
    try {
      home_(std::move(statement_));
    } catch (...) {  // NOLINT(bugprone-empty-catch): the statement is only prepared again next time
    }
  }

  const std::vector<TFieldDef>& Fields() const noexcept { return fields_; }

  // The columns of a page left behind keep their room for the next page read.
  void Reuse(uicore::dataset::Table spent) override {
    if (spent.ColumnCount() == fields_.size()) spare_ = std::move(spent);
  }
  // Where the statement goes when the reader is done with it.
  void ReturnTo(std::function<void(CachedStatement)> home) { home_ = std::move(home); }

  uicore::dataset::Table NextPage() override {
    uicore::dataset::Table page = Empty();
    if (!ahead_) return page;
    page.AppendRow(pending_.Row(0));
    ahead_ = false;
    while (Step()) {
      if (key_ < 0) {
        if (page.RowCount() < kPacketPageRows) {
          ReadRow(page);
          continue;
        }
        ReadAhead();
        break;
      }
      sqlite3_value* key = sqlite3_column_value(statement_.stmt.get(), key_);
      const int order = pageKey_.Compare(key);
      if (order != 0) {
        if (order < 0) {
          throw EDatabaseError(fmt::format("A instrução não vem ordenada pela coluna {}: {}",
                                           fields_[static_cast<std::size_t>(key_)].Name, statement_.key));
        }
        ReadAhead();
        break;
      }
      ReadRow(page);
    }
    read_ += page.RowCount();
    if (!ahead_ && expected_ != kUncounted && read_ != expected_) {
      throw EDatabaseError(
          fmt::format("A instrução devolveu {} linha(s) e a contagem, {}: {}", read_, expected_, statement_.key));
    }
    return page;
  }

  const uicore::dataset::Table* Pending() const noexcept override { return ahead_ ? &pending_ : nullptr; }
  // The count the rows read must come to, once known.
  void Expect(std::size_t rows) noexcept { expected_ = rows; }
  std::size_t Counted() const noexcept { return expected_; }

  std::size_t Count() override {
    if (expected_ == kUncounted) expected_ = count_();
    return expected_;
  }
  // How Count counts the rows when no count was taken.
  void CountWith(std::function<std::size_t()> count) { count_ = std::move(count); }

  uicore::dataset::Table Restart() override {
    sqlite3_reset(statement_.stmt.get());  // the values stay bound
    done_ = false;
    ahead_ = false;
    read_ = 0;
    if (Step()) ReadAhead();
    return NextPage();
  }

private:
  // An empty page, in the room of a page left behind when there is one.
  uicore::dataset::Table Empty() {
    if (spare_.ColumnCount() == fields_.size()) {
      uicore::dataset::Table page = std::exchange(spare_, uicore::dataset::Table());
      Restart(page);
      return page;
    }
    std::vector<Column> columns;
    columns.reserve(fields_.size());
    for (const TFieldDef& field : fields_) columns.emplace_back(uicore::dataset::StorageOf(field.DataType));
    return uicore::dataset::Table(std::move(columns));
  }
  // No rows, each column holding values of its field's type, the memory it holds kept.
  void Restart(uicore::dataset::Table& table) const {
    table.ClearRows();
    for (std::size_t c = 0; c < fields_.size(); ++c) {
      table.ColumnAt(c).Restart(uicore::dataset::StorageOf(fields_[c].DataType));
    }
  }
  // The next row of the statement; false at its end, which releases what the statement holds.
  bool Step() {
    if (done_) return false;
    const int rc = sqlite3_step(statement_.stmt.get());
    if (rc == SQLITE_ROW) return true;
    done_ = true;
    if (rc != SQLITE_DONE) failStep_(statement_.key);
    sqlite3_reset(statement_.stmt.get());
    return false;
  }
  void ReadRow(uicore::dataset::Table& into) {
    sqlite3_stmt* stmt = statement_.stmt.get();
    for (std::size_t c = 0; c < fields_.size(); ++c) {
      sqlite3_value* value = sqlite3_column_value(stmt, static_cast<int>(c));
      ReadValue(into.ColumnAt(c), stmt, static_cast<int>(c), value, fields_[c].DataType, sqlite3_value_type(value));
    }
    into.RowAppended();
  }
  // The row just stepped to begins the next page.
  void ReadAhead() {
    if (key_ >= 0) pageKey_ = PageKey::Of(sqlite3_column_value(statement_.stmt.get(), key_));
    if (pending_.ColumnCount() == fields_.size()) {
      Restart(pending_);
    } else {
      pending_ = Empty();
    }
    ReadRow(pending_);
    ahead_ = true;
  }

  std::function<void(std::string_view)> failStep_;
  CachedStatement statement_;
  std::vector<TFieldDef> fields_;
  int key_ = -1;
  PageKey pageKey_;
  uicore::dataset::Table pending_;
  uicore::dataset::Table spare_;  // a page left behind, whose room the next page takes
  bool ahead_ = false;
  bool done_ = false;
  std::size_t read_ = 0;
  std::size_t expected_;
  std::function<std::size_t()> count_;
  std::function<void(CachedStatement)> home_;
};

// A result read in packets: its reader and its first page. Its rows are those of the first page when there is no
// other; else `count` counts them, at once when `countNow` (the record states them), otherwise only when asked
// (RecordCount): a run that neither records nor asks reads the result once. The statement goes `home` when the
// reader is done with it.
struct Packets {
  std::unique_ptr<PagedRows> pages;
  uicore::dataset::Table first;
};
Packets ReadPackets(CachedStatement statement, std::function<void(std::string_view)> failStep,
                    const std::vector<TFieldType>* types, std::function<std::size_t()> count, bool countNow,
                    std::function<void(CachedStatement)> home) {
  Packets out;
  out.pages = std::make_unique<PagedRows>(std::move(statement), std::move(failStep), "", kUncounted, types);
  out.pages->CountWith(std::move(count));
  out.pages->ReturnTo(std::move(home));
  out.first = out.pages->NextPage();
  if (out.pages->Pending() == nullptr) {
    out.pages->Expect(out.first.RowCount());
  } else if (countNow) {
    out.pages->Count();
  }
  return out;
}

}  // namespace

QueryResult Database::Impl::Query(Cached& entry, std::span<const Variant> values, std::size_t maxRows,
                                  const std::vector<TFieldType>* fixed) {
  sqlite3_stmt* stmt = entry.stmt.get();
  ResetOnExit reset{stmt};
  Bind(entry, values);
  const int columns = sqlite3_column_count(stmt);
  if (fixed != nullptr && static_cast<int>(fixed->size()) != columns) {
    throw EDatabaseError(fmt::format("A instrução devolve {} coluna(s), o conjunto de dados tem {}: {}", columns,
                                     fixed->size(), entry.key));
  }
  // How each column is read, settled before the first row.
  struct ColumnRead {
    TFieldType type = TFieldType::ftUnknown;
    // Columns with no declared type are typed by their values: 0 none seen yet, 1 typed, 2 mixed (left unknown).
    unsigned char inferred = 0;
    bool byValue = false;
    // A refreshed column typed integer by the values of an earlier run (no declared type) may now bring REALs:
    // one with a fraction is refused rather than rounded into the integer field.
    bool wholeOnly = false;
  };
  QueryResult result;
  std::vector<ColumnRead> reads(static_cast<std::size_t>(columns));
  std::vector<Column> cells = std::move(entry.spare);
  entry.spare.clear();
  cells.resize(reads.size());
  result.Fields.reserve(reads.size());
  for (int c = 0; c < columns; ++c) {
    ColumnRead& read = reads[static_cast<std::size_t>(c)];
    const TFieldType declared = TypeOfDeclaration(sqlite3_column_decltype(stmt, c));
    read.type = fixed != nullptr ? (*fixed)[static_cast<std::size_t>(c)] : declared;
    read.byValue = fixed == nullptr && read.type == TFieldType::ftUnknown;
    read.wholeOnly = fixed != nullptr && declared == TFieldType::ftUnknown && read.type == TFieldType::ftInteger;
    result.Fields.push_back(TFieldDef{sqlite3_column_name(stmt, c), read.type, 0});
    Column& column = cells[static_cast<std::size_t>(c)];
    column.Restart(uicore::dataset::StorageOf(read.type));
    // A column typed by its values takes its storage form at its first value: it grows as it fills.
    if (!read.byValue) column.reserve(std::min(entry.lastRows, maxRows));
  }
  result.Rows = uicore::dataset::Table(std::move(cells));
  auto& rows = result.Rows;
  int rc = SQLITE_DONE;
  while (rows.RowCount() < maxRows && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) {
      const auto u = static_cast<std::size_t>(c);
      ColumnRead& read = reads[u];
      Column& column = rows.ColumnAt(u);
      // The cell is read through its value: one call to the statement per cell, the rest on the value itself
      // (the connection is used by one thread at a time, as an unprotected value requires).
      sqlite3_value* value = sqlite3_column_value(stmt, c);
      const int storage = sqlite3_value_type(value);
      if (read.byValue && read.inferred != 2) InferType(result.Fields[u].DataType, read.inferred, column, storage);
      if (read.wholeOnly && storage == SQLITE_FLOAT) {
        const double real = sqlite3_value_double(value);
        if (real != std::trunc(real)) {
          throw EDatabaseError(fmt::format("A coluna {} do conjunto de dados é inteira e recebeu {}: {}",
                                           result.Fields[u].Name, real, entry.key));
        }
      }
      ReadValue(column, stmt, c, value, read.type, storage);
    }
    rows.RowAppended();
  }
  if (rows.RowCount() < maxRows && rc != SQLITE_DONE) FailStep(entry.key);
  entry.lastRows = rows.RowCount();
  // Columns taken over from an earlier, larger result give back the room this one does not need: a statement re-run
  // per group holds the memory of its largest group only while its groups are that large.
  if (rows.RowCapacity() > RoomFor(rows.RowCount())) rows.ShrinkToFit();
  // A column of integers and REALs is a float column: its integers read as doubles too.
  for (std::size_t c = 0; c < reads.size(); ++c) {
    Column& column = rows.ColumnAt(c);
    if (!reads[c].byValue || result.Fields[c].DataType != TFieldType::ftFloat ||
        column.GetStorage() == uicore::dataset::Storage::Float) {
      continue;
    }
    Column floats(uicore::dataset::Storage::Float);
    floats.reserve(column.size());
    for (std::size_t r = 0; r < column.size(); ++r) {
      const uicore::dataset::Cell cell = column.At(r);
      if (cell.IsNull()) {
        floats.AppendNull();
      } else {
        floats.AppendFloat(cell.kind == Variant::Kind::Integer ? static_cast<double>(cell.integer) : cell.real);
      }
    }
    column = std::move(floats);
  }
  return result;
}

Variant Database::Impl::FirstRow(Cached& entry, std::span<const Variant> values, bool wholeRow, std::size_t& rows) {
  sqlite3_stmt* stmt = entry.stmt.get();
  ResetOnExit reset{stmt};
  Bind(entry, values);
  const int rc = sqlite3_step(stmt);
  rows = rc == SQLITE_ROW ? 1 : 0;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) FailStep(entry.key);
  entry.lastRows = rows;
  if (rows == 0) return Variant();
  const auto read = [stmt](int c) {
    SingleValue cell;
    sqlite3_value* value = sqlite3_column_value(stmt, c);
    ReadValue(cell, stmt, c, value, TypeOfDeclaration(sqlite3_column_decltype(stmt, c)), sqlite3_value_type(value));
    return std::move(cell.value);
  };
  if (!wholeRow) return read(0);
  const int columns = sqlite3_column_count(stmt);
  std::vector<Variant> row;
  row.reserve(static_cast<std::size_t>(columns));
  for (int c = 0; c < columns; ++c) row.push_back(read(c));
  return Variant(std::move(row));
}

QueryResult Database::Impl::Fetch(Cached& entry, std::span<const Variant> values, ReadShape shape) {
  sqlite3_stmt* stmt = entry.stmt.get();
  if (sqlite3_stmt_readonly(stmt) == 0 || sqlite3_column_count(stmt) == 0) {
    return Query(entry, values, shape.maxRows, shape.fixed);
  }
  repeated.At(DataMark());
  if (const QueryResult* kept = repeated.Find(entry.key, values, shape)) return *kept;
  QueryResult result = Query(entry, values, shape.maxRows, shape.fixed);
  repeated.Note(entry.key, values, shape, result);
  return result;
}

int Database::Impl::Write(const Cached& entry, std::span<const Variant> values) {
  sqlite3_stmt* stmt = entry.stmt.get();
  ResetOnExit reset{stmt};
  Bind(entry, values);
  int rc = SQLITE_DONE;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) FailStep(entry.key);
  return sqlite3_stmt_readonly(stmt) != 0 ? 0 : sqlite3_changes(db);
}

// ---------------------------------------------------------------------------------------------------------------

QueryResult Database::Select(std::string_view sql, const Variant& values, StatementKind kind, std::size_t maxRows,
                             const Json& args) {
  const auto list = ValuesOf(values);
  try {
    auto& entry = impl_->PrepareMarked(sql);
    QueryResult result = impl_->Fetch(entry, list, {maxRows, nullptr});
    impl_->LogStatement(kind, sql, list, result.Rows.size(), args);
    return result;
  } catch (const rtl::Exception& e) {
    impl_->LogStatement(kind, sql, list, 0, args, &e.Message());
    throw;
  }
}

std::unique_ptr<uicore::TnClientDataSet> Database::OpenDataSet(std::string_view sql, const Variant& values,
                                                               const Json& args) {
  QueryResult result = Select(sql, values, StatementKind::Open, std::numeric_limits<std::size_t>::max(), args);
  auto dataset = std::make_unique<uicore::TnClientDataSet>();
  dataset->Load(std::string(sql), std::move(result.Fields), std::move(result.Rows));
  return dataset;
}

std::unique_ptr<uicore::TnClientDataSet> Database::OpenPagedDataSet(std::string_view sql, const Variant& values,
                                                                    std::string_view pageColumn,
                                                                    std::string_view countSql,
                                                                    const Variant& countValues, const Json& args) {
  const auto list = ValuesOf(values);
  try {
    std::size_t counted = 0;
    const Variant count = impl_->FirstRow(impl_->PrepareMarked(countSql), ValuesOf(countValues), false, counted);
    const std::int64_t rows = count.IsNull() ? 0 : count.AsInt64();
    CachedStatement statement = impl_->Take(sql);
    impl_->Bind(statement, list);
    auto pages = std::make_unique<PagedRows>(
        std::move(statement), [impl = impl_.get()](std::string_view key) { impl->FailStep(key); }, pageColumn,
        static_cast<std::size_t>(rows), nullptr);
    std::vector<TFieldDef> fields = pages->Fields();
    uicore::dataset::Table first = pages->NextPage();
    impl_->LogStatement(StatementKind::Open, sql, list, static_cast<std::size_t>(rows), args);
    auto dataset = std::make_unique<uicore::TnClientDataSet>();
    dataset->LoadPaged(std::string(sql), std::move(fields), std::move(first), std::move(pages), pageColumn,
                       static_cast<int>(rows));
    return dataset;
  } catch (const rtl::Exception& e) {
    impl_->LogStatement(StatementKind::Open, sql, list, 0, args, &e.Message());
    throw;
  }
}

std::unique_ptr<uicore::TnClientDataSet> Database::OpenPacketDataSet(std::string_view sql, const Variant& values,
                                                                     const Json& args) {
  const auto list = ValuesOf(values);
  try {
    CachedStatement statement = impl_->Take(sql);
    impl_->Bind(statement, list);
    Packets packets = ReadPackets(
        std::move(statement), [impl = impl_.get()](std::string_view key) { impl->FailStep(key); }, nullptr,
        impl_->LaterCount(sql, list), Logging(), impl_->Home());
    std::vector<TFieldDef> fields = packets.pages->Fields();
    if (Logging()) impl_->LogStatement(StatementKind::Open, sql, list, packets.pages->Counted(), args);
    auto dataset = std::make_unique<uicore::TnClientDataSet>();
    dataset->LoadPaged(std::string(sql), std::move(fields), std::move(packets.first), std::move(packets.pages), "", -1);
    return dataset;
  } catch (const rtl::Exception& e) {
    impl_->LogStatement(StatementKind::Open, sql, list, 0, args, &e.Message());
    throw;
  }
}

std::size_t Database::Impl::CountRows(std::string_view sql, std::span<const Variant> values) {
  // The count takes the values of the markers it keeps, by name.
  const std::string count = CountStatement(sql);
  const std::vector<std::string> names = RewriteMarkers(sql).Names;
  std::vector<Variant> kept;
  for (const std::string& name : RewriteMarkers(count).Names) {
    const auto at =
        std::find_if(names.begin(), names.end(), [&](const std::string& n) { return rtl::SameText(n, name); });
    if (at != names.end() && static_cast<std::size_t>(at - names.begin()) < values.size()) {
      kept.push_back(values[static_cast<std::size_t>(at - names.begin())]);
    }
  }
  std::size_t read = 0;
  const Variant counted = FirstRow(PrepareMarked(count), kept, false, read);
  return counted.IsNull() ? 0 : static_cast<std::size_t>(counted.AsInt64());
}

void Database::Refresh(uicore::TnClientDataSet& dataset, const Variant& values) {
  const std::string& sql = dataset.CommandText();
  const auto list = ValuesOf(values);
  try {
    if (sql.empty()) throw EDatabaseError("O conjunto de dados não veio de uma instrução SQL.");
    std::vector<TFieldType> types;
    types.reserve(static_cast<std::size_t>(dataset.FieldCount()));
    for (int i = 0; i < dataset.FieldCount(); ++i) types.push_back(dataset.Fields(i).DataType());
    if (dataset.Paged()) {
      // Read again in pages, by rows: a dataset paged by a column is the host's main dataset, never refreshed.
      CachedStatement statement = impl_->Take(sql);
      impl_->Bind(statement, list);
      Packets packets = ReadPackets(
          std::move(statement), [impl = impl_.get()](std::string_view key) { impl->FailStep(key); }, &types,
          impl_->LaterCount(sql, list), Logging(), impl_->Home());
      const std::size_t rows = packets.pages->Counted();
      dataset.ReplacePaged(std::move(packets.first), std::move(packets.pages), -1);
      if (Logging()) impl_->LogStatement(StatementKind::Refresh, sql, list, rows, nullptr);
      return;
    }
    auto& entry = impl_->PrepareMarked(sql);
    QueryResult result = impl_->Fetch(entry, list, {std::numeric_limits<std::size_t>::max(), &types});
    const std::size_t rows = result.Rows.size();
    uicore::dataset::Table previous = dataset.ReplaceRows(std::move(result.Rows));
    // The replaced rows' columns are filled by the next run, unless they hold room for far more rows than this one.
    if (previous.RowCapacity() <= RoomFor(rows)) entry.spare = std::move(previous.Columns());
    impl_->LogStatement(StatementKind::Refresh, sql, list, rows, nullptr);
  } catch (const rtl::Exception& e) {
    impl_->LogStatement(StatementKind::Refresh, sql, list, 0, nullptr, &e.Message());
    throw;
  }
}

int Database::Execute(std::string_view sql, const Variant& values, StatementKind kind) {
  impl_->Stepped();  // the statement may begin or end a transaction, or change a table without changing a row
  const auto list = ValuesOf(values);
  bool readOnly = false;
  try {
    auto& entry = impl_->PrepareMarked(sql);
    readOnly = sqlite3_stmt_readonly(entry.stmt.get()) != 0;
    const int changes = impl_->Write(entry, list);
    if (readOnly) {
      impl_->LogStatement(kind, sql, list, 0, nullptr);
    } else {
      impl_->LogWrite(kind, sql, list, changes);
    }
    return changes;
  } catch (const rtl::Exception& e) {
    impl_->LogWrite(kind, sql, list, 0, &e.Message());
    throw;
  }
}

}  // namespace host
