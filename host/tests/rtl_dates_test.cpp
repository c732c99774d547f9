// Dates: calendar arithmetic, the settable clock, ISO texts and the Brazilian date texts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "host/Rtl.h"

namespace {

using namespace host::rtl;

// Shorthands for the tables below; each goes through the throwing encoder, so every date built
// with them must be a real calendar date.
TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }
TDateTime DT(int y, int m, int d, int h, int n, int s) { return EncodeDateTime(y, m, d, h, n, s); }

// TryEncodeDate and EncodeDate must agree on every input: the first reports a bad date by
// returning false, the second by throwing EConvertError.
TEST(RtlDates, EncodeDateChecksTheCalendar) {
  struct Case {
    int y, m, d;
    double value;  // NaN: not a date
  };
  // NaN marks the rows that are not dates, since no day count equals it; isnan then picks the
  // branch below.
  const double bad = std::numeric_limits<double>::quiet_NaN();
  // The value counts days from 30/12/1899 as day 0: 31/12/1899 is 1, so 1/1/1900 is 2. Years run
  // from 1 (-693593) to 9999 (2958465). 1900 is divisible by 100 but not by 400, so it has no 29
  // February, while 2000 and 2024 do.
  const Case cases[] = {
      {1899, 12, 30, 0},    {1900, 1, 1, 2},      {2024, 3, 15, 45366}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
      {2024, 2, 29, 45351}, {2000, 2, 29, 36585}, {2023, 2, 29, bad},   {2024, 2, 30, bad}, {1900, 2, 29, bad},
      {2024, 4, 31, bad},   {2024, 13, 1, bad},   {2024, 0, 1, bad},    {2024, 1, 0, bad},  {0, 1, 1, bad},
      {10000, 1, 1, bad},   {-5, 1, 1, bad},
  };
  for (const Case& c : cases) {
    // Seeded with -1 so a failed TryEncodeDate can be seen to leave its output untouched.
    TDateTime out(-1);
    const bool ok = TryEncodeDate(c.y, c.m, c.d, out);
    EXPECT_EQ(ok, !std::isnan(c.value)) << c.y << "-" << c.m << "-" << c.d;
    if (std::isnan(c.value)) {
      EXPECT_EQ(out.Value, -1);
      EXPECT_THROW(EncodeDate(c.y, c.m, c.d), EConvertError);
    } else {
      EXPECT_EQ(out.Value, c.value);
      EXPECT_EQ(EncodeDate(c.y, c.m, c.d).Value, c.value);
    }
  }
  // Time parts are range-checked too: hour 0..23, minute and second 0..59. A valid time does not
  // rescue an invalid date.
  EXPECT_THROW(EncodeDateTime(2024, 1, 1, 24, 0, 0), EConvertError);
  EXPECT_THROW(EncodeDateTime(2024, 1, 1, 0, 60, 0), EConvertError);
  EXPECT_THROW(EncodeDateTime(2024, 1, 1, 0, 0, 60), EConvertError);
  EXPECT_THROW(EncodeDateTime(2024, 2, 30, 0, 0, 0), EConvertError);
}

