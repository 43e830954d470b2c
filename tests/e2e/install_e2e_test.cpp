// The program as cmake --install leaves it, under a prefix of the test's
// own: a new data directory needs nothing copied into it.
#include <gtest/gtest.h>

#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/processes.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(Installed, StartsInAnEmptyDirectoryWithTheInstalledPictures) {
  TempDir dir;
  const fs::path prefix = dir / "opt" / "tolvera";
  const Ran installed =
      RunShell("cmake --install " + ShellQuoted(TOLVERA_BINARY_DIR) + " --prefix " + ShellQuoted(prefix));
  ASSERT_EQ(installed.status, 0) << installed.output;
  for (const char* file : {"bin/tolvera", "bin/tolvera-mail", "share/tolvera/main.bin", "share/tolvera/data.bin",
                           "share/man/man1/tolvera.1.gz", "share/man/man1/tolvera-mail.1.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }
  fs::create_directories(dir / "data");
  // Started through a link elsewhere, as from /usr/local/bin: the pictures
  // are found beside the program itself.
  fs::create_directories(dir / "bin");
  fs::create_symlink(prefix / "bin" / "tolvera", dir / "bin" / "tolvera");
  {
    PtyTerminal terminal({.directory = dir / "data", .executable = dir / "bin" / "tolvera"});
    ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
    EXPECT_NE(terminal.RowText(3).find("Configure"), std::string::npos) << terminal.ScreenUtf8();
    ASSERT_NO_FATAL_FAILURE(QuitFromHelpMenu(terminal));
  }
  EXPECT_FALSE(fs::exists(dir / "data" / "main.bin"));

  // The operator's own picture comes first.
  WriteFileBytes(dir / "data" / "MAIN.BIN", ReadFileBytes(BuiltPicture("data.bin")));
  PtyTerminal terminal({.directory = dir / "data", .executable = prefix / "bin" / "tolvera"});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  EXPECT_EQ(terminal.RowText(3).find("Configure"), std::string::npos) << terminal.ScreenUtf8();
}

}  // namespace
