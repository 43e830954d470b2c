#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/test_support.h"

namespace {

std::int64_t SizeOf(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<std::int64_t>(size);
}

}  // namespace

// Typed in lower case, saved with Ctrl-F10, stored in capitals, and used by
// the very next pass of the main loop.
TEST(SettingsEndToEnd, SavedSettingsAreStoredInCapitalsAndTakeEffectAtOnce) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  PtyTerminal terminal({dir.Path()});
  OpenGeneralSettings(terminal);

  terminal.Type("e:\\pmail");
  terminal.Type(term_keys::kEnter);
  terminal.Type("n");  // Use a Mouse
  terminal.Type(term_keys::kEnter);
  terminal.Type("y");  // Online Help
  ASSERT_TRUE(terminal.WaitForText("e:\\pmail")) << terminal.ScreenText();
  terminal.Type(term_keys::kCtrlF10);

  const auto config = dir / "config.dat";
  ASSERT_TRUE(terminal.WaitUntil([&] { return SizeOf(config) == 259; })) << terminal.ScreenText();
  const std::string bytes = ReadFileBytes(config);
  EXPECT_EQ(bytes.substr(0, 50), "E:\\PMAIL" + std::string(42, ' '));
  EXPECT_EQ(bytes.substr(50, 2), "NY");
  EXPECT_EQ(bytes.substr(52), std::string(259 - 52, ' '));

  // Online Help is on now: the start notice comes before the main screen.
  ASSERT_TRUE(terminal.WaitForText("ALERT: ONLINE HELP")) << terminal.ScreenText();
  ASSERT_TRUE(terminal.WaitForText("Press ENTER to Continue")) << terminal.ScreenText();
  terminal.Type(term_keys::kEnter);
  QuitFromHelpMenu(terminal);
}

// On a terminal of 25 rows the 43-row form scrolls to the field being
// edited; ESC then leaves no settings file behind.
TEST(SettingsEndToEnd, FieldsBelowTheTerminalStayInViewAndEscSavesNothing) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  PtyTerminal terminal({dir.Path(), 25, 80});
  OpenGeneralSettings(terminal);

  terminal.Type(term_keys::kPageDown);  // the Title field, row 37 of the form
  terminal.Type("a title far below");
  ASSERT_TRUE(terminal.WaitForText("a title far below")) << terminal.ScreenText();
  ASSERT_TRUE(terminal.WaitForText(" Title :")) << terminal.ScreenText();

  terminal.Type(term_keys::kEsc);
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenText();
  EXPECT_FALSE(std::filesystem::exists(dir / "config.dat"));
  QuitFromHelpMenu(terminal);
}
