#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "dataset/Values.h"
#include "host/Table.h"
#include "host/UiCoreLib.h"

namespace host::uicore {
namespace {

// Floats read as whole numbers round half away from zero (2.5 -> 3, -2.5 -> -3), not to even: amounts and codes
// kept in float columns read back as the number a person would write.
std::int64_t RoundFloat(double d) {
  if (!std::isfinite(d) || std::fabs(d) >= 9223372036854775808.0) {
    throw rtl::EConvertError(fmt::format("{} is not a valid integer value", rtl::FloatToStr(d)));
  }
  return std::llround(d);
}

}  // namespace

// Defined here, beside the field getters that read through it.
dataset::Cell TnClientDataSet::CurrentCell(int field) const {
  const auto i = static_cast<std::size_t>(field);
  if (state_ == State::Insert || (state_ == State::Edit && written_[i] != 0)) return dataset::Cell::Of(editBuffer_[i]);
  if (state_ == State::Edit) return rows_->At(editRow_, i);
  if (state_ == State::Inactive || visible_.empty()) return {};
  return rows_->At(visible_[cursor_], i);
}

TField::TField(TnClientDataSet& owner, int index, std::string name, TFieldType type)
    : owner_(owner), index_(index), name_(std::move(name)), type_(type) {}

Variant TField::Value() const { return owner_.CurrentCell(index_).ToVariant(); }

bool TField::IsNull() const { return owner_.CurrentCell(index_).IsNull(); }

std::string TField::AsString() const {
  std::string out;
  AsString(out);
  return out;
}

void TField::AsString(std::string& out) const {
  const dataset::Cell cell = owner_.CurrentCell(index_);
  switch (cell.kind) {
    case Variant::Kind::Null:
      out.clear();
      return;
    case Variant::Kind::Integer: {
      // The digits go straight into `out`: copied from a buffer just written byte by byte, they would wait for it.
      out.resize(20);  // the longest 64-bit integer, its sign included
      out.resize(
          static_cast<std::size_t>(std::to_chars(out.data(), out.data() + out.size(), cell.integer).ptr - out.data()));
      return;
    }
    case Variant::Kind::Float:
      out = rtl::FloatToStr(cell.real);
      return;
    case Variant::Kind::Text:
      out.assign(cell.text);
      return;
    case Variant::Kind::Date:
      if (type_ == TFieldType::ftDate) {
        rtl::DateToStr(out, TDateTime(cell.real));
      } else {
        out = rtl::DateTimeToStr(TDateTime(cell.real));
      }
      return;
    case Variant::Kind::Bool:
      out = cell.integer != 0 ? "True" : "False";
      return;
    case Variant::Kind::Array:
      break;
  }
  out = cell.array->AsString();
}

std::int64_t TField::AsLargeInt() const {
  const dataset::Cell cell = owner_.CurrentCell(index_);
  switch (cell.kind) {
    case Variant::Kind::Null:
      return 0;
    case Variant::Kind::Integer:
    case Variant::Kind::Bool:
      return cell.integer;
    case Variant::Kind::Float:
    case Variant::Kind::Date:
      return RoundFloat(cell.real);
    default:
      return cell.ToVariant().AsInt64();
  }
}

int TField::AsInteger() const {
  const std::int64_t i = AsLargeInt();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
    throw rtl::EConvertError(fmt::format("{} is not a valid integer value", i));
  }
  return static_cast<int>(i);
}

double TField::AsFloat() const {
  const dataset::Cell cell = owner_.CurrentCell(index_);
  switch (cell.kind) {
    case Variant::Kind::Null:
      return 0.0;
    case Variant::Kind::Integer:
      return static_cast<double>(cell.integer);
    case Variant::Kind::Float:
    case Variant::Kind::Date:
      return cell.real;
    default:
      return cell.ToVariant().AsFloat();
  }
}

TDateTime TField::AsDateTime() const {
  const dataset::Cell cell = owner_.CurrentCell(index_);
  switch (cell.kind) {
    case Variant::Kind::Null:
      return TDateTime{};
    case Variant::Kind::Date:
      return TDateTime(cell.real);
    case Variant::Kind::Text:
      return dataset::ParseDateText(cell.text);
    default:
      return TDateTime(AsFloat());
  }
}

bool TField::AsBoolean() const {
  const dataset::Cell cell = owner_.CurrentCell(index_);
  if (cell.IsNull()) return false;
  if (cell.kind == Variant::Kind::Bool) return cell.integer != 0;
  return cell.ToVariant().AsBool();
}

void TField::SetValue(const Variant& v) { Store(v); }

// A value already in the field's storage form moves in as it is, not converted into a new one first.
void TField::Store(Variant v) {
  Variant& slot = owner_.EditableValue(index_);
  if (dataset::Stored(v, type_)) {
    slot = std::move(v);
  } else {
    slot = dataset::Coerce(v, type_);
  }
}

void TField::SetAsString(std::string_view v) { Store(Variant(v)); }
void TField::SetAsInteger(std::int64_t v) { Store(Variant(v)); }
void TField::SetAsFloat(double v) { Store(Variant(v)); }
void TField::SetAsDateTime(TDateTime v) { Store(Variant(v)); }
void TField::Clear() { Store(rtl::Null); }

}  // namespace host::uicore
