#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>

#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/test_support.h"

namespace {

// What another program leaves on the screen: text, colours, a wrap mode the
// program keeps off, the cursor somewhere else.
constexpr const char* kGarbage =
    "\x1b[?7h\x1b[5;10H\x1b[41;33mGARBAGE GARBAGE\x1b[0m\x1b[12;1H\x1b[2Kplain junk\x1b[20;70H";

// The program started by an interactive shell with job control, which reads
// a line after the program stops and then continues it with `fg`.
Wrapper InJobControlShell() {
  return {{"bash", "--norc", "--noprofile", "-i", "-c", "\"$0\"; read -r line; fg"}};
}

// The program's process: the shell's child, or the process itself.
pid_t ProgramPid(pid_t shell) {
  std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children");
  pid_t child = 0;
  return children >> child ? child : shell;
}

// The process's state letter ('T' stopped), as the kernel shows it.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

}  // namespace

// Ctrl-Z gives the terminal back to the shell (the normal screen, no mouse
// reports); `fg` brings the program's modes and its whole screen back, and
// what changes next is drawn whole too.
TEST(ScreenComesBackEndToEnd, AfterCtrlZAndFg) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path(), {.config = DemoConfig(true, false)});
  PtyTerminal terminal({.directory = dir.Path(), .wrapper = InJobControlShell()});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Modes().mouse != 0; }));
  terminal.Pump(std::chrono::milliseconds(300));  // the start-up wipes are over
  const std::string before = terminal.ScreenCells();
  const std::string menuBar = terminal.RowText(3);

  terminal.Type("\x1a");
  ASSERT_TRUE(terminal.WaitForText("Stopped")) << terminal.ScreenUtf8();
  EXPECT_FALSE(terminal.Modes().alternateScreen);
  EXPECT_EQ(terminal.Modes().mouse, 0);
  EXPECT_TRUE(terminal.Modes().cursorVisible);
  EXPECT_EQ(ProcessState(ProgramPid(terminal.Pid())), 'T');

  terminal.Type("\r");  // the shell's `read`, then `fg`
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.ScreenCells() == before; })) << terminal.ScreenUtf8();
  EXPECT_TRUE(terminal.Modes().alternateScreen);
  EXPECT_NE(terminal.Modes().mouse, 0);

  terminal.Type("c");
  ASSERT_TRUE(terminal.WaitForText(kGeneralSettings)) << terminal.ScreenUtf8();
  EXPECT_EQ(terminal.RowText(3), menuBar);
  terminal.Type(term_keys::kEsc);
  ASSERT_TRUE(terminal.WaitForTextGone(kGeneralSettings));
  QuitFromHelpMenu(terminal);
}

// Stopped from outside, the program cannot hand the terminal back; the
// shell or another program writes over its screen meanwhile. SIGCONT
// brings the whole screen back, in the middle of a form too.
TEST(ScreenComesBackEndToEnd, AfterAStopAndAContinueFromOutside) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  PtyTerminal terminal({dir.Path()});
  OpenGeneralSettings(terminal);
  terminal.Type("before");
  ASSERT_TRUE(terminal.WaitForText("before")) << terminal.ScreenUtf8();
  terminal.Pump(std::chrono::milliseconds(100));
  const std::string before = terminal.ScreenCells();
  const auto cursor = terminal.CursorPosition();

  kill(terminal.Pid(), SIGSTOP);
  ASSERT_TRUE(terminal.WaitUntil([&] { return ProcessState(terminal.Pid()) == 'T'; }));
  terminal.Scribble(kGarbage);
  ASSERT_NE(terminal.ScreenCells(), before);
  kill(terminal.Pid(), SIGCONT);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.ScreenCells() == before; })) << terminal.ScreenUtf8();
  EXPECT_EQ(terminal.CursorPosition(), cursor);

  terminal.Type(" after");
  ASSERT_TRUE(terminal.WaitForText("before after")) << terminal.ScreenUtf8();
}

// Ctrl-L draws the whole screen again wherever the program waits for a key
// (the main screen, a menu, a form), and is no key of the program: nothing
// is typed into the field.
TEST(ScreenComesBackEndToEnd, CtrlLRedrawsWhateverWasWrittenOver) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  PtyTerminal terminal({dir.Path()});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  terminal.Pump(std::chrono::milliseconds(300));
  const auto redrawn = [&](const char* where) {
    const std::string before = terminal.ScreenCells();
    terminal.Scribble(kGarbage);
    ASSERT_NE(terminal.ScreenCells(), before);
    terminal.Type("\x0c");
    ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.ScreenCells() == before; })) << where << "\n"
                                                                                      << terminal.ScreenUtf8();
  };
  redrawn("main screen");
  terminal.Type("c");
  ASSERT_TRUE(terminal.WaitForText(kGeneralSettings)) << terminal.ScreenUtf8();
  terminal.Pump(std::chrono::milliseconds(200));
  redrawn("menu");
  terminal.Type(term_keys::kDown);
  terminal.Type(term_keys::kEnter);
  ASSERT_TRUE(terminal.WaitForText(kPegasusField)) << terminal.ScreenUtf8();
  terminal.Type("ab");
  const std::string frameEdge = "\xba";
  ASSERT_TRUE(terminal.WaitForText(frameEdge + "ab ")) << terminal.ScreenUtf8();
  redrawn("form");
  terminal.Type("c");
  EXPECT_TRUE(terminal.WaitForText(frameEdge + "abc ")) << terminal.ScreenUtf8();
}
