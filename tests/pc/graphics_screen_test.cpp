/*
 * Draws on a GraphicsScreen in memory, reads it back through Pixel and compares the result with
 * points, counts or glyph patterns worked out separately. Drawing calls take a Colour while Pixel
 * gives its number, so kLightRed is looked up as 12 and kBrown as 6. The tests that draw make
 * their own screens and rely on a new one being 0 everywhere. PixelsOf turns a picture into a set
 * of points, which lets two drawings be compared whatever order they were made in.
 */
#include "pc/graphics_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace {

using Points = std::set<std::pair<int, int>>;

// A pixel drawn twice is still one point in the set, so the size() checks below count lit pixels
// and not drawing steps.
Points PixelsOf(const GraphicsScreen& screen, int colour) {
  Points points;
  for (int y = 0; y < GraphicsScreen::kHeight; ++y) {
    for (int x = 0; x < GraphicsScreen::kWidth; ++x) {
      if (screen.Pixel(x, y) == colour) points.insert({x, y});
    }
  }
  return points;
}

// The pixels nearest to the exact line, one per step along its longer axis.
Points NearestPixels(int x1, int y1, int x2, int y2) {
  Points points;
  // The longer axis sets the step count, so it moves exactly one pixel per step and leaves no gap.
  // From (0,0) to (5,2) there are 5 steps, and y runs 0, 0.4, 0.8, 1.2, 1.6, 2, rounded to 0, 0,
  // 1, 1, 2, 2.
  const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  for (int i = 0; i <= steps; ++i) {
    // A line whose ends coincide has no steps; without this case 0 / 0 would give NaN instead of
    // the single point.
    const double t = steps == 0 ? 0 : static_cast<double>(i) / steps;
    points.insert({static_cast<int>(std::lround(x1 + (x2 - x1) * t)), static_cast<int>(std::lround(y1 + (y2 - y1) * t))});
  }
  return points;
}

struct LineCase {
  int x1, y1, x2, y2;
};

// The cases cover both shallow and steep slopes, falling coordinates, straight lines and a single
// point. From (200,300) to (5,299) there are 195 steps for one row of change, so the half-way mark
// falls between steps 97 and 98 and no tie arises.
TEST(GraphicsScreenTest, LinesSetTheNearestPixelsAndTheSameOnesBackwards) {
  // No case passes exactly half-way between two pixels, so nearest is unique.
  const LineCase cases[] = {{0, 0, 5, 2},     {10, 10, 10, 40}, {3, 7, 60, 7},  {100, 5, 90, 60},
                            {200, 300, 5, 299}, {7, 7, 7, 7},   {50, 50, 57, 47}, {320, 10, 323, 101}};
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    GraphicsScreen forward;
    forward.Line(c.x1, c.y1, c.x2, c.y2, Colour::kLightRed);
    EXPECT_EQ(PixelsOf(forward, 12), NearestPixels(c.x1, c.y1, c.x2, c.y2));
    GraphicsScreen backward;
    backward.Line(c.x2, c.y2, c.x1, c.y1, Colour::kLightRed);
    EXPECT_EQ(PixelsOf(backward, 12), PixelsOf(forward, 12));
  }
}

TEST(GraphicsScreenTest, LinesAreClippedAtTheScreenEdge) {
  GraphicsScreen screen;
  screen.Line(600, 100, 700, 100, Colour::kLightBlue);
  screen.Line(-20, -20, 5, 5, Colour::kLightBlue);
  EXPECT_EQ(screen.Pixel(639, 100), 9);
  EXPECT_EQ(screen.Pixel(600, 100), 9);
  EXPECT_EQ(screen.Pixel(0, 0), 9);
  // The horizontal line keeps x 600 to 639, 40 pixels, and the diagonal keeps (0,0) to (5,5), 6
  // pixels. They share none, so the counts add up.
  EXPECT_EQ(PixelsOf(screen, 9).size(), 40u + 6u);
}

TEST(GraphicsScreenTest, RectangleIsAnOutlineWhicheverCornersAreGiven) {
  GraphicsScreen a, b;
  a.Rectangle(10, 20, 30, 25, Colour::kWhite);
  b.Rectangle(30, 25, 10, 20, Colour::kWhite);
  EXPECT_EQ(PixelsOf(a, 15), PixelsOf(b, 15));
  // Both corners belong to the outline: x 10 to 30 is 21 pixels for the top and for the bottom,
  // and rows 21 to 24 add 4 on each side, 50 in all.
  EXPECT_EQ(PixelsOf(a, 15).size(), 2u * 21 + 2u * 4);
  EXPECT_EQ(a.Pixel(20, 22), 0);
  EXPECT_EQ(a.Pixel(10, 22), 15);
  EXPECT_EQ(a.Pixel(30, 25), 15);
}

