#include <glib.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/julian_day.h"
#include "data/layouts.h"
#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "e2e/xterm_js.h"
#include "support/png_pixels.h"
#include "support/processes.h"
#include "support/records.h"
#include "support/test_support.h"
#include "terminal/fixed_colours.h"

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
  // The 640 x 350 screen at its monitor's 4:3 shape.
  EXPECT_EQ(BigEndianAt(png, 16), 640u);
  EXPECT_EQ(BigEndianAt(png, 20), 480u);

  terminal.Type(" ");
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();

  QuitFromHelpMenu(terminal);
}

// In xterm.js with its default theme the chart's labels read at 4.5:1 or
// more in 256 colours (no COLORTERM), where the theme's sixteen had made
// dark labels vanish on its black, and the symbols keep the nearest fixed
// colours; in 24 bits every cell has the PC's RGB.
TEST_P(ChartsEndToEnd, LabelsReadInXtermJs) {
  const ChartCase& chart = GetParam();
  TempDir pcDir, fixedDir;
  PrepareChartDirectory(pcDir.Path());
  PrepareChartDirectory(fixedDir.Path());
  PtyTerminal pc({.directory = pcDir.Path(), .trueColor = true});
  PtyTerminal fixed({.directory = fixedDir.Path()});
  for (PtyTerminal* terminal : {&pc, &fixed}) {
    ASSERT_NO_FATAL_FAILURE(HighlightChartEntry(*terminal, chart));
    terminal->Type(term_keys::kEnter);
    ASSERT_TRUE(terminal->WaitUntil([&] { return ShowsChart(*terminal, chart.labels); })) << terminal->ScreenUtf8();
    terminal->Pump(std::chrono::milliseconds(200));
  }
  ASSERT_EQ(fixed.ScreenText(), pc.ScreenText());
  const auto screens = ShowInXtermJs(pc, fixed, chart.copy);
  ASSERT_TRUE(screens);
  const XtermScreen& in256 = screens->in256;

  for (const CellColours& cell : TextCells(pc, screens->in24Bits)) ExpectPcRgb(cell);
  const std::vector<CellColours> screen = TextCells(pc, in256);
  for (const CellColours& cell : screen) ExpectLegibleFixedColours(cell);
  // The symbols: every cell's background, and the foreground of blocks.
  for (int row = 1; row <= pc.Rows(); ++row) {
    for (int column = 1; column <= pc.Columns(); ++column) {
      const ScreenCell cell = pc.Cell(row, column);
      const XtermCell& shown = in256.At(row, column);
      EXPECT_EQ(RgbName(shown.bg), RgbName(Xterm256Rgb(Xterm256FromPc(cell.bg)))) << row << "," << column;
      if (!ShowsAsText(cell.ch) && cell.ch != ' ') {
        EXPECT_EQ(RgbName(shown.fg), RgbName(Xterm256Rgb(Xterm256FromPc(cell.fg)))) << row << "," << column;
      }
    }
  }
  std::vector<CellColours> labels;
  std::vector<std::string> texts = chart.labels;
  for (const char* month :
       {"February", "March", "April", "May", "June", "July", "August", "September", "October", "November"})
    texts.push_back(month);
  for (const std::string& text : texts) {
    const std::vector<CellColours> cells = TextCellsOf(pc, in256, text);
    if (cells.empty() && pc.RowShowing(text) == 0) continue;  // a month the bar graph has not
    ASSERT_FALSE(cells.empty()) << text;
    for (const CellColours& cell : cells) EXPECT_GE(ContrastRatio(cell.fg, cell.bg), kLegibleContrast) << text;
    labels.insert(labels.end(), cells.begin(), cells.end());
  }
  std::cout << chart.name << " labels in 256 colours\n"
            << DescribePairs(labels) << "the whole screen\n"
            << DescribePairs(screen);
  for (PtyTerminal* terminal : {&pc, &fixed}) {
    terminal->Type(" ");
    ASSERT_TRUE(terminal->WaitForTextAt(23, 2, kStatusLine)) << terminal->ScreenUtf8();
  }
}

INSTANTIATE_TEST_SUITE_P(AccountingCharts, ChartsEndToEnd, ::testing::Values(kBarGraph, kPieChart),
                         [](const auto& test) { return std::string(test.param.name); });

