/*
 * Checks windows and centred text drawn over a prepared screen, so that cells outside the drawing
 * can be told from those inside. Frame, title, shadow and divider positions are compared cell by
 * cell. Exploding windows are followed through the screens a FrameRecorder keeps, which has to be
 * attached before PopUpWindow is called. Border styles and layouts are compared as whole screens
 * with stored pictures, and arguments out of range by drawing the given and the corrected window
 * on two machines.
 */
#include "ui/popup_window.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "pc/headless.h"
#include "support/screen_checks.h"
#include "support/test_support.h"

namespace {

using Byte = unsigned char;

// Packs the attribute with the background in the high four bits: 0 on 7 gives 0x70, 9 on 1 gives
// 0x19.
Cell C(Byte ch, int foreground, int background) {
  return Cell{ch, static_cast<std::uint8_t>(foreground | (background << 4))};
}

class PopUpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { FillScreen(pc.screen); }
  TempDir dir;
  HeadlessPc machine{dir.Path()};
  Pc& pc = machine.pc;
  const TextScreen& screen = pc.screen;
};

TEST_F(PopUpWindowTest, ImportExportMenuWindow) {
  PopUpWindow(pc, {.top = 5,
                   .left = 37,
                   .bottom = 10,
                   .right = 68,
                   .foreground = Colour::kBlack,
                   .background = Colour::kLightGrey,
                   .shadow = ShadowKind::kSolid,
                   .shadowColour = Colour::kDarkGrey,
                   .title = "Import / Export"});
  const Cell shadow = C(219, 8, 0);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool inside = r >= 5 && r <= 10 && c >= 37 && c <= 68;
      // The shadow is the window's rectangle moved two columns right and one row down, to rows 6
      // to 11 and columns 39 to 70, less what the window itself covers. That leaves two columns on
      // the right and one row below.
      const bool inShadow = (r >= 6 && r <= 11 && (c == 69 || c == 70)) || (r == 11 && c >= 39 && c <= 69);
      if (inShadow) {
        ASSERT_EQ(shadow, screen.Get(r, c)) << r << "," << c;
      } else if (!inside) {
        ASSERT_EQ(kMarker, screen.Get(r, c)) << r << "," << c;
      } else {
        ASSERT_EQ(0x70, screen.Get(r, c).attr) << r << "," << c;
      }
    }
  }
  EXPECT_EQ(C(218, 0, 7), screen.Get(5, 37));
  EXPECT_EQ(C(191, 0, 7), screen.Get(5, 68));
  EXPECT_EQ(C(192, 0, 7), screen.Get(10, 37));
  EXPECT_EQ(C(217, 0, 7), screen.Get(10, 68));
  // The 30 columns between the corners hold one bracket, 15 characters of title, one bracket and
  // 13 of line.
  EXPECT_EQ("\xB4" "Import / Export" "\xC3" + std::string(13, '\xC4'), RowText(screen, 5, 38, 67));
  EXPECT_EQ(std::string(30, '\xC4'), RowText(screen, 10, 38, 67));
  for (int r = 6; r <= 9; ++r) EXPECT_EQ("\xB3" + std::string(30, ' ') + "\xB3", RowText(screen, r, 37, 68));
  // Colours of the window, cursor after the title.
  EXPECT_EQ(0, screen.Foreground());
  EXPECT_EQ(7, screen.Background());
  EXPECT_EQ(5, screen.CursorRow());
  // The left bracket is at 38, the title from 39 to 53 and the right bracket at 54.
  EXPECT_EQ(55, screen.CursorColumn());
}

