#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/layouts.h"
#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/test_support.h"

namespace {

struct Typing {
  const char* name;
  bool utf8;            // the terminal and the locale
  std::string bahnrad;  // "Fahrräder" as the terminal sends it
  std::string mueller;  // "Müller"
  std::string euro;     // a character the PC lacks
};

}  // namespace

// The PC's letters typed into the category editor reach class.dat as their
// PC codes, from a UTF-8 terminal and from one in a Latin-1 locale; a
// character the PC's set lacks is refused with a beep, and typing goes on.
TEST(TypedLettersEndToEnd, ThePcsLettersAreStoredByTheirCodes) {
  // clang-format off
  const Typing cases[] = {
      {"UTF-8", true, "Fahrr\xc3\xa4" "der", "M\xc3\xbcller", "\xe2\x82\xac"},
      // Latin-1 has no euro sign; its currency sign is no PC character either.
      {"Latin-1", false, "Fahrr\xe4" "der", "M\xfcller", "\xa4"},
  };
  // clang-format on
  for (const Typing& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<std::pair<std::string, std::string>> environment;
    if (!c.utf8) {
      const auto latin1 = Latin1Locale(dir / "locales");
      ASSERT_TRUE(latin1);
      environment = *latin1;
    }
    PrepareDemoDirectory(dir.Path(), {.categories = std::string(Categories({"Boats", "Cars"}).View())});
    PtyTerminal terminal({.directory = dir.Path(), .utf8 = c.utf8, .environment = environment});
    ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
    terminal.Type("c");
    ASSERT_TRUE(terminal.WaitForText("  Add/Edit Ad Categories  ")) << terminal.ScreenUtf8();
    terminal.Type(term_keys::kEnter);
    ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Output().find("Boats") != std::string::npos; }));

    const auto beeps = [&] { return std::count(terminal.Output().begin(), terminal.Output().end(), '\a'); };
    const auto beepsBefore = beeps();
    terminal.Type(c.bahnrad + "    ");  // over "Boats"
    terminal.Type(term_keys::kDown);
    terminal.Type(c.euro + c.mueller);
    ASSERT_TRUE(terminal.WaitUntil([&] { return beeps() == beepsBefore + 1; })) << terminal.ScreenUtf8();
    if (c.utf8) {
      ASSERT_TRUE(terminal.WaitForText("M\x81ller")) << terminal.ScreenUtf8();
    }
    terminal.Type(term_keys::kCtrlF10);
    ASSERT_TRUE(terminal.WaitUntil([&] {
      const std::string saved = ReadFileBytes(dir / kCategoryFile);
      const std::string bahnrad = std::string("Fahrr\x84") + "der";
      return saved.find(bahnrad) != std::string::npos && saved.find("M\x81ller") != std::string::npos;
    })) << ReadFileBytes(dir / kCategoryFile).substr(0, 80);
    ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
    QuitFromHelpMenu(terminal);
  }
}
