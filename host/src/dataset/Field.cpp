#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "dataset/Values.h"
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

TField::TField(TnClientDataSet& owner, int index, std::string name, TFieldType type)
    : owner_(owner), index_(index), name_(std::move(name)), type_(type) {}

const Variant& TField::Value() const { return owner_.CurrentValue(index_); }

bool TField::IsNull() const { return Value().IsNull(); }

std::string TField::AsString() const {
  const Variant& v = Value();
  const auto& raw = v.raw();
  switch (v.kind()) {
    case Variant::Kind::Null:
      return {};
    case Variant::Kind::Integer:
      return rtl::IntToStr(std::get<std::int64_t>(raw));
    case Variant::Kind::Float:
      return rtl::FloatToStr(std::get<double>(raw));
    case Variant::Kind::Text:
      return std::get<std::string>(raw);
    case Variant::Kind::Date:
      return type_ == TFieldType::ftDate ? rtl::DateToStr(std::get<TDateTime>(raw))
                                         : rtl::DateTimeToStr(std::get<TDateTime>(raw));
    case Variant::Kind::Bool:
      return std::get<bool>(raw) ? "True" : "False";
    case Variant::Kind::Array:
      break;
  }
  return v.AsString();
}

std::int64_t TField::AsLargeInt() const {
  const Variant& v = Value();
  switch (v.kind()) {
    case Variant::Kind::Null:
      return 0;
    case Variant::Kind::Integer:
      return std::get<std::int64_t>(v.raw());
    case Variant::Kind::Float:
      return RoundFloat(std::get<double>(v.raw()));
    case Variant::Kind::Date:
      return RoundFloat(std::get<TDateTime>(v.raw()).Value);
    case Variant::Kind::Bool:
      return std::get<bool>(v.raw()) ? 1 : 0;
    default:
      return v.AsInt64();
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
  const Variant& v = Value();
  switch (v.kind()) {
    case Variant::Kind::Null:
      return 0.0;
    case Variant::Kind::Integer:
      return static_cast<double>(std::get<std::int64_t>(v.raw()));
    case Variant::Kind::Float:
      return std::get<double>(v.raw());
    case Variant::Kind::Date:
      return std::get<TDateTime>(v.raw()).Value;
    default:
      return v.AsFloat();
  }
}

TDateTime TField::AsDateTime() const {
  const Variant& v = Value();
  switch (v.kind()) {
    case Variant::Kind::Null:
      return TDateTime{};
    case Variant::Kind::Date:
      return std::get<TDateTime>(v.raw());
    case Variant::Kind::Text:
      return dataset::ParseDateText(std::get<std::string>(v.raw()));
    default:
      return TDateTime(AsFloat());
  }
}

bool TField::AsBoolean() const {
  const Variant& v = Value();
  if (v.IsNull()) return false;
  if (v.kind() == Variant::Kind::Bool) return std::get<bool>(v.raw());
  return v.AsBool();
}

void TField::SetValue(const Variant& v) {
  Variant& slot = owner_.EditableValue(index_);
  slot = dataset::Coerce(v, type_);
}

void TField::SetAsString(std::string_view v) { SetValue(Variant(v)); }
void TField::SetAsInteger(std::int64_t v) { SetValue(Variant(v)); }
void TField::SetAsFloat(double v) { SetValue(Variant(v)); }
void TField::SetAsDateTime(TDateTime v) { SetValue(Variant(v)); }
void TField::Clear() { SetValue(rtl::Null); }

}  // namespace host::uicore