TEST(RtlDates, DecodeAndParts) {
  const TDateTime d = DT(2024, 3, 15, 13, 45, 30);
  // The time is a fraction of a day: 13:45:30 is 46800 + 2700 + 30 = 49530 seconds, and 49530 /
  // 86400 ≈ 0.5733 is added to day 45366.
  EXPECT_DOUBLE_EQ(d.Value, 45366 + (13 * 3600 + 45 * 60 + 30) / 86400.0);
  int y = 0, m = 0, day = 0, h = 0, n = 0, s = 0;
  DecodeDate(d, y, m, day);
  DecodeTime(d, h, n, s);
  EXPECT_EQ((std::array{y, m, day, h, n, s}), (std::array{2024, 3, 15, 13, 45, 30}));
  EXPECT_EQ(YearOf(d), 2024);
  EXPECT_EQ(MonthOf(d), 3);
  EXPECT_EQ(DayOf(d), 15);
  EXPECT_EQ(DateOf(d), D(2024, 3, 15));

  // A time a hair before midnight is the next day; before 30/12/1899 the fraction is the time without its sign.
  EXPECT_EQ(DateOf(TDateTime(45366.99999999999)), D(2024, 3, 16));
  // -1.25 is one day back plus a quarter-day fraction. The date is 29/12/1899, and the 0.25 reads
  // as 06:00, not 18:00. DateOf truncates toward zero, so it gives -1 rather than the floor, -2.
  const TDateTime before(-1.25);
  DecodeDate(before, y, m, day);
  DecodeTime(before, h, n, s);
  EXPECT_EQ((std::array{y, m, day, h, n, s}), (std::array{1899, 12, 29, 6, 0, 0}));
  EXPECT_EQ(DateOf(before).Value, -1);

  // NaN, infinity and day counts past either end of the range (2958465 for 31/12/9999, -693593 for
  // 1/1/0001) cannot be decoded, so both the part readers and the text writers throw.
  const double outside[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            2958466.5, -693595, 1e300};
  for (double v : outside) {
    EXPECT_THROW(YearOf(TDateTime(v)), EConvertError) << v;
    EXPECT_THROW(DateToStr(TDateTime(v)), EConvertError) << v;
  }
}

// IncMonth moves the month and clamps the day to the target month's length. 31/1/2024 plus one
// month has no 31/2, so it lands on 29/2. The time of day is carried over, and a step of zero
// returns the input.
TEST(RtlDates, MonthStepsClampTheDay) {
  struct Case {
    TDateTime from;
    int months;
    TDateTime to;
  };
  const Case cases[] = {
      {D(2024, 1, 31), 1, D(2024, 2, 29)},   {D(2023, 1, 31), 1, D(2023, 2, 28)},
      {D(2024, 3, 31), -1, D(2024, 2, 29)},  {D(2024, 11, 15), 3, D(2025, 2, 15)},
      {D(2024, 1, 15), -1, D(2023, 12, 15)}, {D(2024, 12, 31), 2, D(2025, 2, 28)},
      {D(2024, 2, 29), 12, D(2025, 2, 28)},  {D(2024, 6, 15), -18, D(2022, 12, 15)},
      {D(2024, 5, 31), 0, D(2024, 5, 31)},   {DT(2024, 1, 31, 10, 30, 0), 1, DT(2024, 2, 29, 10, 30, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(IncMonth(c.from, c.months), c.to) << DateToStr(c.from) << " " << c.months;
  // Stepping past year 9999 or before year 1 throws instead of wrapping.
  EXPECT_THROW(IncMonth(D(9999, 12, 1), 1), EConvertError);
  EXPECT_THROW(IncMonth(D(1, 1, 1), -1), EConvertError);
  // IncDay adds whole days and keeps the time part, crossing a leap day either way.
  EXPECT_EQ(IncDay(D(2024, 2, 28), 1), D(2024, 2, 29));
  EXPECT_EQ(IncDay(DT(2024, 3, 1, 8, 0, 0), -1), DT(2024, 2, 29, 8, 0, 0));
}

// StartOfTheMonth and EndOfTheMonth return midnight of the first or last day and drop any time.
// DaysInMonth follows the Gregorian leap rule and throws for a month outside 1..12.
TEST(RtlDates, MonthBoundsAndLengths) {
  struct Case {
    TDateTime day;
    TDateTime start;
    TDateTime end;
  };
  const Case cases[] = {
      {D(2024, 2, 15), D(2024, 2, 1), D(2024, 2, 29)},
      {D(2023, 2, 10), D(2023, 2, 1), D(2023, 2, 28)},
      {D(2024, 12, 1), D(2024, 12, 1), D(2024, 12, 31)},
      {DT(2024, 4, 15, 13, 0, 0), D(2024, 4, 1), D(2024, 4, 30)},  // at midnight
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartOfTheMonth(c.day), c.start) << DateTimeToStr(c.day);
    EXPECT_EQ(EndOfTheMonth(c.day), c.end) << DateTimeToStr(c.day);
  }
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 9), 30);
  EXPECT_THROW(DaysInMonth(2024, 13), EConvertError);
}