TEST(GraphicsScreenTest, FloodFillStopsAtTheBorderColourOnly) {
  GraphicsScreen screen;
  // A diamond of 8-connected lines: no 4-connected way out.
  screen.Line(100, 50, 150, 100, Colour::kRed);
  screen.Line(150, 100, 100, 150, Colour::kRed);
  screen.Line(100, 150, 50, 100, Colour::kRed);
  screen.Line(50, 100, 100, 50, Colour::kRed);
  // Other colours inside are filled over; the fill colour itself is no border.
  screen.Line(90, 100, 110, 100, Colour::kGreen);
  screen.SetPixel(100, 90, Colour::kBrown);
  // Taken before the fill, so that the comparison afterwards shows the border neither painted over
  // nor extended.
  const Points border = PixelsOf(screen, 4);
  screen.FloodFill(100, 100, Colour::kBrown, Colour::kRed);
  EXPECT_EQ(PixelsOf(screen, 4), border);
  EXPECT_EQ(screen.Pixel(100, 100), 6);
  EXPECT_EQ(screen.Pixel(90, 100), 6);
  EXPECT_EQ(screen.Pixel(100, 140), 6);
  EXPECT_TRUE(PixelsOf(screen, 2).empty());
  // These two points lie one pixel outside the top and right corners, where a fill that moved
  // diagonally would slip out.
  EXPECT_EQ(screen.Pixel(100, 49), 0);
  EXPECT_EQ(screen.Pixel(151, 100), 0);
  EXPECT_EQ(screen.Pixel(0, 0), 0);
  // Everything strictly inside the diamond, nothing else.
  std::size_t inside = 0;
  // In row y the border stands 50 - |100 - y| pixels to either side of x = 100. Row 51 has 1 pixel
  // between the two sides, row 100 has 99, and the rows add up to 4901.
  for (int y = 51; y < 150; ++y) inside += 2 * (50 - std::abs(100 - y)) - 1;
  EXPECT_EQ(PixelsOf(screen, 6).size(), inside);
}

TEST(GraphicsScreenTest, FloodFillOnTheBorderOrOffTheScreenDoesNothing) {
  GraphicsScreen screen;
  screen.Rectangle(10, 10, 20, 20, Colour::kCyan);
  const auto before = screen.Pixels();
  // The first start is on the left side of the rectangle, the second left of the screen, and the
  // third below it, as rows end at 349.
  screen.FloodFill(10, 15, Colour::kMagenta, Colour::kCyan);
  screen.FloodFill(-1, 5, Colour::kMagenta, Colour::kCyan);
  screen.FloodFill(5, 350, Colour::kMagenta, Colour::kCyan);
  EXPECT_EQ(screen.Pixels(), before);
  // Unbounded, the fill covers everything but the border.
  screen.FloodFill(0, 0, Colour::kDarkGrey, Colour::kCyan);
  // The 11 by 11 rectangle has 40 outline pixels and 81 inside it. The fill can reach neither,
  // which leaves 223879 of the 224000.
  EXPECT_EQ(PixelsOf(screen, 8).size(), 640u * 350 - 40 - 81);
  EXPECT_EQ(screen.Pixel(15, 15), 0);
}

TEST(GraphicsScreenTest, WedgeWithItsRadiiHoldsItsFill) {
  GraphicsScreen screen;
  // The upper right quarter of the pie's ellipse.
  screen.Arc(160, 100, 108, 78.75, 0, 3.141592 / 2, Colour::kBlue, true);
  EXPECT_EQ(screen.Pixel(268, 100), 1);  // angle 0
  EXPECT_EQ(screen.Pixel(160, 21), 1);   // angle pi/2, upwards
  EXPECT_EQ(screen.Pixel(200, 100), 1);  // on the first radius
  EXPECT_EQ(screen.Pixel(160, 60), 1);   // on the second
  // Border and fill share one colour, so a single gap in the outline would let the fill spill over
  // the screen and break the checks that follow.
  screen.FloodFill(200, 70, Colour::kBlue, Colour::kBlue);
  EXPECT_EQ(screen.Pixel(170, 90), 1);
  EXPECT_EQ(screen.Pixel(250, 95), 1);
  EXPECT_EQ(screen.Pixel(150, 90), 0);
  EXPECT_EQ(screen.Pixel(170, 110), 0);
  EXPECT_EQ(screen.Pixel(265, 40), 0);  // beyond the arc
  for (const auto& [x, y] : PixelsOf(screen, 1)) {
    EXPECT_GE(x, 160);
    EXPECT_LE(y, 100);
  }
}

TEST(GraphicsScreenTest, FullArcIsAClosedEllipse) {
  GraphicsScreen screen;
  screen.Arc(300, 170, 100, 60, 0, 2 * 3.141592654, Colour::kMagenta, false);
  screen.FloodFill(300, 170, Colour::kMagenta, Colour::kMagenta);
  for (int y = 0; y < GraphicsScreen::kHeight; ++y) {
    for (int x = 0; x < GraphicsScreen::kWidth; ++x) {
      // This is 1 exactly on the ellipse. The band from 0.95 to 1.05 is left unchecked because the
      // outline's rounded pixels lie there.
      const double r = std::pow((x - 300) / 100.0, 2) + std::pow((y - 170) / 60.0, 2);
      if (r < 0.95) {
        ASSERT_EQ(screen.Pixel(x, y), 5) << x << "," << y;
      }
      if (r > 1.05) {
        ASSERT_EQ(screen.Pixel(x, y), 0) << x << "," << y;
      }
    }
  }
}

