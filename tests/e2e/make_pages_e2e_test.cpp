/*
 * Makes the HTML pages through the menu of the real program and compares them with stored golden
 * pages. The fixture fills a temporary directory with settings, ads and operator files, the
 * terminal starts the run, and the files on disk tell when it has ended. The comparison must wait
 * for that, since pages are still changing until then.
 */
#include <gtest/gtest.h>

#include "e2e/pty_terminal.h"
#include "pc/disk.h"
#include "support/golden_files.h"
#include "support/test_support.h"
#include "web/page_fixture.h"

namespace fs = std::filesystem;

namespace {

TEST(MakePagesEndToEnd, MakeHtmlAdvertisingCodeFromTheMenuWritesThePages) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path());
  Disk disk(dir.Path());
  page_fixture::WriteConfig(disk, page_fixture::AllPageSettings());
  page_fixture::WriteAdDatabase(dir.Path(), disk);
  page_fixture::WriteOperatorFiles(dir.Path());
  // This page is left over from an earlier state: the run must delete it, and the wait below
  // relies on that.
  WriteFileBytes(dir / "5.htm", "a page of a category without ads\r\n");

  PtyTerminal terminal({.directory = dir.Path()});
  ASSERT_TRUE(terminal.WaitForText("Web Maintenance")) << terminal.ScreenText();
  terminal.Type("W");
  ASSERT_TRUE(terminal.WaitForText(" Make HTML Advertising Code ")) << terminal.ScreenText();
  terminal.Type(term_keys::kDown);
  terminal.Type(term_keys::kEnter);

  // The index page is written last but for the footers; once the last footer
  // is there the run is over.
  const auto done = [&] {
    return fs::exists(dir / "tolvera.htm") && !fs::exists(dir / "5.htm") &&
           ReadFileBytes(dir / "3.htm").ends_with("Return To Tolvera Main Menu</a></font>\r\n");
  };
  ASSERT_TRUE(terminal.WaitUntil(done)) << terminal.ScreenText();
  EXPECT_TRUE(terminal.WaitForText("Web Maintenance")) << terminal.ScreenText();
  golden::ExpectFolderMatches(dir.Path(), "web/pages_all_settings", ".htm");
}

}  // namespace
