// Variant conversions as the runtime does them, in the fixed Brazilian settings.
#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "RtlInternal.h"

namespace host::rtl {
namespace {

// Merges the lambdas into one visitor so each std::visit below gives a result per alternative of
// the variant.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Both are [[noreturn]], which lets the branches below that call them end without a return value.
[[noreturn]] void BadCast() { throw EVariantError("Conversão de tipo de variante inválida"); }
[[noreturn]] void Overflow() { throw EVariantError("Estouro na conversão de variante"); }

// Nearest integer, halves to even; raises when the value has no int64 form.
std::int64_t RoundToInt64(double v) {
  // 2^63 is exact in a double; every double below it converts without overflow.
  constexpr double kLimit = 9223372036854775808.0;
  // NaN and infinities have no integer form.
  if (!std::isfinite(v)) Overflow();
  // nearbyint rounds in the current mode, round-to-nearest-even by default: 2.5 gives 2, 3.5 gives
  // 4.
  const double r = std::nearbyint(v);
  // -2^63 itself fits, so only the lower bound is strict; 2^63 and above overflow.
  if (r >= kLimit || r < -kLimit) Overflow();
  return static_cast<std::int64_t>(r);
}

}  // namespace

std::string Variant::AsString() const {
  // Empty gives "", booleans "True" or "False", an array raises; the rest go through the runtime's
  // text conversions.
  return std::visit(Overloaded{
                        [](std::monostate) -> std::string { return {}; },
                        [](std::int64_t v) { return IntToStr(v); },
                        [](double v) { return FloatToStr(v); },
                        [](const std::string& v) { return v; },
                        [](TDateTime v) { return DateTimeToStr(v); },
                        [](bool v) -> std::string { return v ? "True" : "False"; },
                        [](const VariantArray&) -> std::string { BadCast(); },
                    },
                    v_);
}

std::int64_t Variant::AsInt64() const {
  // Empty gives 0; doubles and date-time values are rounded half to even, so a TDateTime of
  // 45000.75 gives 45001.
  return std::visit(Overloaded{
                        [](std::monostate) -> std::int64_t { return 0; },
                        [](std::int64_t v) { return v; },
                        [](double v) { return RoundToInt64(v); },
                        [](const std::string& v) { return StrToInt64(v); },
                        [](TDateTime v) { return RoundToInt64(v.Value); },
                        [](bool v) -> std::int64_t { return v ? 1 : 0; },
                        [](const VariantArray&) -> std::int64_t { BadCast(); },
                    },
                    v_);
}

int Variant::AsInteger() const {
  // Text is read by StrToInt directly rather than through AsInt64; other kinds are narrowed with a
  // range check, 2147483648 raising overflow.
  if (const auto* text = std::get_if<std::string>(&v_)) return StrToInt(*text);
  const std::int64_t v = AsInt64();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Overflow();
  return static_cast<int>(v);
}

double Variant::AsFloat() const {
  // Date-time values give their day count with fraction, booleans 1.0 or 0.0.
  return std::visit(Overloaded{
                        [](std::monostate) { return 0.0; },
                        [](std::int64_t v) { return static_cast<double>(v); },
                        [](double v) { return v; },
                        [](const std::string& v) { return StrToFloat(v); },
                        [](TDateTime v) { return v.Value; },
                        [](bool v) { return v ? 1.0 : 0.0; },
                        [](const VariantArray&) -> double { BadCast(); },
                    },
                    v_);
}

TDateTime Variant::AsDateTime() const {
  // Empty gives a default TDateTime; booleans and arrays raise.
  return std::visit(Overloaded{
                        [](std::monostate) { return TDateTime{}; },
                        [](std::int64_t v) { return TDateTime(static_cast<double>(v)); },
                        [](double v) { return TDateTime(v); },
                        [](const std::string& v) {
                          // Text is read first in the runtime's date-time form, then as ISO, and
                          // raises EConvertError when neither reads it.
                          if (auto d = detail::TryStrToDateTime(v)) return *d;
                          TDateTime iso;
                          if (TryIsoToDate(v, iso)) return iso;
                          throw EConvertError(fmt::format("'{}' não é uma data e hora válida", v));
                        },
                        [](TDateTime v) { return v; },
                        [](bool) -> TDateTime { BadCast(); },
                        [](const VariantArray&) -> TDateTime { BadCast(); },
                    },
                    v_);
}

bool Variant::AsBool() const {
  // Empty gives false; numbers and dates are true when nonzero.
  return std::visit(Overloaded{
                        [](std::monostate) { return false; },
                        [](std::int64_t v) { return v != 0; },
                        [](double v) { return v != 0.0; },
                        [](const std::string& v) {
                          // Text matches True or False case-insensitively after trimming, " true "
                          // included; any other text must read as a number, nonzero meaning true.
                          if (SameText(detail::TrimView(v), "True")) return true;
                          if (SameText(detail::TrimView(v), "False")) return false;
                          // NaN is the value given back when the text reads as no number, which
                          // the next test turns into an error.
                          const double number = StrToFloatDef(v, std::numeric_limits<double>::quiet_NaN());
                          if (std::isnan(number)) {
                            throw EConvertError(fmt::format("'{}' não é um valor booleano válido", v));
                          }
                          return number != 0.0;
                        },
                        [](TDateTime v) { return v.Value != 0.0; },
                        [](bool v) { return v; },
                        [](const VariantArray&) -> bool { BadCast(); },
                    },
                    v_);
}

const VariantArray& Variant::AsArray() const {
  // The reference points into this variant and lasts as long as it holds the array; any other kind
  // raises.
  if (const auto* array = std::get_if<VariantArray>(&v_)) return *array;
  BadCast();
}

}  // namespace host::rtl
