#pragma once
#include <string>

struct Pc;

using JulianDay = long long;

struct CalendarDate {
  int year;
  int month;
  int day;
  bool operator==(const CalendarDate&) const = default;
};

// The day number of a date, by the program's own steps (exact for
// 1 March 1900 to 31 December 2099).
JulianDay JulianDayOf(int year, int month, int day);
JulianDay TodayJulianDay(Pc& pc);
CalendarDate DateFromJulianDay(JulianDay day);
// month/day/year without leading zeros: 3/9/1996.
std::string FormatDate(const CalendarDate& date);
std::string FormatJulianDay(JulianDay day);
