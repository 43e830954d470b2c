// The PC's colours in xterm.js with its default theme, where the terminal
// says 256 colours and nothing says 24 bits: the sixteen theme colours are
// not the PC's (its light grey is near white), the fixed 256 are.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "e2e/xterm_js.h"
#include "support/test_support.h"

// The menus' entries read in xterm.js as on the PC's own screen: white on
// light grey, and the highlighted one white on black.
TEST(ThemeColoursEndToEnd, MenusInXtermJsKeepThePcsColours) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  PtyTerminal terminal({.directory = dir.Path()});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  terminal.Type("c");
  ASSERT_TRUE(terminal.WaitForText(kGeneralSettings)) << terminal.ScreenUtf8();
  terminal.Pump(std::chrono::milliseconds(300));  // the window has unfolded
  const auto xterm = XtermScreen::Show(terminal.Output(), terminal.Rows(), terminal.Columns(),
                                       XtermScreenshotDirectory() / "configure_menu.png");
  ASSERT_TRUE(xterm);
  for (const char* entry : {"Add/Edit Ad Categories", "General Settings", "Quit Program", "onfigure", "elp"}) {
    const auto colours = MeasureText(terminal, *xterm, entry);
    ASSERT_TRUE(colours) << entry << "\n" << terminal.ScreenUtf8();
    std::cout << "contrast\t" << Describe(*colours) << "\n";
    EXPECT_TRUE(colours->pcColours) << Describe(*colours);
    EXPECT_GE(colours->contrast, colours->pcContrast * 0.9) << Describe(*colours);
  }
  // The highlight, white on black.
  EXPECT_GE(MeasureText(terminal, *xterm, "Add/Edit Ad Categories")->contrast, 4.5);
  terminal.Type(term_keys::kEsc);
  ASSERT_TRUE(terminal.WaitForTextGone(kGeneralSettings)) << terminal.ScreenUtf8();
  QuitFromHelpMenu(terminal);
}
