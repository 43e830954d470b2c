#include <gtest/gtest.h>
#include <signal.h>

#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/test_support.h"

namespace {

struct Colours {
  int fg, bg;
};

// The colours of a run of cells, which must all agree (in 256 colours a
// foreground made legible may also stand for another PC colour).
void ExpectColours(const PtyTerminal& terminal, int row, int from, int to, Colours expected) {
  for (int column = from; column <= to; ++column) {
    const ScreenCell cell = terminal.Cell(row, column);
    ASSERT_TRUE(cell.ForegroundMayBe(expected.fg)) << "row " << row << " column " << column << ": " << cell.fg << "\n"
                                                   << terminal.ScreenUtf8();
    ASSERT_EQ(cell.bg, expected.bg) << "row " << row << " column " << column;
  }
}

}  // namespace

class MainMenuEndToEnd : public ::testing::TestWithParam<bool> {};

// With the default pictures and no settings: the main screen, the Configure
// menu opened by its letter, the highlight moved, ESC, and the way out.
TEST_P(MainMenuEndToEnd, OpenMoveEscapeAndQuit) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  PtyTerminal terminal({dir.Path(), 25, 80, GetParam()});

  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  EXPECT_NE(terminal.RowText(3).find("Configure"), std::string::npos);
  ExpectColours(terminal, 23, 2, 79, {15, 1});

  terminal.Type("c");
  ASSERT_TRUE(terminal.WaitForTextAt(7, 6, "  Add/Edit Ad Categories  ")) << terminal.ScreenUtf8();
  ASSERT_TRUE(terminal.WaitForTextAt(9, 6, "  Quit Program            "));
  ExpectColours(terminal, 7, 6, 31, {15, 0});
  ExpectColours(terminal, 8, 6, 31, {15, 7});

  terminal.Type(term_keys::kDown);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(8, 6).bg == 0; })) << terminal.ScreenUtf8();
  EXPECT_EQ(terminal.RowText(8, 6, 31), "  General Settings        ");
  ExpectColours(terminal, 8, 6, 31, {15, 0});
  ExpectColours(terminal, 7, 6, 31, {15, 7});
  ExpectColours(terminal, 9, 6, 31, {15, 7});

  // ESC goes back to a freshly drawn main screen without the menu.
  terminal.Type(term_keys::kEsc);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowText(8, 6, 31).find("General") == std::string::npos; }))
      << terminal.ScreenUtf8();
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine));

  // Lower or upper case, Help opens; its second entry quits.
  terminal.Type("H");
  ASSERT_TRUE(terminal.WaitForTextAt(8, 63, " Quit Program  ")) << terminal.ScreenUtf8();
  terminal.Type(term_keys::kDown);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(8, 63).bg == 0; })) << terminal.ScreenUtf8();
  terminal.Type(term_keys::kEnter);
  EXPECT_EQ(terminal.WaitForExit(), 0);
  // The terminal is as it was: main screen, cursor shown, no mouse reports.
  EXPECT_FALSE(terminal.Modes().alternateScreen);
  EXPECT_TRUE(terminal.Modes().cursorVisible);
  EXPECT_EQ(terminal.Modes().mouse, 0);
}

INSTANTIATE_TEST_SUITE_P(Colours, MainMenuEndToEnd, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "TrueColour" : "FixedColours"; });

TEST(MainMenuEndToEndMouse, ClickOnATitleThenOnQuit) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path(), DemoFiles{.config = DemoConfig(true, false)});
  PtyTerminal terminal({dir.Path()});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  terminal.Click(3, 40);  // Import / Export
  ASSERT_TRUE(terminal.WaitForTextAt(9, 38, " Quit Program                ")) << terminal.ScreenUtf8();
  terminal.Click(9, 45);
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

// A main picture that is missing or not a memory image ends the program with
// one line naming the failure and the file, the terminal given back.
struct BadPicture {
  const char* name;
  const char* contents;  // nullptr: no main.bin at all
  const char* word;
};

class MainMenuEndToEndErrors : public ::testing::TestWithParam<BadPicture> {};

TEST_P(MainMenuEndToEndErrors, EndsWithOneLine) {
  TempDir dir;
  if (GetParam().contents) WriteFileBytes(dir / "main.bin", GetParam().contents);
  // A copy of the program with no installation around it, so no default
  // picture either.
  TempDir bin;
  std::filesystem::copy_file(TOLVERA_EXECUTABLE, bin / "tolvera");
  PtyTerminal terminal({.directory = dir.Path(), .executable = bin / "tolvera"});
  const auto status = terminal.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(*status, 0);
  EXPECT_FALSE(terminal.Modes().alternateScreen);
  int lines = 0;
  for (int row = 1; row <= terminal.Rows(); ++row) {
    const std::string text = terminal.RowText(row);
    if (text.find(GetParam().word) != std::string::npos) {
      ++lines;
      EXPECT_NE(text.find("main.bin"), std::string::npos) << text;
    }
  }
  EXPECT_EQ(lines, 1) << terminal.ScreenUtf8();
}

INSTANTIATE_TEST_SUITE_P(Pictures, MainMenuEndToEndErrors,
                         ::testing::Values(BadPicture{"Missing", nullptr, "File not found"},
                                           BadPicture{"NoMemoryImageMark", "plain text, not a picture",
                                                      "Bad file mode"}),
                         [](const auto& test) { return std::string(test.param.name); });
