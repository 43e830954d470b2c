#include "png/graphics_png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pc/vga_palette.h"
#include "support/png_pixels.h"

namespace {

// Screen rows [top, bottom) reach rows [top * 480 / 350, bottom * 480 / 350)
// of the copy; the copy's row y covers [y * 350 / 480, (y + 1) * 350 / 480).
bool RowWithin(int y, int top, int bottom) {
  return y * 350 >= top * 480 && (y + 1) * 350 <= bottom * 480;
}
bool RowTouches(int y, int top, int bottom) {
  return y * 350 < bottom * 480 && (y + 1) * 350 > top * 480;
}

// Every column of the screen stacks bands of flat colour, from one row to
// 119 rows high. In the 640 x 480 copy each band's own rows keep its colour
// exactly, and a row that straddles two bands is a mix of those two alone.
TEST(GraphicsPngTest, CopyIsTheMonitorsShapeAndFlatColoursStayExact) {
  const int kBandHeights[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 119};
  struct Band {
    int top, bottom;
  };
  std::vector<Band> bands;
  for (int top = 0; const int height : kBandHeights) {
    bands.push_back({top, top + height});
    top += height;
  }
  ASSERT_EQ(bands.back().bottom, 350);
  // Each column of 40 pixels its own colours, so that every pair meets.
  const auto colourAt = [](int x, std::size_t band) { return static_cast<int>((x / 40 + band * 3) % 16); };
  GraphicsScreen screen;
  for (int x = 0; x < 640; ++x) {
    for (std::size_t k = 0; k < bands.size(); ++k)
      screen.Line(x, bands[k].top, x, bands[k].bottom - 1, ColourNumbered(colourAt(x, k)));
  }
  const std::string png = GraphicsPng(screen);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const PngPixels copy = DecodedPng(png);
  ASSERT_TRUE(copy.valid);
  ASSERT_EQ(copy.width, 640);
  ASSERT_EQ(copy.height, 480);

  for (int x = 0; x < 640; ++x) {
    std::size_t k = 0;
    for (int y = 0; y < 480; ++y) {
      while (!RowTouches(y, bands[k].top, bands[k].bottom)) ++k;
      const auto pixel = RgbParts(copy.At(x, y));
      const auto own = RgbParts(kVgaPalette[colourAt(x, k)]);
      if (RowWithin(y, bands[k].top, bands[k].bottom)) {
        ASSERT_EQ(pixel, own) << x << "," << y;
        continue;
      }
      const auto next = RgbParts(kVgaPalette[colourAt(x, k + 1)]);
      for (int c = 0; c < 3; ++c) {
        ASSERT_GE(pixel[c], std::min(own[c], next[c])) << x << "," << y;
        ASSERT_LE(pixel[c], std::max(own[c], next[c])) << x << "," << y;
      }
    }
  }
  // Flat colours compress well in RGB too.
  EXPECT_LT(png.size(), 20000u);
}

// A line one screen row thick keeps its weight in the copy: spread over the
// copy's rows it touches, its light adds up to 480 / 350 rows of white.
TEST(GraphicsPngTest, AThinLineKeepsItsWeight) {
  for (const int row : {0, 1, 2, 100, 174, 348, 349}) {
    GraphicsScreen screen;
    screen.Line(0, row, 639, row, Colour::kWhite);
    const PngPixels copy = DecodedPng(GraphicsPng(screen));
    ASSERT_TRUE(copy.valid);
    for (const int x : {0, 321, 639}) {
      int light = 0;
      for (int y = 0; y < 480; ++y) {
        const int value = static_cast<int>(copy.At(x, y) & 0xFF);
        if (!RowTouches(y, row, row + 1)) {
          EXPECT_EQ(value, 0) << "row " << row << ": " << x << "," << y;
        }
        light += value;
      }
      EXPECT_NEAR(light, 255.0 * 480 / 350, 1.0) << "row " << row;
    }
  }
}

}  // namespace