TEST_F(PopUpWindowTest, StatusBarExplodesFromTheMiddleInStepsOfThree) {
  FrameRecorder& frames = RecordFrames(pc);
  PopUpWindow(pc, {.top = 22,
                   .left = 1,
                   .bottom = 24,
                   .right = 80,
                   .foreground = Colour::kLightBlue,
                   .background = Colour::kBlue,
                   .layout = WindowLayout::kHeading,
                   .border = BorderStyle::kDouble,
                   .explode = ExplodeMode::kStepsOfThree});
  // Frames grow from column 40 by 3 to each side. The thirteenth reaches 40 - 39 = 1; one more
  // would leave the screen.
  ASSERT_EQ(13u, frames.frames.size());
  for (int f = 0; f < 13; ++f) {
    const TextScreen& frame = frames.frames[f];
    const int left = 40 - 3 * (f + 1), right = 40 + 3 * (f + 1);
    ASSERT_EQ(C(201, 9, 1), frame.Get(22, left)) << "frame " << f;
    ASSERT_EQ(C(187, 9, 1), frame.Get(22, right)) << "frame " << f;
    ASSERT_EQ(C(186, 9, 1), frame.Get(23, left)) << "frame " << f;
    ASSERT_EQ(C(188, 9, 1), frame.Get(24, right)) << "frame " << f;
    ASSERT_EQ(C(' ', 9, 1), frame.Get(23, left + 1)) << "frame " << f;
    // Nothing outside the frame drawn so far.
    if (f == 0) {
      // Tested on the first frame, where these cells are on the screen and still unpainted; by the
      // thirteenth, left - 1 is column 0.
      ASSERT_EQ(kMarker, frame.Get(23, left - 1));
      ASSERT_EQ(kMarker, frame.Get(23, right + 1));
      ASSERT_EQ(kMarker, frame.Get(21, 40));
    }
  }
  // The finished window: a plain three-row double box, the heading separator
  // overwritten by the bottom row, and no shadow.
  EXPECT_EQ("\xC9" + std::string(78, '\xCD') + "\xBB", RowText(screen, 22));
  EXPECT_EQ("\xBA" + std::string(78, ' ') + "\xBA", RowText(screen, 23));
  EXPECT_EQ("\xC8" + std::string(78, '\xCD') + "\xBC", RowText(screen, 24));
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(0x19, screen.Get(23, c).attr);
    EXPECT_EQ(kMarker, screen.Get(25, c));
    EXPECT_EQ(kMarker, screen.Get(21, c));
  }
}

TEST_F(PopUpWindowTest, ProportionalAndSingleStepExplosions) {
  struct Case {
    ExplodeMode mode;
    // Corners of the first frame around the middle column 40. Proportional takes 60 / 10 = 6
    // columns a step, so 34 and 46; steps of three give 37 and 43, single steps 39 and 41.
    int firstLeft, firstRight;
    int lastLeft;  // single steps stop one column short; the window covers it
  };
  // A window of 60 columns over 10 row steps: a proportional step of 6.
  for (const Case& k : {Case{ExplodeMode::kProportional, 34, 46, 10}, Case{ExplodeMode::kStepsOfThree, 37, 43, 10},
                        Case{ExplodeMode::kStepsOfOne, 39, 41, 11}}) {
    TempDir tempDir;
    HeadlessPc other(tempDir.Path());
    FillScreen(other.pc.screen);
    FrameRecorder& frames = RecordFrames(other.pc);
    PopUpWindow(other.pc, {.top = 5,
                           .left = 10,
                           .bottom = 15,
                           .right = 70,
                           .foreground = Colour::kWhite,
                           .background = Colour::kBlue,
                           .explode = k.mode});
    // Stops here when nothing was recorded, because front() and back() on an empty vector are
    // undefined.
    ASSERT_FALSE(frames.frames.empty());
    const TextScreen& first = frames.frames.front();
    // The middle row is 10, and the first frame takes one row on either side, 9 to 11, whatever
    // the mode.
    EXPECT_EQ(C(218, 15, 1), first.Get(9, k.firstLeft)) << "mode " << static_cast<int>(k.mode);
    EXPECT_EQ(C(217, 15, 1), first.Get(11, k.firstRight)) << "mode " << static_cast<int>(k.mode);
    EXPECT_EQ(kMarker, first.Get(10, k.firstLeft - 1)) << "mode " << static_cast<int>(k.mode);
    // Five row steps reach the top at 5, so with single steps the row stands still while the
    // columns go on to 11.
    EXPECT_EQ(C(218, 15, 1), frames.frames.back().Get(5, k.lastLeft)) << "mode " << static_cast<int>(k.mode);
    EXPECT_EQ(C(218, 15, 1), other.pc.screen.Get(5, 10)) << "mode " << static_cast<int>(k.mode);
  }
}