TEST(GraphicsScreenTest, FontHasADistinctPatternForEveryVisibleCharacter) {
  std::set<std::array<std::uint8_t, 8>> seen;
  for (int ch = 33; ch < 127; ++ch) {
    const auto& pattern = CharacterPattern(static_cast<std::uint8_t>(ch));
    EXPECT_NE(pattern, (std::array<std::uint8_t, 8>{})) << ch;
    // insert() reports false for a pattern already in the set, which catches two characters that
    // look alike.
    EXPECT_TRUE(seen.insert(pattern).second) << "pattern of " << ch << " repeats another";
  }
  // The control codes have glyphs too, but here they need only be non-blank; they may repeat
  // another pattern.
  for (int ch = 1; ch < 32; ++ch) EXPECT_NE(CharacterPattern(static_cast<std::uint8_t>(ch)), (std::array<std::uint8_t, 8>{})) << ch;
  EXPECT_NE(CharacterPattern(127), (std::array<std::uint8_t, 8>{}));
  for (const int ch : {0, 32, 128, 200, 255})
    EXPECT_EQ(CharacterPattern(static_cast<std::uint8_t>(ch)), (std::array<std::uint8_t, 8>{})) << ch;
}

TEST(GraphicsScreenTest, CharacterDrawsOnlyItsSetBitsMostSignificantLeftmost) {
  GraphicsScreen screen;
  // A coloured ground under the whole glyph shows that clear bits leave the old pixel alone
  // instead of painting black.
  for (int y = 0; y < 20; ++y) screen.Line(0, y, 30, y, Colour::kMagenta);
  screen.DrawCharacter(3, 4, 'T', Colour::kYellow);
  const auto& pattern = CharacterPattern('T');
  for (int row = 0; row < 8; ++row) {
    for (int bit = 0; bit < 8; ++bit) {
      // Bit 7 belongs to the leftmost column: bit = 0 shifts by 7 and lands on x = 3.
      EXPECT_EQ(screen.Pixel(3 + bit, 4 + row), (pattern[row] >> (7 - bit)) & 1 ? 14 : 5) << bit << "," << row;
    }
  }
}

TEST(GraphicsScreenTest, CellTextStandsOnBlackInItsFourteenPixelCell) {
  GraphicsScreen screen;
  // No pixel is white, so the fill meets no border and colours the whole screen.
  screen.FloodFill(0, 0, Colour::kLightBlue, Colour::kWhite);
  screen.WriteCell(10, 2, "0", Colour::kLightGrey);
  const auto& pattern = CharacterPattern('0');
  int lit = 0;
  // Cells count from 1 and are 8 by 14 pixels: row 10 starts at y = 9 * 14 = 126 and column 2 at x
  // = 8.
  for (int y = 126; y < 140; ++y) {
    for (int x = 8; x < 16; ++x) {
      // The 8 glyph rows sit in the middle of the 14, with 3 black rows above and 3 below.
      const int row = y - 126 - 3;
      const bool set = row >= 0 && row < 8 && ((pattern[row] >> (15 - x)) & 1);
      EXPECT_EQ(screen.Pixel(x, y), set ? 7 : 0) << x << "," << y;
      lit += set;
    }
  }
  // Guards the loop above, which would also pass with a blank glyph and an empty cell.
  EXPECT_GT(lit, 0);
  EXPECT_EQ(screen.Pixel(7, 130), 9);
  EXPECT_EQ(screen.Pixel(16, 130), 9);
  EXPECT_EQ(screen.Pixel(10, 125), 9);
  EXPECT_EQ(screen.Pixel(10, 140), 9);
}

TEST(GraphicsScreenTest, VersionMovesOnEveryChange) {
  GraphicsScreen screen;
  const auto start = screen.Version();
  screen.SetPixel(1, 1, Colour::kCyan);
  const auto drawn = screen.Version();
  EXPECT_GT(drawn, start);
  // Asking for the version is not a change and must not move it.
  EXPECT_EQ(screen.Version(), drawn);
  screen.Clear();
  EXPECT_GT(screen.Version(), drawn);
}

}  // namespace

// Texts are kept as drawn, so a display without pixels can show them as
// characters; a mode set forgets them with the pixels.
TEST(GraphicsScreenTest, KeepsTheTextsDrawnUntilCleared) {
  GraphicsScreen screen;
  screen.DrawText(215, 330, "Press", Colour::kLightRed);
  screen.WriteCell(10, 1, "0", Colour::kLightGrey);
  // A text is kept with the pixel position of its glyphs, not of its cell: row 10 starts at y =
  // 126, and the 3 blank rows put the "0" at 129.
  EXPECT_EQ(screen.Texts(), (std::vector<GraphicsScreen::Text>{{215, 330, "Press", 12}, {0, 129, "0", 7}}));
  EXPECT_EQ(screen.Pixel(215 + 1, 330), 12);  // the top row of the P
  screen.Clear();
  EXPECT_TRUE(screen.Texts().empty());
}
