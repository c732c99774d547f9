// Dates: calendar arithmetic on the day count since 30/12/1899 (C++20 <chrono> calendar), the host clock, the ISO
// text of the database and the Brazilian date texts ("dd/mm/yyyy").
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <utility>

#include "RtlInternal.h"

namespace host::rtl {
namespace detail {
namespace {

namespace chr = std::chrono;

// Days from 30/12/1899 to 01/01/1970, the epoch of sys_days.
constexpr std::int64_t kUnixEpochDay = 25569;
// These bound every value ToStamp accepts, so YmdOf, DateToIso and DateToStr only ever see years 1
// to 9999.
constexpr std::int64_t kFirstDay = -693593;  // 01/01/0001
constexpr std::int64_t kLastDay = 2958465;   // 31/12/9999

// Shifts the 30/12/1899 day count onto sys_days: day 25569 is 01/01/1970 and day 0 is 30/12/1899.
chr::year_month_day CalendarOf(std::int64_t day) {
  return chr::year_month_day{chr::sys_days{chr::days{day - kUnixEpochDay}}};
}

}  // namespace

// ymd.ok() rejects days past the month's end, such as 31/04 or 29/02 of a common year. On failure
// `out` is left untouched. For 01/01/1970 the sys_days count is 0, so out becomes 25569.
bool DayNumber(int year, int month, int day, std::int64_t& out) noexcept {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                chr::day{static_cast<unsigned>(day)}};
  if (!ymd.ok()) return false;
  out = chr::sys_days{ymd}.time_since_epoch().count() + kUnixEpochDay;
  return true;
}

// Splits a value into a day number and the milliseconds of its time of day, rounded to the
// millisecond.
Stamp ToStamp(TDateTime d) {
  const double v = d.Value;
  // A date without a time of day, as every date read from the database is: its day is the value itself.
  if (v >= static_cast<double>(kFirstDay) && v <= static_cast<double>(kLastDay)) {
    const auto day = static_cast<std::int64_t>(v);
    if (static_cast<double>(day) == v) return {day, 0};
  }
  // The range check runs before llround, whose result is undefined for NaN, infinity or huge
  // values. It allows one day of slack at each end so that values rounding into range pass; the
  // check after the split rejects the rest.
  if (!std::isfinite(v) || v < static_cast<double>(kFirstDay - 1) || v > static_cast<double>(kLastDay + 1)) {
    throw EConvertError(fmt::format("Valor de data e hora fora do intervalo válido: {}", v));
  }
  const std::int64_t total = std::llround(v * static_cast<double>(kMsPerDay));
  // Division truncates toward zero and the remainder is taken without its sign, so the fraction
  // always reads as a time of day. 2.5 gives day 2 at half a day, and -1.25 gives day -1 at a
  // quarter day.
  Stamp s{total / kMsPerDay, (total < 0 ? -total : total) % kMsPerDay};
  if (s.day < kFirstDay || s.day > kLastDay) {
    throw EConvertError(fmt::format("Valor de data e hora fora do intervalo válido: {}", v));
  }
  return s;
}

// The inverse of ToStamp: for a negative day the time is subtracted, so day -1 at a quarter day
// gives -1.25 and its fraction is still the time of day.
TDateTime FromStamp(std::int64_t day, std::int64_t ms) {
  const double time = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
  const auto days = static_cast<double>(day);
  return TDateTime(day < 0 ? days - time : days + time);
}

}  // namespace detail

using detail::FromStamp;
using detail::kMsPerDay;
using detail::Stamp;
using detail::ToStamp;