TEST_F(PopUpWindowTest, TitleFitsOnlyWithRoomForItsBrackets) {
  const std::string title28(28, 'T');
  const Window window{
      .top = 5, .left = 5, .bottom = 8, .right = 37, .foreground = Colour::kBlack, .background = Colour::kLightGrey};
  const std::string tooLong = title28 + "X";
  Window titled = window;
  titled.title = tooLong;
  // The line has 31 columns between the corners. With its brackets the 29-character title would
  // fill them all, and it is left out whole rather than cut.
  PopUpWindow(pc, titled);
  EXPECT_EQ(std::string(31, '\xC4'), RowText(screen, 5, 6, 36));
  titled.title = title28;
  // 28 characters and two brackets take 30, leaving one column of line, which is enough.
  PopUpWindow(pc, titled);
  EXPECT_EQ("\xB4" + title28 + "\xC3\xC4", RowText(screen, 5, 6, 36));
}

// A window from its values as plain numbers, out of range or not: top, left,
// bottom, right, foreground, background, layout, border, shadow, its colour,
// explode mode.
Window Numbered(const std::array<int, 11>& n) {
  // The casts carry numbers through without a check, which leaves the correcting to PopUpWindow.
  return {.top = n[0],
          .left = n[1],
          .bottom = n[2],
          .right = n[3],
          .foreground = static_cast<Colour>(n[4]),
          .background = static_cast<Colour>(n[5]),
          .layout = static_cast<WindowLayout>(n[6]),
          .border = static_cast<BorderStyle>(n[7]),
          .shadow = static_cast<ShadowKind>(n[8]),
          .shadowColour = static_cast<Colour>(n[9]),
          .explode = static_cast<ExplodeMode>(n[10])};
}

// A window drawn with values out of range looks exactly like the corrected one.
TEST_F(PopUpWindowTest, ArgumentsOutOfRangeAreCorrected) {
  // clang-format off
  const std::pair<std::array<int, 11>, std::array<int, 11>> cases[] = {
      {{3, 4, 9, 30, 16, 9, 12, 7, 1, 18, 5},    {3, 4, 9, 30, 7, 0, 0, 0, 0, 8, 0}},  // solid, colour 18
      {{3, 4, 9, 30, -1, -2, -1, -1, -5, 8, -1}, {3, 4, 9, 30, 7, 0, 0, 0, 0, 8, 0}},
      {{3, 4, 9, 30, 7, 0, 0, 0, 1, -1, 0},      {3, 4, 9, 30, 7, 0, 0, 0, 0, 8, 0}},  // solid, colour -1
      {{3, 4, 9, 30, 7, 0, 0, 0, 4, 8, 0},       {3, 4, 9, 30, 7, 0, 0, 0, 0, 8, 0}},  // no such shadow
      {{0, -3, 1, 1, 15, 1, 0, 0, 0, 8, 0},      {1, 1, 2, 2, 15, 1, 0, 0, 0, 8, 0}},
  };
  // clang-format on
  for (const auto& [givenNumbers, correctedNumbers] : cases) {
    // In the first pair foreground 16 becomes 7, background 9 becomes 0, and layout, border and
    // explode mode fall back to 0. A solid shadow with colour 18 or -1 is dropped altogether
    // instead of being recoloured. In the last pair the position moves to 1,1 and the bottom and
    // right to 2, one past the top and left.
    Window given = Numbered(givenNumbers), corrected = Numbered(correctedNumbers);
    TempDir dirA, dirB;
    HeadlessPc a(dirA.Path()), b(dirB.Path());
    for (auto* m : {&a, &b}) FillScreen(m->pc.screen);
    given.title = corrected.title = "Title";
    PopUpWindow(a.pc, given);
    PopUpWindow(b.pc, corrected);
    EXPECT_EQ(GoldenText(b.pc.screen), GoldenText(a.pc.screen)) << "foreground " << NumberOf(given.foreground);
    // The final screens would match even if the window had exploded on its way, so the absence of
    // frames is checked separately.
    EXPECT_EQ(0, a.display.frames);
  }
}

