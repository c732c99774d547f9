/*
 * Compares, converts and collates the dataset's values. Coerce turns a value into the storage form
 * of a field type, and Stored tells when a value already has that form. CompareCells ranks the
 * kinds (null, numbers, texts, arrays) and orders values within a kind: numbers by their double
 * value, texts through CompareText. CompareText and TextSortKey share one process-wide Portuguese
 * collator, opened on first use. CompareText skips the collator when both texts pass ByteOrdered,
 * and TextSortKey turns a text into bytes that sort as the collator would, so TextRanks can sort
 * keys made once per text.
 */
#include "dataset/Values.h"

#include <fmt/format.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "rtl/RtlInternal.h"

namespace host::uicore::dataset {
namespace {

// Deleter that lets unique_ptr close the collator with ucol_close; for the shared collator this
// happens at process exit.
struct CollatorCloser {
  void operator()(UCollator* c) const noexcept { ucol_close(c); }
};

// ICU warnings, such as a fallback to a parent locale, are not failures under U_FAILURE. Only a
// real error or a null handle raises, and the message names the ICU error.
std::unique_ptr<UCollator, CollatorCloser> OpenCollator() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCollator, CollatorCloser> collator(ucol_open("pt_BR", &status));
  if (U_FAILURE(status) || !collator) {
    throw rtl::Exception(fmt::format("Portuguese collation unavailable: {}", u_errorName(status)));
  }
  return collator;
}

// One collator for the process: opening one is costly and comparing through a const collator is thread-safe.
const UCollator* Collator() {
  // A function-local static is made once, even across threads; if OpenCollator throws, the next
  // call tries again.
  static const std::unique_ptr<UCollator, CollatorCloser> collator = OpenCollator();
  return collator.get();
}

int Sign(auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); }

// NaN (a float computed from 0/0) comes first among the numbers and equals itself, so that sorts and key searches
// keep a strict weak order.
int CompareNumbers(double a, double b) {
  const bool nanA = std::isnan(a);
  const bool nanB = std::isnan(b);
  // A NaN side counts as 0 and a number as 1, so NaN against 5.0 gives Sign(0, 1) = -1, and two
  // NaNs give 0.
  if (nanA || nanB) return Sign(!nanA, !nanB);
  return Sign(a, b);
}

// Rank of a value's class in the order: null, numbers, texts, arrays.
int Rank(Variant::Kind k) {
  switch (k) {
    case Variant::Kind::Null:
      return 0;
    case Variant::Kind::Text:
      return 2;
    case Variant::Kind::Array:
      return 3;
    default:
      return 1;
  }
}

// Bool reads its integer member and Date its real member; any other kind gives 0.0.
double Numeric(const Cell& c) {
  switch (c.kind) {
    case Variant::Kind::Integer:
    case Variant::Kind::Bool:
      return static_cast<double>(c.integer);
    case Variant::Kind::Float:
    case Variant::Kind::Date:
      return c.real;
    default:
      return 0.0;
  }
}

double Numeric(const Variant& v) { return Numeric(Cell::Of(v)); }

// llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
std::int64_t RoundToInt64(double d) {
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!std::isfinite(d) || std::fabs(d) >= 9223372036854775808.0) {
    throw rtl::EConvertError(fmt::format("{} is not a valid integer value", d));
  }
  return std::llround(d);
}

}  // namespace

TDateTime ParseDateText(std::string_view text) {
  const std::string_view trimmed = rtl::detail::TrimView(text);
  TDateTime d;
  // The ISO form is tried first on the trimmed text; anything it rejects goes to StrToDateTime.
  if (rtl::TryIsoToDate(trimmed, d)) return d;
  return rtl::StrToDateTime(trimmed);
}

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
      // Under ftDate, a Date counts as stored only when it has no time of day: a value of 45000.5
      // is not stored, while 45000.0 is.
      if (k != K::Date) return k == K::Null;
      return std::get<TDateTime>(v.raw()).Value == std::floor(std::get<TDateTime>(v.raw()).Value);
    case TFieldType::ftDateTime:
      return k == K::Date || k == K::Null;
    case TFieldType::ftBoolean:
      return k == K::Bool || k == K::Null;
    // A blob or untyped field holds any kind, arrays included.
    case TFieldType::ftBlob:
    case TFieldType::ftUnknown:
      return true;
  }
  return true;
}

