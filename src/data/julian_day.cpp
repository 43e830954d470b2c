/*
 * Turns calendar dates into day numbers and back. The way back subtracts the number of 1 January
 * 1980, taken from JulianDayOf, and counts years and months through the rest, so both directions
 * must agree on leap years.
 */
#include "data/julian_day.h"

#include <cmath>
#include <cstdio>

#include "data/numbers.h"
#include "pc/pc.h"

namespace {
constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

int MonthLength(int year, int month) {
  static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (month == 2 && year % 4 == 0) ? 29 : lengths[month - 1];
}
}  // namespace

JulianDay JulianDayOf(int year, int month, int day) {
  // Through the mm-dd-yyyy text and in this exact order of floating-point
  // steps, so the day numbers match those already stored.
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
  const std::string date(text);
  const double y = NumericValue(date.substr(date.size() - 4));
  const double m = NumericValue(date.substr(0, 2));
  const double d = NumericValue(date.substr(3, 2));
  const double g = y - 1900;
  // The month indexes the table, so it must be 1 to 12.
  const double p = kDaysBefore[static_cast<int>(m) - 1];
  double t = g * 365 + std::floor(g / 4);
  if (y > 1999) t -= 2;
  double n = std::floor(t) + 15020 + d + p;
  // floor(g / 4) already counts this leap year's own extra day, which January and February have
  // not reached yet.
  if (std::fmod(g, 4) == 0 && m < 3) n -= 1;
  n += 2400000;
  n -= std::floor((y - 1900) / 100);
  // From 2000 to 2099 the 2 and the century's 1 taken off above cancel this 3.
  if (y > 1999) n += 3;
  return static_cast<JulianDay>(n);
}

JulianDay TodayJulianDay(Pc& pc) {
  const DateTime now = pc.clock->Now();
  return JulianDayOf(now.year, now.month, now.day);
}

CalendarDate DateFromJulianDay(JulianDay day) {
  // Count whole years and months forward from 1 January 1980.
  CalendarDate date{1980, 1, 1};
  long long rest = day - JulianDayOf(1980, 1, 1);
  // Days before 1980 come out as 1 January 1980.
  if (rest < 0) rest = 0;
  // Day 2451545 leaves 7305, which is twenty years with five leap days, so it ends at 1 January
  // 2000.
  for (;;) {
    const int yearLength = date.year % 4 == 0 ? 366 : 365;
    if (rest < yearLength) break;
    rest -= yearLength;
    ++date.year;
  }
  while (rest >= MonthLength(date.year, date.month)) {
    rest -= MonthLength(date.year, date.month);
    ++date.month;
  }
  date.day = static_cast<int>(rest) + 1;
  return date;
}

std::string FormatDate(const CalendarDate& date) {
  return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" + std::to_string(date.year);
}

std::string FormatJulianDay(JulianDay day) { return FormatDate(DateFromJulianDay(day)); }
