// Numbers in the fixed Brazilian settings: decimal comma, thousands point. Nothing here reads the machine's locale;
// conversions go through std::to_chars / std::from_chars, which do not use one.
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "RtlInternal.h"

namespace host::rtl {
namespace detail {

std::string_view TrimView(std::string_view s) noexcept {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsAscii(std::string_view s) noexcept {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

DecimalForm ToDecimal15(double v) {
  DecimalForm d;
  d.negative = std::signbit(v);
  if (v == 0.0) return d;
  // "d.dddddddddddddde+XX": the exact binary value correctly rounded to 15 significant digits.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  const auto e = text.find('e');
  d.digits.reserve(15);
  for (char c : text.substr(0, e)) {
    if (IsDigit(c)) d.digits += c;
  }
  int exponent = 0;
  const auto exp = text.substr(e + 1);
  const char* first = exp.data() + (exp.front() == '+' ? 1 : 0);
  std::from_chars(first, exp.data() + exp.size(), exponent);
  d.point = exponent + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

void DecimalForm::RoundAt(int places) {
  const long keep = static_cast<long>(point) + places;
  if (static_cast<long>(digits.size()) <= keep) return;
  if (keep < 0) {
    digits.clear();
    point = 0;
    return;
  }
  const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
  digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      ++point;
    } else {
      ++digits[i - 1];
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty()) point = 0;
}

std::string DecimalForm::IntegerDigits() const {
  if (point <= 0 || digits.empty()) return {};
  const auto n = static_cast<std::size_t>(point);
  std::string out = digits.substr(0, std::min(n, digits.size()));
  if (n > digits.size()) out.append(n - digits.size(), '0');
  return out;
}

std::string DecimalForm::FractionDigits(int places) const {
  std::string out;
  for (int i = 0; i < places; ++i) {
    const long pos = static_cast<long>(point) + i;
    out += pos >= 0 && pos < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(pos)] : '0';
  }
  return out;
}

std::string NonFiniteText(double v) {
  if (std::isnan(v)) return "NAN";
  return v < 0 ? "-INF" : "INF";
}

}  // namespace detail

using detail::DecimalForm;
using detail::IsDigit;

namespace {

// Optional sign and decimal digits, nothing else; false on overflow of T.
template <class T>
bool ParseInteger(std::string_view text, T& out) {
  text = detail::TrimView(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  using U = std::make_unsigned_t<T>;
  U magnitude = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc{} || ptr != text.data() + text.size()) return false;
  const U limit = negative ? U(std::numeric_limits<T>::max()) + 1 : U(std::numeric_limits<T>::max());
  if (magnitude > limit) return false;
  out = negative ? static_cast<T>(U(0) - magnitude) : static_cast<T>(magnitude);
  return true;
}

// Optional sign, digits with at most one decimal comma (at least one digit), optional exponent.
bool ParseFloat(std::string_view text, double& out) {
  text = detail::TrimView(text);
  std::string normal;
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int digits = 0;
  bool comma = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      normal += text[i];
      ++digits;
    } else if (text[i] == ',' && !comma) {
      normal += '.';
      comma = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    normal += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal += text[i++];
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) normal += text[i++];
    if (i == start) return false;
  }
  if (i != text.size()) return false;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (ec != std::errc{} || ptr != normal.data() + normal.size() || !std::isfinite(value)) return false;
  out = negative ? -value : value;
  return true;
}

[[noreturn]] void BadInteger(std::string_view text) {
  throw EConvertError(fmt::format("'{}' não é um valor inteiro válido", text));
}

}  // namespace

int StrToInt(std::string_view text) {
  int v = 0;
  if (!ParseInteger(text, v)) BadInteger(text);
  return v;
}

int StrToIntDef(std::string_view text, int fallback) {
  int v = 0;
  return ParseInteger(text, v) ? v : fallback;
}

std::int64_t StrToInt64(std::string_view text) {
  std::int64_t v = 0;
  if (!ParseInteger(text, v)) BadInteger(text);
  return v;
}

std::int64_t StrToInt64Def(std::string_view text, std::int64_t fallback) {
  std::int64_t v = 0;
  return ParseInteger(text, v) ? v : fallback;
}

double StrToFloat(std::string_view text) {
  double v = 0;
  if (!ParseFloat(text, v)) throw EConvertError(fmt::format("'{}' não é um valor de ponto flutuante válido", text));
  return v;
}

double StrToFloatDef(std::string_view text, double fallback) {
  double v = 0;
  return ParseFloat(text, v) ? v : fallback;
}

std::string IntToStr(std::int64_t v) { return std::to_string(v); }

std::string IntToHex(std::uint64_t v, int digits) {
  std::string out = fmt::format("{:X}", v);
  if (static_cast<int>(out.size()) < digits) out.insert(0, static_cast<std::size_t>(digits) - out.size(), '0');
  return out;
}

