#include "terminal/terminal_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

TEST(TerminalView, ScrollsOnlyAsFarAsTheFocusNeeds) {
  const struct {
    int top, focus, screenRows, viewRows, expected;
  } cases[] = {
      {1, 10, 25, 30, 1},   // the terminal holds it all
      {1, 30, 50, 30, 1},   // in view already
      {1, 31, 50, 30, 2},   // one row below
      {1, 50, 50, 30, 21},  // the last row
      {21, 5, 50, 30, 1},   // above the view, within the first rows: the top
      {30, 15, 50, 10, 15}, // above the view, further down
      {21, 40, 50, 30, 21}, // stays put
      {40, 45, 43, 30, 14}, // clamped after a mode change
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScrollTop(c.top, c.focus, c.screenRows, c.viewRows), c.expected)
        << c.top << " " << c.focus << " " << c.screenRows << " " << c.viewRows;
}

TEST(TerminalView, ShowsTheScrolledRowsAndCursor) {
  TextScreen screen;
  screen.SetMode(50);
  screen.Move(45, 3);
  screen.Write("Name");
  ViewState view;
  view.top = 21;
  const Frame frame = ComposeFrame(screen, 30, view);
  ASSERT_EQ(frame.rows, 30);
  EXPECT_EQ(frame.At(25, 3).ch, 'N');
  EXPECT_TRUE(frame.cursorVisible);
  EXPECT_EQ(frame.cursorRow, 25);
  EXPECT_EQ(frame.cursorColumn, 7);
  view.top = 1;
  EXPECT_FALSE(ComposeFrame(screen, 30, view).cursorVisible);
}

// The view follows the focus until the operator moves it, and stays where
// the operator put it until the focus moves, the mode changes, or a key is
// typed into a field.
TEST(TerminalView, OperatorScrollingHoldsUntilTheFocusMoves) {
  const struct {
    const char* name;
    ViewFollow before;
    ViewEvents events;
    ViewFollow after;
  } cases[] = {
      {"follows the focus down", {1}, {.focusRow = 46, .screenRows = 50}, {22}},
      {"scrolled up a page", {22}, {.focusRow = 46, .screenRows = 50, .scrollRows = -25}, {1, true, 46, 50}},
      {"not past the top", {5}, {.focusRow = 46, .screenRows = 50, .scrollRows = -25}, {1, true, 46, 50}},
      {"not past the end", {20}, {.focusRow = 46, .screenRows = 50, .scrollRows = 9}, {26, true, 46, 50}},
      {"stays while the focus waits", {1, true, 46, 50}, {.focusRow = 46, .screenRows = 50}, {1, true, 46, 50}},
      {"a key at a hidden cursor", {1, true, 46, 50}, {.focusRow = 46, .screenRows = 50, .keyTyped = true},
       {1, true, 46, 50}},
      {"a key typed into a field", {1, true, 46, 50},
       {.focusRow = 46, .cursorVisible = true, .screenRows = 50, .keyTyped = true}, {22}},
      {"the focus moves", {1, true, 46, 50}, {.focusRow = 47, .screenRows = 50}, {23}},
      {"the mode changes", {10, true, 20, 50}, {.focusRow = 20, .screenRows = 43}, {10}},
      {"a screen that fits does not scroll", {1}, {.focusRow = 20, .screenRows = 25, .scrollRows = 3}, {1}},
      {"24 rows for 25", {1}, {.focusRow = 25, .screenRows = 25, .viewRows = 24}, {2}},
  };
  for (const auto& c : cases) EXPECT_EQ(NextView(c.before, c.events), c.after) << c.name;
}

// The window grows for what is shown and is asked back to what it was.
TEST(TerminalView, WindowIsAskedToGrowAndBack) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> shown;  // rows wanted, terminal rows then
    std::vector<std::optional<int>> asked;
    int found;
  } cases[] = {
      {"24 rows: 25, then 43 and back", {{25, 24}, {25, 25}, {43, 25}, {43, 43}, {25, 43}},
       {25, std::nullopt, 43, std::nullopt, 25}, 24},
      {"a tall window is left alone", {{25, 60}, {43, 60}, {50, 60}, {25, 60}}, {{}, {}, {}, {}}, 0},
      {"30 rows: back to 30, not 25", {{25, 30}, {43, 30}, {25, 43}}, {{}, 43, 30}, 30},
      {"a window that ignores it: asked again", {{25, 24}, {43, 24}, {25, 24}}, {25, 43, 25}, 24},
      {"the operator's own resize stands", {{25, 24}, {25, 40}, {25, 40}}, {25, {}, {}}, 24},
  };
  for (const auto& c : cases) {
    WindowRows window;
    std::vector<std::optional<int>> asked;
    for (const auto& [wanted, rows] : c.shown) asked.push_back(RowsToAskFor(window, wanted, rows));
    EXPECT_EQ(asked, c.asked) << c.name;
    EXPECT_EQ(window.found, c.found) << c.name;
  }
}

TEST(TerminalView, TooSmallTerminalGetsTheRequest) {
  EXPECT_TRUE(TerminalTooSmall(19, 80));
  EXPECT_TRUE(TerminalTooSmall(25, 79));
  EXPECT_FALSE(TerminalTooSmall(20, 80));
  EXPECT_FALSE(TerminalTooSmall(24, 80));
  const Frame frame = TooSmallFrame(20, 60);
  std::string text;
  for (int row = 1; row <= frame.rows; ++row)
    for (int column = 1; column <= frame.columns; ++column) text += static_cast<char>(frame.At(row, column).ch);
  EXPECT_NE(text.find("80 columns and 20 rows"), std::string::npos);
  EXPECT_NE(text.find("60 x 20"), std::string::npos);
}

// The view keys as terminals send them (xterm's modifier parameters, which
// xterm.js, VTE and libvterm send alike): Shift or Alt with the arrows and
// the page keys, Shift with Home and End. The same keys without a modifier,
// with Ctrl, or with another one are the program's.
TEST(TerminalView, ViewKeysAsTerminalsSendThem) {
  const struct {
    const char* bytes;
    ViewMove move;
  } cases[] = {
      {"\x1b[1;2A", ViewMove::kRowUp},  {"\x1b[1;2B", ViewMove::kRowDown},
      {"\x1b[5;2~", ViewMove::kPageUp}, {"\x1b[6;2~", ViewMove::kPageDown},
      {"\x1b[1;3A", ViewMove::kRowUp},  {"\x1b[1;3B", ViewMove::kRowDown},
      {"\x1b[5;3~", ViewMove::kPageUp}, {"\x1b[6;3~", ViewMove::kPageDown},
      {"\x1b[1;2H", ViewMove::kTop},    {"\x1b[1;2F", ViewMove::kBottom},
      {"\x1b[A", ViewMove::kNone},      {"\x1b[5~", ViewMove::kNone},
      {"\x1b[H", ViewMove::kNone},      {"\x1b[1;5A", ViewMove::kNone},
      {"\x1b[5;5~", ViewMove::kNone},   {"\x1b[1;4A", ViewMove::kNone},
      {"\x1b[1;3H", ViewMove::kNone},   {"\x1b[1;2C", ViewMove::kNone},
      {"A", ViewMove::kNone},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder;
    decoder.Feed(c.bytes, std::chrono::milliseconds(0));
    const DecodedKey key = decoder.Take(std::chrono::milliseconds(0));
    ASSERT_FALSE(key.key.empty()) << c.bytes + 1;
    EXPECT_EQ(ViewMoveForKey(key), c.move) << c.bytes + 1;
  }
}
