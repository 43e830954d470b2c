// The PC's colours in xterm.js with its default theme. Where the terminal
// says 256 colours and nothing says 24 bits, the fixed colours 16 to 255 are
// sent, never the theme's sixteen (its light grey is near white), and text
// that would not read in them gets a colour that does; with 24 bits, the
// PC's own RGB.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "e2e/xterm_js.h"
#include "support/test_support.h"
#include "terminal/fixed_colours.h"

namespace {

// The main screen with the Configure menu open.
void OpenConfigureMenu(PtyTerminal& terminal) {
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  terminal.Type("c");
  ASSERT_TRUE(terminal.WaitForText(kGeneralSettings)) << terminal.ScreenUtf8();
  terminal.Pump(std::chrono::milliseconds(300));  // the window has unfolded
}

}  // namespace

// The menu bar's titles and the open menu's entries read at 4.5:1 or more
// in 256 colours (on the PC white on light grey is 2.32:1), and so does
// every other text of the screen; in 24 bits every cell has the PC's RGB.
TEST(ThemeColoursEndToEnd, MenusReadInXtermJs) {
  TempDir pcDir, fixedDir;
  PrepareDemoDirectory(pcDir.Path());
  PrepareDemoDirectory(fixedDir.Path());
  PtyTerminal pc({.directory = pcDir.Path(), .trueColor = true});
  PtyTerminal fixed({.directory = fixedDir.Path()});
  ASSERT_NO_FATAL_FAILURE(OpenConfigureMenu(pc));
  ASSERT_NO_FATAL_FAILURE(OpenConfigureMenu(fixed));
  ASSERT_EQ(fixed.ScreenText(), pc.ScreenText());
  const auto screens = ShowInXtermJs(pc, fixed, "configure_menu");
  ASSERT_TRUE(screens);

  for (const CellColours& cell : TextCells(pc, screens->in24Bits)) ExpectPcRgb(cell);
  const std::vector<CellColours> screen = TextCells(pc, screens->in256);
  for (const CellColours& cell : screen) ExpectLegibleFixedColours(cell);
  std::vector<CellColours> menus;
  for (const char* text : {"Configure", "Web Maintenance", "Import / Export", "Accounting", "Help",
                           "Add/Edit Ad Categories", "General Settings", "Quit Program"}) {
    const std::vector<CellColours> cells = TextCellsOf(pc, screens->in256, text);
    ASSERT_EQ(cells.size(), std::string(text).size() - std::count(text, text + std::strlen(text), ' ')) << text;
    for (const CellColours& cell : cells) EXPECT_GE(ContrastRatio(cell.fg, cell.bg), kLegibleContrast) << text;
    menus.insert(menus.end(), cells.begin(), cells.end());
  }
  std::cout << "menus in 256 colours\n" << DescribePairs(menus) << "the whole screen\n" << DescribePairs(screen);

  for (PtyTerminal* terminal : {&pc, &fixed}) {
    terminal->Type(term_keys::kEsc);
    ASSERT_TRUE(terminal->WaitForTextGone(kGeneralSettings)) << terminal->ScreenUtf8();
    QuitFromHelpMenu(*terminal);
  }
}