std::string FloatToStr(double v) {
  if (!std::isfinite(v)) return detail::NonFiniteText(v);
  const DecimalForm d = detail::ToDecimal15(v);
  if (d.IsZero()) return "0";
  std::string out = d.negative ? "-" : "";
  constexpr int kPrecision = 15;
  if (d.point > kPrecision || d.point < -3) {
    out += d.digits.front();
    if (d.digits.size() > 1) {
      out += ',';
      out.append(d.digits, 1);
    }
    out += 'E';
    out += std::to_string(d.point - 1);
    return out;
  }
  const std::string integer = d.IntegerDigits();
  out += integer.empty() ? "0" : integer;
  const int decimals = static_cast<int>(d.digits.size()) - d.point;
  if (decimals > 0) {
    out += ',';
    out += d.FractionDigits(decimals);
  }
  return out;
}

namespace {

// Rounding written directly for the usual case, an amount or a rate to a few decimals: with |v| x 10^places below
// 10^11 the 15-digit decimal form scaled lies within 10^-3 of the scaled value, so away from a half both round to
// the same whole number, and that number over the exact power of ten is the double nearest to the rounded decimal,
// as reading it back gives. Values near a half take the general path.
std::optional<double> RoundDirect(double v, int places) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  if (places < 0 || places >= static_cast<int>(std::size(kPowers))) return std::nullopt;
  const double scale = kPowers[places];
  const double x = std::fabs(v) * scale;
  if (!(x < 1e11)) return std::nullopt;
  const double whole = std::floor(x);
  const double fraction = x - whole;
  if (std::fabs(fraction - 0.5) <= 1e-3) return std::nullopt;
  const double rounded = whole + (fraction > 0.5 ? 1.0 : 0.0);
  if (rounded == 0.0) return 0.0;
  return std::copysign(rounded / scale, v);
}

}  // namespace

double RoundHalfAway(double v, int places) {
  if (!std::isfinite(v)) return v;
  if (const auto direct = RoundDirect(v, places)) return *direct;
  DecimalForm d = detail::ToDecimal15(v);
  d.RoundAt(places);
  if (d.IsZero()) return 0.0;
  const std::string text = fmt::format("{}0.{}e{}", d.negative ? "-" : "", d.digits, d.point);
  double out = 0;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

// ---------------------------------------------------------------------------------------------------------------
// FormatFloat: the pattern is walked once to measure it, then again to print, each placeholder taking its digit.
namespace {

struct PatternShape {
  int intPlaces = 0;  // 0 and # before the decimal mark
  int minInt = 0;     // placeholders from the first 0 of the integer part on
  int decPlaces = 0;  // 0 and # after the decimal mark
  int minDec = 0;     // decimals up to the last 0
  bool grouping = false;
};

// Calls f(kind, index, text) for each element: 'i' integer placeholder (index from the left), 'f' decimal
// placeholder (1-based), '.' decimal mark, ',' grouping mark, 'l' literal text.
template <class F>
void WalkPattern(std::string_view pattern, F&& f) {
  bool afterPoint = false;
  int intIndex = 0;
  int decIndex = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      const auto close = pattern.find(c, i + 1);
      const auto end = close == std::string_view::npos ? pattern.size() : close;
      f('l', 0, pattern.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        f('f', ++decIndex, pattern.substr(i, 1));
      } else {
        f('i', intIndex++, pattern.substr(i, 1));
      }
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
      f('.', 0, pattern.substr(i, 1));
    } else if (c == ',' && !afterPoint) {
      f(',', 0, pattern.substr(i, 1));
    } else {
      f('l', 0, pattern.substr(i, 1));
    }
  }
}

PatternShape Measure(std::string_view pattern) {
  PatternShape shape;
  int firstZero = -1;
  WalkPattern(pattern, [&](char kind, int index, std::string_view text) {
    if (kind == 'i') {
      ++shape.intPlaces;
      if (text == "0" && firstZero < 0) firstZero = index;
    } else if (kind == 'f') {
      shape.decPlaces = index;
      if (text == "0") shape.minDec = index;
    } else if (kind == ',') {
      shape.grouping = true;
    }
  });
  shape.minInt = firstZero < 0 ? 0 : shape.intPlaces - firstZero;
  return shape;
}

}  // namespace

