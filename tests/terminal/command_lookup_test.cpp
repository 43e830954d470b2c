/*
 * Tests how a command line typed without regard to case finds its program, and how printed text
 * reaches the spooler or a file. Programs are small shell scripts written into a TempDir, and the
 * printer tests point PATH at a folder with a fake lp, which records what it is given. PathSetting
 * has to live as long as the printer under test, and its destructor brings the old PATH back for
 * the next test.
 */
#include "pc/command_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "terminal/terminal_printer.h"
#include "terminal/terminal_shell.h"
#include "support/test_support.h"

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

TEST(CommandLookup, FirstWordFoundInTheCurrentDirectoryWhateverItsCase) {
  TempDir dir;
  WriteFileBytes(dir / "OPEN.EXE", "");
  WriteFileBytes(dir / "manual.com", "");
  // The apostrophe makes the expected path need the '\'' form inside its quotes.
  WriteFileBytes(dir / "it's.bat", "");
  fs::create_directory(dir / "SUB");
  const std::string d = dir.Path().string();
  const struct {
    const char* line;
    std::string expected;
  } cases[] = {
      {"open.exe /fad /key /w5", "'" + d + "/OPEN.EXE' /fad /key /w5"},
      {"MANUAL.COM", "'" + d + "/manual.com'"},
      {"  open.exe", "'" + d + "/OPEN.EXE'"},
      {"IT'S.BAT x", "'" + d + "/it'\\''s.bat' x"},
      {"manual /x", "manual /x"},      // no extension is added
      {"open /fad", "open /fad"},      // nor taken away
      {"ls -l", "ls -l"},              // left to PATH
      {"sub", "sub"},                  // a directory is no program
      {"sub/open.exe", "sub/open.exe"},  // a path already
      {"", ""},
  };
  // A line that names no file in the directory has to come back unchanged; otherwise the file's
  // real name replaces the word, in quotes and with its full path, and the arguments follow as
  // typed.
  for (const auto& c : cases) EXPECT_EQ(ResolveCommandLine(c.line, dir.Path()), c.expected) << c.line;
}

TEST(CommandLookup, RunsInTheGivenDirectoryAndGivesTheStatus) {
  TempDir dir;
  // The script writes down where it ran and ends with 3, a status that neither success nor a
  // missing command would give.
  MakeScript(dir / "HELLO.SH", "pwd > where.txt; exit 3");
  const fs::path before = fs::current_path();
  EXPECT_EQ(RunShellCommand("hello.sh", dir.Path().string()), 3);
  // The temporary directory may be reached through a symbolic link, so the real path is compared
  // with what pwd prints.
  EXPECT_EQ(ReadFileBytes(dir / "where.txt"), fs::canonical(dir.Path()).string() + "\n");
  EXPECT_EQ(fs::current_path(), before);
  // 127 is the shell's status for a command it cannot find.
  EXPECT_EQ(RunShellCommand("no-such-program-here", dir.Path().string()), 127);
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
