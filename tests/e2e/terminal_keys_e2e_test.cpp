#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "data/layouts.h"
#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {


// The Pegasus Mail path field begins with `text` (its frame's left edge is ║).
bool PathFieldShows(const PtyTerminal& terminal, const std::string& text) {
  for (int row = 1; row <= terminal.Rows(); ++row) {
    const std::string line = terminal.RowText(row);
    const std::size_t label = line.find(kPegasusField);
    if (label != std::string::npos) return line.find("\xba" + text, label) != std::string::npos;
  }
  return false;
}

std::string OldMouseReport(int code, int row, int column) {
  return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(32 + column) +
         static_cast<char>(32 + row);
}

}  // namespace

// Terminals whose names the terminal database of Debian 12 lacks start with
// xterm's entry: the menus open, move and close with its keys.
TEST(TerminalKeysEndToEnd, UnknownTerminalNamesStartWithTheFallbackEntry) {
  for (const char* term : {"xterm-kitty", "foot", "xterm-ghostty", "wezterm", "no-such-terminal"}) {
    TempDir dir;
    PrepareDemoDirectory(dir.Path());
    PtyTerminal terminal({.directory = dir.Path(), .term = term});
    ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << term << "\n" << terminal.ScreenUtf8();
    terminal.Type("c");
    ASSERT_TRUE(terminal.WaitForTextAt(8, 6, kGeneralSettings)) << term;
    terminal.Type(term_keys::kEsc);
    ASSERT_TRUE(terminal.WaitForTextGone(kGeneralSettings)) << term;
    QuitFromHelpMenu(terminal);
  }
}

// VT220-style keyboards send Find and Select for Home and End, and
// terminals do so under these entries; the field editor gets Home and End.
TEST(TerminalKeysEndToEnd, FindAndSelectAreHomeAndEnd) {
  for (const char* term : {"vt220", "vt320", "rxvt", "gnome"}) {
    TempDir dir;
    PrepareDemoDirectory(dir.Path());
    PtyTerminal terminal({.directory = dir.Path(), .term = term});
    OpenGeneralSettings(terminal);
    terminal.Type("pmail");
    terminal.Type("\x1b[1~");  // Find
    terminal.Type("X");
    terminal.Type("\x1b[4~");  // Select
    terminal.Type("Y");
    ASSERT_TRUE(terminal.WaitUntil([&] { return PathFieldShows(terminal, "XmailY "); }))
        << term << "\n" << terminal.ScreenUtf8();
  }
}

// A mouse report of the old encoding is decoded as a click, or dropped,
// but never typed into a field.
TEST(TerminalKeysEndToEnd, OldMouseReportsAreClicksNeverText) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path(), {.config = DemoConfig(true, false)});
  PtyTerminal terminal({dir.Path()});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  // A left click on the Import / Export title opens its menu.
  terminal.Type(OldMouseReport(0, 3, 40) + OldMouseReport(3, 3, 40));
  ASSERT_TRUE(terminal.WaitForText("Scan")) << terminal.ScreenUtf8();
  terminal.Type(term_keys::kEsc);
  ASSERT_TRUE(terminal.WaitForTextGone("Scan"));

  OpenGeneralSettings(terminal);
  terminal.Type("ab");
  // Reports away from anything clickable: a press, a release, a wheel notch.
  terminal.Type(OldMouseReport(0, 20, 70) + OldMouseReport(3, 20, 70) + OldMouseReport(64, 20, 70));
  terminal.Type("cd");
  ASSERT_TRUE(terminal.WaitUntil([&] { return PathFieldShows(terminal, "abcd "); })) << terminal.ScreenUtf8();
}

// An arrow key whose bytes come 80 ms apart is still the arrow: the form
// goes on to the next field and saves what was typed.
TEST(TerminalKeysEndToEnd, ASlowLinkDeliversArrowKeysWhole) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path(), {.config = DemoConfig(false, false)});
  PtyTerminal terminal({dir.Path()});
  OpenGeneralSettings(terminal);
  terminal.Type("slow");
  terminal.TypeOverSlowLink(term_keys::kDown, std::chrono::milliseconds(80));
  terminal.Type("y");  // Use a Mouse
  ASSERT_TRUE(terminal.WaitForText("slow")) << terminal.ScreenUtf8();
  terminal.TypeOverSlowLink(term_keys::kCtrlF10, std::chrono::milliseconds(80));
  ASSERT_TRUE(terminal.WaitUntil([&] { return ReadFileBytes(dir / kConfigFile).substr(0, 5) == "SLOW "; }))
      << terminal.ScreenUtf8();
  EXPECT_EQ(ReadFileBytes(dir / kConfigFile).substr(50, 1), "Y");
  QuitFromHelpMenu(terminal);
}

// Mouse reports are asked for only when the settings use the mouse.
TEST(TerminalKeysEndToEnd, MouseTrackingFollowsTheSettings) {
  for (const bool useMouse : {false, true}) {
    TempDir dir;
    PrepareDemoDirectory(dir.Path(), {.config = DemoConfig(useMouse, false)});
    PtyTerminal terminal({dir.Path()});
    ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
    terminal.Type("c");
    ASSERT_TRUE(terminal.WaitForTextAt(8, 6, kGeneralSettings));
    // The request for tracking may reach the terminal a little after the
    // menu does: wait for it rather than for a fixed time.
    if (useMouse) {
      EXPECT_TRUE(terminal.WaitUntil([&] { return terminal.Modes().mouse != 0; }));
    } else {
      terminal.Pump(std::chrono::milliseconds(100));
      EXPECT_EQ(terminal.Modes().mouse, 0);
    }
    terminal.Type(term_keys::kEsc);
    ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowText(8, 6, 31) != kGeneralSettings; }));
    QuitFromHelpMenu(terminal);
    EXPECT_EQ(terminal.Modes().mouse, 0);
  }
}

// In GNU screen with mouse tracking on, screen keeps a lone ESC until more
// input comes; ESC still closes the menu and aborts the form, and a click
// still opens a menu.
TEST(TerminalKeysEndToEnd, EscWorksInGnuScreenWithTheMouseOn) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path(), {.config = DemoConfig(true, false)});
  WriteFileBytes(dir / "screenrc", "");
  PtyTerminal terminal({.directory = dir.Path(), .wrapper = InGnuScreen(MultiplexerName("mouse"), dir / "screenrc")});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  terminal.Type("c");
  ASSERT_TRUE(terminal.WaitForTextAt(8, 6, kGeneralSettings)) << terminal.ScreenUtf8();
  ASSERT_NE(terminal.Modes().mouse, 0);
  terminal.Type(term_keys::kEsc);
  ASSERT_TRUE(terminal.WaitForTextGone(kGeneralSettings)) << terminal.ScreenUtf8();

  const std::string config = ReadFileBytes(dir / kConfigFile);
  OpenGeneralSettings(terminal);
  terminal.Type("typed then abandoned");
  ASSERT_TRUE(terminal.WaitForText("typed then abandoned"));
  terminal.Type(term_keys::kEsc);
  ASSERT_TRUE(terminal.WaitForTextGone(kPegasusField)) << terminal.ScreenUtf8();
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  EXPECT_EQ(ReadFileBytes(dir / kConfigFile), config);

  terminal.Click(3, 40);  // Import / Export
  ASSERT_TRUE(terminal.WaitForText("Scan")) << terminal.ScreenUtf8();
  terminal.Type(term_keys::kEsc);
  ASSERT_TRUE(terminal.WaitForTextGone("Scan"));
  QuitFromHelpMenu(terminal);
}