namespace {

// "#,##0.00" (and its wider form "##,###,###,##0.00"), the amount pattern of nearly every printed line, written
// directly. Below 10^9 the 15-digit decimal form lies within 5e-5 of a cent of the value, so away from a half cent
// the cents of the value are those of the rule; amounts near a half cent take the general path.
// Writes into `out`; false (with `out` untouched) where the general path decides.
bool FormatMoney(double v, std::string& out) {
  const double x = std::fabs(v) * 100.0;
  if (!(x < 1e11)) return false;
  const auto whole = static_cast<std::int64_t>(x);  // x >= 0: its floor
  const double fraction = x - static_cast<double>(whole);
  if (std::fabs(fraction - 0.5) <= 1e-3) return false;
  const std::int64_t cents = whole + (fraction > 0.5 ? 1 : 0);
  // At most 10^9: the units fit 32 bits, and their digits are counted without dividing.
  auto units = static_cast<std::uint32_t>(cents / 100);
  int digits = 1;
  for (std::uint64_t bound = 10; units >= bound; bound *= 10) ++digits;
  const bool negative = std::signbit(v) && cents != 0;
  // Written straight into its place from the right (the cents, the comma, then the units in groups of three): bytes
  // just written one by one and then copied as a block would make the copy wait for them.
  out.resize(static_cast<std::size_t>((negative ? 1 : 0) + digits + (digits - 1) / 3 + 3));
  char* last = out.data() + out.size();
  const auto hundredths = static_cast<std::uint32_t>(cents % 100);
  *--last = static_cast<char>('0' + hundredths % 10);
  *--last = static_cast<char>('0' + hundredths / 10);
  *--last = ',';
  for (int digit = 0; digit < digits; ++digit) {
    if (digit > 0 && digit % 3 == 0) *--last = '.';
    *--last = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  if (negative) *--last = '-';
  return true;
}

// A whole number in a pattern of digit placeholders only ("0000", the pattern of codes and keys), written directly:
// below 10^15 its 15-digit decimal form is the number itself.
// Writes into `out`; false (with `out` untouched) for another pattern or value.
bool FormatWholeNumber(std::string_view pattern, double v, std::string& out) {
  if (pattern.empty() || pattern.find_first_not_of("0#") != std::string_view::npos) return false;
  if (!(std::fabs(v) < 1e15) || v != std::trunc(v)) return false;
  const auto firstZero = pattern.find('0');
  const std::size_t minDigits = firstZero == std::string_view::npos ? 0 : pattern.size() - firstZero;
  const auto whole = static_cast<std::int64_t>(std::fabs(v));
  char digits[24];
  // Zero has no digit of its own: the placeholders from the first 0 on print it.
  const auto n =
      whole == 0 ? 0 : static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, whole).ptr - digits);
  out.clear();
  if (whole != 0 && v < 0) out += '-';
  if (n < minDigits) out.append(minDigits - n, '0');
  out.append(digits, n);
  return true;
}

// Any pattern, walked placeholder by placeholder.
std::string FormatPattern(std::string_view pattern, double v) {
  const PatternShape shape = Measure(pattern);
  DecimalForm d = detail::ToDecimal15(v);
  d.RoundAt(shape.decPlaces);

  std::string integer = d.IntegerDigits();
  if (static_cast<int>(integer.size()) < shape.minInt) {
    integer.insert(0, static_cast<std::size_t>(shape.minInt) - integer.size(), '0');
  }
  std::string fraction = d.FractionDigits(shape.decPlaces);
  while (static_cast<int>(fraction.size()) > shape.minDec && fraction.back() == '0') fraction.pop_back();

  std::string out;
  if (d.negative && !d.IsZero()) out += '-';
  const int n = static_cast<int>(integer.size());
  // Prints the integer digit at `pos` (0-based from the left), then the thousands point that follows it.
  auto putDigit = [&](int pos) {
    out += integer[static_cast<std::size_t>(pos)];
    const int fromRight = n - 1 - pos;
    if (shape.grouping && fromRight > 0 && fromRight % 3 == 0) out += '.';
  };
  WalkPattern(pattern, [&](char kind, int index, std::string_view text) {
    switch (kind) {
      case 'i': {
        // Placeholder `index` stands for the digit with intPlaces - 1 - index digits on its right; the first one
        // also takes every digit the pattern has no placeholder for.
        const int fromRight = shape.intPlaces - 1 - index;
        if (index == 0) {
          for (int pos = 0; pos < n - shape.intPlaces; ++pos) putDigit(pos);
        }
        if (fromRight < n) putDigit(n - 1 - fromRight);
        break;
      }
      case '.':
        if (shape.intPlaces == 0) {
          for (int pos = 0; pos < n; ++pos) putDigit(pos);
        }
        if (!fraction.empty()) out += ',';
        break;
      case 'f':
        if (index <= static_cast<int>(fraction.size())) out += fraction[static_cast<std::size_t>(index - 1)];
        break;
      case ',':
        break;
      default:
        out += text;
    }
  });
  return out;
}

}  // namespace

void FormatFloat(std::string& out, std::string_view pattern, double v) {
  if (!std::isfinite(v)) {
    out = detail::NonFiniteText(v);
    return;
  }
  if ((pattern == "#,##0.00" || pattern == "##,###,###,##0.00") && FormatMoney(v, out)) return;
  if (FormatWholeNumber(pattern, v, out)) return;
  out = pattern.empty() ? FloatToStr(v) : FormatPattern(pattern, v);
}

std::string FormatFloat(std::string_view pattern, double v) {
  std::string out;
  FormatFloat(out, pattern, v);
  return out;
}

}  // namespace host::rtl
