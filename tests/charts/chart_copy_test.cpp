#include "charts/chart_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "charts/chart_fixture.h"
#include "charts/monthly_pie_chart.h"
#include "data/julian_day.h"
#include "pc/headless.h"
#include "pc/vga_palette.h"
#include "png/graphics_png.h"
#include "support/png_pixels.h"
#include "support/test_support.h"

namespace {

TEST(ChartCopy, IsSavedUnderItsNameAndReportsNothing) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  machine.pc.graphics.Rectangle(10, 10, 100, 100, Colour::kLightRed);
  EXPECT_EQ(SaveChartCopy(machine.pc, "barchart.png"), "");
  EXPECT_EQ(ReadFileBytes(dir / "barchart.png"), GraphicsPng(machine.pc.graphics));
}

// Whatever stands in the way is named in the words of an error line, and
// what stood there is left as it was.
TEST(ChartCopy, ThatCannotBeWrittenIsReportedNotThrown) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  std::filesystem::create_directory(dir / "barchart.png");
  EXPECT_EQ(SaveChartCopy(machine.pc, "barchart.png"), "Permission denied: barchart.png");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "barchart.png"));

  WriteFileBytes(dir / "piechart.png", "an older copy");
  WriteProtection readOnly(dir / "piechart.png");
  if (!readOnly.Held()) GTEST_SKIP() << "this file system cannot make a file read-only";
  EXPECT_EQ(SaveChartCopy(machine.pc, "piechart.png"), "Permission denied: piechart.png");
  EXPECT_EQ(ReadFileBytes(dir / "piechart.png"), "an older copy");
}

struct Box {
  int width, height;
};

// The extent of the pixels of exactly one of `colours` (not mixed with the
// black around the pie or another wedge) inside the pie's frame, the
// screen's (11, 2) to (319, 199), as far down the copy as that reaches.
Box ColoursBox(const PngPixels& copy, const std::set<int>& colours) {
  std::set<std::uint32_t> wanted;
  for (const int colour : colours) wanted.insert(kVgaPalette[colour]);
  int left = copy.width, right = -1, top = copy.height, bottom = -1;
  for (int y = 2 * copy.height / 350 + 1; y < 200 * copy.height / 350; ++y) {
    for (int x = 11; x < 320; ++x) {
      if (!wanted.contains(copy.At(x, y))) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return {right - left + 1, bottom - top + 1};
}

struct PieCase {
  const char* name;
  std::vector<int> months;  // of the ads, in the order of customer.dat
  std::set<int> measured;   // the wedges that reach the pie's four extremes, none pulled out
};

void PrintTo(const PieCase& pie, std::ostream* out) {
  *out << pie.name;
}

class PieCopy : public testing::TestWithParam<PieCase> {};

// The pie is drawn as an ellipse of 108 by 78.75 pixels, for the 4:3
// monitor; the copy of the monitor's shape shows it round, 217 pixels
// across either way. The wedge of the last ad's month is pulled out, so
// the box is of wedges that are not.
TEST_P(PieCopy, ShowsThePieRound) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteChartConfig(dir.Path(), "0", "10");
  std::vector<CustomerRecord> ads;
  for (const int month : GetParam().months) ads.push_back(ChartAd(JulianDayOf(2024, month, 10), "BOATS"));
  WriteCustomers(dir.Path(), ads);
  machine.Type("x");
  ShowMonthlyPieChart(machine.pc);

  const PngPixels copy = DecodedPng(ReadFileBytes(dir / "piechart.png"));
  ASSERT_TRUE(copy.valid);
  EXPECT_EQ(copy.width, 640);
  EXPECT_EQ(copy.height, 480);
  const Box box = ColoursBox(copy, GetParam().measured);
  EXPECT_NEAR(box.width, 217, 2);
  EXPECT_NEAR(box.height, box.width, 2) << "the pie is " << box.width << " x " << box.height;
}

INSTANTIATE_TEST_SUITE_P(
    Wedges, PieCopy,
    testing::Values(PieCase{"OneWholePie", {1}, {1}}, PieCase{"Quarters", {1, 2, 3, 4}, {1, 2, 3}},
                    PieCase{"Twelfths", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
