#include <signal.h>

#include <gtest/gtest.h>

#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/test_support.h"

namespace {
}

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

// The start-up command finds ./OPEN.EXE whatever the case, runs it in the
// program's directory with the terminal handed over, and the main screen is
// painted whole afterwards.
TEST(TerminalEndToEnd, StartUpCommandRunsFromTheCurrentDirectory) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  WriteFileBytes(dir / "OPEN.EXE", "#!/bin/sh\necho \"$@\" > ran.txt\necho some output of its own\n");
  std::filesystem::permissions(dir / "OPEN.EXE", std::filesystem::perms::owner_all);
  PtyTerminal terminal({dir.Path()});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  EXPECT_EQ(ReadFileBytes(dir / "ran.txt"), "/fad /key /w5\n");
  EXPECT_EQ(terminal.ScreenText().find("some output"), std::string::npos) << terminal.ScreenUtf8();
  EXPECT_NE(terminal.RowText(3).find("Configure"), std::string::npos);
}
