/*
 * Builds a small database in a scratch directory, draws each chart from it and hands the finished
 * screen to the caller. Fixed formulas give the ads their dates and categories, so these are the
 * same in every run. ForEachChart writes the database before any machine opens the directory, and
 * deletes it after the last visit.
 */
#pragma once
// The charts the chart benchmarks measure, drawn from thirty named
// categories and 300 validated ads over the year.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench_files.h"
#include "charts/category_bar_chart.h"
#include "charts/monthly_pie_chart.h"
#include "data/julian_day.h"
#include "data/layouts.h"
#include "pc/headless.h"

namespace bench {

inline void WriteChartDatabase(const std::filesystem::path& directory) {
  ConfigRecord config;
  config.bytes.fill(' ');
  config.SetText(ConfigRecord::AdDays, "30");
  config.SetText(ConfigRecord::Price, "12.50");
  WriteBytes(directory / kConfigFile, config.View());
  const char* names[] = {"Antiques", "Appliances", "Bicycles",  "Boats",   "Books",       "Cameras",
                         "Cars",     "Clothing",   "Computers", "Farm",    "Furniture",   "Garden",
                         "Homes",    "Jobs",       "Jewelry",   "Land",    "Motorcycles", "Music",
                         "Office",   "Pets",       "Phones",    "Rentals", "Services",    "Sports",
                         "Tickets",  "Tools",      "Toys",      "Trucks",  "Video",       "Wanted"};
  CategoryTable table;
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot)
    table.SetText(CategoryTable::CategoryName(slot), names[slot - 1]);
  WriteBytes(directory / kCategoryFile, table.View());
  std::string ads;
  for (int i = 0; i < 300; ++i) {
    CustomerRecord ad;
    for (const Field& field : CustomerRecord::kFields) ad.SetText(field, "");
    ad.SetText(CustomerRecord::Validated, "YES");
    // 37 and 365 share no factor, so the 300 ads fall on 300 different days: for i = 10, 370 % 365
    // = 5, January 6.
    ad.SetInt32(CustomerRecord::Entered, static_cast<std::int32_t>(JulianDayOf(2024, 1, 1) + (i * 37) % 365));
    // The formula gives only 12 different remainders, so the counts are uneven and the other
    // categories stay empty: Antiques gets 27 ads, Land 13.
    ad.SetText(CustomerRecord::Category, names[(i * i + 3 * i) % 23]);
    ads += ad.View();
  }
  WriteBytes(directory / kCustomerFile, ads);
}

// Each Accounting chart drawn on the headless machine in a scratch
// directory `scratch`, handed to `visit` with the chart's name.
template <typename Visit>
void ForEachChart(std::string_view scratch, Visit visit) {
  const std::filesystem::path directory = ScratchDirectory(scratch);
  WriteChartDatabase(directory);
  const struct {
    const char* name;
    void (*draw)(Pc&);
  } charts[] = {{"bar graph", ShowCategoryBarChart}, {"pie chart", ShowMonthlyPieChart}};
  for (const auto& chart : charts) {
    HeadlessPc machine(directory);
    machine.Type(" ");
    chart.draw(machine.pc);
    // The screen belongs to `machine`, which ends with this round, so `visit` must not keep a
    // reference to it.
    visit(chart.name, machine.pc.graphics);
  }
  std::filesystem::remove_all(directory);
}

}  // namespace bench
