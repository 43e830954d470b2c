#include "pc/command_lookup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "support/test_support.h"
#include "terminal/terminal_printer.h"
#include "terminal/terminal_shell.h"

namespace fs = std::filesystem;

namespace {
void MakeScript(const fs::path& path, const std::string& body) {
  WriteFileBytes(path, "#!/bin/sh\n" + body + "\n");
  // WriteFileBytes leaves the execute bits off, and without them the script could not be run by
  // name.
  chmod(path.c_str(), 0755);
}

// Sets PATH for one test and puts the old one back.
class PathSetting {
 public:
  // The old value is copied into a string first, because setenv may invalidate the pointer that
  // getenv gave.
  explicit PathSetting(const std::string& value) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    setenv("PATH", value.c_str(), 1);
  }
  ~PathSetting() { setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};
}  // namespace

// A program is looked for on PATH alone: one lying in the data directory
// runs only where PATH names that directory.
TEST(CommandLookup, OnlyPathFindsAProgram) {
  TempDir dir;
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "data");
  MakeScript(dir / "bin" / "man", "true");
  MakeScript(dir / "data" / "manual.com", "true");
  MakeScript(dir / "data" / "open.exe", "true");
  const fs::path before = fs::current_path();
  fs::current_path(dir / "data");
  const struct {
    std::string path;
    const char* name;
    std::optional<fs::path> found;
  } cases[] = {
      {(dir / "bin").string(), "man", dir / "bin" / "man"},
      {(dir / "bin").string(), "manual.com", std::nullopt},  // the data directory is not looked in
      {(dir / "bin").string(), "MAN", std::nullopt},         // nor is the case of a name changed
      {(dir / "bin").string() + ":.", "manual.com", dir / "data" / "./manual.com"},  // the operator's PATH
      {(dir / "data").string(), "open.exe", dir / "data" / "open.exe"},
      {(dir / "bin").string(), "../data/open.exe", std::nullopt},  // a name, never a path
      {(dir / "bin").string(), "", std::nullopt},
  };
  for (const auto& c : cases) {
    PathSetting path(c.path);
    EXPECT_EQ(FindCommand(c.name), c.found) << c.path << " " << c.name;
  }
  fs::current_path(before);
}

// The words go to the program as they are, no shell between; a program run
// apart from the terminal has /dev/null for its input and output and none
// of the program's own descriptors.
TEST(CommandLookup, RunsTheProgramItselfInTheDirectoryApartFromTheTerminal) {
  TempDir dir;
  const fs::path log = dir / "ran.txt";
  const int open = ::open("/dev/null", O_RDONLY);  // no close-on-exec
  ASSERT_GE(open, 0);
  MakeScript(dir / "show",
             "pwd > ran.txt; for a in \"$@\"; do echo \"[$a]\" >> ran.txt; done\n"
             "fds=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2); echo \"$fds\" >> ran.txt\n"
             "[ -e /proc/$$/fd/" +
                 std::to_string(open) +
                 " ] && echo inherited >> ran.txt\n"
                 "echo to the screen; echo to the terminal >&2; exit 3");
  const fs::path before = fs::current_path();
  const OutsideCommand command{.program = "show", .arguments = {"/fad", "$(touch x); rm -f ran.txt", "a b", ""}};
  EXPECT_EQ(RunProgram(dir / "show", command, dir.Path()), 3);
  close(open);
  EXPECT_EQ(ReadFileBytes(log),
            fs::canonical(dir.Path()).string() +
                "\n[/fad]\n[$(touch x); rm -f ran.txt]\n[a b]\n[]\n/dev/null\n/dev/null\n/dev/null\n");
  EXPECT_FALSE(fs::exists(dir / "x"));
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_EQ(RunProgram(dir / "no-such-program-here", command, dir.Path()), 127);
}

