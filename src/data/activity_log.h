#pragma once
#include <string>
#include <string_view>

#include "pc/pc.h"

// The activity log: tolvera.log in the data directory, one line for each step
// the operator ran, appended and never rewritten, for grep and the like:
//   2027-01-02 17:30:05 scan: 12 submissions found; imported 10 ads, ...
// The time is the PC clock's local time; the line is UTF-8, ended by LF.
inline constexpr std::string_view kActivityLogFile = "tolvera.log";

// "1 ad", "2 ads"; `many` where the plural is not `one` and "s".
std::string CountOf(long n, std::string_view one, std::string_view many = "");

// `record 17 "JOHN SMITH"`: a record by its number and its name (PC text,
// trailing blanks dropped).
std::string NamedRecord(long number, std::string_view name);

// The line of a step: time, step, ": ", text (PC text, shown as UTF-8, so
// that every byte stays on its line), LF.
std::string ActivityLine(const DateTime& time, std::string_view step, std::string_view text);

// Appends the step's line at the PC clock's time. The log serves the work and
// never stops it: a log that cannot be written (disk full, no permission)
// leaves the line out, and the answer is false.
bool LogActivity(Pc& pc, std::string_view step, std::string_view text);
