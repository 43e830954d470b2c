/*
 * Checks the conversion between calendar dates and day numbers in both directions, along with the
 * display form and the reading of today's date. A short table pins known pairs. Two longer tests
 * then walk the calendar day by day with a leap-year rule and a reference formula kept here, so a
 * mistake in the tested code is not repeated in the expected values.
 */
#include <gtest/gtest.h>

#include "data/julian_day.h"
#include "pc/headless.h"
#include "support/test_support.h"

namespace {

struct DayCase {
  int year, month, day;
  JulianDay number;
};

// The dates sit around leap days and year ends, where a slip would show: in 1996 and in 2000,
// February 28 or 29 and March 1 must follow without a gap.
const DayCase kDays[] = {
    {1980, 1, 1, 2444240},   {1996, 1, 1, 2450084},   {1996, 2, 28, 2450142}, {1996, 2, 29, 2450143},
    {1996, 3, 1, 2450144},   {1999, 12, 31, 2451544}, {2000, 1, 1, 2451545},  {2000, 2, 29, 2451604},
    {2000, 3, 1, 2451605},   {2001, 1, 1, 2451911},   {2099, 12, 31, 2488069},
};

TEST(JulianDay, KnownDatesGiveTheirDayNumbers) {
  for (const DayCase& c : kDays) {
    EXPECT_EQ(JulianDayOf(c.year, c.month, c.day), c.number) << c.month << "/" << c.day << "/" << c.year;
  }
}

TEST(JulianDay, DayNumbersGiveTheirDatesBack) {
  for (const DayCase& c : kDays) {
    EXPECT_EQ(DateFromJulianDay(c.number), (CalendarDate{c.year, c.month, c.day})) << c.number;
  }
}

TEST(JulianDay, DisplayFormHasNoLeadingZeros) {
  const struct {
    JulianDay number;
    const char* shown;
  } cases[] = {{2451604, "2/29/2000"}, {2450142, "2/28/1996"}, {2451544, "12/31/1999"},
               {2451545, "1/1/2000"},  {2450152, "3/9/1996"},  {2488069, "12/31/2099"}};
  for (const auto& c : cases) EXPECT_EQ(FormatJulianDay(c.number), c.shown) << c.number;
}

TEST(JulianDay, TodayReadsTheSystemDate) {
  const struct {
    DateTime now;
    JulianDay expected;
  } cases[] = {
      {{1996, 3, 9, 12, 0, 0, 0}, 2450152},     // two-digit month and day fields with leading zeros
      {{1996, 1, 1, 0, 0, 0, 0}, 2450084},
      {{2000, 2, 29, 23, 59, 59, 999}, 2451604},  // the time of day plays no part
      {{2099, 12, 31, 8, 30, 0, 0}, 2488069},
  };
  TempDir dir;
  HeadlessPc machine(dir.Path());
  // One machine serves all cases, so the date must be read from the clock at each call and not
  // kept from the first.
  for (const auto& c : cases) {
    machine.clock.Set(c.now);
    EXPECT_EQ(TodayJulianDay(machine.pc), c.expected) << c.expected;
  }
}

// Gregorian calendar walk, independent of the code under test.
bool GregorianLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Expects a month from 1 to 12. For 2/29/1996 the length is 29, the day becomes 30, and the date
// rolls over to 3/1.
CalendarDate NextDay(CalendarDate date) {
  static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int length = date.month == 2 && GregorianLeap(date.year) ? 29 : lengths[date.month - 1];
  if (++date.day > length) {
    date.day = 1;
    if (++date.month > 12) {
      date.month = 1;
      ++date.year;
    }
  }
  return date;
}

// The standard integer formula for the Julian Day Number of a Gregorian date.
long long ReferenceDayNumber(int y, int m, int d) {
  const long long a = (14 - m) / 12;
  const long long yy = y + 4800 - a;
  const long long mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

TEST(JulianDay, EqualsTheJulianDayNumberFromMarch1900To2099) {
  // From here to 2099 every fourth year is a leap year, 2000 included, while 1900 itself is not.
  CalendarDate date{1900, 3, 1};
  for (; date.year < 2100; date = NextDay(date)) {
    ASSERT_EQ(JulianDayOf(date.year, date.month, date.day), ReferenceDayNumber(date.year, date.month, date.day))
        << FormatDate(date);
  }
}

TEST(JulianDay, BothOperationsAreExactInversesOverTheClockRange) {
  // Dates forward: each day one more than the day before, and back again.
  CalendarDate date{1980, 1, 1};
  JulianDay expected = 2444240;
  for (; date.year < 2100; date = NextDay(date), ++expected) {
    ASSERT_EQ(JulianDayOf(date.year, date.month, date.day), expected) << FormatDate(date);
    ASSERT_EQ(DateFromJulianDay(expected), date) << expected;
  }
  // The loop leaves the number one past its last day, 12/31/2099.
  EXPECT_EQ(expected - 1, 2488069);

  // Day numbers in descending order, so no call can lean on an earlier one.
  for (JulianDay n = 2488069; n >= 2444240; --n) {
    const CalendarDate back = DateFromJulianDay(n);
    ASSERT_GE(back.year, 1980);
    ASSERT_LE(back.year, 2099);
    ASSERT_EQ(JulianDayOf(back.year, back.month, back.day), n) << n;
  }
}

}  // namespace
