#include "ui/popup_window.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/headless.h"
#include "support/test_support.h"
#include "ui/screen_checks.h"

namespace {

using Byte = unsigned char;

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
  PopUpWindow(pc, 5, 37, 10, 68, 0, 7, 0, 0, 8, 0, "Import / Export");
  const Cell shadow = C(219, 8, 0);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool inside = r >= 5 && r <= 10 && c >= 37 && c <= 68;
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
  EXPECT_EQ("\xB4" "Import / Export" "\xC3" + std::string(13, '\xC4'), RowText(screen, 5, 38, 67));
  EXPECT_EQ(std::string(30, '\xC4'), RowText(screen, 10, 38, 67));
  for (int r = 6; r <= 9; ++r) EXPECT_EQ("\xB3" + std::string(30, ' ') + "\xB3", RowText(screen, r, 37, 68));
  // Colours of the window, cursor after the title.
  EXPECT_EQ(0, screen.Foreground());
  EXPECT_EQ(7, screen.Background());
  EXPECT_EQ(5, screen.CursorRow());
  EXPECT_EQ(55, screen.CursorColumn());
}

TEST_F(PopUpWindowTest, StatusBarExplodesFromTheMiddleInStepsOfThree) {
  FrameRecorder& frames = RecordFrames(pc);
  PopUpWindow(pc, 22, 1, 24, 80, 9, 1, 2, 1, -1, 2, "");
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
    int mode;
    int firstLeft, firstRight;
    int lastLeft;  // single steps stop one column short; the window covers it
  };
  // A window of 60 columns over 10 row steps: a proportional step of 6.
  for (const Case& k : {Case{1, 34, 46, 10}, Case{2, 37, 43, 10}, Case{3, 39, 41, 11}}) {
    TempDir tempDir;
    HeadlessPc other(tempDir.Path());
    FillScreen(other.pc.screen);
    FrameRecorder& frames = RecordFrames(other.pc);
    PopUpWindow(other.pc, 5, 10, 15, 70, 15, 1, 0, 0, -1, k.mode, "");
    ASSERT_FALSE(frames.frames.empty());
    const TextScreen& first = frames.frames.front();
    EXPECT_EQ(C(218, 15, 1), first.Get(9, k.firstLeft)) << "mode " << k.mode;
    EXPECT_EQ(C(217, 15, 1), first.Get(11, k.firstRight)) << "mode " << k.mode;
    EXPECT_EQ(kMarker, first.Get(10, k.firstLeft - 1)) << "mode " << k.mode;
    EXPECT_EQ(C(218, 15, 1), frames.frames.back().Get(5, k.lastLeft)) << "mode " << k.mode;
    EXPECT_EQ(C(218, 15, 1), other.pc.screen.Get(5, 10)) << "mode " << k.mode;
  }
}

TEST_F(PopUpWindowTest, TitleFitsOnlyWithRoomForItsBrackets) {
  const std::string title28(28, 'T');
  PopUpWindow(pc, 5, 5, 8, 37, 0, 7, 0, 0, -1, 0, title28 + "X");
  EXPECT_EQ(std::string(31, '\xC4'), RowText(screen, 5, 6, 36));
  PopUpWindow(pc, 5, 5, 8, 37, 0, 7, 0, 0, -1, 0, title28);
  EXPECT_EQ("\xB4" + title28 + "\xC3\xC4", RowText(screen, 5, 6, 36));
}

struct Arguments {
  double top, left, bottom, right;
  int foreground, background, layout, style, shadow, explode;
};