// DaysBetween ignores the order of its arguments and counts only complete 24-hour spans: noon to
// 11:59:59 the next day is 0, noon to noon is 1. From 31/12/2023 to 1/3/2024 is 31 days of
// January, 29 of February and 1 more, 61.
TEST(RtlDates, DaysBetweenCountsWholeDays) {
  struct Case {
    TDateTime a;
    TDateTime b;
    int days;
  };
  const Case cases[] = {
      {D(1997, 10, 7), D(2000, 7, 3), 1000},
      {D(1997, 10, 7), D(2025, 2, 21), 9999},
      {D(2025, 2, 21), D(1997, 10, 7), 9999},
      {D(2024, 1, 1), D(2024, 1, 1), 0},
      {DT(2024, 1, 1, 12, 0, 0), DT(2024, 1, 2, 11, 59, 59), 0},
      {DT(2024, 1, 1, 12, 0, 0), DT(2024, 1, 2, 12, 0, 0), 1},
      {D(2023, 12, 31), D(2024, 3, 1), 61},
  };
  for (const Case& c : cases) EXPECT_EQ(DaysBetween(c.a, c.b), c.days) << DateTimeToStr(c.a);
}

// SetClock replaces the source that Now reads, and Date is the day part of Now. Passing an empty
// function restores the system clock. The test does this before ending, so later tests see the
// real time.
TEST(RtlDates, ClockCanBeFixed) {
  SetClock([] { return DT(2024, 5, 17, 10, 20, 30); });
  EXPECT_EQ(Now(), DT(2024, 5, 17, 10, 20, 30));
  EXPECT_EQ(Date(), D(2024, 5, 17));
  SetClock({});
  EXPECT_GE(YearOf(Now()), 2024);
  EXPECT_EQ(Date(), DateOf(Now()));
}

