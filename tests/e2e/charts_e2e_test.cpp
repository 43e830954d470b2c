#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "data/julian_day.h"
#include "data/layouts.h"
#include "e2e/menu_steps.h"
#include "e2e/terminal_session.h"
#include "pc/graphics_screen.h"
#include "support/records.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct ChartCase {
  const char* name;
  const char* entry;  // as the Accounting menu shows it
  int upPresses;      // from the first entry, wrapping round to the last ones
  const char* copy;   // the picture saved beside the data
};

class ChartsEndToEnd : public ::testing::TestWithParam<ChartCase> {};

CustomerRecord SoldAd(const std::string& category, JulianDay entered) {
  using R = CustomerRecord;
  return Ad({{R::Validated, "YES"}, {R::AdName, "Seller"}, {R::Category, category}}, entered);
}

std::string ChartConfig() {
  return DemoConfig(false, false, {{ConfigRecord::AdDays, "30"}, {ConfigRecord::Price, "12.50"}});
}

// The row of the screen that shows `text`, or 0.
int RowShowing(const PtyTerminal& terminal, const std::string& text) {
  for (int row = 1; row <= terminal.Rows(); ++row)
    if (terminal.RowText(row).find(text) != std::string::npos) return row;
  return 0;
}

// The chart in symbols: every text on it is drawn in pixels, so the screen
// holds block and line cells (or '?' for those the PC lacks), no letters or
// digits, and more than a row of them.
bool ShowsSymbolPicture(const PtyTerminal& terminal) {
  if (terminal.RowText(23).find(kStatusLine) != std::string::npos) return false;
  int symbols = 0;
  for (int row = 1; row <= terminal.Rows(); ++row) {
    for (const char ch : terminal.RowText(row)) {
      if (std::isalnum(static_cast<unsigned char>(ch))) return false;
      symbols += ch != ' ';
    }
  }
  return symbols > terminal.Columns();
}

std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes.at(i));
  return value;
}

}  // namespace

// The chart is drawn over the whole terminal, a PNG copy is left in the
// directory, and any key brings the main screen back.
TEST_P(ChartsEndToEnd, ShowSaveAndReturn) {
  const ChartCase& chart = GetParam();
  TempDir dir;
  PrepareDemoDirectory(
      dir.Path(), {.config = ChartConfig(), .categories = std::string(Categories({"Boats", "Cars", "Homes"}).View())});
  const JulianDay entered = JulianDayOf(2024, 3, 10);
  const std::vector<CustomerRecord> ads = {SoldAd("Boats", entered), SoldAd("Cars", entered - 40),
                                           SoldAd("Boats", entered - 80), SoldAd("Homes", entered - 120)};
  WriteRecords(dir / kCustomerFile, ads);

  PtyTerminal terminal({.directory = dir.Path()});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  terminal.Type("A");
  ASSERT_TRUE(terminal.WaitForText(chart.entry)) << terminal.ScreenUtf8();
  const int row = RowShowing(terminal, chart.entry);
  const int column = static_cast<int>(terminal.RowText(row).find(chart.entry)) + 1;
  for (int i = 0; i < chart.upPresses; ++i) terminal.Type(term_keys::kUp);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(row, column).bg == 0; })) << terminal.ScreenUtf8();
  EXPECT_FALSE(fs::exists(dir / chart.copy));
  terminal.Type(term_keys::kEnter);

  ASSERT_TRUE(terminal.WaitUntil([&] { return ShowsSymbolPicture(terminal); })) << terminal.ScreenUtf8();
  const std::string png = ReadFileBytes(dir / chart.copy);
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndianAt(png, 16), static_cast<std::uint32_t>(GraphicsScreen::kWidth));
  EXPECT_EQ(BigEndianAt(png, 20), static_cast<std::uint32_t>(GraphicsScreen::kHeight));

  terminal.Type(" ");
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();

  QuitFromHelpMenu(terminal);
}

INSTANTIATE_TEST_SUITE_P(
    AccountingCharts, ChartsEndToEnd,
    ::testing::Values(ChartCase{"BarGraph", " Bar Graph Total Ads and Type    ", 1, "barchart.png"},
                      ChartCase{"PieChart", " Monthly Summaries (Pie Chart)   ", 2, "piechart.png"}),
    [](const auto& test) { return std::string(test.param.name); });
