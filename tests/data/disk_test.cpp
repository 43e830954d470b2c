#include "pc/disk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "data/line_file.h"
#include "data/text_rules.h"
#include "pc/dos_error.h"
#include "pc/fault_injector.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Turns a Linux path into the form a DOS setting would hold, so that real temporary paths can be
// fed to Disk with backslashes.
std::string Backslashed(std::string path) {
  for (char& ch : path) {
    if (ch == '/') ch = '\\';
  }
  return path;
}

// The buffer is sized from Size() and then cut to what ReadAt reports, so a short read shows up as
// a shorter string and not as trailing zero bytes.
std::string ReadAll(Disk& disk, const std::string& name) {
  auto file = disk.OpenRead(name);
  std::string bytes(static_cast<std::size_t>(file->Size()), '\0');
  bytes.resize(file->ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

TEST(Disk, DosNamesFindFilesWhateverTheirCase) {
  TempDir dir;
  fs::create_directories(dir / "pmail" / "queue");
  WriteFileBytes(dir / "pmail" / "tolvera.pmm", "folder");
  WriteFileBytes(dir / "display.txt", "shown");
  Disk disk(dir.Path());

  const std::string absolute = Backslashed((dir / "pmail" / "tolvera.pmm").string());
  // The last two names are absolute paths behind a drive letter. Two different letters lead to the
  // same file, so the letter plays no part in the lookup, and the upper-cased one needs the
  // directories above the file matched without regard to case too.
  const struct {
    std::string name;
    std::string bytes;
  } cases[] = {
      {"pmail\\tolvera.pmm", "folder"},
      {"PMAIL\\TOLVERA.PMM", "folder"},
      {"pmail/Tolvera.Pmm", "folder"},
      {".\\pmail\\queue\\..\\tolvera.pmm", "folder"},
      {"DISPLAY.TXT", "shown"},
      {"C:" + absolute, "folder"},
      {"E:" + Upper(absolute), "folder"},  // settings are stored upper-cased
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(disk.Exists(c.name)) << c.name;
    EXPECT_EQ(ReadAll(disk, c.name), c.bytes) << c.name;
    EXPECT_EQ(disk.Length(c.name), static_cast<std::int64_t>(c.bytes.size())) << c.name;
  }
  // Directories are found by the same rules, but through a call of their own: Exists answers only
  // for files, as the next check shows.
  EXPECT_TRUE(disk.DirectoryExists("E:" + Upper(Backslashed((dir / "pmail").string()))));
  EXPECT_FALSE(disk.Exists("PMAIL"));  // a directory is not a file
  EXPECT_FALSE(disk.Exists("pmail\\tolvera.pmi"));
}

TEST(Disk, NewFilesKeepTheSpellingTheProgramGives) {
  TempDir dir;
  fs::create_directories(dir / "pmail");
  WriteFileBytes(dir / "customer.dat", "abc");
  Disk disk(dir.Path());
  disk.Create("AD400763.TXT")->Close();
  // The directory is found as the existing pmail, while the new file keeps its capitals, as the
  // two listings below show.
  disk.CreateNew("PMAIL\\09140521.PMW")->Close();
  disk.OpenAppend("archive.dat")->Append("x");
  disk.OpenReadWrite("CUSTOMER.DAT")->Close();  // finds customer.dat, makes no second file

  // The listing holds the directory pmail beside the files. A second entry for CUSTOMER.DAT would
  // mean that the open had missed the existing customer.dat.
  EXPECT_EQ(disk.List("."), (std::vector<std::string>{"AD400763.TXT", "archive.dat", "customer.dat", "pmail"}));
  EXPECT_EQ(disk.List("PMAIL"), (std::vector<std::string>{"09140521.PMW"}));
  EXPECT_EQ(ReadFileBytes(dir / "customer.dat"), "abc");
  EXPECT_EQ(ReadFileBytes(dir / "archive.dat"), "x");
  // CreateNew reports a taken name with a null pointer and not with an exception, so callers have
  // to test the result before using it.
  EXPECT_EQ(disk.CreateNew("pmail\\09140521.pmw"), nullptr);  // exists, whatever the case
}

TEST(Disk, CreateEmptiesDeleteAndRenameWorkByDosName) {
  TempDir dir;
  WriteFileBytes(dir / "customer.dat", "old records");
  WriteFileBytes(dir / "customer.$$$", "new");
  Disk disk(dir.Path());
  // The target exists under another spelling. The rename has to replace that file and keep its
  // name, or the lower-case lookup on the next line would still find the old records.
  disk.Rename("CUSTOMER.$$$", "Customer.Dat");
  EXPECT_EQ(ReadFileBytes(dir / "customer.dat"), "new");
  EXPECT_FALSE(fs::exists(dir / "customer.$$$"));
  disk.Create("customer.dat")->Close();
  EXPECT_EQ(fs::file_size(dir / "customer.dat"), 0u);
  disk.Delete("CUSTOMER.DAT");
  EXPECT_FALSE(fs::exists(dir / "customer.dat"));
  // Deleting what is already gone is no error, so callers need not check first.
  EXPECT_NO_THROW(disk.Delete("customer.dat"));
}

TEST(Disk, DeleteFileLeavesADirectoryOfTheName) {
  TempDir dir;
  WriteFileBytes(dir / "ad1.txt", "text");
  fs::create_directory(dir / "AD2.TXT");
  Disk disk(dir.Path());
  disk.DeleteFile("AD1.TXT");
  // AD2.TXT is a directory. The call has to pass over it without throwing, just as it does for the
  // missing AD3.TXT.
  disk.DeleteFile("AD2.TXT");
  EXPECT_NO_THROW(disk.DeleteFile("AD3.TXT"));
  EXPECT_FALSE(fs::exists(dir / "ad1.txt"));
  EXPECT_TRUE(fs::is_directory(dir / "AD2.TXT"));
}

// The regular files of a directory, a link to one counted as one; not a
// directory, nor a link that leads nowhere.
TEST(Disk, ListFilesNamesOnlyTheRegularFiles) {
  TempDir dir;
  fs::create_directory(dir / "new");
  WriteFileBytes(dir / "new" / "b.msg", "text");
  WriteFileBytes(dir / "a.msg", "text");
  fs::create_directory(dir / "new" / "sub");
  fs::create_symlink(dir / "a.msg", dir / "new" / "a-link");
  fs::create_symlink(dir / "gone", dir / "new" / "broken");
  Disk disk(dir.Path());
  EXPECT_EQ(disk.ListFiles("new"), (std::vector<std::string>{"a-link", "b.msg"}));
  EXPECT_EQ(disk.List("new"), (std::vector<std::string>{"a-link", "b.msg", "broken", "sub"}));
  EXPECT_EQ(disk.ListFiles("missing"), std::vector<std::string>{});
}

TEST(Disk, FailuresAreNamedInDosWords) {
  TempDir dir;
  Disk disk(dir.Path());
  // A missing last part gives "File not found" and a missing directory before it gives "Path not
  // found". A failed rename names its source, and the reported file keeps the spelling the caller
  // gave, drive letter included.
  const struct {
    const char* what;
    std::function<void()> operation;
    const char* word;
    const char* file;
  } cases[] = {
      {"open a missing file", [&] { disk.OpenRead("main.bin"); }, "File not found", "main.bin"},
      {"open in a missing directory", [&] { disk.OpenRead("nodir\\main.bin"); }, "Path not found", "nodir\\main.bin"},
      {"create in a missing directory", [&] { disk.Create("E:\\no\\such\\1.htm"); }, "Path not found",
       "E:\\no\\such\\1.htm"},
      {"length of a missing file", [&] { disk.Length("data.bin"); }, "File not found", "data.bin"},
      {"rename a missing file", [&] { disk.Rename("sub.$$$", "sub.dat"); }, "File not found", "sub.$$$"},
  };
  for (const auto& c : cases) {
    try {
      c.operation();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const DosError& error) {
      EXPECT_EQ(error.Word(), c.word) << c.what;
      EXPECT_EQ(error.File(), c.file) << c.what;
      // The message is the DOS words, a colon with a blank, and the file name.
      EXPECT_EQ(std::string(error.what()), std::string(c.word) + ": " + c.file) << c.what;
    }
  }
}

// A mail directory typed the Linux way with names joined to it the DOS way
// still reads as one path in an error line.
TEST(Disk, ErrorLinesNameFilesWithOneKindOfSeparator) {
  // In these cases the first separator in the name decides the kind used for the rest, and a
  // doubled one shrinks to one. For example, E:\PMAIL/tolvera.pmi starts with a backslash, so its
  // slash becomes a backslash.
  const struct {
    const char* given;
    const char* shown;
  } cases[] = {
      {"/HOME/OP/PMAIL\\tolvera.pmm", "/HOME/OP/PMAIL/tolvera.pmm"},
      {"/home/op/pmail/\\05090703.PMW", "/home/op/pmail/05090703.PMW"},
      {"E:\\PMAIL/tolvera.pmi", "E:\\PMAIL\\tolvera.pmi"},
      {"PMAIL\\\\x.PMW", "PMAIL\\x.PMW"},
      {"config.dat", "config.dat"},
  };
  for (const auto& c : cases) {
    const DosError error("File not found", c.given);
    EXPECT_EQ(error.File(), c.shown) << c.given;
    EXPECT_EQ(std::string(error.what()), std::string("File not found: ") + c.shown) << c.given;
  }
  TempDir dir;
  Disk disk(dir.Path());
  try {
    // No pmail directory was made here, so the error is about the path and not the file. The
    // temporary path starts with a slash, so the joined backslash is shown as a slash.
    disk.OpenRead((dir / "pmail").string() + "\\tolvera.pmm");
    ADD_FAILURE() << "a missing folder opened";
  } catch (const DosError& error) {
    EXPECT_EQ(std::string(error.what()), "Path not found: " + (dir / "pmail" / "tolvera.pmm").string());
  }
}

// Reads up to count bytes at an offset. The result is cut to the count ReadAt returns: shorter at
// the end of the file, empty beyond it.
std::string ReadPiece(DiskFile& file, std::int64_t offset, std::size_t count) {
  std::string bytes(count, '\0');
  bytes.resize(file.ReadAt(offset, bytes.data(), count));
  return bytes;
}

TEST(Disk, ReadsGiveTheFileBytesInAnyOrderAndSize) {
  TempDir dir;
  // The size is 307277 bytes, deliberately no multiple of the 451-byte steps below: 681 whole
  // steps reach 307131, which leaves 146 bytes for the last read.
  std::string bytes(300 * 1024 + 77, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) >> 5);
  WriteFileBytes(dir / "customer.dat", bytes);
  Disk disk(dir.Path());
  auto file = disk.OpenRead("customer.dat");
  const auto expect = [&](std::int64_t offset, std::size_t count) {
    // The offset is clamped to the file size because substr throws for a start beyond the end.
    // Clamped, such an offset expects an empty string.
    const auto at = static_cast<std::size_t>(std::min<std::int64_t>(offset, static_cast<std::int64_t>(bytes.size())));
    EXPECT_EQ(ReadPiece(*file, offset, count), bytes.substr(at, count)) << offset << " " << count;
  };
  const std::int64_t records = static_cast<std::int64_t>(bytes.size()) / 451;
  for (std::int64_t n = 0; n <= records; ++n) expect(n * 451, 451);  // forwards, the last one short
  for (std::int64_t n = records; n >= 0; --n) expect(n * 451, 451);  // backwards
  for (const std::int64_t offset : {0L, 1L, 65535L, 65536L, 200001L}) expect(offset, 100 * 1024);  // past the window
  // Ten bytes are asked for where three remain, then ten from five bytes past the end, where
  // nothing is left.
  expect(static_cast<std::int64_t>(bytes.size()) - 3, 10);
  expect(static_cast<std::int64_t>(bytes.size()) + 5, 10);
}

TEST(Disk, WritesOfAnySizeInAnyOrderGiveTheirBytes) {
  TempDir dir;
  Disk disk(dir.Path());
  std::string expected;
  // Makes the same change to the file and to a string that serves as the model. The model grows
  // with zero bytes first, so a write past the end expects zeros in the gap.
  const auto write = [&](DiskFile& file, std::int64_t offset, std::string bytes) {
    file.WriteAt(offset, bytes);
    if (expected.size() < offset + bytes.size()) expected.resize(static_cast<std::size_t>(offset) + bytes.size(), '\0');
    expected.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
  };
  auto file = disk.Create("pass.1");
  write(*file, 0, "small");
  write(*file, 5, std::string(300 * 1024, 'b'));      // a batch's worth after pending bytes
  write(*file, 1000, std::string(400 * 1024, 'c'));   // a batch's worth over them
  write(*file, 2000, "d");
  // The writes so far end at 1000 + 409600 = 410600 and this one starts at 921600, so the 511000
  // bytes between them must read as zeros.
  write(*file, 900 * 1024, std::string(300 * 1024, 'e'));  // past the end, with a gap
  // The file is read while still open for writing, so bytes not yet on disk must be seen as well.
  // The ten extra bytes asked for must not appear.
  EXPECT_EQ(ReadPiece(*file, 0, expected.size() + 10), expected);
  file->Append(std::string(256 * 1024, 'f'));
  expected += std::string(256 * 1024, 'f');
  file->Close();
  EXPECT_EQ(ReadFileBytes(dir / "pass.1"), expected);
}

// A file kept open through a long loop reads what is written meanwhile
// through other open files of the same disk file.
TEST(Disk, AnOpenFileSeesWhatOtherOpenFilesWrite) {
  TempDir dir;
  WriteFileBytes(dir / "customer.dat", std::string(100000, 'a'));
  Disk disk(dir.Path());
  auto held = disk.OpenRead("customer.dat");
  // This first read matters: anything the open file keeps from it would be out of date after the
  // writes below.
  EXPECT_EQ(ReadPiece(*held, 50000, 3), "aaa");

  // The write goes through a second file object that is gone by the end of the statement. It hits
  // the middle of the three bytes read before, hence "aba".
  disk.OpenReadWrite("CUSTOMER.DAT")->WriteAt(50001, "b");
  EXPECT_EQ(ReadPiece(*held, 50000, 3), "aba");
  disk.OpenAppend("customer.dat")->Append("tail");
  EXPECT_EQ(held->Size(), 100004);
  // Only five of the ten bytes exist: the last of the 100000 old ones and the four appended.
  EXPECT_EQ(ReadPiece(*held, 99999, 10), "atail");
  {
    // Create empties the file under the open reader, whose size and reads must follow at once
    // instead of serving the old bytes.
    auto emptied = disk.Create("customer.dat");
    EXPECT_EQ(held->Size(), 0);
    EXPECT_EQ(ReadPiece(*held, 50000, 3), "");
    emptied->Append("new");
  }
  EXPECT_EQ(ReadPiece(*held, 0, 10), "new");
}

// Ten lines, each appended in an operation of its own.
void AppendTen(Disk& disk) {
  for (int i = 1; i <= 10; ++i) AppendLine(disk, "archive.dat", "line " + std::to_string(i));
}

TEST(Disk, AnInjectedFaultStopsEverythingAfterIt) {
  TempDir clean;
  Disk reference(clean.Path());
  FaultInjector referenceFaults(reference);
  AppendTen(reference);
  const std::string full = ReadFileBytes(clean / "archive.dat");
  const std::int64_t operations = referenceFaults.OperationCount();
  ASSERT_GT(operations, 10);

  std::size_t previousLength = 0;
  std::set<std::size_t> seen;
  for (std::int64_t n = 1; n <= operations; ++n) {
    TempDir dir;
    Disk disk(dir.Path());
    FaultInjector faults(disk);
    faults.FailOperation(n);
    try {
      AppendTen(disk);
      ADD_FAILURE() << "operation " << n << " did not fail";
    } catch (const DosError& error) {
      EXPECT_EQ(error.Word(), "Device I/O error");
    }
    EXPECT_TRUE(faults.Stopped());
    const std::string after = fs::exists(dir / "archive.dat") ? ReadFileBytes(dir / "archive.dat") : "";
    // What reached the disk is a run of whole lines from the start, growing with n.
    EXPECT_EQ(full.compare(0, after.size(), after), 0) << n;
    EXPECT_TRUE(after.empty() || after.ends_with("\r\n")) << n;
    EXPECT_GE(after.size(), previousLength) << n;
    previousLength = after.size();
    seen.insert(after.size());

    // Nothing more reaches the disk.
    EXPECT_NO_THROW(AppendTen(disk));
    disk.Delete("archive.dat");
    disk.Create("other.dat")->Close();
    EXPECT_EQ(fs::exists(dir / "archive.dat") ? ReadFileBytes(dir / "archive.dat") : "", after) << n;
    EXPECT_FALSE(fs::exists(dir / "other.dat")) << n;

    faults.Revive();
    AppendLine(disk, "archive.dat", "again");
    EXPECT_EQ(ReadFileBytes(dir / "archive.dat"), after + "again\r\n") << n;
  }
  // Every stage of the run was reached by some failure: none, one, ..., nine lines.
  std::set<std::size_t> stages;
  for (std::size_t end = 0; end < full.size(); end = full.find("\r\n", end) + 2) stages.insert(end);
  EXPECT_TRUE(std::includes(seen.begin(), seen.end(), stages.begin(), stages.end()));
  EXPECT_EQ(stages.size(), 10u);

  TempDir dir;
  Disk disk(dir.Path());
  FaultInjector faults(disk);
  faults.FailOperation(operations + 1);
  AppendTen(disk);
  EXPECT_EQ(ReadFileBytes(dir / "archive.dat"), full);
  EXPECT_FALSE(faults.Stopped());
}

// A test chooses the error; only a kill or a power cut stops the machine.
TEST(Disk, AnInjectedFaultFailsWithTheChosenError) {
  struct Case {
    int error;
    FaultInjector::Cut cut;
    const char* word;
    bool stops;
  };
  // clang-format off
  const Case cases[] = {
      {EIO,    FaultInjector::Cut::kKill,      "Device I/O error",  true},
      {ENOSPC, FaultInjector::Cut::kPowerLoss, "Disk full",         true},
      {ENOSPC, FaultInjector::Cut::kNone,      "Disk full",         false},
      {EACCES, FaultInjector::Cut::kNone,      "Permission denied", false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    TempDir dir;
    Disk disk(dir.Path());
    FaultInjector faults(disk);
    AppendLine(disk, "archive.dat", "first");
    faults.FailOperation(1, c.cut, c.error);
    bool stopped = false;
    try {
      AppendLine(disk, "archive.dat", "second");
      ADD_FAILURE() << "the operation did not fail";
    } catch (const MachineStopped& error) {
      stopped = true;
      EXPECT_EQ(error.Word(), c.word);
    } catch (const DosError& error) {
      EXPECT_EQ(error.Word(), c.word);
    }
    EXPECT_EQ(stopped, c.stops);
    EXPECT_EQ(faults.Stopped(), c.stops);
    // A machine that runs on writes as before.
    AppendLine(disk, "archive.dat", "third");
    EXPECT_EQ(ReadFileBytes(dir / "archive.dat"), c.stops ? "first\r\n" : "first\r\nthird\r\n");
  }
}

}  // namespace

namespace {

// Keeps a file that is absent apart from one that exists but is empty, a difference the power-cut
// cases depend on.
std::string BytesOrMissing(const fs::path& path) { return fs::exists(path) ? ReadFileBytes(path) : "(missing)"; }

// Without sync the bytes are written and the file closed, but nothing asks for them to last
// through a power cut. Close alone does not promise that.
void WriteFile(Disk& disk, const std::string& name, const std::string& bytes, bool sync) {
  auto file = disk.Create(name);
  file->Append(bytes);
  if (sync) file->Sync();
  file->Close();
}

// Writes, syncs and renames of every kind; then the next operation is cut.
void ChangeEverything(Disk& disk) {
  // The order of the steps decides what lasts: a name counts as lasting only when a rename in its
  // directory follows it, and bytes only when their own file was synced.
  WriteFile(disk, "kept.dat", "kept", true);
  WriteFile(disk, "unsynced.dat", "lost", false);
  auto grown = disk.OpenAppend("grown.dat");
  grown->Append(" more");
  grown->Close();
  // The rename syncs the directory: every name above lasts from here on.
  WriteFile(disk, "new.tmp", "new", true);
  // Takes the place of the existing old.dat. The bytes were synced before the rename, so the new
  // content lasts under the old name.
  disk.Rename("new.tmp", "old.dat");
  // A file renamed into place before its bytes were synced lasts empty.
  WriteFile(disk, "q\\staged.tmp", "staged", false);
  disk.Rename("q\\staged.tmp", "q\\final.dat");
  // Names that no directory sync followed.
  disk.Delete("gone.dat");
  // The bytes are synced but the name is not, since no rename follows in this directory. A power
  // cut therefore loses the whole file.
  WriteFile(disk, "late.dat", "late", true);
}

// Runs `changes` in a directory made by `prepare` with the operation right
// after them cut; gives the directory as the cut left it.
template <typename Prepare, typename Changes>
std::unique_ptr<TempDir> CutRightAfter(Prepare prepare, Changes changes, FaultInjector::Cut cut) {
  std::int64_t operations = 0;
  {
    TempDir reference;
    prepare(reference);
    Disk disk(reference.Path());
    FaultInjector faults(disk);
    changes(disk);
    operations = faults.OperationCount();
  }
  auto dir = std::make_unique<TempDir>();
  prepare(*dir);
  Disk disk(dir->Path());
  FaultInjector faults(disk);
  faults.FailOperation(operations + 1, cut);
  changes(disk);
  EXPECT_THROW(disk.Create("never.dat"), DosError);
  EXPECT_TRUE(faults.Stopped());
  EXPECT_FALSE(fs::exists(*dir / "never.dat"));
  return dir;
}

TEST(Disk, APowerCutKeepsOnlySyncedBytesUnderSyncedNames) {
  const auto prepare = [](const TempDir& dir) {
    fs::create_directory(dir / "q");
    WriteFileBytes(dir / "old.dat", "old");
    WriteFileBytes(dir / "gone.dat", "gone");
    WriteFileBytes(dir / "grown.dat", "grown");
  };
  const struct {
    FaultInjector::Cut cut;
    std::vector<std::pair<std::string, std::string>> files;
  } cases[] = {
      {FaultInjector::Cut::kKill,
       {{"kept.dat", "kept"},
        {"unsynced.dat", "lost"},
        {"grown.dat", "grown more"},
        {"old.dat", "new"},
        {"new.tmp", "(missing)"},
        {"q/staged.tmp", "(missing)"},
        {"q/final.dat", "staged"},
        {"gone.dat", "(missing)"},
        {"late.dat", "late"}}},
      {FaultInjector::Cut::kPowerLoss,
       {{"kept.dat", "kept"},
        {"unsynced.dat", ""},
        {"grown.dat", "grown"},
        {"old.dat", "new"},
        {"new.tmp", "(missing)"},
        {"q/staged.tmp", "(missing)"},
        {"q/final.dat", ""},
        {"gone.dat", "gone"},
        {"late.dat", "(missing)"}}},
  };
  for (const auto& c : cases) {
    const auto dir = CutRightAfter(prepare, ChangeEverything, c.cut);
    for (const auto& [name, bytes] : c.files) {
      EXPECT_EQ(BytesOrMissing(*dir / name), bytes)
          << name << (c.cut == FaultInjector::Cut::kKill ? " (kill)" : " (power)");
    }
  }
}

TEST(Disk, AFileSystemSyncMakesEveryNameAndByteLast) {
  const auto dir = CutRightAfter(
      [](const TempDir& at) {
        fs::create_directory(at / "q");
        WriteFileBytes(at / "gone.dat", "gone");
      },
      [](Disk& disk) {
        WriteFile(disk, "new.dat", "new", false);
        WriteFile(disk, "q\\other.dat", "other", false);
        disk.Delete("gone.dat");
        disk.SyncFileSystemOf("new.dat");
        WriteFile(disk, "after.dat", "after", false);
      },
      FaultInjector::Cut::kPowerLoss);
  EXPECT_EQ(BytesOrMissing(*dir / "new.dat"), "new");
  EXPECT_EQ(BytesOrMissing(*dir / "q" / "other.dat"), "other");
  EXPECT_EQ(BytesOrMissing(*dir / "gone.dat"), "(missing)");
  EXPECT_EQ(BytesOrMissing(*dir / "after.dat"), "(missing)");
}

TEST(Disk, RenameNewNeverReplacesAFile) {
  TempDir dir;
  WriteFileBytes(dir / "a.tmp", "a");
  WriteFileBytes(dir / "taken.pmw", "taken");
  Disk disk(dir.Path());
  // The taken name differs in case and still counts as taken. The refusal comes back as false,
  // with both files left as they were.
  EXPECT_FALSE(disk.RenameNew("a.tmp", "TAKEN.PMW"));
  EXPECT_EQ(ReadFileBytes(dir / "taken.pmw"), "taken");
  EXPECT_EQ(ReadFileBytes(dir / "a.tmp"), "a");
  EXPECT_TRUE(disk.RenameNew("a.tmp", "free.pmw"));
  EXPECT_EQ(ReadFileBytes(dir / "free.pmw"), "a");
  EXPECT_FALSE(fs::exists(dir / "a.tmp"));
}

TEST(Disk, TruncateCutsPendingAndWrittenBytes) {
  TempDir dir;
  Disk disk(dir.Path());
  auto file = disk.Create("log.dat");
  file->Append("one\r\ntwo");
  // Four bytes leave "one" and its carriage return. The next append supplies the line feed, so the
  // total is 4 + 6 = 10.
  file->Truncate(4);
  file->Append("\ntwo\r\n");
  EXPECT_EQ(file->Size(), 10);
  char first = 0;
  // Reading before Close checks that the remaining bytes can be read while the file is still open.
  file->ReadAt(0, &first, 1);
  file->Close();
  EXPECT_EQ(first, 'o');
  EXPECT_EQ(ReadFileBytes(dir / "log.dat"), "one\r\ntwo\r\n");
}

}  // namespace

namespace {

TEST(Disk, MakesDirectoriesWithTheirParentsAndRemovesEmptyOnes) {
  TempDir dir;
  WriteFileBytes(dir / "file.dat", "x");
  Disk disk(dir.Path());
  EXPECT_FALSE(disk.DirectoryExists("www/ads"));
  EXPECT_TRUE(disk.MakeDirectories("www/ads"));
  EXPECT_TRUE(disk.DirectoryExists("www/ads"));
  EXPECT_TRUE(disk.MakeDirectories("www/ads"));  // already there
  AppendLine(disk, "www/ads/page.htm", "page");
  EXPECT_EQ(ReadFileBytes(dir / "www/ads/page.htm"), "page\r\n");
  EXPECT_FALSE(disk.MakeDirectories("file.dat"));
  EXPECT_THROW(disk.MakeDirectories("file.dat/below"), DosError);
  EXPECT_THROW(disk.RemoveDirectory("www/ads"), DosError);  // not empty
  disk.Delete("www/ads/page.htm");
  disk.RemoveDirectory("www/ads");
  disk.RemoveDirectory("www/gone");
  EXPECT_FALSE(fs::exists(dir / "www/ads"));
  EXPECT_TRUE(fs::exists(dir / "www"));
}

}  // namespace
