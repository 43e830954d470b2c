#include <gtest/gtest.h>
#include <signal.h>

#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

// Ending the program from outside, by either signal, leaves the terminal as
// it was found.
TEST(TerminalEndToEnd, SignalsGiveTheTerminalBack) {
  for (const int signalNumber : {SIGTERM, SIGINT}) {
    TempDir dir;
    PrepareDemoDirectory(dir.Path());
    PtyTerminal terminal({dir.Path()});
    ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
    ASSERT_TRUE(terminal.Modes().alternateScreen);
    kill(terminal.Pid(), signalNumber);
    EXPECT_EQ(terminal.WaitForExit(), 128 + signalNumber);
    EXPECT_FALSE(terminal.Modes().alternateScreen) << signalNumber;
    EXPECT_TRUE(terminal.Modes().cursorVisible) << signalNumber;
    EXPECT_EQ(terminal.Modes().mouse, 0) << signalNumber;
  }
}

// Too small a terminal is asked to grow; once it has, the program goes on.
TEST(TerminalEndToEnd, WaitsForABigEnoughTerminal) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  PtyTerminal terminal({dir.Path(), 19, 80});
  ASSERT_TRUE(terminal.WaitForText("at least 80 columns and 20 rows")) << terminal.ScreenUtf8();
  EXPECT_TRUE(terminal.WaitForText("this one has 80 x 19.")) << terminal.ScreenUtf8();
  EXPECT_TRUE(terminal.WaitForText("Make the window bigger or the")) << terminal.ScreenUtf8();
  terminal.Resize(30, 100);
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  // The screen stands at the top left; the rest stays blank.
  EXPECT_EQ(terminal.RowText(23, 81, 100), std::string(20, ' '));
  EXPECT_EQ(terminal.RowText(27), std::string(100, ' '));
}

// The start-up command is looked for on PATH alone: an OPEN.EXE dropped in
// the data directory never runs. The one on PATH runs in the data directory
// apart from the terminal, so nothing it writes is seen, neither on the
// program's screen nor on the terminal once the program has ended; nor is
// anything seen when there is none.
TEST(TerminalEndToEnd, StartUpCommandRunsFromPathApartFromTheTerminal) {
  for (const bool onPath : {true, false}) {
    TempDir dir;
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "data");
    PrepareDemoDirectory(dir / "data");
    const auto script = [](const fs::path& path, const std::string& body) {
      WriteFileBytes(path, "#!/bin/sh\n" + body);
      fs::permissions(path, fs::perms::owner_all);
    };
    script(dir / "data" / "OPEN.EXE", "touch dropped.txt\n");
    script(dir / "data" / "open.exe", "touch dropped.txt\n");
    if (onPath) {
      script(dir / "bin" / "open.exe",
             "echo \"$@\" > ran.txt\necho some output of its own\necho an error of its own >&2\n"
             "echo straight to the terminal > /dev/tty\n");
    }
    PtyTerminal terminal(
        {.directory = dir / "data", .environment = {{"PATH", (dir / "bin").string() + ":/usr/bin:/bin"}}});
    ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
    EXPECT_EQ(fs::exists(dir / "data" / "ran.txt"), onPath);
    if (onPath) {
      EXPECT_EQ(ReadFileBytes(dir / "data" / "ran.txt"), "/fad /key /w5\n");
    }
    EXPECT_FALSE(fs::exists(dir / "data" / "dropped.txt"));
    EXPECT_NE(terminal.RowText(3).find("Configure"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(QuitFromHelpMenu(terminal));
    for (const char* text : {"of its own", "straight to the terminal", "not found", "open.exe"}) {
      EXPECT_EQ(terminal.Output().find(text), std::string::npos) << text;
    }
  }
}