// A window drawn with bad arguments looks exactly like the corrected one.
TEST_F(PopUpWindowTest, ArgumentsOutOfRangeAreCorrected) {
  const std::pair<Arguments, Arguments> cases[] = {
      {{3, 4, 9, 30, 16, 9, 12, 7, 18, 5}, {3, 4, 9, 30, 7, 0, 0, 0, -1, 0}},
      {{3, 4, 9, 30, -1, -2, -1, -1, -5, -1}, {3, 4, 9, 30, 7, 0, 0, 0, -1, 0}},
      {{0, -3, 1, 1, 15, 1, 0, 0, -1, 0}, {1, 1, 2, 2, 15, 1, 0, 0, -1, 0}},
  };
  for (const auto& [given, corrected] : cases) {
    TempDir dirA, dirB;
    HeadlessPc a(dirA.Path()), b(dirB.Path());
    for (auto* m : {&a, &b}) FillScreen(m->pc.screen);
    auto draw = [](Pc& target, const Arguments& x) {
      PopUpWindow(target, x.top, x.left, x.bottom, x.right, x.foreground, x.background, x.layout, x.style, x.shadow,
                  x.explode, "Title");
    };
    draw(a.pc, given);
    draw(b.pc, corrected);
    EXPECT_EQ(GoldenText(b.pc.screen), GoldenText(a.pc.screen)) << "foreground " << given.foreground;
    EXPECT_EQ(0, a.display.frames);
  }
}

// Expected codes of every style, role by role.
struct StyleCodes {
  Byte topLeft, topRight, bottomLeft, bottomRight, vertical, horizontal, leftTee, rightTee, topTee, bottomTee, cross,
      innerVertical, innerHorizontal, innerDown, innerUp, titleLeft, titleRight;
};
const StyleCodes kStyles[] = {
    {218, 191, 192, 217, 179, 196, 195, 180, 194, 193, 197, 179, 196, 194, 193, 180, 195},
    {201, 187, 200, 188, 186, 205, 204, 185, 203, 202, 206, 186, 205, 203, 202, 181, 198},
    {214, 183, 211, 189, 186, 196, 199, 182, 210, 208, 215, 186, 196, 210, 208, 180, 195},
    {213, 184, 212, 190, 179, 205, 198, 181, 209, 207, 216, 179, 205, 209, 207, 181, 198},
    {201, 187, 200, 188, 186, 205, 199, 182, 209, 207, 197, 179, 196, 194, 193, 181, 198},
    {218, 191, 192, 217, 179, 196, 198, 181, 210, 208, 206, 186, 205, 203, 202, 180, 195},
};

TEST_F(PopUpWindowTest, EveryBorderStyleUsesItsCharacters) {
  for (int style = 0; style < 6; ++style) {
    const StyleCodes& s = kStyles[style];
    // Four quarters over rows 1-9, columns 1-11: divider in column 6, separator on row 5.
    PopUpWindow(pc, 1, 1, 9, 11, 15, 1, 6, style, -1, 0, "ab");
    const Byte quarters[][3] = {
        {1, 1, s.topLeft},   {1, 11, s.topRight},   {9, 1, s.bottomLeft}, {9, 11, s.bottomRight},
        {3, 1, s.vertical},  {9, 3, s.horizontal},  {5, 1, s.leftTee},    {5, 11, s.rightTee},
        {1, 6, s.topTee},    {9, 6, s.bottomTee},   {5, 6, s.cross},      {3, 6, s.innerVertical},
        {5, 3, s.innerHorizontal}, {1, 2, s.titleLeft}, {1, 5, s.titleRight}, {3, 3, ' '},
    };
    for (const auto& [r, c, ch] : quarters) EXPECT_EQ(ch, screen.Get(r, c).ch) << "style " << style << " " << +r << "," << +c;
    // Heading, two columns, footing over rows 11-19: junctions on rows 13 and 17.
    PopUpWindow(pc, 11, 1, 19, 11, 15, 1, 9, style, -1, 0, "");
    EXPECT_EQ(s.innerDown, screen.Get(13, 6).ch) << "style " << style;
    EXPECT_EQ(s.innerUp, screen.Get(17, 6).ch) << "style " << style;
    EXPECT_EQ(' ', screen.Get(12, 6).ch) << "style " << style;
    EXPECT_EQ(s.innerVertical, screen.Get(15, 6).ch) << "style " << style;
  }
}

// All ten layouts side by side, to be read against their descriptions.
TEST_F(PopUpWindowTest, TenLayouts) {
  for (int layout = 0; layout < 10; ++layout) {
    const int top = layout < 5 ? 1 : 13, left = (layout % 5) * 16 + 1;
    PopUpWindow(pc, top, left, top + 10, left + 13, 15, 1, layout, 0, -1, 0, "L" + std::to_string(layout));
  }
  ExpectGoldenScreen(screen, "window_layouts");
}

