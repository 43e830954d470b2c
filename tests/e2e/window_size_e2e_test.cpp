// Terminals of the sizes operators have: 80 x 24 windows, panes that ignore
// resize requests, windows that grow for the tall screens and come back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/layouts.h"
#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/records.h"
#include "support/test_support.h"

namespace {

constexpr const char* kShiftUp = "\x1b[1;2A";
constexpr const char* kShiftDown = "\x1b[1;2B";
constexpr const char* kShiftPageUp = "\x1b[5;2~";
constexpr const char* kShiftPageDown = "\x1b[6;2~";
// As xterm.js sends them; it keeps the shifted page keys for its scrollback.
constexpr const char* kAltUp = "\x1b[1;3A";
constexpr const char* kAltDown = "\x1b[1;3B";
constexpr const char* kAltPageUp = "\x1b[5;3~";
constexpr const char* kAltPageDown = "\x1b[6;3~";
constexpr const char* kShiftHome = "\x1b[1;2H";
constexpr const char* kShiftEnd = "\x1b[1;2F";

// A wheel notch over the middle of the window (SGR mouse).
std::string WheelUp() { return "\x1b[<64;40;10M"; }
std::string WheelDown() { return "\x1b[<65;40;10M"; }

// An 80 x 24 window (xterm, GNOME Terminal, PuTTY) and a tmux pane under
// its status line work: the program asks for the 25th row and, where the
// window stays as it is, shows the screen through the view, which the
// operator can move a row or a page at a time.
TEST(WindowSizeEndToEnd, RunsInTwentyFourRows) {
  const struct {
    const char* name;
    int rows;
    Wrapper wrapper;
    std::vector<std::pair<int, int>> requests;  // as the emulator sees them
  } cases[] = {
      {"80 x 24", 24, {}, {{25, 80}}},
      {"a tmux pane in 25 rows", 25, InTmux(MultiplexerName("pane")), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PrepareDemoDirectory(dir.Path());
    PtyTerminal terminal({.directory = dir.Path(), .rows = c.rows, .wrapper = c.wrapper});
    ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
    EXPECT_EQ(terminal.SizesRequested(), c.requests);
    const std::string secondRow = terminal.RowText(2);
    const std::string lastRow = terminal.RowText(24);

    terminal.Type(kShiftPageDown);
    ASSERT_TRUE(terminal.WaitForTextAt(22, 2, kStatusLine)) << terminal.ScreenUtf8();
    EXPECT_EQ(terminal.RowText(1), secondRow);
    EXPECT_EQ(terminal.RowText(23), lastRow);
    terminal.Type(kShiftUp);
    ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
    terminal.Type(kShiftDown);
    ASSERT_TRUE(terminal.WaitForTextAt(22, 2, kStatusLine)) << terminal.ScreenUtf8();
    terminal.Type(kShiftPageUp);
    ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();

    // The menus work as in 25 rows.
    QuitFromHelpMenu(terminal);
  }
}

// A window that follows the requests grows to 25 rows at the start, to 43
// for the settings form, back to 25 when the form closes and to its first
// 24 rows when the program ends.
TEST(WindowSizeEndToEnd, AWindowGrownForATallScreenIsAskedBack) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  PtyTerminal terminal({.directory = dir.Path(), .rows = 24, .followSizeRequests = true});
  OpenGeneralSettings(terminal);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Rows() == 43; })) << terminal.ScreenUtf8();
  ASSERT_TRUE(terminal.WaitForText(" Title :")) << terminal.ScreenUtf8();
  EXPECT_EQ(terminal.RowShowing(kPegasusField), 6);
  terminal.Type(term_keys::kEsc);
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Rows() == 25; })) << terminal.ScreenUtf8();
  QuitFromHelpMenu(terminal);
  EXPECT_EQ(terminal.SizesRequested(), (std::vector<std::pair<int, int>>{{25, 80}, {43, 80}, {25, 80}, {24, 80}}));
}

// In a 25-row window that keeps its size the 43-row form opens at its top
// with its first field, and the 50-row record screen, which waits at its
// bar near the bottom, can be scrolled up to its first rows by keys and by
// the wheel.
TEST(WindowSizeEndToEnd, TheHiddenPartsOfTallScreensCanBeReached) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path(), {.config = DemoConfig(true, false)});
  using R = CustomerRecord;
  WriteRecords(dir / kCustomerFile, std::vector{Ad({{R::Validated, "NO"}, {R::AdName, "Alpha Boats"},
                                                    {R::City, "Alphaville"}, {R::Category, "Boats"}})});
  PtyTerminal terminal({.directory = dir.Path()});
  OpenGeneralSettings(terminal);
  EXPECT_EQ(terminal.RowShowing(kPegasusField), 6) << terminal.ScreenUtf8();
  terminal.Type(term_keys::kEsc);
  BrowseFromTheFirstCustomer(terminal);
  ASSERT_TRUE(terminal.WaitForText(" Validate ")) << terminal.ScreenUtf8();
  EXPECT_EQ(terminal.RowShowing("Record #"), 0) << terminal.ScreenUtf8();

  terminal.Type(kShiftPageUp);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowShowing("Record #:  1") == 3; })) << terminal.ScreenUtf8();
  EXPECT_NE(terminal.RowShowing("Alpha Boats"), 0) << terminal.ScreenUtf8();
  terminal.Type(kShiftPageDown);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowShowing(" Validate ") != 0; })) << terminal.ScreenUtf8();
  for (int notch = 0; notch < 9; ++notch) terminal.Type(WheelUp());
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowShowing("Record #:  1") == 3; })) << terminal.ScreenUtf8();
  terminal.Type(WheelDown());
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowShowing("Record #:  1") == 0; })) << terminal.ScreenUtf8();

  // The second pair, and the two ends of the screen.
  terminal.Type(kAltPageUp);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowShowing("Record #:  1") == 3; })) << terminal.ScreenUtf8();
  terminal.Type(kAltDown);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowShowing("Record #:  1") == 2; })) << terminal.ScreenUtf8();
  terminal.Type(kAltUp);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowShowing("Record #:  1") == 3; })) << terminal.ScreenUtf8();
  terminal.Type(kAltPageDown);  // a page from the top: the last rows
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowShowing(" Validate ") != 0; })) << terminal.ScreenUtf8();
  const int barAtTheBottom = terminal.RowShowing(" Validate ");
  terminal.Type(kShiftHome);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowShowing("Record #:  1") == 3; })) << terminal.ScreenUtf8();
  terminal.Type(kShiftEnd);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowShowing(" Validate ") == barAtTheBottom; }))
      << terminal.ScreenUtf8();

  // The bar still takes its keys; the main screen comes back whole.
  terminal.Type("Q");
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  QuitFromHelpMenu(terminal);
}

}  // namespace
