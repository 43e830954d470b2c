/*
 * Decodes the PNG made from a graphics screen with libpng and compares it pixel by pixel with the
 * palette, then checks that SaveChartCopy writes those same bytes to disk. A failed save must come
 * back as a message and leave whatever held the name untouched.
 */
#include "charts/graphics_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "charts/chart_copy.h"
#include "pc/headless.h"
#include "pc/vga_palette.h"
#include "support/test_support.h"

namespace {

TEST(GraphicsPngTest, PngHoldsThePixelsInTheEgaPalette) {
  GraphicsScreen screen;
  // Each colour gets a slanting line in its own strip, 40 pixels wide; sixteen strips fill the 640
  // columns.
  for (int colour = 0; colour < 16; ++colour) screen.Line(colour * 40, 0, colour * 40 + 39, 349, colour);
  screen.Rectangle(0, 0, 639, 349, 14);
  const std::string png = GraphicsPng(screen);

  png_image image;
  // libpng's simplified reader requires a zeroed structure with its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 350u);
  // Reading the header fills in the format, so the wish for RGB must come after it. It must also
  // come before the buffer is sized, since PNG_IMAGE_SIZE depends on the format.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without padding, which the index (y * 640 + x) * 3 below
  // relies on.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t expected = kVgaPalette[screen.Pixel(x, y)];
      const png_byte* p = &rgb[(y * 640 + x) * 3];
      // An assertion that stops at the first wrong pixel avoids up to 224,000 failure messages.
      ASSERT_EQ((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2], expected) << x << "," << y;
    }
  }
  // Sixteen colours in a palette keep the file small.
  EXPECT_LT(png.size(), 20000u);
}

TEST(ChartCopy, IsSavedUnderItsNameAndReportsNothing) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  machine.pc.graphics.Rectangle(10, 10, 100, 100, 12);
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
  ReadOnlyFile readOnly(dir / "piechart.png");
  // The skip leaves only the rest of this test undone; the directory case above has been checked
  // by then.
  if (!readOnly.Held()) GTEST_SKIP() << "this file system cannot make a file read-only";
  EXPECT_EQ(SaveChartCopy(machine.pc, "piechart.png"), "Permission denied: piechart.png");
  EXPECT_EQ(ReadFileBytes(dir / "piechart.png"), "an older copy");
}

}  // namespace
