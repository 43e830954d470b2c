/*
 * Drives ShowCategoryBarChart end to end: a test writes its data files into a temporary directory,
 * queues a key, runs the chart and then reads back pixels, text screen, keyboard and disk. Bars
 * are checked against rows of hex digits built by ExpectedRow, labels against the character
 * patterns, and fill and letters by counting colours. The geometry throughout is a baseline at row
 * 135, a full height of 130 pixels for the largest count, and slots 20 pixels apart from x = 45.
 * The last tests replace the display or block the picture's name to see what the operator is told.
 * Files must be written before the chart runs.
 */
#include "charts/category_bar_chart.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "charts/chart_fixture.h"
#include "charts/graphic_text.h"
#include "pc/headless.h"
#include "support/test_support.h"

namespace {

// The ads share one entry day, so within a test they differ only in category and state.
constexpr JulianDay kSomeDay = 2450500;

// x is the left outline column and x + 10 the right one, so a bar is 11 pixels wide with 9 of
// fill. The foot is not stored: it is row 135 for every bar.
struct Bar {
  int x;
  int top;
};

// (x, y) is the top left pixel of the first character, and each further character starts 8 pixels
// to the right. The colour must be 0 to 15, because it indexes a string of hex digits.
struct Overlay {
  int x, y;
  std::string text;
  int colour;
  bool opaqueCell = false;  // drawn in a 14-pixel cell on black
};

// A row as the chart should draw it: black, the axis at x = 41, the bars
// with their outline and fill, and the given texts.
std::string ExpectedRow(int y, const std::vector<Bar>& bars, const std::vector<Overlay>& texts) {
  // One hex digit per pixel, the same form RowSignature gives, so a failed comparison prints both
  // rows in full. Grid lines are not modelled, so a row that carries one cannot be compared this
  // way.
  std::string row(GraphicsScreen::kWidth, '0');
  if (y <= 135) row[41] = 'F';
  for (const Bar& bar : bars) {
    // The top and the foot are solid outline. With top = 134 the two rows touch and the fill
    // branch is never reached.
    if (y == bar.top || y == 135) {
      for (int x = bar.x; x <= bar.x + 10; ++x) row[x] = 'F';
    } else if (y > bar.top && y < 135) {
      row[bar.x] = row[bar.x + 10] = 'F';
      for (int x = bar.x + 1; x < bar.x + 10; ++x) row[x] = 'A';
    }
  }
  // Texts come last so that their set bits replace whatever axis or bar pixel lies beneath; clear
  // bits leave it alone.
  for (const Overlay& text : texts) {
    const int patternRow = y - text.y;
    if (patternRow < 0 || patternRow >= 8) continue;
    for (std::size_t i = 0; i < text.text.size(); ++i) {
      // The highest bit of a pattern byte is the leftmost pixel, hence the shift by 7 - bit.
      const auto bits = CharacterPattern(static_cast<std::uint8_t>(text.text[i]))[patternRow];
      for (int bit = 0; bit < 8; ++bit) {
        if ((bits >> (7 - bit)) & 1) row[text.x + 8 * i + bit] = "0123456789ABCDEF"[text.colour];
      }
    }
  }
  return row;
}

class CategoryBarChartTest : public testing::Test {
 protected:
  // The key is queued first because the chart waits for one before it returns. Tests check
  // afterwards that exactly this key was used up.
  void Run() {
    machine.Type("x");
    ShowCategoryBarChart(machine.pc);
  }
  // The order of these members matters: the machine is built from the directory's path and the
  // reference is bound to the machine's screen. Destruction runs the other way, so the machine is
  // gone before its directory.
  TempDir dir;
  HeadlessPc machine{dir.Path()};
  const GraphicsScreen& graphics = machine.pc.graphics;
};

TEST_F(CategoryBarChartTest, ThreeCategoriesScaledToTheLargest) {
  WriteChartConfig(dir.Path(), "30", "10");
  // Thirty names fill the whole table, with "pets" in the last slot: 45 + 20 * 29 puts its bar at
  // x = 625.
  WriteCategories(dir.Path(), {"Cars", "homes", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                               "", "", "", "", "", "", "", "", "", "", "", "", "", "pets"});
  std::vector<CustomerRecord> ads;
  // Ads count whatever their state, so these make 4. The ones below show that case and trailing
  // blanks do not matter when a category is matched.
  for (const char* state : {"YES", "NO", "DEL", "YES"}) ads.push_back(ChartAd(kSomeDay, "CARS", state));
  for (int i = 0; i < 8; ++i) ads.push_back(ChartAd(kSomeDay, i % 2 ? "HOMES" : "Homes"));
  ads.push_back(ChartAd(kSomeDay, "PETS", "NO"));
  ads.push_back(ChartAd(kSomeDay, "Pets  "));
  ads.push_back(ChartAd(kSomeDay, "Boats"));  // in no category
  WriteCustomers(dir.Path(), ads);

  Run();

  // 8 at the top of the vertical axis; counts 4, 8 and 2 reach 70, 5 and
  // 102.5, drawn at 102.
  const std::vector<Bar> bars{{45, 70}, {65, 5}, {625, 102}};
  const std::vector<Overlay> texts{{8, 3, "8", 4}, {1, 67, "4", 15}, {1, 101, "2", 13}};
  // These rows avoid the grid at 34, 67 and 101. Rows 70 and 102 are the top outlines of the first
  // and last bars, 103 is the first row of fill below the latter, 6 cuts through the topmost
  // label, and 120 crosses the three bars below the labels.
  for (const int y : {6, 70, 102, 103, 120}) {
    EXPECT_EQ(RowSignature(graphics, y), ExpectedRow(y, bars, texts)) << "row " << y;
  }
  EXPECT_EQ(graphics.Pixel(625, 101), 8);  // the grid runs over the bars
  EXPECT_EQ(graphics.Pixel(70, 34), 8);
  // The grid starts at x = 20, clear of the labels on its left.
  EXPECT_EQ(graphics.Pixel(19, 67), 0);
  EXPECT_EQ(graphics.Pixel(20, 67), 8);

  struct Expected {
    int x, y;
    std::string text;
    int colour;
  };
  // The side labels are three quarters, a half and a quarter of the largest count: 6, 4 and 2 for
  // 8. The legend runs down two columns of fifteen, 10 pixels a line, and lists blank slots too.
  const Expected expected[] = {
      {0, 129, "0", 7},
      {1, 34, "6", 9},
      {1, 67, "4", 15},
      {1, 101, "2", 13},
      {46, 150, "A", 2},
      {66, 150, "B", 2},
      {626, 150, "#", 2},
      {175, 165, "NUMBER OF CURRENT ADS PER CATEGORY", 15},
      {10, 180, " A - Cars", 7},
      {10, 190, " B - homes", 7},
      {10, 200, " C - ", 7},
      {10, 320, " O - ", 7},
      {350, 180, " P - ", 7},
      {350, 320, " # - pets", 7},
      {215, 330, "Press any key to continue...", 12},
  };
  for (const Expected& e : expected) EXPECT_EQ(TextMismatch(graphics, e.x, e.y, e.text, e.colour), "") << e.text;
  // No letter stands under an empty slot.
  EXPECT_EQ(CountColour(graphics, 2, 85, 150, 95, 157), 0);
  EXPECT_EQ(CountColour(graphics, 2), CountColour(graphics, 2, 45, 150, 640, 157));

  EXPECT_TRUE(machine.keyboard.Empty());
  EXPECT_FALSE(machine.pc.graphicsShown);
  EXPECT_EQ(machine.pc.screen.Rows(), 25);
  EXPECT_TRUE(std::filesystem::exists(dir / "barchart.png"));
}

// Seventeen ads give quarter steps of 4.25. The label 12.75 has five characters and loses its last
// one; it is cut, not rounded to 12.8.
TEST_F(CategoryBarChartTest, GridLabelsAreCutToFourCharacters) {
  WriteChartConfig(dir.Path(), "30", "10");
  WriteCategories(dir.Path(), {"CARS"});
  WriteCustomers(dir.Path(), std::vector<CustomerRecord>(17, ChartAd(kSomeDay, "CARS")));

  Run();

  EXPECT_EQ(TextMismatch(graphics, 1, 34, "12.7", 9), "");  // 12.75
  // A fifth character would start at x = 1 + 4 * 8 = 33, so that cell must hold nothing in the
  // label's colour.
  EXPECT_EQ(CountColour(graphics, 9, 33, 34, 40, 41), 0);
  EXPECT_EQ(TextMismatch(graphics, 1, 67, "8.5", 15), "");
  EXPECT_EQ(TextMismatch(graphics, 1, 101, "4.25", 13), "");
  EXPECT_EQ(TextMismatch(graphics, 8, 3, "17", 4), "");
}

TEST_F(CategoryBarChartTest, ShortBarsKeepTheirFillInsideTheOutline) {
  WriteChartConfig(dir.Path(), "30", "10");
  WriteCategories(dir.Path(), {"BIG", "ONE", "THREE"});
  // The 200 ads set the scale at 0.65 pixels each. Three ads reach 1.95 pixels, which puts the top
  // outline at 133 and leaves row 134 for fill.
  std::vector<CustomerRecord> ads(200, ChartAd(kSomeDay, "BIG"));
  ads.push_back(ChartAd(kSomeDay, "ONE"));
  for (int i = 0; i < 3; ++i) ads.push_back(ChartAd(kSomeDay, "THREE"));
  WriteCustomers(dir.Path(), ads);

  Run();

  // One ad in 200 stands 0.65 pixels high: an outline of two rows, no fill.
  for (int x = 65; x <= 75; ++x) {
    EXPECT_EQ(graphics.Pixel(x, 134), 15);
    EXPECT_EQ(graphics.Pixel(x, 135), 15);
    EXPECT_EQ(graphics.Pixel(x, 133), 0);
  }
  // Three in 200: one row of fill at 134.
  for (int x = 86; x <= 94; ++x) EXPECT_EQ(graphics.Pixel(x, 134), 10);
  EXPECT_EQ(graphics.Pixel(85, 134), 15);
  EXPECT_EQ(graphics.Pixel(95, 134), 15);
  // All the green there is: the tall bar's rows 6 to 134 less the three
  // grid lines, and that one row.
  EXPECT_EQ(CountColour(graphics, 10), (129 - 3) * 9 + 9);
  // The total alone would not show where the fill lies. These two rectangles are the insides of
  // the first and third bars, so no fill has spilled past an outline or into the second bar.
  EXPECT_EQ(CountColour(graphics, 10, 46, 6, 54, 134) + CountColour(graphics, 10, 86, 134, 94, 134),
            CountColour(graphics, 10));
}

// No customer file is written here; the chart creates it. The largest count is then 0, and the
// scale must still give plain zeros instead of the result of a division by it.
TEST_F(CategoryBarChartTest, NoAdsDrawNoBarsAndZeroLabels) {
  WriteChartConfig(dir.Path(), "30", "10");
  WriteCategories(dir.Path(), {"CARS"});

  Run();

  EXPECT_TRUE(std::filesystem::exists(dir / "customer.dat"));
  EXPECT_EQ(CountColour(graphics, 10), 0);
  // A named category without ads gets no letter under the axis, though the legend still lists it.
  EXPECT_EQ(CountColour(graphics, 2), 0);
  EXPECT_EQ(TextMismatch(graphics, 8, 3, "0", 4), "");
  EXPECT_EQ(TextMismatch(graphics, 1, 34, "0", 9), "");
  EXPECT_EQ(TextMismatch(graphics, 1, 67, "0", 15), "");
  EXPECT_EQ(TextMismatch(graphics, 1, 101, "0", 13), "");
  EXPECT_EQ(TextMismatch(graphics, 10, 180, " A - CARS", 7), "");
}

TEST_F(CategoryBarChartTest, MissingSettingsOrCategoriesShowNothing) {
  for (const char* missing : {"config.dat", "class.dat"}) {
    SCOPED_TRACE(missing);
    // Each pass needs its own directory and machine, since the test removes a file and expects an
    // untouched screen.
    TempDir here;
    HeadlessPc pc(here.Path());
    WriteChartConfig(here.Path(), "30", "10");
    WriteCategories(here.Path(), {"CARS"});
    WriteCustomers(here.Path(), {ChartAd(kSomeDay, "CARS")});
    std::filesystem::remove(here / missing);
    pc.pc.screen.Move(3, 5);
    pc.pc.screen.Write("KEEP");
    pc.Type("x");

    ShowCategoryBarChart(pc.pc);

    // The chart must return before it waits for a key, so the queued one is still there.
    EXPECT_EQ(pc.keyboard.Pending(), 1u);
    EXPECT_FALSE(pc.pc.graphicsShown);
    EXPECT_EQ(CountColour(pc.pc.graphics, 0), 640 * 350);
    EXPECT_EQ(RowText(pc.pc.screen, 3, 5, 8), "KEEP");
    // Unlike the customer file, a missing settings or category file is not created.
    EXPECT_FALSE(std::filesystem::exists(here / missing));
    EXPECT_FALSE(std::filesystem::exists(here / "barchart.png"));
  }
}

// What the operator saw, in order: "chart" for the graphics screen, and the
// text screen's row 12 when it changed.
struct SeenScreens : Display {
  // Repeats of the latest entry are dropped, so however often a screen is presented, the chart
  // followed by the message leaves just two entries at the end.
  std::vector<std::string> seen;
  void Present(const TextScreen& screen) override {
    const std::string row = RowText(screen, 12);
    if (seen.empty() || seen.back() != row) seen.push_back(row);
  }
  void AnimationFrame(const TextScreen& screen) override { Present(screen); }
  void PresentGraphics(const GraphicsScreen&) override {
    if (seen.empty() || seen.back() != "chart") seen.push_back("chart");
  }
};

// The chart is shown all the same; back on the text screen the operator is
// told that its picture was not saved, and why.
TEST_F(CategoryBarChartTest, PictureThatCannotBeSavedDoesNotStopTheChartAndIsReported) {
  WriteChartConfig(dir.Path(), "30", "10");
  WriteCategories(dir.Path(), {"CARS"});
  WriteCustomers(dir.Path(), {ChartAd(kSomeDay, "CARS")});
  // A directory under the picture's name makes the write fail.
  std::filesystem::create_directory(dir / "barchart.png");
  auto display = std::make_unique<SeenScreens>();
  // The reference is taken before the pointer is moved away. It stays valid as long as the machine
  // keeps this display.
  SeenScreens& seen = *display;
  machine.pc.display = std::move(display);

  Run();

  const std::string message = "The picture of the chart could not be saved:";
  ASSERT_FALSE(seen.seen.empty());
  // The message starts in column 10, which is index 9 of the row.
  EXPECT_EQ(seen.seen.back().substr(9, message.size()), message);
  ASSERT_GE(seen.seen.size(), 2u);
  EXPECT_EQ(seen.seen[seen.seen.size() - 2], "chart");
  EXPECT_EQ(RowText(machine.pc.screen, 13, 10, 40), "Permission denied: barchart.png");
  EXPECT_TRUE(machine.keyboard.Empty());
  EXPECT_FALSE(machine.pc.graphicsShown);
  // One ad is also the largest count, so its bar has full height and (50, 100) lies in the fill,
  // one row above a grid line.
  EXPECT_EQ(graphics.Pixel(50, 100), 10);
}

TEST_F(CategoryBarChartTest, ASavedPictureIsNotMentioned) {
  WriteChartConfig(dir.Path(), "30", "10");
  WriteCategories(dir.Path(), {"CARS"});
  WriteCustomers(dir.Path(), {ChartAd(kSomeDay, "CARS")});
  Run();
  // Nothing but blanks and line ends may be left on the text screen, so any notice at all would
  // fail this.
  EXPECT_EQ(ScreenText(machine.pc.screen).find_first_not_of(" \n"), std::string::npos);
}

}  // namespace
