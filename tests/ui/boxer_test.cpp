/*
 * Checks DrawBox and DrawSlot by filling the screen with a marker cell, drawing one shape, and
 * comparing the cells afterwards with an independent model. For boxes, kBoxCases pairs a style
 * with its characters and two edge colours, ExpectedBoxCell turns such an entry into the cell for
 * one position, and ExpectBox compares a region with it. The slot tests work out their cells in
 * place. The marker must be put back before another shape is drawn in the same test, or cells left
 * from the last one would be taken for new drawing.
 */
#include "ui/boxer.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/headless.h"
#include "support/test_support.h"

namespace {

// A marker in every cell, so a cell the drawing did not touch shows.
constexpr Cell kUntouched{'.', 0x1E};
// The four numbers differ, so the attribute of a cell tells which of the colours it was drawn in.
constexpr int kBg = 7, kE1 = 15, kE2 = 8, kE3 = 0;
constexpr BevelColours kColours{.background = ColourNumbered(kBg),
                                .light = ColourNumbered(kE1),
                                .shade = ColourNumbered(kE2),
                                .dark = ColourNumbered(kE3)};

void FillMarker(TextScreen& screen) {
  for (int r = 1; r <= TextScreen::kMaxRows; ++r)
    for (int c = 1; c <= TextScreen::kColumns; ++c) screen.Put(r, c, kUntouched);
}

// The foreground goes in the low four bits and the background above it: 15 on 7 gives 15 | 112 =
// 0x7F.
Cell C(unsigned char ch, int foreground, int background) {
  return Cell{ch, static_cast<std::uint8_t>(foreground | (background << 4))};
}

struct BoxCase {
  BoxStyle style;
  const char* set;  // TL, top, TR, right, BR, bottom, BL, left
  int topLeftColour;
  int bottomRightColour;
};

const char kDoubleSingle[] = "\xC9\xCD\xB8\xB3\xD9\xC4\xD3\xBA";
const char kBlock[] = "\xDB\xDF\xDC\xDB\xDB\xDC\xDF\xDB";
const char kSingle[] = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";

const BoxCase kBoxCases[] = {
    {BoxStyle::kRaisedLines, kDoubleSingle, kE1, kE3},
    {BoxStyle::kSunkenLines, kDoubleSingle, kE3, kE1},
    {BoxStyle::kRaisedBlocks, kBlock, kE1, kE2},
    {BoxStyle::kSunkenBlocks, kBlock, kE2, kE1},
    {BoxStyle::kPlainLine, kSingle, kE3, kE3},
    {static_cast<BoxStyle>(5), kSingle, kE3, kE3},  // unknown styles are drawn plain
    {static_cast<BoxStyle>(-1), kSingle, kE3, kE3},
};

// The cell a box from (top, left) to (bottom, right) should leave at (r, c).
Cell ExpectedBoxCell(const BoxCase& box, int top, int left, int bottom, int right, int r, int c) {
  auto ch = [&](int i) { return static_cast<unsigned char>(box.set[i]); };
  const int tl = box.topLeftColour, br = box.bottomRightColour;
  if (r < top || r > bottom || c < left || c > right) return kUntouched;
  // The bottom-right group is drawn after the top-left one and wins where they meet.
  if (r == top && c == right) return C(ch(2), br, kBg);
  if (r == bottom && c == right) return C(ch(4), br, kBg);
  // The corners at this side are settled above, since a corner cell meets this condition too.
  if (c == right) return C(ch(3), br, kBg);
  if (r == bottom && c == left) return C(ch(6), tl, kBg);
  if (r == bottom) return C(ch(5), br, kBg);
  if (r == top && c == left) return C(ch(0), tl, kBg);
  if (r == top) return C(ch(1), tl, kBg);
  if (c == left) return C(ch(7), tl, kBg);
  // For kRaisedLines in the box 3,4-8,15 the cell at 5,6 is a blank with attribute 0x7F.
  return C(' ', tl, kBg);
}

// Rows 1 to 12 and columns 1 to 20 hold the boxes drawn in these tests with room around them; a
// larger box needs larger limits, or its far side goes unchecked.
void ExpectBox(const TextScreen& screen, const BoxCase& box, int top, int left, int bottom, int right) {
  for (int r = 1; r <= 12; ++r)
    for (int c = 1; c <= 20; ++c)
      EXPECT_EQ(screen.Get(r, c), ExpectedBoxCell(box, top, left, bottom, right, r, c))
          << "style " << static_cast<int>(box.style) << " box " << top << "," << left << "-" << bottom << "," << right
          << " cell " << r << "," << c;
}

class BoxerTest : public ::testing::Test {
 protected:
  // The order of these members matters: machine is built from dir's path, and screen refers into
  // machine.
  TempDir dir;
  HeadlessPc machine{dir.Path()};
  TextScreen& screen = machine.pc.screen;
  void SetUp() override { FillMarker(screen); }
};

TEST_F(BoxerTest, BoxStylesChooseSetAndColoursAndClearTheInterior) {
  for (const BoxCase& box : kBoxCases) {
    FillMarker(screen);
    DrawBox(machine.pc, {3, 4, 8, 15}, box.style, kColours);
    ExpectBox(screen, box, 3, 4, 8, 15);
  }
}

TEST_F(BoxerTest, FlatAndNarrowBoxesHaveNoEdgesBetweenTheirCorners) {
  const struct {
    // Two rows high, two columns wide, and both at once; the last is nothing but four corners.
    int top, left, bottom, right;
  } shapes[] = {{4, 3, 5, 12}, {2, 6, 9, 7}, {5, 5, 6, 6}};
  for (const auto& shape : shapes) {
    for (const BoxCase& box : kBoxCases) {
      FillMarker(screen);
      DrawBox(machine.pc, {shape.top, shape.left, shape.bottom, shape.right}, box.style, kColours);
      ExpectBox(screen, box, shape.top, shape.left, shape.bottom, shape.right);
    }
  }
  // Bottom = top + 1: only the top and bottom rows are drawn.
  FillMarker(screen);
  DrawBox(machine.pc, {4, 3, 5, 12}, BoxStyle::kRaisedLines, kColours);
  EXPECT_EQ(RowText(screen, 3, 1, 14), "..............");
  EXPECT_EQ(RowText(screen, 6, 1, 14), "..............");
}

TEST_F(BoxerTest, SlotStylesColourEdgesAndFill) {
  // Colours all different here, so each cell shows which one it took.
  constexpr int bg = 3, e1 = 15, e2 = 9, e3 = 4;
  const struct {
    SlotStyle style;
    int leftEdge, fill, rightEdge;
  } cases[] = {
      {SlotStyle::kLitLeft, e1, bg, e2},
      {SlotStyle::kLitRight, e2, bg, e1},
      {SlotStyle::kLitLeftOnDark, e1, e3, e2},
      {SlotStyle::kLitRightOnDark, e2, e3, e1},
      {SlotStyle::kBlack, 0, 0, 0},
      {static_cast<SlotStyle>(7), 0, 0, 0},
  };
  for (const auto& slot : cases) {
    FillMarker(screen);
    DrawSlot(machine.pc, {4, 10, 6, 14}, slot.style,
             {.background = ColourNumbered(bg),
              .light = ColourNumbered(e1),
              .shade = ColourNumbered(e2),
              .dark = ColourNumbered(e3)});
    for (int r = 3; r <= 7; ++r) {
      for (int c = 9; c <= 15; ++c) {
        Cell expected = kUntouched;
        // The fill colour is the background of the edge cells but the foreground of the middle
        // ones. For kLitLeftOnDark that gives attribute 0x4F at column 10, 0x34 at 11 to 13 and
        // 0x49 at 14.
        if (r >= 4 && r <= 6 && c == 10) expected = C(0xDD, slot.leftEdge, slot.fill);
        if (r >= 4 && r <= 6 && c >= 11 && c <= 13) expected = C(0xDB, slot.fill, bg);
        if (r >= 4 && r <= 6 && c == 14) expected = C(0xDE, slot.rightEdge, slot.fill);
        EXPECT_EQ(screen.Get(r, c), expected) << "style " << static_cast<int>(slot.style) << " cell " << r << "," << c;
      }
    }
  }
}

TEST_F(BoxerTest, NarrowSlotStillCoversThreeColumns) {
  // The right edge still lands two columns after the left one, at 12, past the right column that
  // was asked for.
  for (int right : {11, 10}) {  // right = left + 1, and right = left
    FillMarker(screen);
    DrawSlot(machine.pc, {5, 10, 5, right}, SlotStyle::kLitLeftOnDark, kColours);
    EXPECT_EQ(screen.Get(5, 9), kUntouched);
    EXPECT_EQ(screen.Get(5, 10), C(0xDD, kE1, kE3));
    EXPECT_EQ(screen.Get(5, 11), C(0xDB, kE3, kBg));
    EXPECT_EQ(screen.Get(5, 12), C(0xDE, kE2, kE3));
    EXPECT_EQ(screen.Get(5, 13), kUntouched);
  }
}

TEST_F(BoxerTest, OutOfRangeSlotStyleIsAllBlack) {
  DrawSlot(machine.pc, {2, 2, 2, 6}, static_cast<SlotStyle>(9), kColours);
  for (int c = 2; c <= 6; ++c) EXPECT_EQ(CellForeground(screen, 2, c), 0) << c;
  // The background is checked at the two ends alone, because the middle cells keep the background
  // colour, 7 here, behind their black foreground.
  EXPECT_EQ(screen.Get(2, 2).attr >> 4, 0);
  EXPECT_EQ(screen.Get(2, 6).attr >> 4, 0);
}

}  // namespace
