#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/julian_day.h"
#include "data/layouts.h"
#include "pc/graphics_screen.h"

// Databases and pixel checks for the chart tests.

// config.dat with AdDays and Price set.
void WriteChartConfig(const std::filesystem::path& directory, const std::string& adDays, const std::string& price);
// class.dat from names for slots 1, 2, ...; the rest blank.
void WriteCategories(const std::filesystem::path& directory, const std::vector<std::string>& names);
// An ad entered on `entered` in `category`.
CustomerRecord ChartAd(JulianDay entered, const std::string& category, const std::string& state = "YES");
void WriteCustomers(const std::filesystem::path& directory, const std::vector<CustomerRecord>& ads);

// Empty when every set bit of the text's patterns, drawn from (x, y) with
// 8-pixel steps, has `colour`; else where it does not.
std::string TextMismatch(const GraphicsScreen& screen, int x, int y, std::string_view text, int colour);
int CountColour(const GraphicsScreen& screen, int colour, int left = 0, int top = 0, int right = 639, int bottom = 349);
// One row of pixels as hex digits, for whole-row comparisons.
std::string RowSignature(const GraphicsScreen& screen, int y);
