#pragma once
#include <string>
#include <string_view>

struct Pc;

// Saves the graphics screen as a PNG file of that name in the current
// directory. Returns what went wrong, in the words of an error line, or
// nothing when the copy was saved: a copy that cannot be written costs the
// chart nothing, but the operator is told.
std::string SaveChartCopy(Pc& pc, std::string_view name);

// On the text screen, after the chart: the copy was not saved, and why. For
// a few seconds or until a key.
void ShowChartCopyFailure(Pc& pc, const std::string& failure);
