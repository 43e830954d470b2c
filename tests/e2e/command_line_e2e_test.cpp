// The two programs' command lines, as a shell runs them: help and version
// on standard output, a wrong command line said on standard error with a
// pointer to --help, and -C.
#include <gtest/gtest.h>

#include "data/layouts.h"
#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/processes.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Each row runs twice through the shell, once for each output stream, because one run with the
// streams merged could not show which of them a line was written to.
TEST(CommandLine, HelpVersionAndWrongUsage) {
  const std::string tolvera = ShellQuoted(TOLVERA_EXECUTABLE);
  const std::string mail = ShellQuoted(TOLVERA_MAIL);
  const std::string version = TOLVERA_VERSION;
  // Three statuses occur: 0 for help and version, 64 for a command line that is wrong in itself,
  // and 1 for one that is well formed but names a directory that cannot be entered. The status
  // also decides below whether the pointer to --help is expected.
  const struct {
    std::string program;
    std::string arguments;
    int status;
    std::string output;  // the start of standard output
    std::string errors;  // the first line of standard error; a wrong command line's says where help is next
  } cases[] = {
      {tolvera, " --help", 0, "Usage: tolvera [-C DIR]\n", ""},
      {tolvera, " -h", 0, "Usage: tolvera [-C DIR]\n", ""},
      {tolvera, " --version", 0, "tolvera " + version + "\n", ""},
      {tolvera, " -V", 0, "tolvera " + version + "\n", ""},
      {tolvera, " --bogus", 64, "", "tolvera: unknown option '--bogus'"},
      {tolvera, " -x", 64, "", "tolvera: unknown option '-x'"},
      {tolvera, " -C", 64, "", "tolvera: option '-C' needs a directory"},
      {tolvera, " --directory", 64, "", "tolvera: option '--directory' needs a directory"},
      {tolvera, " menu", 64, "", "tolvera: unexpected argument 'menu'"},
      {tolvera, " -C /no/such/dir", 1, "", "tolvera: cannot run in /no/such/dir: No such file or directory"},
      {mail, " --help", 0, "Usage: tolvera-mail file <mail-dir>", ""},
      {mail, " -h", 0, "Usage: tolvera-mail file <mail-dir>", ""},
      {mail, " --version", 0, "tolvera-mail " + version + "\n", ""},
      {mail, "", 64, "",
       "tolvera-mail: a command is needed: file, file-maildir, file-mbox, file-held, send or receive"},
      {mail, " fil /tmp", 64, "", "tolvera-mail: unknown command 'fil'"},
      {mail, " file", 64, "", "tolvera-mail: file takes the mail directory"},
      {mail, " file-mbox a", 64, "", "tolvera-mail: file-mbox takes the mbox and the mail directory"},
      {mail, " send /tmp --form x", 64, "", "tolvera-mail: send: unknown option '--form'"},
      {mail, " send /tmp --timeout", 64, "", "tolvera-mail: send: --timeout needs a value"},
      {mail, " receive", 64, "", "tolvera-mail: receive takes the mail directory or --mail-to ADDRESS"},
      {mail, " receive /tmp --per-hour many", 64, "",
       "tolvera-mail: receive: --per-hour takes a whole number from 1 to 999999, not 'many'"},
      {mail, " send /tmp --timeout 0", 64, "",
       "tolvera-mail: send: --timeout takes a whole number from 1 to 999999, not '0'"},
  };
  // The rows share one directory, so the single emptiness check after the loop covers every run.
  TempDir dir;
  for (const auto& c : cases) {
    // Neither program may touch the directory it was started in.
    const std::string line = "cd " + ShellQuoted(dir.Path()) + " && " + c.program + c.arguments;
    const Ran output = RunShell("{ " + line + " 2>/dev/null; }");
    // The order of the redirections matters: standard error is first joined to the captured
    // output, and only then is standard output discarded. The other way round, both would end in
    // /dev/null.
    const Ran errors = RunShell("{ " + line + " 2>&1 >/dev/null; }");
    EXPECT_EQ(output.status, c.status) << line;
    // Only the start is compared, so the help text may grow below its usage line. An empty
    // expectation would match anything here, which is why it gets an exact check of its own.
    EXPECT_TRUE(output.output.starts_with(c.output)) << line << "\n" << output.output;
    if (c.output.empty()) {
      EXPECT_EQ(output.output, "") << line;
    }
    const std::string name = c.program == tolvera ? "tolvera" : "tolvera-mail";
    const std::string help = c.status == 64 ? "Try '" + name + " --help' for more information.\n" : "";
    // Standard error is compared whole. For " -x" that is "tolvera: unknown option '-x'", a
    // newline and the line "Try 'tolvera --help' for more information."; the missing directory,
    // with status 1, must give its one line and nothing after it.
    EXPECT_EQ(errors.output, c.errors.empty() ? "" : c.errors + "\n" + help) << line;
  }
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// -C runs the program in the directory given, as if started there.
TEST(CommandLine, DirectoryOption) {
  TempDir dir;
  fs::create_directories(dir / "data");
  // Only the subdirectory gets settings with this address, so seeing it on the settings screen
  // shows that they were read from there.
  PrepareDemoDirectory(dir / "data",
                       {.config = DemoConfig(false, false, {{ConfigRecord::EmailAddress, "OFFICE@BOATS.EXAMPLE"}})});
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-C", "data"}, std::vector<std::string>{"--directory=data"}}) {
    PtyTerminal terminal({.directory = dir.Path(), .arguments = arguments});
    ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
    // Checked while the terminal is still open, since the file need not outlast the run.
    EXPECT_TRUE(fs::exists(dir / "data" / "tolvera.lck"));
    OpenGeneralSettings(terminal);
    ASSERT_TRUE(terminal.WaitForText("OFFICE@BOATS.EXAMPLE")) << terminal.ScreenUtf8();
  }
  EXPECT_FALSE(fs::exists(dir / "tolvera.lck"));
}

}  // namespace