// DateToIso writes yyyy-mm-dd and adds hh:nn:ss only when the value has a time part. Years below
// 1000 are zero-padded to four digits.
TEST(RtlDates, IsoTexts) {
  EXPECT_EQ(DateToIso(D(2024, 3, 5)), "2024-03-05");
  EXPECT_EQ(DateToIso(DT(2024, 3, 5, 13, 45, 30)), "2024-03-05 13:45:30");
  EXPECT_EQ(DateToIso(DT(2024, 3, 5, 0, 0, 1)), "2024-03-05 00:00:01");
  EXPECT_EQ(DateToIso(TDateTime{}), "1899-12-30");
  EXPECT_EQ(DateToIso(D(1, 1, 1)), "0001-01-01");

  struct Good {
    const char* text;
    TDateTime value;
  };
  // TryIsoToDate accepts a space or a T between date and time. Seconds are optional.
  const Good good[] = {
      {"2024-03-05", D(2024, 3, 5)},
      {"2024-03-05 13:45:30", DT(2024, 3, 5, 13, 45, 30)},
      {"2024-03-05T13:45:30", DT(2024, 3, 5, 13, 45, 30)},
      {"2024-03-05 13:45", DT(2024, 3, 5, 13, 45, 0)},
      {"2024-02-29", D(2024, 2, 29)},
      {"0001-01-01", D(1, 1, 1)},
      {"9999-12-31 23:59:59", DT(9999, 12, 31, 23, 59, 59)},
      {"1899-12-30", TDateTime{}},
  };
  for (const Good& c : good) {
    // Seeded with a value no row produces, so a successful parse must overwrite it.
    TDateTime out(-7);
    EXPECT_TRUE(TryIsoToDate(c.text, out)) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
  TDateTime withMs;
  // A fractional second after the seconds is kept as milliseconds, which the zzz token shows.
  ASSERT_TRUE(TryIsoToDate("2024-03-05 13:45:30.250", withMs));
  EXPECT_EQ(FormatDateTime("hh:nn:ss.zzz", withMs), "13:45:30.250");

  // The reader is strict. Every field has a fixed width, and surrounding spaces, a zone suffix and
  // an empty fraction are all refused. The date must exist, and the time must lie within 23:59:59.
  const char* bad[] = {"2024-02-30",
                       "2023-02-29",
                       "2024-13-01",
                       "2024-00-10",
                       "2024-3-5",
                       "24-03-05",
                       "2024/03/05",
                       " 2024-03-05",
                       "2024-03-05 ",
                       "2024-03-05 24:00:00",
                       "2024-03-05 12:60",
                       "2024-03-05 12:30:60",
                       "2024-03-05X12:30:00",
                       "2024-03-05 12:30:00.",
                       "2024-03-05 1:30",
                       "2024-03-05 12:30:0",
                       "",
                       "0000-01-01",
                       "05/03/2024",
                       "2024-03-05 12:30:00Z"};
  for (const char* text : bad) {
    TDateTime out(-7);
    EXPECT_FALSE(TryIsoToDate(text, out)) << text;
    // A rejected text leaves the output exactly as it was.
    EXPECT_EQ(out.Value, -7) << text;
  }
  // What is written reads back.
  for (TDateTime d : {D(2024, 12, 31), DT(2000, 2, 29, 23, 59, 59), DT(1950, 6, 1, 0, 0, 1)}) {
    TDateTime back;
    ASSERT_TRUE(TryIsoToDate(DateToIso(d), back));
    EXPECT_EQ(back, d);
  }
}

// Tokens are case-insensitive. yyy and yyyy give four digits, y and yy two. m and mm are the month
// unless they follow an hour token, when they are the minute, so "mm hh mm" gives month, hour,
// minute. Quoted text is copied, and an unclosed quote runs to the end. ddd/dddd and mmm/mmmm give
// Portuguese names, ddddd the short date and zzz milliseconds. Other characters pass through.
TEST(RtlDates, FormatDateTimeTokens) {
  const TDateTime d = DT(2024, 3, 5, 9, 7, 3);  // a Tuesday
  struct Case {
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {"dd/mm/yyyy", "05/03/2024"},
      {"DD/MM/YYYY", "05/03/2024"},
      {"d/m/yy", "5/3/24"},
      {"mm/yyyy", "03/2024"},
      {"MM/YYYY", "03/2024"},
      {"MM\\YYYY", "03\\2024"},
      {"yyyy", "2024"},
      {"yyy", "2024"},
      {"y", "24"},
      {"Yy", "24"},
      {"hh:nn:ss", "09:07:03"},
      {"h:n:s", "9:7:3"},
      {"HH:NN", "09:07"},
      {"hh:mm", "09:07"},  // an m after an h is the minute
      {"dd/mm/yyyy hh:mm", "05/03/2024 09:07"},
      {"mm hh mm", "03 09 07"},
      {"'Data: 'dd/mm/yyyy", "Data: 05/03/2024"},
      {"\"mm\" mm", "mm 03"},
      {"'aberto", "aberto"},
      {"ddd, dddd", "ter, terça-feira"},
      {"mmm/mmmm", "mar/março"},
      {"ddddd", "05/03/2024"},
      {"zzz", "000"},
      {"dd-mm", "05-03"},
      {"[x] q", "[x] q"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, d), c.text) << c.pattern;
}

// DateToStr always drops the time. DateTimeToStr adds hh:nn:ss only when the time part is
// non-zero, so midnight prints as a bare date.
TEST(RtlDates, DateAndDateTimeTexts) {
  EXPECT_EQ(DateToStr(D(2024, 3, 5)), "05/03/2024");
  EXPECT_EQ(DateToStr(DT(2024, 3, 5, 9, 7, 3)), "05/03/2024");
  EXPECT_EQ(DateTimeToStr(D(2024, 3, 5)), "05/03/2024");
  EXPECT_EQ(DateTimeToStr(DT(2024, 3, 5, 9, 7, 3)), "05/03/2024 09:07:03");
  EXPECT_EQ(DateTimeToStr(DT(2024, 3, 5, 0, 0, 1)), "05/03/2024 00:00:01");
  EXPECT_EQ(DateTimeToStr(TDateTime{}), "30/12/1899");
}

// Day and month take one or two digits and the year two or four, separated only by slashes;
// surrounding whitespace is trimmed. Two-digit years pivot at 50: 00..49 become 2000..2049, and
// 50..99 become 1950..1999.
TEST(RtlDates, StrToDateForms) {
  struct Good {
    const char* text;
    TDateTime value;
  };
  const Good good[] = {
      {"5/3/2024", D(2024, 3, 5)},     {"05/03/2024", D(2024, 3, 5)}, {" 05/03/2024\t", D(2024, 3, 5)},
      {"5/3/24", D(2024, 3, 5)},       {"5/3/49", D(2049, 3, 5)},     {"5/3/50", D(1950, 3, 5)},
      {"5/3/99", D(1999, 3, 5)},       {"5/3/00", D(2000, 3, 5)},     {"29/02/2024", D(2024, 2, 29)},
      {"31/12/9999", D(9999, 12, 31)}, {"1/1/0001", D(1, 1, 1)},      {"30/12/1899", TDateTime{}},
  };
  // -3 is no row's result, so getting it back proves the Def variant fell back.
  const TDateTime fallback(-3);
  for (const Good& c : good) {
    EXPECT_EQ(StrToDate(c.text), c.value) << c.text;
    EXPECT_EQ(StrToDateDef(c.text, fallback), c.value) << c.text;
    EXPECT_EQ(StrToDateTime(c.text), c.value) << c.text;
  }
  // These are refused: impossible days, zero fields, other separators, a missing year, ISO order,
  // three-digit days, five-digit years, stray characters, spaces around slashes and year 0000.
  const char* bad[] = {"",           "  ",        "30/02/2024", "29/02/2023", "31/04/2024", "5/13/2024",   "0/1/2024",
                       "00/00/0000", "5-3-2024",  "5.3.2024",   "5/3",        "2024-03-05", "005/03/2024", "5/3/20245",
                       "a/3/2024",   "5/3/2024x", "5 / 3/2024", "5/3/0000"};
  for (const char* text : bad) {
    EXPECT_THROW(StrToDate(text), EConvertError) << text;
    EXPECT_EQ(StrToDateDef(text, fallback), fallback) << text;
    EXPECT_THROW(StrToDateTime(text), EConvertError) << text;
    EXPECT_EQ(StrToDateTimeDef(text, fallback), fallback) << text;
  }
  EXPECT_THROW(StrToDate("05/03/2024 10:30"), EConvertError);  // a time is for StrToDateTime
}

// After the date and one or more spaces comes h:mm, with optional :ss and a fraction; the hour
// takes one or two digits. An explicit 00:00 equals the bare date.
TEST(RtlDates, StrToDateTimeWithTime) {
  struct Good {
    const char* text;
    TDateTime value;
  };
  const Good good[] = {
      {"05/03/2024 10:30", DT(2024, 3, 5, 10, 30, 0)},
      {"5/3/2024 9:05:07", DT(2024, 3, 5, 9, 5, 7)},
      {"05/03/2024  10:30:15 ", DT(2024, 3, 5, 10, 30, 15)},
      {"05/03/24 23:59:59", DT(2024, 3, 5, 23, 59, 59)},
      {"05/03/2024 00:00", D(2024, 3, 5)},
  };
  const TDateTime fallback(-3);
  for (const Good& c : good) {
    EXPECT_EQ(StrToDateTime(c.text), c.value) << c.text;
    EXPECT_EQ(StrToDateTimeDef(c.text, fallback), c.value) << c.text;
  }
  // ".5" after the seconds is half a second, printed as 500 milliseconds.
  EXPECT_EQ(FormatDateTime("hh:nn:ss.zzz", StrToDateTime("05/03/2024 10:30:15.5")), "10:30:15.500");
  // Each text is refused. Hours need minutes, and a space, not a T, must separate date and time.
  // There may be at most three time fields, within 23:59:59, with no sign and nothing after them.
  // A time alone is not a date.
  const char* bad[] = {"05/03/2024 24:00",   "05/03/2024 10",          "05/03/2024 10:",      "05/03/2024 10:60",
                       "05/03/2024T10:30",   "05/03/2024 10:30:15:00", "05/03/2024 10:30:60", "10:30",
                       "05/03/2024 10:30 x", "05/03/2024 -1:30"};
  for (const char* text : bad) {
    EXPECT_THROW(StrToDateTime(text), EConvertError) << text;
    EXPECT_EQ(StrToDateTimeDef(text, fallback), fallback) << text;
  }
}

}  // namespace
