#include "charts/chart_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pc/headless.h"
#include "png/graphics_png.h"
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

}  // namespace