// The six border styles side by side, each as four quarters (corners, tees,
// the cross, the title brackets) over a heading, two columns and a footing
// (the inner junctions), to be read against their descriptions.
TEST_F(PopUpWindowTest, SixBorderStyles) {
  for (int style = 0; style < 6; ++style) {
    // Windows are 11 columns wide at a pitch of 13, so two free columns lie between them and the
    // sixth ends at 76.
    const int left = style * 13 + 1;
    const std::string title = "S" + std::to_string(style);
    PopUpWindow(pc, {.top = 1,
                     .left = left,
                     .bottom = 9,
                     .right = left + 10,
                     .foreground = Colour::kWhite,
                     .background = Colour::kBlue,
                     .layout = WindowLayout::kFourQuarters,
                     .border = static_cast<BorderStyle>(style),
                     .title = title});
    PopUpWindow(pc, {.top = 11,
                     .left = left,
                     .bottom = 19,
                     .right = left + 10,
                     .foreground = Colour::kWhite,
                     .background = Colour::kBlue,
                     .layout = WindowLayout::kHeadingColumnsFooting,
                     .border = static_cast<BorderStyle>(style)});
  }
  ExpectGoldenScreen(screen, "window_border_styles");
}

// All ten layouts side by side, to be read against their descriptions.
TEST_F(PopUpWindowTest, TenLayouts) {
  for (int layout = 0; layout < 10; ++layout) {
    // Five to a row, 14 columns wide at a pitch of 16; layout 7 goes to row 13, column 33.
    const int top = layout < 5 ? 1 : 13, left = (layout % 5) * 16 + 1;
    const std::string title = "L" + std::to_string(layout);
    PopUpWindow(pc, {.top = top,
                     .left = left,
                     .bottom = top + 10,
                     .right = left + 13,
                     .foreground = Colour::kWhite,
                     .background = Colour::kBlue,
                     .layout = static_cast<WindowLayout>(layout),
                     .title = title});
  }
  ExpectGoldenScreen(screen, "window_layouts");
}

TEST_F(PopUpWindowTest, ShortWindowsKeepTheLaterRowAssignment) {
  struct Case {
    WindowLayout layout;
    int rows;
    const char* kinds;  // first character of each row
  };
  // A three-row heading window ends as a plain box; in a three-row window
  // with heading and footing the footing separator lands on row 1 and stays.
  const Case cases[] = {
      {WindowLayout::kHeading, 3, "\xDA\xB3\xC0"},     {WindowLayout::kHeadingAndFooting, 3, "\xC3\xB3\xC0"},
      {WindowLayout::kFooting, 4, "\xDA\xC3\xB3\xC0"}, {WindowLayout::kTwoPanes, 4, "\xDA\xB3\xC3\xC0"},
      {WindowLayout::kPlainBox, 2, "\xDA\xC0"},
  };
  for (const Case& k : cases) {
    // Without this, a row left undrawn could pass on the border of the window before it.
    FillScreen(pc.screen);
    PopUpWindow(pc, {.top = 2,
                     .left = 10,
                     .bottom = 1 + k.rows,
                     .right = 20,
                     .foreground = Colour::kWhite,
                     .background = Colour::kBlue,
                     .layout = k.layout});
    std::string kinds;
    // Reads the left border from the top down. With 3 rows the window covers rows 2 to 4 and gives
    // three characters; a separator's left end shows as 0xC3 where a plain side shows 0xB3.
    for (int r = 2; r <= 1 + k.rows; ++r) kinds += static_cast<char>(screen.Get(r, 10).ch);
    EXPECT_EQ(k.kinds, kinds) << "layout " << static_cast<int>(k.layout) << " rows " << k.rows;
  }
}

TEST_F(PopUpWindowTest, SplitDividerSitsLeftOfCentreOnEvenWidths) {
  // (right column, divider column): interior 9 gives 4 + 1 + 4, interior 10 gives 5 + 1 + 4.
  for (auto [right, divider] : {std::pair{20, 15}, std::pair{21, 16}, std::pair{13, 12}}) {
    FillScreen(pc.screen);
    PopUpWindow(pc, {.top = 2,
                     .left = 10,
                     .bottom = 6,
                     .right = right,
                     .foreground = Colour::kWhite,
                     .background = Colour::kBlue,
                     .layout = WindowLayout::kTwoColumns});
    for (int c = 11; c < right; ++c) {
      EXPECT_EQ(c == divider ? 194 : 196, screen.Get(2, c).ch) << right << " " << c;
      EXPECT_EQ(c == divider ? 179 : ' ', screen.Get(4, c).ch) << right << " " << c;
    }
  }
}

