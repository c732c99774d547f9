// Rows of a query or a client dataset, kept by column: each column stores its values in the form of its type
// (whole numbers, floats, dates, booleans, texts), with a null mark per row; texts sit side by side in one byte
// buffer, so a text cell costs no allocation of its own. A column whose values do not all share its storage form
// (a column without a declared type mixing kinds, a value its type does not take) keeps them as Variants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/Rtl.h"
#include "host/UiCoreLib.h"

namespace host::uicore::dataset {

// A value read in place from a column: a text is a view of the column's bytes, an array a pointer to the value.
// Valid while the column is not changed.
struct Cell {
  Variant::Kind kind = Variant::Kind::Null;
  union {
    std::int64_t integer = 0;  // Integer; Bool as 0 / 1
    double real;               // Float; Date as its day count
    const Variant* array;      // Array
  };
  std::string_view text;  // Text

  HOST_API static Cell Of(const Variant& value) noexcept;
  bool IsNull() const noexcept { return kind == Variant::Kind::Null; }
  HOST_API Variant ToVariant() const;
};

// The storage form of a column.
enum class Storage : unsigned char { Integer, Float, Date, Boolean, Text, Any };
// The form that holds the values of a field type (Any for blobs and unknown types).
HOST_API Storage StorageOf(TFieldType type) noexcept;

class Column {
public:
  explicit Column(Storage storage = Storage::Any) : storage_(storage) {}

  Storage GetStorage() const noexcept { return storage_; }
  std::size_t size() const noexcept { return nulls_.size(); }
  void reserve(std::size_t rows);
  std::size_t capacity() const noexcept { return nulls_.capacity(); }
  void shrink_to_fit();

  Cell At(std::size_t row) const noexcept {
    Cell cell;
    if (nulls_[row] != 0) return cell;
    switch (storage_) {
      case Storage::Integer:
        cell.kind = Variant::Kind::Integer;
        cell.integer = integers_[row];
        break;
      case Storage::Boolean:
        cell.kind = Variant::Kind::Bool;
        cell.integer = integers_[row];
        break;
      case Storage::Float:
        cell.kind = Variant::Kind::Float;
        cell.real = reals_[row];
        break;
      case Storage::Date:
        cell.kind = Variant::Kind::Date;
        cell.real = reals_[row];
        break;
      case Storage::Text:
        cell.kind = Variant::Kind::Text;
        cell.text = std::string_view(bytes_.data() + texts_[row].offset, texts_[row].size);
        break;
      case Storage::Any:
        return Cell::Of(variants_[row]);
    }
    return cell;
  }
  Variant Value(std::size_t row) const { return At(row).ToVariant(); }
  bool IsNull(std::size_t row) const noexcept { return nulls_[row] != 0; }

  // Values as they come from the database: stored in place when they are of the column's form.
  void AppendNull() {
    nulls_.push_back(1);
    switch (storage_) {
      case Storage::Integer:
      case Storage::Boolean:
        integers_.push_back(0);
        break;
      case Storage::Float:
      case Storage::Date:
        reals_.push_back(0.0);
        break;
      case Storage::Text:
        texts_.push_back(TextSpan{});
        break;
      case Storage::Any:
        variants_.emplace_back();
        break;
    }
  }
  void AppendInteger(std::int64_t value) {
    if (storage_ != Storage::Integer) return Append(Variant(value));
    nulls_.push_back(0);
    integers_.push_back(value);
  }
  void AppendFloat(double value) {
    if (storage_ != Storage::Float) return Append(Variant(value));
    nulls_.push_back(0);
    reals_.push_back(value);
  }
  void AppendDate(TDateTime value) {
    if (storage_ != Storage::Date) return Append(Variant(value));
    nulls_.push_back(0);
    reals_.push_back(value.Value);
  }
  // A text equal to the previous row's takes the place of its bytes: the repeated names and descriptions of a
  // joined statement are held once per run of equal values.
  void AppendText(std::string_view value) {
    if (storage_ != Storage::Text || !SpanFits(value.size())) return Append(Variant(value));
    if (!nulls_.empty() && nulls_.back() == 0) {
      const TextSpan previous = texts_.back();
      if (previous.size == value.size() && bytes_.compare(previous.offset, previous.size, value) == 0) {
        nulls_.push_back(0);
        texts_.push_back(previous);
        return;
      }
    }
    nulls_.push_back(0);
    texts_.push_back(TextSpan{bytes_.size(), value.size()});
    bytes_.append(value);
  }
  // Any value: in the column's form when it fits, else the column keeps its values as Variants from then on.
  void Append(const Variant& value);
  void Insert(std::size_t row, const Variant& value);
  void Set(std::size_t row, const Variant& value);
  void Erase(std::size_t row);
  void Clear();
  // Empty, holding values of `storage` from now on; the memory it holds stays for the values to come.
  void Restart(Storage storage) {
    Clear();
    storage_ = storage;
  }