TEST_F(PopUpWindowTest, ShortWindowsKeepTheLaterRowAssignment) {
  struct Case {
    int layout;
    int rows;
    const char* kinds;  // first character of each row
  };
  // A three-row heading window ends as a plain box; in a three-row window
  // with heading and footing the footing separator lands on row 1 and stays.
  const Case cases[] = {
      {2, 3, "\xDA\xB3\xC0"},
      {1, 3, "\xC3\xB3\xC0"},
      {3, 4, "\xDA\xC3\xB3\xC0"},
      {5, 4, "\xDA\xB3\xC3\xC0"},
      {0, 2, "\xDA\xC0"},
  };
  for (const Case& k : cases) {
    FillScreen(pc.screen);
    PopUpWindow(pc, 2, 10, 1 + k.rows, 20, 15, 1, k.layout, 0, -1, 0, "");
    std::string kinds;
    for (int r = 2; r <= 1 + k.rows; ++r) kinds += static_cast<char>(screen.Get(r, 10).ch);
    EXPECT_EQ(k.kinds, kinds) << "layout " << k.layout << " rows " << k.rows;
  }
}

TEST_F(PopUpWindowTest, SplitDividerSitsLeftOfCentreOnEvenWidths) {
  // (right column, divider column): interior 9 gives 4 + 1 + 4, interior 10 gives 5 + 1 + 4.
  for (auto [right, divider] : {std::pair{20, 15}, std::pair{21, 16}, std::pair{13, 12}}) {
    FillScreen(pc.screen);
    PopUpWindow(pc, 2, 10, 6, right, 15, 1, 4, 0, -1, 0, "");
    for (int c = 11; c < right; ++c) {
      EXPECT_EQ(c == divider ? 194 : 196, screen.Get(2, c).ch) << right << " " << c;
      EXPECT_EQ(c == divider ? 179 : ' ', screen.Get(4, c).ch) << right << " " << c;
    }
  }
}

TEST_F(PopUpWindowTest, GreyShadowGreysTheCellsItCovers) {
  for (int c = 1; c <= 80; ++c)
    for (int r = 1; r <= 25; ++r) pc.screen.Put(r, c, Cell{static_cast<Byte>('a' + c % 26), 0x4E});
  PopUpWindow(pc, 3, 10, 6, 20, 15, 1, 0, 0, 16, 0, "");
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
  for (auto [before, after] : cases) {
    FillScreen(pc.screen, Cell{'z', before});
    PopUpWindow(pc, 3, 10, 6, 20, 15, 1, 0, 0, 17, 0, "");
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        const bool window = r >= 3 && r <= 6 && c >= 10 && c <= 20;
        // The side columns stop at the window's last row; the row below runs
        // from two columns in to two columns past the right side.
        const bool shadow = (r >= 4 && r <= 6 && (c == 21 || c == 22)) || (r == 7 && c >= 12 && c <= 22);
        if (window) continue;
        ASSERT_EQ(Cell('z', shadow ? after : before), screen.Get(r, c)) << std::hex << +before << " " << r << "," << c;
      }
  }
}

TEST(CenterText, WritesCentredOrNotAtAll) {
  struct Case {
    int length, left, right;
    int column;  // 0: nothing written
  };
  const Case cases[] = {
      {23, 20, 60, 29}, {58, 10, 70, 12}, {40, 20, 60, 21}, {41, 20, 60, 0}, {0, 20, 60, 41}, {1, 5, 5, 0},
  };
  for (const Case& k : cases) {
    TempDir dir;
    HeadlessPc machine(dir.Path());
    FillScreen(machine.pc.screen);
    machine.pc.screen.SetColors(12, 4);
    std::string text;
    for (int i = 0; i < k.length; ++i) text += static_cast<char>('A' + i % 26);
    CenterText(machine.pc, text, 12, k.left, k.right);
    for (int c = 1; c <= 80; ++c) {
      const bool written = k.column && c >= k.column && c < k.column + k.length;
      const Cell expected = written ? C(text[c - k.column], 12, 4) : kMarker;
      ASSERT_EQ(expected, machine.pc.screen.Get(12, c)) << k.length << " " << k.left << "-" << k.right << " column " << c;
    }
  }
}

}  // namespace
