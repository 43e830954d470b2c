#include "charts/graphics_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "pc/vga_palette.h"
#include "support/test_support.h"

namespace {

TEST(GraphicsPngTest, PngHoldsThePixelsInTheEgaPalette) {
  TempDir dir;
  GraphicsScreen screen;
  for (int colour = 0; colour < 16; ++colour) screen.Line(colour * 40, 0, colour * 40 + 39, 349, colour);
  screen.Rectangle(0, 0, 639, 349, 14);
  ASSERT_TRUE(SaveGraphicsPng(screen, dir / "chart.png"));

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "chart.png").c_str()));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 350u);
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t expected = kVgaPalette[screen.Pixel(x, y)];
      const png_byte* p = &rgb[(y * 640 + x) * 3];
      ASSERT_EQ((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2], expected) << x << "," << y;
    }
  }
  // Sixteen colours in a palette keep the file small.
  EXPECT_LT(ReadFileBytes(dir / "chart.png").size(), 20000u);
}

TEST(GraphicsPngTest, PngThatCannotBeWrittenIsReportedNotThrown) {
  TempDir dir;
  GraphicsScreen screen;
  EXPECT_FALSE(SaveGraphicsPng(screen, dir / "missing" / "chart.png"));
  std::filesystem::create_directory(dir / "taken.png");
  EXPECT_FALSE(SaveGraphicsPng(screen, dir / "taken.png"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.png"));
}

}  // namespace