  // Whether a value of this kind is stored in the column's form.
  bool Fits(Variant::Kind kind) const noexcept;
  // Every value kept as a Variant, with its kind unchanged.
  void KeepAsVariants();
  // Values of `storage` from now on, for a column that holds only nulls so far.
  void Adopt(Storage storage);

private:
  // A text's place in the bytes in 8 bytes: an offset below 2^40 and a size below 2^24. A text that would not fit
  // makes the column keep its values as Variants.
  struct TextSpan {
    std::uint64_t offset : 40 = 0;
    std::uint64_t size : 24 = 0;
  };
  static constexpr std::uint64_t kMaxTextOffset = (std::uint64_t{1} << 40) - 1;
  static constexpr std::uint64_t kMaxTextSize = (std::uint64_t{1} << 24) - 1;
  bool SpanFits(std::size_t size) const noexcept {
    return size <= kMaxTextSize && bytes_.size() + size <= kMaxTextOffset;
  }
  // Whether the value is stored in the column's form (a text also needs a span that holds it).
  bool Holds(const Variant& value) const noexcept;
  // The storage slot of a value that fits (nulls_ not touched).
  void Store(std::size_t row, const Variant& value);
  void InsertSlot(std::size_t row);

  Storage storage_;
  std::vector<std::uint8_t> nulls_;  // 1 for a null cell; one per row in every form
  std::vector<std::int64_t> integers_;
  std::vector<double> reals_;
  std::vector<TextSpan> texts_;
  // The texts, one after another; rows may share the bytes of one text, so a replaced text leaves its bytes behind.
  std::string bytes_;
  std::vector<Variant> variants_;
};

// Only the members that readers of query results use outside the host library are exported; the rest stays
// inside it, where the dataset reads cells by direct calls.
// Columns of equal length. Rows read as Variants through light row handles (services and tests read query
// results this way); the dataset reads cells in place.
class Table {
public:
  Table() = default;
  explicit Table(std::vector<Column> columns);

  std::size_t RowCount() const noexcept { return rows_; }
  std::size_t ColumnCount() const noexcept { return columns_.size(); }
  Column& ColumnAt(std::size_t column) { return columns_[column]; }
  const Column& ColumnAt(std::size_t column) const { return columns_[column]; }
  std::vector<Column>& Columns() noexcept { return columns_; }

  Cell At(std::size_t row, std::size_t column) const noexcept { return columns_[column].At(row); }
  // A row's values; out of range raises std::out_of_range.
  HOST_API std::vector<Variant> Row(std::size_t row) const;

  // Rows given as Variants, one per column, in the columns' forms.
  void AppendRow(const std::vector<Variant>& values);
  void InsertRow(std::size_t row, const std::vector<Variant>& values);
  void SetRow(std::size_t row, const std::vector<Variant>& values);
  void EraseRow(std::size_t row);
  void ClearRows();
  // After values were appended column by column: every column holds one more row.
  void RowAppended() noexcept { ++rows_; }
  // The rows the columns hold room for, and the room given back down to the rows they hold.
  std::size_t RowCapacity() const noexcept;
  void ShrinkToFit();

  // A row of the table, read by column number.
  class RowRef {
  public:
    RowRef(const Table& table, std::size_t row) : table_(&table), row_(row) {}
    Variant operator[](std::size_t column) const { return table_->columns_[column].Value(row_); }
    HOST_API Variant at(std::size_t column) const;  // out of range raises std::out_of_range
    Variant front() const { return at(0); }
    std::size_t size() const noexcept { return table_->columns_.size(); }

  private:
    const Table* table_;
    std::size_t row_;
  };
  class Iterator {
  public:
    Iterator(const Table& table, std::size_t row) : table_(&table), row_(row) {}
    RowRef operator*() const { return RowRef(*table_, row_); }
    Iterator& operator++() {
      ++row_;
      return *this;
    }
    bool operator==(const Iterator& other) const noexcept { return row_ == other.row_; }

  private:
    const Table* table_;
    std::size_t row_;
  };

  std::size_t size() const noexcept { return rows_; }
  bool empty() const noexcept { return rows_ == 0; }
  RowRef operator[](std::size_t row) const { return RowRef(*this, row); }
  HOST_API RowRef at(std::size_t row) const;  // out of range raises std::out_of_range
  RowRef front() const { return at(0); }
  Iterator begin() const { return Iterator(*this, 0); }
  Iterator end() const { return Iterator(*this, rows_); }

private:
  std::vector<Column> columns_;
  std::size_t rows_ = 0;
};

}  // namespace host::uicore::dataset
