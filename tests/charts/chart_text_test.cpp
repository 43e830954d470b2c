/*
 * Checks drawn text pixel by pixel against the character patterns, and the text form of
 * single-precision numbers against expected strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "charts/chart_fixture.h"
#include "charts/graphic_text.h"
#include "pc/headless.h"
#include "support/test_support.h"

namespace {

TEST(ChartTextTest, TextHasNoBackgroundAndAdvancesEightPixels) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  GraphicsScreen& graphics = machine.pc.graphics;
  // The magenta band covers more than the text's area, so every pixel a letter leaves alone has a
  // known colour.
  for (int y = 40; y < 60; ++y) graphics.Line(90, y, 140, y, Colour::kMagenta);
  graphics.DrawText(100, 45, "AB", Colour::kYellow);
  graphics.DrawText(100, 45, "  ", Colour::kCyan);  // blanks draw nothing

  for (int i = 0; i < 2; ++i) {
    const auto& pattern = CharacterPattern("AB"[i]);
    for (int row = 0; row < 8; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        // Bit 7 is the leftmost pixel, hence the shift by 7 - bit. Unset bits must still show
        // magenta, 5.
        const int expected = (pattern[row] >> (7 - bit)) & 1 ? 14 : 5;
        EXPECT_EQ(graphics.Pixel(100 + 8 * i + bit, 45 + row), expected) << i << " " << row << " " << bit;
      }
    }
  }
  // Two letters fill columns 100 to 115 and rows 45 to 52; equal counts mean no yellow fell
  // outside.
  EXPECT_EQ(CountColour(graphics, 14), CountColour(graphics, 14, 100, 45, 115, 52));
  EXPECT_EQ(CountColour(graphics, 3), 0);
}

TEST(ChartTextTest, NumbersInTheirShortestSinglePrecisionForm) {
  struct Case {
    float value;
    std::string text;
  };
  // Seven digits still print in full, as 1234567 does; the eight of 20000000 turn into an
  // exponent.
  const Case cases[] = {{0, "0"},          {8, "8"},           {6, "6"},          {0.75f, ".75"},
                        {12.75f, "12.75"}, {1234.5f, "1234.5"}, {0.5f, ".5"},      {-0.25f, "-.25"},
                        {29.85f, "29.85"}, {1.0f / 3, ".3333333"}, {1234567, "1234567"}, {20000000, "2E+07"}};
  for (const Case& c : cases) EXPECT_EQ(SingleText(c.value), c.text) << c.value;
  EXPECT_EQ(SingleNumberText(5), " 5");
  EXPECT_EQ(SingleNumberText(0), " 0");
  EXPECT_EQ(SingleNumberText(-3), "-3");
}

}  // namespace
