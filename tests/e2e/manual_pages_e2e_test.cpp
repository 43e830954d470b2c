// The manual pages: clean man(7) under groff's and man's warnings, and shown
// by Help > Online Manual through man, after which the program's screen
// comes back whole.
#include <gtest/gtest.h>

#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/processes.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(ManualPages, FormatWithoutWarnings) {
  for (const std::string page : {"tolvera", "tolvera-mail"}) {
    const fs::path source = fs::path(TOLVERA_BINARY_DIR) / "doc" / (page + ".1");
    const fs::path installed = fs::path(TOLVERA_BINARY_DIR) / "man" / "man1" / (page + ".1.gz");
    const Ran groff = RunShell("groff -ww -man -z " + ShellQuoted(source));
    EXPECT_EQ(groff.status, 0) << page;
    EXPECT_EQ(groff.output, "") << page;
    // man's own check, of the page as installed; only its warnings are kept.
    const Ran man =
        RunShell("{ LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " + ShellQuoted(installed) + " >/dev/null; }");
    EXPECT_EQ(man.status, 0) << page;
    EXPECT_EQ(man.output, "") << page;
  }
}

// Without a manual.com on PATH, the Online Manual is tolvera(1) through man,
// here with less as its pager (man's own MANPAGER, which the test sets; the
// program passes its environment on as it is).
TEST(OnlineManual, ShowsTheManualPageAndComesBackToTheScreenWhole) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  PtyTerminal terminal(
      {.directory = dir.Path(), .environment = {{"MANPAGER", "less"}, {"LESS", ""}, {"LESSHISTFILE", "-"}}});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  const std::string before = terminal.ScreenCells();
  ASSERT_NO_FATAL_FAILURE(StartMenuEntry(terminal, "H", " Online Manual ", 0));
  ASSERT_TRUE(terminal.WaitForText("TOLVERA(1)")) << terminal.ScreenUtf8();
  EXPECT_TRUE(terminal.WaitForText("run a web classified")) << terminal.ScreenUtf8();
  EXPECT_TRUE(terminal.WaitForText("SYNOPSIS")) << terminal.ScreenUtf8();
  EXPECT_EQ(terminal.RowShowing(kStatusLine), 0) << terminal.ScreenUtf8();
  terminal.Type("q");
  ASSERT_TRUE(terminal.WaitForTextGone("TOLVERA(1)")) << terminal.ScreenUtf8();
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.ScreenCells() == before; })) << terminal.ScreenUtf8();
  EXPECT_TRUE(terminal.Modes().alternateScreen);
  // The program answers keys as before.
  ASSERT_NO_FATAL_FAILURE(QuitFromHelpMenu(terminal));
  EXPECT_NE(ReadFileBytes(dir / "tolvera.log").find(" outside program: man -l "), std::string::npos);
}

}  // namespace
