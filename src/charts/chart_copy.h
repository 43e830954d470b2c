#pragma once
#include <string>
#include <string_view>

struct Pc;

// Saves the graphics screen as a PNG file of that name in the current
// directory. Returns what went wrong, in the words of an error line, or
// nothing when the copy was saved: a copy that cannot be written costs the
// chart nothing, but the operator is told.
std::string SaveChartCopy(Pc& pc, std::string_view name);

// How a chart ends: its copy saved under that name, a key waited for, back
// to the 80 by 25 text screen; there, when the copy was not saved, why, for
// a few seconds or until a key.
void ShowChartUntilKey(Pc& pc, std::string_view copyName);