namespace {

struct Ymd {
  int year;
  int month;
  int day;
};

// Calendar fields of a day number as plain ints, for arithmetic and formatting.
Ymd YmdOf(std::int64_t day) {
  const auto ymd = detail::CalendarOf(day);
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

[[noreturn]] void BadDateEncode() { throw EConvertError("Argumento inválido para codificar data"); }

// Turns DayNumber's failure into the EConvertError raised for bad date arguments.
std::int64_t DayOrRaise(int year, int month, int day) {
  std::int64_t n = 0;
  if (!detail::DayNumber(year, month, day, n)) BadDateEncode();
  return n;
}

// The host clock: the system's local time unless a test or the runner fixed it.
struct Clock {
  // Guards `fixed`, which SetClock can replace while Now reads it.
  std::mutex mutex;
  // Empty means the system's local time is used.
  std::function<TDateTime()> fixed;
};

// A function-local static, built on first use.
Clock& TheClock() {
  static Clock clock;
  return clock;
}

// Local date and time to the millisecond. At 13:05:07 and 250 ms the time is
// ((13*60+5)*60+7)*1000+250 = 47107250 ms.
TDateTime SystemNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::int64_t time = ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000LL + ms;
  return FromStamp(DayOrRaise(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday), time);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Calendar.
TDateTime EncodeDate(int year, int month, int day) { return FromStamp(DayOrRaise(year, month, day), 0); }

// Unlike EncodeDate it reports an invalid date by returning false, leaving `out` as it was.
bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  std::int64_t n = 0;
  if (!detail::DayNumber(year, month, day, n)) return false;
  out = FromStamp(n, 0);
  return true;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
  // Only the time of day is checked here; the date is checked by DayOrRaise. Milliseconds are
  // always zero.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    throw EConvertError("Argumento inválido para codificar hora");
  }
  return FromStamp(DayOrRaise(year, month, day), ((hour * 60LL + minute) * 60 + second) * 1000);
}

void DecodeDate(TDateTime d, int& year, int& month, int& day) {
  const Ymd ymd = YmdOf(ToStamp(d).day);
  year = ymd.year;
  month = ymd.month;
  day = ymd.day;
}

