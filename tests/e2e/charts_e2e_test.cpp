#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/julian_day.h"
#include "data/layouts.h"
#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "pc/graphics_screen.h"
#include "support/processes.h"
#include "support/records.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct ChartCase {
  const char* name;
  const char* entry;  // as the Accounting menu shows it
  int upPresses;      // from the first entry, wrapping round to the last ones
  const char* copy;   // the picture saved beside the data
  std::vector<std::string> labels;  // texts drawn on the chart
};

class ChartsEndToEnd : public ::testing::TestWithParam<ChartCase> {};

const ChartCase kBarGraph{"BarGraph",
                          " Bar Graph Total Ads and Type    ",
                          1,
                          "barchart.png",
                          {"NUMBER OF CURRENT ADS PER CATEGORY", "A - Boats", "B - Cars", "C - Homes", "O -", "# -",
                           "Press any key to continue..."}};
const ChartCase kPieChart{
    "PieChart",
    " Monthly Summaries (Pie Chart)   ",
    2,
    "piechart.png",
    {"MONTHLY DATABASE STATISTICS", "Current Money Earned", "Monthly in  Database", "Number of Ads Per",
     "Month in Database", "January   = 1", "December  =   $ 12.5", "Press any key to continue..."}};

CustomerRecord SoldAd(const std::string& category, JulianDay entered) {
  using R = CustomerRecord;
  return Ad({{R::Validated, "YES"}, {R::AdName, "Seller"}, {R::Category, category}}, entered);
}

std::string ChartConfig() {
  return DemoConfig(false, false, {{ConfigRecord::AdDays, "30"}, {ConfigRecord::Price, "12.50"}});
}

// Three named categories and four ads over four months.
void PrepareChartDirectory(const fs::path& directory) {
  PrepareDemoDirectory(
      directory, {.config = ChartConfig(), .categories = std::string(Categories({"Boats", "Cars", "Homes"}).View())});
  const JulianDay entered = JulianDayOf(2024, 3, 10);
  WriteRecords(directory / kCustomerFile,
               std::vector<CustomerRecord>{SoldAd("Boats", entered), SoldAd("Cars", entered - 40),
                                           SoldAd("Boats", entered - 80), SoldAd("Homes", entered - 120)});
}

// From the main screen: the Accounting menu with the chart's entry highlighted.
void HighlightChartEntry(PtyTerminal& terminal, const ChartCase& chart) {
  ASSERT_TRUE(terminal.WaitForText(kStatusLine)) << terminal.ScreenUtf8();
  terminal.Type("A");
  ASSERT_TRUE(terminal.WaitForText(chart.entry)) << terminal.ScreenUtf8();
  const int row = terminal.RowShowing(chart.entry);
  const int column = static_cast<int>(terminal.RowText(row).find(chart.entry)) + 1;
  for (int i = 0; i < chart.upPresses; ++i) terminal.Type(term_keys::kUp);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(row, column).bg == 0; })) << terminal.ScreenUtf8();
}

// The chart in symbols: its labels read as text, among block and line
// symbols and coloured cells for the bars and wedges.
bool ShowsChart(const PtyTerminal& terminal, const std::vector<std::string>& labels) {
  const std::string screen = terminal.ScreenText();
  if (screen.find(kStatusLine) != std::string::npos) return false;
  for (const std::string& label : labels)
    if (screen.find(label) == std::string::npos) return false;
  int symbols = 0;
  for (const char ch : screen)
    symbols += std::string_view("\xdb\xdc\xdd\xde\xdf\xc4\xb3").find(ch) != std::string_view::npos;
  for (int row = 1; row <= terminal.Rows(); ++row)
    for (int column = 1; column <= terminal.Columns(); ++column) symbols += terminal.Cell(row, column).bg > 0;
  return symbols > 20;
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
  PrepareChartDirectory(dir.Path());

  PtyTerminal terminal({.directory = dir.Path()});
  ASSERT_NO_FATAL_FAILURE(HighlightChartEntry(terminal, chart));
  EXPECT_FALSE(fs::exists(dir / chart.copy));
  terminal.Type(term_keys::kEnter);

  ASSERT_TRUE(terminal.WaitUntil([&] { return ShowsChart(terminal, chart.labels); })) << terminal.ScreenUtf8();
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

INSTANTIATE_TEST_SUITE_P(AccountingCharts, ChartsEndToEnd, ::testing::Values(kBarGraph, kPieChart),
                         [](const auto& test) { return std::string(test.param.name); });

namespace {

// What tmux itself holds in its pane, as capture-pane gives it (with the
// colours when `colours`).
std::string TmuxCapture(const std::string& socket, bool colours) {
  return RunShell("tmux -L " + socket + " capture-pane -p " + (colours ? "-e " : "") + "-t tolvera").output;
}

class ChartsInTmux : public ::testing::TestWithParam<std::tuple<ChartCase, int>> {};

}  // namespace

// tmux draws no pixels: in its pane of 35 rows (every label on a row of its
// own) and of 25 rows, the labels read in tmux's own copy of the pane, and
// the captures are kept in the build directory to be looked at.
TEST_P(ChartsInTmux, LabelsReadInThePane) {
  const auto& [chart, paneRows] = GetParam();
  TempDir dir;
  PrepareChartDirectory(dir.Path());
  const std::string socket = MultiplexerName(chart.name + std::to_string(paneRows));

  PtyTerminal terminal({.directory = dir.Path(),
                        .rows = paneRows + 1,  // and tmux's status line
                        .wrapper = InTmux(socket)});
  ASSERT_NO_FATAL_FAILURE(HighlightChartEntry(terminal, chart));
  terminal.Type(term_keys::kEnter);
  ASSERT_TRUE(terminal.WaitUntil([&] { return ShowsChart(terminal, chart.labels); })) << terminal.ScreenUtf8();

  const std::string capture = TmuxCapture(socket, false);
  for (const std::string& label : chart.labels)
    EXPECT_NE(capture.find(label), std::string::npos) << label << "\n" << capture;
  const fs::path captures = fs::path(TOLVERA_BINARY_DIR) / "tmux-captures";
  fs::create_directories(captures);
  const std::string name = std::string(chart.name) + "-" + std::to_string(paneRows) + "-rows";
  WriteFileBytes(captures / (name + ".txt"), capture);
  WriteFileBytes(captures / (name + "-colours.txt"), TmuxCapture(socket, true));

  terminal.Type(" ");
  ASSERT_TRUE(terminal.WaitForText(kStatusLine)) << terminal.ScreenUtf8();
  QuitFromHelpMenu(terminal);
}

INSTANTIATE_TEST_SUITE_P(AccountingCharts, ChartsInTmux,
                         ::testing::Combine(::testing::Values(kBarGraph, kPieChart), ::testing::Values(35, 25)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) + std::to_string(std::get<1>(test.param)) +
                                  "Rows";
                         });
