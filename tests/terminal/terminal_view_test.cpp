#include "terminal/terminal_view.h"

#include <gtest/gtest.h>

TEST(TerminalView, ScrollsOnlyAsFarAsTheFocusNeeds) {
  const struct {
    int top, focus, screenRows, viewRows, expected;
  } cases[] = {
      {1, 10, 25, 30, 1},   // the terminal holds it all
      {1, 30, 50, 30, 1},   // in view already
      {1, 31, 50, 30, 2},   // one row below
      {1, 50, 50, 30, 21},  // the last row
      {21, 5, 50, 30, 5},   // above the view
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

TEST(TerminalView, TooSmallTerminalGetsTheRequest) {
  EXPECT_TRUE(TerminalTooSmall(24, 80));
  EXPECT_TRUE(TerminalTooSmall(25, 79));
  EXPECT_FALSE(TerminalTooSmall(25, 80));
  const Frame frame = TooSmallFrame(20, 60);
  std::string text;
  for (int row = 1; row <= frame.rows; ++row)
    for (int column = 1; column <= frame.columns; ++column) text += static_cast<char>(frame.At(row, column).ch);
  EXPECT_NE(text.find("80 columns and 25 rows"), std::string::npos);
  EXPECT_NE(text.find("60 x 20"), std::string::npos);
}