// Reads the stored milliseconds of the day: 47107250 gives hour 13, minute 785 % 60 = 5, and
// second 47107 % 60 = 7.
void DecodeTime(TDateTime d, int& hour, int& minute, int& second) {
  const std::int64_t ms = ToStamp(d).ms;
  hour = static_cast<int>(ms / 3'600'000);
  minute = static_cast<int>(ms / 60'000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
}

int YearOf(TDateTime d) { return YmdOf(ToStamp(d).day).year; }
int MonthOf(TDateTime d) { return YmdOf(ToStamp(d).day).month; }
int DayOf(TDateTime d) { return YmdOf(ToStamp(d).day).day; }

// Drops the time of day, keeping the sign rule of FromStamp, so -1.25 gives -1.
TDateTime DateOf(TDateTime d) { return FromStamp(ToStamp(d).day, 0); }

// Out-of-range arguments raise the same error as encoding a date. February 2024 gives 29.
int DaysInMonth(int year, int month) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) BadDateEncode();
  const std::chrono::year_month_day_last last{std::chrono::year{year} /
                                              std::chrono::month{static_cast<unsigned>(month)} / std::chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

TDateTime IncMonth(TDateTime d, int months) {
  const Stamp s = ToStamp(d);
  const Ymd ymd = YmdOf(s.day);
  // Months are counted as year*12 + (month-1) so that adding months is one sum, and the year is
  // then taken by floor division, which also holds when the index goes negative.
  const std::int64_t index = ymd.year * 12LL + (ymd.month - 1) + months;
  const std::int64_t year = index >= 0 ? index / 12 : (index - 11) / 12;
  const int month = static_cast<int>(index - year * 12) + 1;
  if (year < 1 || year > 9999) BadDateEncode();
  // The day is clamped to the target month: 31/01/2023 plus one month gives index 24277, year
  // 2023, month 2, and day min(31, 28) = 28. The time of day is kept.
  const int day = std::min(ymd.day, DaysInMonth(static_cast<int>(year), month));
  return FromStamp(DayOrRaise(static_cast<int>(year), month, day), s.ms);
}

// Moves the day number only. The time of day is kept as it was, even when the day crosses zero,
// because FromStamp reapplies the sign rule.
TDateTime IncDay(TDateTime d, int days) {
  const Stamp s = ToStamp(d);
  return FromStamp(s.day + days, s.ms);
}

TDateTime StartOfTheMonth(TDateTime d) {
  const Ymd ymd = YmdOf(ToStamp(d).day);
  return EncodeDate(ymd.year, ymd.month, 1);
}

TDateTime EndOfTheMonth(TDateTime d) {
  const Ymd ymd = YmdOf(ToStamp(d).day);
  return EncodeDate(ymd.year, ymd.month, DaysInMonth(ymd.year, ymd.month));
}

// Absolute whole days between the two moments, truncated: 1.75 and 0.5 are 1.25 days apart and
// give 1.
int DaysBetween(TDateTime a, TDateTime b) {
  const Stamp sa = ToStamp(a);
  const Stamp sb = ToStamp(b);
  const std::int64_t diff = (sa.day * kMsPerDay + sa.ms) - (sb.day * kMsPerDay + sb.ms);
  return static_cast<int>((diff < 0 ? -diff : diff) / kMsPerDay);
}

TDateTime Now() {
  std::function<TDateTime()> fixed;
  {
    Clock& clock = TheClock();
    std::lock_guard lock(clock.mutex);
    fixed = clock.fixed;
  }
  return fixed ? fixed() : SystemNow();
}

TDateTime Date() { return DateOf(Now()); }

// Passing an empty function goes back to the system's local time.
void SetClock(std::function<TDateTime()> clock) {
  Clock& c = TheClock();
  std::lock_guard lock(c.mutex);
  c.fixed = std::move(clock);
}

// ---------------------------------------------------------------------------------------------------------------
// ISO text.
// Written directly: every date bound to a statement passes here. ToStamp keeps the year within four digits.
std::string DateToIso(TDateTime d) {
  // Writes "yyyy-mm-dd", plus " hh:nn:ss" only when the whole seconds are nonzero. Milliseconds
  // are dropped, so a time under one second prints as the date alone. 47107250 ms gives "
  // 13:05:07". At most 19 characters are written.
  const Stamp s = ToStamp(d);
  const Ymd ymd = YmdOf(s.day);
  const std::int64_t seconds = s.ms / 1000;
  char text[19];
  std::size_t n = 0;
  // Fills a fixed width from the right, so smaller values get leading zeros. Month 3 becomes "03".
  const auto put = [&](std::int64_t value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10)
      text[n + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    n += static_cast<std::size_t>(digits);
  };
  put(ymd.year, 4);
  text[n++] = '-';
  put(ymd.month, 2);
  text[n++] = '-';
  put(ymd.day, 2);
  if (seconds != 0) {
    text[n++] = ' ';
    put(seconds / 3600, 2);
    text[n++] = ':';
    put(seconds / 60 % 60, 2);
    text[n++] = ':';
    put(seconds % 60, 2);
  }
  return std::string(text, n);
}

namespace {

// Exactly `width` digits at text[pos].
bool FixedDigits(std::string_view text, std::size_t pos, std::size_t width, int& out) {
  // Fails when the text is too short or any character is not a digit. `out` changes only on
  // success.
  if (pos + width > text.size()) return false;
  int v = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    if (!detail::IsDigit(text[i])) return false;
    v = v * 10 + (text[i] - '0');
  }
  out = v;
  return true;
}

// One to `maxWidth` digits at text[pos]; advances pos.
bool SomeDigits(std::string_view text, std::size_t& pos, std::size_t maxWidth, int& out, std::size_t* width = nullptr) {
  std::size_t n = 0;
  int v = 0;
  while (pos + n < text.size() && n < maxWidth && detail::IsDigit(text[pos + n])) {
    v = v * 10 + (text[pos + n] - '0');
    ++n;
  }
  // A digit just past maxWidth fails the read rather than splitting the number, so "123" with
  // maxWidth 2 is rejected. On failure `pos` is not moved.
  if (n == 0 || (pos + n < text.size() && detail::IsDigit(text[pos + n]))) return false;
  pos += n;
  out = v;
  if (width != nullptr) *width = n;
  return true;
}

// Only upper bounds are checked, because every caller passes values parsed from digits, which
// cannot be negative.
std::optional<std::int64_t> TimeMs(int hour, int minute, int second, int ms) {
  if (hour > 23 || minute > 59 || second > 59 || ms > 999) return std::nullopt;
  return ((hour * 60LL + minute) * 60 + second) * 1000 + ms;
}

// "h:n[:s[.z]]" from pos to the end of the text, one or two digits each (three for the milliseconds).
std::optional<std::int64_t> ParseClockTime(std::string_view text, std::size_t pos) {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int ms = 0;
  // The hour must be followed by ':', so a bare "10" is not a time.
  if (!SomeDigits(text, pos, 2, hour) || pos >= text.size() || text[pos++] != ':') return std::nullopt;
  if (!SomeDigits(text, pos, 2, minute)) return std::nullopt;
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    if (!SomeDigits(text, pos, 2, second)) return std::nullopt;
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      std::size_t width = 0;
      if (!SomeDigits(text, pos, 3, ms, &width)) return std::nullopt;
      // The fraction is scaled to milliseconds by its digit count: ".5" gives 500 and ".05" gives
      // 50.
      for (; width < 3; ++width) ms *= 10;
    }
  }
  // Anything left after the time makes the whole text invalid.
  if (pos != text.size()) return std::nullopt;
  return TimeMs(hour, minute, second, ms);
}

}  // namespace

