// The generator's calendar: dates as days since 1970-01-01, months as an index from January 2023 (0) on, and the
// reference day up to which payments are made.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace host::generate {

constexpr int DaysFromCivil(int y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int y, m, d;
};

constexpr Civil CivilFromDays(int z) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp + (mp < 10 ? 3 : -9);
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

constexpr int kFirstYear = 2023;
constexpr int kMonths = 36;                         // January 2023 to December 2025
constexpr int kAsOf = DaysFromCivil(2025, 12, 31);  // payments up to this day; debits due later are open

constexpr int YearOf(int month) { return kFirstYear + month / 12; }
constexpr int MonthOf(int month) { return month % 12 + 1; }
constexpr int LastDay(int y, int m) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[static_cast<std::size_t>(m - 1)];
}
// Day `day` of a month (the last day when the month is shorter).
constexpr int DayOf(int month, int day) {
  return DaysFromCivil(YearOf(month), MonthOf(month), std::min(day, LastDay(YearOf(month), MonthOf(month))));
}
constexpr int MonthStart(int month) { return DayOf(month, 1); }
constexpr int MonthEnd(int month) { return DayOf(month, 31); }

inline std::string IsoDate(int days) {
  const Civil c = CivilFromDays(days);
  return fmt::format("{:04}-{:02}-{:02}", c.y, c.m, c.d);
}

inline std::string MonthYear(int month) { return fmt::format("{:02}/{}", MonthOf(month), YearOf(month)); }

}  // namespace host::generate