TEST_F(PopUpWindowTest, GreyShadowGreysTheCellsItCovers) {
  // Letters change from column to column, so text shifted sideways under the shadow would be
  // noticed.
  for (int c = 1; c <= 80; ++c)
    for (int r = 1; r <= 25; ++r) pc.screen.Put(r, c, Cell{static_cast<Byte>('a' + c % 26), 0x4E});
  PopUpWindow(pc, {.top = 3,
                   .left = 10,
                   .bottom = 6,
                   .right = 20,
                   .foreground = Colour::kWhite,
                   .background = Colour::kBlue,
                   .shadow = ShadowKind::kGrey});
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const bool window = r >= 3 && r <= 6 && c >= 10 && c <= 20;
      const bool shadow = (r >= 4 && r <= 7 && (c == 21 || c == 22)) || (r == 7 && c >= 12 && c <= 22);
      if (window) continue;
      ASSERT_EQ(static_cast<Byte>('a' + c % 26), screen.Get(r, c).ch) << r << "," << c;
      ASSERT_EQ(shadow ? 0x07 : 0x4E, screen.Get(r, c).attr) << r << "," << c;
    }
}

TEST_F(PopUpWindowTest, DimmedShadowDarkensBrightColoursAndKeepsBlink) {
  // attribute under the shadow -> attribute after dimming
  const std::pair<std::uint8_t, std::uint8_t> cases[] = {
      {0x1F, 0x07}, {0x9C, 0x84}, {0x4E, 0x06}, {0x12, 0x02}, {0x87, 0x87}, {0x70, 0x00}, {0xF9, 0x81},
  };
  // In these pairs the result equals before & 0x87: blink and the low three foreground bits stay,
  // while the background and the bright bit go. So 0x9C, blinking light red on blue, becomes 0x84,
  // blinking red on black.
  for (auto [before, after] : cases) {
    FillScreen(pc.screen, Cell{'z', before});
    PopUpWindow(pc, {.top = 3,
                     .left = 10,
                     .bottom = 6,
                     .right = 20,
                     .foreground = Colour::kWhite,
                     .background = Colour::kBlue,
                     .shadow = ShadowKind::kDimmed});
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        const bool window = r >= 3 && r <= 6 && c >= 10 && c <= 20;
        // The side columns stop at the window's last row; the row below runs
        // from two columns in to two columns past the right side.
        const bool shadow = (r >= 4 && r <= 6 && (c == 21 || c == 22)) || (r == 7 && c >= 12 && c <= 22);
        if (window) continue;
        // The plus turns the byte into an int, which prints as a number and not as a character;
        // std::hex stays in force, so row and column come out in hex as well.
        ASSERT_EQ(Cell('z', shadow ? after : before), screen.Get(r, c)) << std::hex << +before << " " << r << "," << c;
      }
  }
}

TEST(CenterText, WritesCentredOrNotAtAll) {
  struct Case {
    int length, left, right;
    // The start is left plus half the spare width, rounded up: 23 characters in columns 20 to 60
    // leave 18 spare and start at 29; 58 in 10 to 70 leave 3 and start at 12. A text that fills
    // the width completely, 41 in 20 to 60, is not written.
    int column;  // 0: nothing written
  };
  const Case cases[] = {
      {23, 20, 60, 29}, {58, 10, 70, 12}, {40, 20, 60, 21}, {41, 20, 60, 0}, {0, 20, 60, 41}, {1, 5, 5, 0},
  };
  for (const Case& k : cases) {
    TempDir dir;
    HeadlessPc machine(dir.Path());
    FillScreen(machine.pc.screen);
    // CenterText is given no colours and writes in the screen's current ones, light red 12 on red
    // 4, so these must be set first.
    machine.pc.screen.SetColors(Colour::kLightRed, Colour::kRed);
    std::string text;
    for (int i = 0; i < k.length; ++i) text += static_cast<char>('A' + i % 26);
    CenterText(machine.pc, text, 12, k.left, k.right);
    for (int c = 1; c <= 80; ++c) {
      // With length 0 the range is empty although column is not 0, so the whole row must still
      // hold the marker.
      const bool written = k.column && c >= k.column && c < k.column + k.length;
      const Cell expected = written ? C(text[c - k.column], 12, 4) : kMarker;
      ASSERT_EQ(expected, machine.pc.screen.Get(12, c)) << k.length << " " << k.left << "-" << k.right << " column " << c;
    }
  }
}

}  // namespace