Variant Coerce(const Variant& value, TFieldType type) {
  using K = Variant::Kind;
  const K kind = value.kind();
  // Null passes through every type unchanged, and ftUnknown takes any value as it is.
  if (kind == K::Null || type == TFieldType::ftUnknown) return value;
  // Arrays only go into blobs; every other type raises here, before the switch.
  if (kind == K::Array && type != TFieldType::ftBlob) {
    throw rtl::EConvertError("An array cannot be stored in a field");
  }
  const auto& raw = value.raw();
  // Only Text can be blank. A text of spaces becomes Null for the numeric, date and boolean types,
  // while ftString keeps it as given.
  const bool blankText = kind == K::Text && rtl::detail::TrimView(std::get<std::string>(raw)).empty();
  switch (type) {
    case TFieldType::ftInteger:
      if (kind == K::Integer) return value;
      if (blankText) return rtl::Null;
      if (kind == K::Text) return rtl::StrToInt64(rtl::Trim(std::get<std::string>(raw)));
      // Float, Bool and Date reach this line and go through Numeric: true gives 1 and 7.5 gives 8.
      return RoundToInt64(Numeric(value));
    case TFieldType::ftFloat:
      if (kind == K::Float) return value;
      if (blankText) return rtl::Null;
      if (kind == K::Text) return rtl::StrToFloat(rtl::Trim(std::get<std::string>(raw)));
      // Integer, Bool and Date become their double here: 7 gives 7.0.
      return Numeric(value);
    case TFieldType::ftString:
      if (kind == K::Text) return value;
      return value.AsString();
    case TFieldType::ftDate:
    case TFieldType::ftDateTime: {
      if (blankText) return rtl::Null;
      // A number becomes a TDateTime of the same value; a text goes through ParseDateText.
      TDateTime d = kind == K::Date   ? std::get<TDateTime>(raw)
                    : kind == K::Text ? ParseDateText(std::get<std::string>(raw))
                                      : TDateTime(Numeric(value));
      return d;  // a time of day stored in a DATE column is kept; the field's text shows the date
    }
    case TFieldType::ftBoolean:
      if (kind == K::Bool) return value;
      if (blankText) return rtl::Null;
      if (kind == K::Text) return value.AsBool();
      // Any nonzero number is true, so 0.5 gives true and 0 gives false.
      return Numeric(value) != 0.0;
    case TFieldType::ftBlob:
    case TFieldType::ftUnknown:
      break;
  }
  return value;
}

// An empty text passes. Any lowercase letter, accented letter or other punctuation sends the pair
// of texts to the collator.
bool ByteOrdered(std::string_view text) noexcept {
  // Space, then the separators, then the digits, then the letters: the collation's order and ASCII's agree.
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '-' || c == '.' || c == '/';
  });
}

int CompareText(std::string_view a, std::string_view b) {
  const int bytes = a.compare(b);
  // Equal bytes are equal under any collation, so texts that are the same skip both checks below.
  if (bytes == 0) return 0;
  if (ByteOrdered(a) && ByteOrdered(b)) return bytes < 0 ? -1 : 1;
  UErrorCode status = U_ZERO_ERROR;
  // The collator may call two texts with different bytes equal, so a 0 from here does not mean the
  // bytes match.
  const UCollationResult r = ucol_strcollUTF8(Collator(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                                              static_cast<int32_t>(b.size()), &status);
  // If ICU fails, the texts are ordered by their bytes instead.
  if (U_FAILURE(status)) return Sign(a, b);
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

// The returned view points into `key` and holds only until the next call that reuses it. TextRanks
// appends each key to its own buffer before making the next one.
std::string_view TextSortKey(std::string_view text, std::u16string& scratch, std::string& key) {
  // A UTF-8 text never has more UTF-16 units than bytes.
  scratch.resize(text.size() + 1);
  UErrorCode status = U_ZERO_ERROR;
  int32_t units = 0;
  u_strFromUTF8WithSub(scratch.data(), static_cast<int32_t>(scratch.size()), &units, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  // A failed conversion leaves units at 0, which gives the key of an empty text.
  if (U_FAILURE(status)) units = 0;
  // Starting from the capacity a previous call already grew to, and at least 64 bytes, lets most
  // keys fit in one pass.
  key.resize(std::max<std::size_t>(key.capacity(), 64));
  for (;;) {
    // ucol_getSortKey returns the full length it needs, terminating zero included, even when the
    // buffer is too short. The loop then grows `key` to that length and asks again, and the second
    // pass fits.
    const int32_t needed = ucol_getSortKey(Collator(), scratch.data(), units, reinterpret_cast<uint8_t*>(key.data()),
                                           static_cast<int32_t>(key.size()));
    if (needed <= static_cast<int32_t>(key.size())) {
      // Without the terminating zero byte.
      return std::string_view(key.data(), needed > 0 ? static_cast<std::size_t>(needed - 1) : 0);
    }
    key.resize(static_cast<std::size_t>(needed));
  }
}

int CompareCells(const Cell& a, const Cell& b) {
  using K = Variant::Kind;
  const int ra = Rank(a.kind);
  const int rb = Rank(b.kind);
  // Different ranks decide alone: a null comes before any number, and any number before any text.
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 0:
      return 0;
    case 1:
      // Two integers compare exactly; compared as doubles, 2^53 and 2^53 + 1 would come out equal.
      if (a.kind == K::Integer && b.kind == K::Integer) return Sign(a.integer, b.integer);
      return CompareNumbers(Numeric(a), Numeric(b));
    case 2:
      return CompareText(a.text, b.text);
    default: {
      // Arrays compare element by element through CompareValues, so nested arrays recurse. When
      // one array is a prefix of the other, the shorter comes first: [1, 2] sorts before [1, 2,
      // 0].
      const auto& x = a.array->AsArray();
      const auto& y = b.array->AsArray();
      for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (const int c = CompareValues(x[i], y[i]); c != 0) return c;
      }
      return Sign(x.size(), y.size());
    }
  }
}

int CompareValues(const Variant& a, const Variant& b) { return CompareCells(Cell::Of(a), Cell::Of(b)); }

// The kinds must match first, so true and 1, or 1 and 1.0, are never the same. Arrays compare with
// the Variant's own ==.
bool SameCells(const Cell& a, const Cell& b) {
  using K = Variant::Kind;
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case K::Null:
      return true;
    case K::Integer:
    case K::Bool:
      return a.integer == b.integer;
    case K::Float:
    case K::Date:
      return a.real == b.real;
    case K::Text:
      return a.text == b.text;
    case K::Array:
      return *a.array == *b.array;
  }
  return false;
}

}  // namespace host::uicore::dataset