// Accepts "yyyy-mm-dd", optionally followed by ' ' or 'T' and "hh:nn[:ss[.fraction]]", every field
// at a fixed width. FixedDigits at 0 and the size check guard every later index. "2024-02-30"
// fails in DayNumber.
bool TryIsoToDate(std::string_view text, TDateTime& out) {
  int year = 0;
  int month = 0;
  int day = 0;
  if (!FixedDigits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !FixedDigits(text, 5, 2, month) ||
      text[7] != '-' || !FixedDigits(text, 8, 2, day)) {
    return false;
  }
  std::int64_t dayNumber = 0;
  if (!detail::DayNumber(year, month, day, dayNumber)) return false;
  std::int64_t ms = 0;
  if (text.size() > 10) {
    if (text[10] != ' ' && text[10] != 'T') return false;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int fraction = 0;
    if (!FixedDigits(text, 11, 2, hour) || text.size() < 16 || text[13] != ':' || !FixedDigits(text, 14, 2, minute)) {
      return false;
    }
    std::size_t pos = 16;
    if (pos < text.size()) {
      if (text[pos] != ':' || !FixedDigits(text, pos + 1, 2, second)) return false;
      pos += 3;
      if (pos < text.size()) {
        if (text[pos] != '.') return false;
        ++pos;
        std::size_t width = 0;
        // Digits beyond the millisecond are cut off.
        while (pos + width < text.size() && detail::IsDigit(text[pos + width])) {
          // Only the first three fraction digits count: ".1234567" gives 123 ms and ".5" gives
          // 500.
          if (width < 3) fraction = fraction * 10 + (text[pos + width] - '0');
          ++width;
        }
        if (width == 0 || pos + width != text.size()) return false;
        for (std::size_t w = width; w < 3; ++w) fraction *= 10;
      }
    }
    // Out-of-range fields such as hour 24 or minute 60 reject the text.
    const auto time = TimeMs(hour, minute, second, fraction);
    if (!time) return false;
    ms = *time;
  }
  out = FromStamp(dayNumber, ms);
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Brazilian date texts.
namespace {

constexpr std::string_view kShortMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                             "jul", "ago", "set", "out", "nov", "dez"};
constexpr std::string_view kLongMonths[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                            "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
// Indexed by the weekday's C encoding, which puts Sunday at 0.
constexpr std::string_view kShortDays[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
constexpr std::string_view kLongDays[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                          "quinta-feira", "sexta-feira",   "sábado"};

// Pads with zeros up to `width` and never cuts longer numbers, so 2024 at width 2 stays "2024".
void Pad(std::string& out, std::int64_t v, int width) { out += fmt::format("{:0{}}", v, width); }

}  // namespace

// The exact short pattern, in lower or upper case, goes through the faster DateToStr. Any other
// pattern is read as runs of one letter, compared without case. Each run is a token; quoted text
// is copied literally; other characters pass through as they are.
std::string FormatDateTime(std::string_view pattern, TDateTime d) {
  if (pattern == "dd/mm/yyyy" || pattern == "DD/MM/YYYY") return DateToStr(d);
  const Stamp s = ToStamp(d);
  const Ymd ymd = YmdOf(s.day);
  const unsigned weekday =
      std::chrono::weekday{std::chrono::sys_days{std::chrono::days{s.day - detail::kUnixEpochDay}}}.c_encoding();
  std::string out;
  char last = 0;  // the last letter seen, for "m after h means minutes"
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    // A quote with no closing partner copies the rest of the pattern literally.
    if (c == '\'' || c == '"') {
      const auto close = pattern.find(c, i + 1);
      const auto end = close == std::string_view::npos ? pattern.size() : close;
      out += pattern.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    char token = detail::AsciiUpper(c);
    if (token < 'A' || token > 'Z') {
      out += c;
      ++i;
      continue;
    }
    // "hh:mm" prints minutes, and "mm/hh" prints the month. Only letters update `last`, so
    // separators in between do not matter.
    if (token == 'M' && last == 'H') token = 'N';
    last = token;
    std::size_t count = 1;
    while (i + count < pattern.size() && detail::AsciiUpper(pattern[i + count]) == detail::AsciiUpper(c)) ++count;
    // A single letter prints without padding and a doubled or longer run pads to two digits: "d"
    // gives "5" and "dd" gives "05".
    const int width = count >= 2 ? 2 : 1;
    switch (token) {
      case 'D':
        if (count <= 2) {
          Pad(out, ymd.day, width);
        } else if (count == 3) {
          out += kShortDays[weekday];
        } else if (count == 4) {
          out += kLongDays[weekday];
        } else {
          out += fmt::format("{:02}/{:02}/{:04}", ymd.day, ymd.month, ymd.year);
        }
        break;
      case 'M':
        if (count <= 2) {
          Pad(out, ymd.month, width);
        } else {
          out += (count == 3 ? kShortMonths : kLongMonths)[ymd.month - 1];
        }
        break;
      case 'Y':
        // "y" and "yy" both give the last two digits of the year; three or more letters give four.
        if (count <= 2) {
          Pad(out, ymd.year % 100, 2);
        } else {
          Pad(out, ymd.year, 4);
        }
        break;
      case 'H':
        Pad(out, s.ms / 3'600'000, width);
        break;
      case 'N':
        Pad(out, s.ms / 60'000 % 60, width);
        break;
      case 'S':
        Pad(out, s.ms / 1000 % 60, width);
        break;
      case 'Z':
        // "z" prints the milliseconds unpadded, and "zz" or longer pads them to three digits.
        Pad(out, s.ms % 1000, count >= 2 ? 3 : 1);
        break;
      default:
        // A letter with no meaning is copied as written, the whole run at once.
        out += pattern.substr(i, count);
    }
    i += count;
  }
  return out;
}

// The short date, written directly: reports print one for nearly every line.
void DateToStr(std::string& out, TDateTime d) {
  const Ymd ymd = YmdOf(ToStamp(d).day);
  if (ymd.year < 1 || ymd.year > 9999) {
    out = FormatDateTime("dd/mm/yyyy", d);
    return;
  }
  // Each character goes straight into its place: bytes just written one by one and then copied as a block would
  // make the copy wait for them.
  out.resize(10);
  char* text = out.data();
  // Each digit comes from integer division: 05/03/2024 gives year digits 2024/1000 = 2, 2024/100 %
  // 10 = 0, 2024/10 % 10 = 2 and 2024 % 10 = 4.
  text[0] = static_cast<char>('0' + ymd.day / 10);
  text[1] = static_cast<char>('0' + ymd.day % 10);
  text[2] = '/';
  text[3] = static_cast<char>('0' + ymd.month / 10);
  text[4] = static_cast<char>('0' + ymd.month % 10);
  text[5] = '/';
  text[6] = static_cast<char>('0' + ymd.year / 1000);
  text[7] = static_cast<char>('0' + ymd.year / 100 % 10);
  text[8] = static_cast<char>('0' + ymd.year / 10 % 10);
  text[9] = static_cast<char>('0' + ymd.year % 10);
}

std::string DateToStr(TDateTime d) {
  std::string out;
  DateToStr(out, d);
  return out;
}

// Midnight prints the date alone. Any nonzero time, even a few milliseconds, adds " hh:nn:ss",
// which can read "00:00:00".
std::string DateTimeToStr(TDateTime d) {
  return FormatDateTime(ToStamp(d).ms == 0 ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss", d);
}

namespace detail {
namespace {

// "d/m/y" at the start of text: day and month of one or two digits, year of one to four (one or two take the
// window 50). Returns the day number and leaves pos after the year.
std::optional<std::int64_t> ParseDate(std::string_view text, std::size_t& pos) {
  int day = 0;
  int month = 0;
  int year = 0;
  std::size_t yearWidth = 0;
  if (!SomeDigits(text, pos, 2, day) || pos >= text.size() || text[pos++] != '/') return std::nullopt;
  if (!SomeDigits(text, pos, 2, month) || pos >= text.size() || text[pos++] != '/') return std::nullopt;
  if (!SomeDigits(text, pos, 4, year, &yearWidth)) return std::nullopt;
  // A year of one or two digits takes the window: "1/2/49" is 2049 and "1/2/50" is 1950. Three or
  // four digits are taken as written, so "049" is year 49.
  if (yearWidth <= 2) year += year < 50 ? 2000 : 1900;
  std::int64_t dayNumber = 0;
  if (!DayNumber(year, month, day, dayNumber)) return std::nullopt;
  return dayNumber;
}

}  // namespace

// Leading and trailing blanks are trimmed, and the date must then fill the whole text.
std::optional<TDateTime> TryStrToDate(std::string_view text) {
  text = TrimView(text);
  std::size_t pos = 0;
  const auto day = ParseDate(text, pos);
  if (!day || pos != text.size()) return std::nullopt;
  return FromStamp(*day, 0);
}

std::optional<TDateTime> TryStrToDateTime(std::string_view text) {
  text = TrimView(text);
  std::size_t pos = 0;
  const auto day = ParseDate(text, pos);
  if (!day) return std::nullopt;
  if (pos == text.size()) return FromStamp(*day, 0);
  // The date and time must be separated by at least one space, so "01/02/2024T10:00" is rejected.
  // Further spaces are skipped.
  if (text[pos] != ' ') return std::nullopt;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const auto ms = ParseClockTime(text, pos);
  if (!ms) return std::nullopt;
  return FromStamp(*day, *ms);
}

}  // namespace detail

// The raising form quotes the rejected text in its message. The Def forms below return the
// fallback instead.
TDateTime StrToDate(std::string_view text) {
  const auto d = detail::TryStrToDate(text);
  if (!d) throw EConvertError(fmt::format("'{}' não é uma data válida", text));
  return *d;
}

TDateTime StrToDateDef(std::string_view text, TDateTime fallback) {
  return detail::TryStrToDate(text).value_or(fallback);
}

TDateTime StrToDateTime(std::string_view text) {
  const auto d = detail::TryStrToDateTime(text);
  if (!d) throw EConvertError(fmt::format("'{}' não é uma data e hora válida", text));
  return *d;
}

TDateTime StrToDateTimeDef(std::string_view text, TDateTime fallback) {
  return detail::TryStrToDateTime(text).value_or(fallback);
}

}  // namespace host::rtl
