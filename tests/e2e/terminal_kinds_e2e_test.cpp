// Terminals other than a colour xterm in a UTF-8 locale: without an
// alternate screen, without colours, without cursor addressing, and in a
// locale that is not UTF-8 (in libvterm, in tmux and in GNU screen).
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>

#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/records.h"
#include "support/test_support.h"

namespace {


bool ScreenBlank(const PtyTerminal& terminal) {
  for (int row = 1; row <= terminal.Rows(); ++row)
    if (terminal.RowText(row) != std::string(terminal.Columns(), ' ')) return false;
  return true;
}

// Terminals without an alternate screen keep what was last shown: quitting
// and being killed both leave the screen empty with the cursor, where the
// prompt comes, at the top.
TEST(TerminalKindsEndToEnd, WithoutAnAlternateScreenTheEndLeavesItEmpty) {
  for (const char* term : {"linux", "vt100", "vt220"}) {
    for (const bool killed : {false, true}) {
      SCOPED_TRACE(std::string(term) + (killed ? " killed" : " quit"));
      TempDir dir;
      PrepareDemoDirectory(dir.Path());
      PtyTerminal terminal({.directory = dir.Path(), .term = term});
      ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
      EXPECT_FALSE(terminal.Modes().alternateScreen);
      if (killed) {
        kill(terminal.Pid(), SIGTERM);
        EXPECT_EQ(terminal.WaitForExit(), 128 + SIGTERM);
      } else {
        QuitFromHelpMenu(terminal);
      }
      EXPECT_TRUE(ScreenBlank(terminal)) << terminal.ScreenUtf8();
      EXPECT_EQ(terminal.CursorPosition(), (std::pair{1, 1}));
    }
  }
}

// GNU screen with its alternate screen off (as it ships): the shell's next
// line comes at the top of an empty window.
TEST(TerminalKindsEndToEnd, GnuScreenWithoutAltscreenShowsThePromptAtTheTop) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  WriteFileBytes(dir / "screenrc", "altscreen off\n");
  PtyTerminal terminal({.directory = dir.Path(),
                        .wrapper = InGnuScreen(MultiplexerName("altscreen"), dir / "screenrc",
                                               {"sh", "-c", "\"$0\"; echo PROMPT-HERE; exec sleep 60"})});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  terminal.Type("h");
  ASSERT_TRUE(terminal.WaitForTextAt(8, 63, " Quit Program  ")) << terminal.ScreenUtf8();
  terminal.Type(term_keys::kDown);
  terminal.Type(term_keys::kEnter);
  ASSERT_TRUE(terminal.WaitForTextAt(1, 1, "PROMPT-HERE")) << terminal.ScreenUtf8();
  for (int row = 2; row <= terminal.Rows(); ++row) EXPECT_EQ(terminal.RowText(row), std::string(80, ' ')) << row;
}

// Without colours the menu still shows its highlight: the entries are
// reversed and the highlighted one is not, and it follows the arrows.
TEST(TerminalKindsEndToEnd, WithoutColoursTheHighlightStandsOut) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  PtyTerminal terminal({.directory = dir.Path(), .term = "vt220"});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  // No colour is ever sent.
  static const std::regex colour("\x1b\\[([0-9]*;)*(3[0-9]|4[0-9]|9[0-7]|10[0-7])(;[0-9]*)*m");
  EXPECT_FALSE(std::regex_search(terminal.Output(), colour));
  terminal.Type("a");
  ASSERT_TRUE(terminal.WaitForText(" Bar Graph Total Ads and Type    ")) << terminal.ScreenUtf8();
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(8, 43).reverse; })) << terminal.ScreenUtf8();
  EXPECT_FALSE(terminal.Cell(7, 43).reverse);
  terminal.Type(term_keys::kDown);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(7, 43).reverse && !terminal.Cell(8, 43).reverse; }))
      << terminal.ScreenUtf8();
  terminal.Type(term_keys::kEsc);
  ASSERT_TRUE(terminal.WaitForTextGone("Bar Graph"));
  QuitFromHelpMenu(terminal);
}

