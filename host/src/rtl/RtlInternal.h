// Pieces shared by the runtime's source files: blank trimming, the 15-digit decimal form of a double, the
// calendar stamp of a TDateTime and the non-raising date readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/Rtl.h"

namespace host::rtl::detail {

constexpr bool IsBlank(char c) noexcept { return static_cast<unsigned char>(c) <= ' '; }
constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr char AsciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
constexpr char AsciiUpper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

std::string_view TrimView(std::string_view s) noexcept;
bool IsAscii(std::string_view s) noexcept;

// A finite double as decimal digits: value = 0.<digits> x 10^point, negative when `negative`. The digits are the
// value rounded to 15 significant digits, without trailing zeros; zero has no digits.
struct DecimalForm {
  bool negative = false;
  std::string digits;
  int point = 0;

  bool IsZero() const noexcept { return digits.empty(); }
  // Rounds half away from zero to `places` decimals (negative: to tens, hundreds...).
  void RoundAt(int places);
  std::string IntegerDigits() const;             // "" when the value is below 1
  std::string FractionDigits(int places) const;  // exactly `places` digits
};
DecimalForm ToDecimal15(double v);
std::string NonFiniteText(double v);  // "INF", "-INF", "NAN"

// A TDateTime as whole days since 30/12/1899 and milliseconds into the day (0 .. 86399999).
struct Stamp {
  std::int64_t day = 0;
  std::int64_t ms = 0;
};
constexpr std::int64_t kMsPerDay = 86'400'000;
Stamp ToStamp(TDateTime d);  // raises EConvertError outside 01/01/0001 .. 31/12/9999 or for non-finite values
TDateTime FromStamp(std::int64_t day, std::int64_t ms);
bool DayNumber(int year, int month, int day, std::int64_t& out) noexcept;  // false for an invalid date

std::optional<TDateTime> TryStrToDate(std::string_view text);
std::optional<TDateTime> TryStrToDateTime(std::string_view text);

}  // namespace host::rtl::detail