namespace {

// A terminal that draws images, as its TERM names it (libvterm draws none
// and passes over them), with cells of 10 x 20 pixels: 64 x 24 of them make
// the 640 x 480 picture.
struct ImageTerminal {
  const char* name;
  const char* term;
  bool kitty;         // else sixels
  const char* start;  // of the image's sequence
  const char* last;   // the last piece's start, ended by the string terminator
};
const ImageTerminal kKitty{"Kitty", "xterm-kitty", true, "\x1b_Ga=T,", "m=0;"};
const ImageTerminal kSixels{"Sixels", "foot", false, "\x1bP", "\x1bP"};

class ChartsAsImages : public ::testing::TestWithParam<std::tuple<ChartCase, ImageTerminal>> {};

// The last image's sequence the program sent, whole, or nothing.
std::string LastImage(const std::string& output, const ImageTerminal& terminal) {
  const std::size_t start = output.rfind(terminal.start);
  const std::size_t last = output.find(terminal.last, start);
  const std::size_t end = output.find("\x1b\\", last);
  return start == std::string::npos || last == std::string::npos || end == std::string::npos
             ? ""
             : output.substr(start, end + 2 - start);
}

// Kitty's PNG, its pieces of base64 put together again.
std::string KittyPng(const std::string& sequence) {
  std::string base64;
  for (std::size_t at = 0; (at = sequence.find(';', at)) != std::string::npos;) {
    const std::size_t end = sequence.find("\x1b\\", at);
    base64 += sequence.substr(at + 1, end - at - 1);
    at = end;
  }
  gsize length = 0;
  guchar* bytes = g_base64_decode(base64.c_str(), &length);
  std::string png(reinterpret_cast<const char*>(bytes), length);
  g_free(bytes);
  return png;
}

}  // namespace

// The picture reaches kitty as the PNG of the copy and sixel terminals as
// sixels, both of the monitor's shape over 64 x 24 cells of 10 x 20
// pixels; sixel2png (libsixel) reads the sixels back. The images of the
// whole chart are kept in the build directory to be looked at.
TEST_P(ChartsAsImages, AreOfTheMonitorsShape) {
  const auto& [chart, image] = GetParam();
  TempDir dir;
  PrepareChartDirectory(dir.Path());
  PtyTerminal terminal({.directory = dir.Path(), .term = image.term, .cellWidth = 10, .cellHeight = 20});
  ASSERT_NO_FATAL_FAILURE(HighlightChartEntry(terminal, chart));
  terminal.Type(term_keys::kEnter);
  // The chart is whole once its copy is saved, and shown before the key is
  // read; the text screen then follows the last image. (The main screen is
  // cleared away first.)
  ASSERT_TRUE(terminal.WaitUntil([&] { return fs::exists(dir / chart.copy); }));
  ASSERT_TRUE(terminal.WaitForTextGone(kStatusLine)) << terminal.ScreenUtf8();
  terminal.Type(" ");
  ASSERT_TRUE(terminal.WaitForText(kStatusLine)) << terminal.ScreenUtf8();
  const std::string sequence = LastImage(terminal.Output(), image);
  ASSERT_FALSE(sequence.empty());

  std::string png;
  if (image.kitty) {
    png = KittyPng(sequence);
    EXPECT_EQ(png, ReadFileBytes(dir / chart.copy));
    const std::string keys = sequence.substr(3, sequence.find(';') - 3);
    for (const char* key : {"c=64", "r=24"})
      EXPECT_NE(("," + keys + ",").find(std::string(",") + key + ","), std::string::npos) << key << " in " << keys;
  } else {
    WriteFileBytes(dir / "chart.six", sequence);
    const Ran decoded = RunShell("sixel2png -i " + ShellQuoted(dir / "chart.six") + " -o " +
                                 ShellQuoted(dir / "chart-sixels.png") + " 2>&1");
    ASSERT_EQ(decoded.status, 0) << decoded.output;
    png = ReadFileBytes(dir / "chart-sixels.png");
  }
  const PngPixels pixels = DecodedPng(png);
  ASSERT_TRUE(pixels.valid);
  EXPECT_EQ(pixels.width, 640);
  EXPECT_EQ(pixels.height, 480);
  const fs::path images = fs::path(TOLVERA_BINARY_DIR) / "chart-images";
  fs::create_directories(images);
  WriteFileBytes(images / (std::string(chart.name) + "-" + image.name + ".png"), png);
  QuitFromHelpMenu(terminal);
}

INSTANTIATE_TEST_SUITE_P(AccountingCharts, ChartsAsImages,
                         ::testing::Combine(::testing::Values(kBarGraph, kPieChart),
                                            ::testing::Values(kKitty, kSixels)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) + std::get<1>(test.param).name;
                         });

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