TEST(CommandLookup, FindOnPathWantsAnExecutable) {
  TempDir dir;
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  // This lp comes first in the search but has no execute bit, so the one in b must be found; with
  // a alone there is no result.
  WriteFileBytes(dir / "a" / "lp", "not executable");
  MakeScript(dir / "b" / "lp", "true");
  const std::string search = (dir / "a").string() + ":" + (dir / "b").string();
  EXPECT_EQ(FindOnPath("lp", search), dir / "b" / "lp");
  EXPECT_EQ(FindOnPath("lp", (dir / "a").string()), std::nullopt);
}

TEST(Printer, SpoolsAsUtf8OrKeepsTheTextInAFile) {
  TempDir dir;
  fs::create_directories(dir / "bin");
  // Three CP437 bytes of a double-line frame: C9, CD and BB become U+2554, U+2550 and U+2557,
  // while the line ends and the form feed pass through.
  const std::string page = "\xC9\xCD\xBB Total\r\n\f";
  const std::string utf8 = "\u2554\u2550\u2557 Total\r\n\f";
  {
    // The directory none does not exist, so no lp can be found and the text goes to the file.
    PathSetting path((dir / "none").string());  // no spooler
    SpoolerPrinter printer(dir / "printer.txt");
    printer.Send(page);
    printer.Send(page);
    // The page is there twice: a second print is added to the file, not written over the first.
    EXPECT_EQ(ReadFileBytes(dir / "printer.txt"), utf8 + utf8);
  }
  // Cleared so that the next block can tell that a working spooler leaves no file behind.
  fs::remove(dir / "printer.txt");
  {
    // cat has its full path, since PATH will hold nothing but the bin folder.
    MakeScript(dir / "bin" / "lp", "/bin/cat >> '" + (dir / "spooled").string() + "'");
    PathSetting path((dir / "bin").string());
    SpoolerPrinter printer(dir / "printer.txt");
    printer.Send(page);
    EXPECT_EQ(ReadFileBytes(dir / "spooled"), utf8);
    EXPECT_FALSE(fs::exists(dir / "printer.txt"));
  }
  {
    // This lp reads the whole job and then fails, so the printer has to go by its exit status to
    // know that the text must be kept.
    MakeScript(dir / "bin" / "lp", "/bin/cat > /dev/null; echo 'no default destination' >&2; exit 1");
    PathSetting path((dir / "bin").string());
    SpoolerPrinter printer(dir / "printer.txt");
    printer.Send(page);
    EXPECT_EQ(ReadFileBytes(dir / "printer.txt"), utf8);  // a refused job is not lost
  }
}

// Each run of the spooler is one job: the rows and their form feed go
// together, and what comes without a form feed goes when the job is ended.
TEST(Printer, OnePrintOutIsOneSpoolerJob) {
  TempDir dir;
  fs::create_directories(dir / "bin");
  // The marker is written once for each run of lp, which makes the borders between jobs visible in
  // the file.
  MakeScript(dir / "bin" / "lp", "{ /bin/cat; echo '[end of job]'; } >> '" + (dir / "jobs").string() + "'");
  PathSetting path((dir / "bin").string());
  {
    SpoolerPrinter printer(dir / "printer.txt");
    printer.Send("row 1\r\n");
    printer.Send("row 2\r\n");
    // Two rows without a form feed are still held back, so lp has not run yet.
    EXPECT_FALSE(fs::exists(dir / "jobs"));
    printer.Send("\f");
    EXPECT_EQ(ReadFileBytes(dir / "jobs"), "row 1\r\nrow 2\r\n\f[end of job]\n");
    // One Send with two form feeds makes two jobs, each with its own form feed at the end.
    printer.Send("page A\fpage B\f");
    printer.Send("a note");
    printer.EndJob();
    printer.EndJob();  // nothing more to print
    // Neither a form feed nor EndJob follows: the printer's destructor has to send this, which is
    // why the whole file is compared after the block.
    printer.Send("left at the end");
  }
  EXPECT_EQ(ReadFileBytes(dir / "jobs"),
            "row 1\r\nrow 2\r\n\f[end of job]\npage A\f[end of job]\npage B\f[end of job]\na note[end of job]\n"
            "left at the end[end of job]\n");
  EXPECT_FALSE(fs::exists(dir / "printer.txt"));
}