// A terminal that cannot place the cursor gets one line that says what is
// needed, and the program ends.
TEST(TerminalKindsEndToEnd, ADumbTerminalGetsOneLine) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  PtyTerminal terminal({.directory = dir.Path(), .term = "dumb"});
  EXPECT_EQ(terminal.WaitForExit(), 1);
  EXPECT_EQ(terminal.Output(),
            "this program needs a full-screen terminal, and TERM=dumb cannot place the cursor: run it in a terminal "
            "emulator such as xterm, or set TERM to the terminal's type\r\n");
}

// In the C locale only ASCII is written: the frames come out in the
// terminal's line-drawing set, and a key typed in the same read as a
// UTF-8 character is not lost.
TEST(TerminalKindsEndToEnd, InTheCLocaleOnlyAsciiIsWritten) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  PtyTerminal terminal({.directory = dir.Path(), .environment = {{"LANG", "C"}}});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  // The status bar's double frame, drawn single.
  EXPECT_EQ(terminal.Cell(22, 1).ch, 0xDA) << terminal.ScreenUtf8();
  EXPECT_EQ(terminal.Cell(22, 2).ch, 0xC4);
  EXPECT_EQ(terminal.Cell(24, 80).ch, 0xD9);
  OpenGeneralSettings(terminal);
  // e acute and x in one read: both are typed, the e acute shown as "?",
  // which is all ASCII has for it.
  terminal.Type("\xc3\xa9x");
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowText(6, 28, 30) == "?x "; })) << terminal.ScreenUtf8();
  for (const char byte : terminal.Output()) ASSERT_LT(static_cast<unsigned char>(byte), 0x80);
  terminal.Type(term_keys::kEsc);
  QuitFromHelpMenu(terminal);
}

// In a Latin-1 locale (made here with localedef) its letters are written
// as its own bytes and the frames in the line-drawing set. libvterm shows
// no Latin-1, so the letters are looked for in the bytes.
TEST(TerminalKindsEndToEnd, InALatin1LocaleItsLettersAreItsOwn) {
  TempDir dir;
  const auto latin1 = Latin1Locale(dir / "locales");
  ASSERT_TRUE(latin1);
  PrepareDemoDirectory(dir.Path(), {.categories = std::string(Categories({"Caf\x82 Tables"}).View())});
  PtyTerminal terminal({.directory = dir.Path(), .utf8 = false, .environment = *latin1});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  EXPECT_EQ(terminal.Cell(22, 1).ch, 0xDA) << terminal.ScreenUtf8();
  terminal.Type("c");
  ASSERT_TRUE(terminal.WaitForText("  Add/Edit Ad Categories  ")) << terminal.ScreenUtf8();
  terminal.Type(term_keys::kEnter);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Output().find("Caf\xe9 Tables") != std::string::npos; }))
      << terminal.ScreenUtf8();
  EXPECT_EQ(terminal.Output().find("\xc3\xa9"), std::string::npos);  // no UTF-8
  EXPECT_EQ(terminal.Cell(1, 25).ch, 0xDA) << terminal.ScreenUtf8();
  terminal.Type(term_keys::kEsc);
  ASSERT_TRUE(terminal.WaitForTextGone("Caf"));
  QuitFromHelpMenu(terminal);
}

// tmux and GNU screen started with LANG=C hand the line-drawing set on to
// the terminal outside: the frames read there as frames.
TEST(TerminalKindsEndToEnd, MultiplexersInTheCLocaleDrawTheFrames) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  WriteFileBytes(dir / "screenrc", "");
  const std::string name = MultiplexerName("c-locale");
  for (const Wrapper& wrapper : {InTmux(name), InGnuScreen(name, dir / "screenrc")}) {
    const std::string& multiplexer = wrapper.command[0];
    SCOPED_TRACE(multiplexer);
    PtyTerminal terminal({.directory = dir.Path(),
                          .rows = multiplexer == "tmux" ? 26 : 25,
                          .wrapper = wrapper,
                          .environment = {{"LANG", "C"}}});
    ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
    EXPECT_EQ(terminal.Cell(22, 1).ch, 0xDA) << terminal.ScreenUtf8();
    EXPECT_EQ(terminal.Cell(22, 40).ch, 0xC4) << terminal.ScreenUtf8();
    EXPECT_EQ(terminal.Cell(23, 80).ch, 0xB3) << terminal.ScreenUtf8();
    QuitFromHelpMenu(terminal);
  }
}

}  // namespace
