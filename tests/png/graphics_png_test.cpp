#include "png/graphics_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "pc/vga_palette.h"

namespace {

TEST(GraphicsPngTest, PngHoldsThePixelsInTheEgaPalette) {
  GraphicsScreen screen;
  for (int colour = 0; colour < 16; ++colour)
    screen.Line(colour * 40, 0, colour * 40 + 39, 349, ColourNumbered(colour));
  screen.Rectangle(0, 0, 639, 349, Colour::kYellow);
  const std::string png = GraphicsPng(screen);

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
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
  EXPECT_LT(png.size(), 20000u);
}

}  // namespace
