/*
 * Runs the scan of the mail folder, step by step and as a whole, on a headless desk with real
 * files, and compares the files, ownership and screen it leaves behind. The steps hand over
 * through work files: the folder goes into pass.1 from its first opening bracket, the marked lines
 * go into pass.2, and the decoded submissions into pass.3. Tests of a single step write that
 * step's input themselves, while those of ScanMailFolder start from tolvera.pmm and look at the
 * end state. A new desk for a case keeps the files of one run out of the next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "mailimport/mail_folder.h"
#include "mailimport/progress_screen.h"
#include "mailimport/scan_desk.h"
#include "mailimport/scan_mail_folder.h"
#include "mailimport/scan_passes.h"
#include "mailimport/submission_limits.h"

namespace {
using namespace std::string_literals;

// 7 bytes of name, 121 zero bytes and CR LF make 130 bytes. The zeros come from the counted
// constructor, because a plain literal would end at its first zero.
const std::string kFresh = "tolvera"s + std::string(121, '\0') + "\r\n";

// Both old files hold text beforehand, so the test fails if either is appended to or left alone.
TEST(RecreateMailFolder, LeavesTheFreshMessageFileAndAnEmptyIndex) {
  ScanDesk desk;
  desk.WriteFolder("old messages");
  WriteFileBytes(desk.mailDirectory / "tolvera.pmi", "old index");
  RecreateMailFolder(desk.pc.disk, MailFolderOf(ReadConfig(desk.pc.disk)));
  EXPECT_EQ(desk.Folder(), kFresh);
  EXPECT_EQ(desk.Folder().size(), 130u);
  EXPECT_EQ(desk.Index(), "");
}

// An owner and group that the test process may give a file: another user's
// as root, else its own user and a group it is in besides its own.
FileOwnership OtherOwnership(unsigned mode) {
  if (geteuid() == 0) return {65534, 65534, mode};
  // The first getgroups call asks for the number of groups alone. A failure gives -1, which the
  // clamp turns into an empty list instead of a huge size.
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
  // The second call fills the list and returns how many entries it wrote, so the vector is cut to
  // the entries that are really there.
  groups.resize(static_cast<std::size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
  const auto other = std::find_if(groups.begin(), groups.end(), [](gid_t group) { return group != getegid(); });
  // With no second group to be had, the file keeps the process's own group, and the mode is what
  // still tells the files apart.
  return {geteuid(), other == groups.end() ? getegid() : *other, mode};
}

// A failed stat is reported with EXPECT because ASSERT cannot be used in a function that returns a
// value; the zeroed struct is then returned. The mask 07777 drops the file type bits, so that the
// mode compares equal to a plain 0660.
FileOwnership OwnershipOf(const std::filesystem::path& file) {
  struct stat info {};
  EXPECT_EQ(stat(file.c_str(), &info), 0) << file;
  return {info.st_uid, info.st_gid, info.st_mode & 07777};
}

// ASSERT leaves this function alone, not the calling test, though the test is still marked as
// failed. The mode is set after the owner, since chown may clear mode bits.
void GiveOwnership(const std::filesystem::path& file, const FileOwnership& ownership) {
  ASSERT_EQ(chown(file.c_str(), ownership.owner, ownership.group), 0) << file;
  ASSERT_EQ(chmod(file.c_str(), ownership.mode), 0) << file;
}

// A file that exists hands its ownership to its successor; one that is missing takes the ownership
// of the other. The modes 0660 and 0640 differ so that a mix-up between the two files shows even
// when owner and group are the same.
TEST(RecreateMailFolder, TheFreshFilesKeepTheOwnerGroupAndModeOfTheOldOnes) {
  const FileOwnership message = OtherOwnership(0660);
  const FileOwnership index = OtherOwnership(0640);
  const struct {
    const char* name;
    bool messageThere, indexThere;
    FileOwnership messageAfter, indexAfter;
  } cases[] = {
      {"both files", true, true, message, index},
      {"no index", true, false, message, message},
      {"no message file", false, true, index, index},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    ScanDesk desk;
    const auto messageFile = desk.mailDirectory / "tolvera.pmm";
    const auto indexFile = desk.mailDirectory / "tolvera.pmi";
    if (test.messageThere) {
      desk.WriteFolder("old messages");
      GiveOwnership(messageFile, message);
    }
    if (test.indexThere) {
      WriteFileBytes(indexFile, "old index");
      GiveOwnership(indexFile, index);
    }
    RecreateMailFolder(desk.pc.disk, MailFolderOf(ReadConfig(desk.pc.disk)));
    EXPECT_EQ(desk.Folder(), kFresh);
    EXPECT_EQ(desk.Index(), "");
    EXPECT_EQ(OwnershipOf(messageFile), test.messageAfter);
    EXPECT_EQ(OwnershipOf(indexFile), test.indexAfter);
  }
}

// The desk has no index here, so the one made by the scan must take owner, group and mode 0620
// from the message file.
TEST(ScanMailFolder, LeavesTheFolderToItsOwner) {
  ScanDesk desk;
  const FileOwnership owner = OtherOwnership(0620);
  desk.WriteFolder(ReadFileBytes(FixturePath("mail/folder_mixed.pmm")));
  GiveOwnership(desk.mailDirectory / "tolvera.pmm", owner);
  ScanMailFolder(desk.pc);
  EXPECT_EQ(desk.Folder(), kFresh);
  EXPECT_EQ(OwnershipOf(desk.mailDirectory / "tolvera.pmm"), owner);
  EXPECT_EQ(OwnershipOf(desk.mailDirectory / "tolvera.pmi"), owner);
}

// Each of the 256 byte values at each place of an eight-byte word, among
// neighbours that are and are not line breaks.
std::string EveryByteAtEveryPlace() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) {
    for (int place = 0; place < 8; ++place) {
      // Odd values get line feeds in front and even values get letters, so a byte is tried both
      // after a break and after plain text.
      bytes += std::string(static_cast<std::size_t>(place), value % 2 ? '\n' : 'a');
      bytes += static_cast<char>(value);
      // 0x1A is a line break itself. The other three come close to one and must pass unchanged:
      // 0x8A and 0x9A are 0x0A and 0x1A with the top bit set, and 0x0B is one above 0x0A.
      bytes += "\x1A\x8A\x9A\x0B";
    }
  }
  return bytes;
}

// The expected result worked out one byte at a time. A break is replaced, never removed, so the
// length stays the same and CR LF becomes two CRs.
std::string LineEndsAsCr(std::string bytes) {
  for (char& ch : bytes) {
    if (ch == '\n' || ch == '\x1A') ch = '\r';
  }
  return bytes;
}

// The output opens with LF CR LF before the bracket, and without a bracket in the bytes taken
// nothing is written at all. For "ab<cdef" with a size of 4, the four bytes "ab<c" are read and
// "<c" is copied. In the first case the literal is split after \x1A, as the hex escape would
// otherwise take in the letter c.
TEST(CopyFolderToPass1, CopiesFromTheFirstOpeningBracketWithLineBreaksAsCr) {
  struct Case {
    std::string folder;
    std::int64_t size;  // bytes to copy; -1 for all
    std::string pass1;
  } cases[] = {
      {"junk\r\nX<a\nb\x1A" "c\r\n", -1, "\n\r\n<a\rb\rc\r\r"},
      {"no bracket at all\r\n", -1, ""},
      {"", -1, ""},
      {"<", -1, "\n\r\n<"},
      {"ab<cd<ef", -1, "\n\r\n<cd<ef"},
      {"ab<cdef", 4, "\n\r\n<c"},  // only the size taken at the start
      {"abcd<ef", 4, ""},
      {"\0\0<\0\n"s, -1, "\n\r\n<\0\r"s},
      {std::string(1500000, 'x') + "<a\nb", -1, "\n\r\n<a\rb"},  // the bracket in a later block
      {"<" + std::string(1500000, '\n'), -1, "\n\r\n<" + std::string(1500000, '\r')},
      {"<" + EveryByteAtEveryPlace(), -1, "\n\r\n<" + LineEndsAsCr(EveryByteAtEveryPlace())},
  };
  for (const Case& c : cases) {
    ScanDesk desk;
    desk.WriteFolder(c.folder);
    const std::int64_t size = c.size < 0 ? static_cast<std::int64_t>(c.folder.size()) : c.size;
    ProgressBar bar(size);
    CopyFolderToPass1(desk.pc, (desk.mailDirectory / "tolvera.pmm").string(), size, bar);
    EXPECT_EQ(desk.Read("pass.1"), c.pass1) << c.folder.substr(0, 40);
  }
}

// A marker counts in capitals and in full: "TOLVERA=SUB" and a marker broken by a CR are dropped.
// A kept line is written with CR LF even when the input ends without a line end.
TEST(SelectSubmissionLines, KeepsTheLinesWithAMarkerAnywhere) {
  // Longer than 1 MiB (1048576 bytes), so that lines run over that boundary. The cases with
  // 1048570 and 1048575 letters are closer: the first puts six characters of the marker before the
  // boundary, the second the CR before it and its LF after it.
  const std::string big(1500000, 'y');
  struct Case {
    std::string pass1;
    std::string pass2;
  } cases[] = {
      {"", ""},
      {"\n\r\n<x\rTOLVERA=YES&A=1\rhello\r", "TOLVERA=YES&A=1\r\n"},
      {"a&TOLVERA=SENDINFO\rb&TOLVERA=SUBSCRIBE\rTOLVERA=SUB\r", "a&TOLVERA=SENDINFO\r\nb&TOLVERA=SUBSCRIBE\r\n"},
      {"tolvera=yes\rTOLVERA=NO\rTOLVERA=\rYES\r", ""},
      {"x\r\nTOLVERA=YES\r\n\nTOLVERA=YES2", "TOLVERA=YES\r\n\nTOLVERA=YES2\r\n"},  // one LF after a CR is the line end
      {"\nTOLVERA=YES\r", "\nTOLVERA=YES\r\n"},  // an LF at the very start is text
      {"TOLVERA=YES\r\n", "TOLVERA=YES\r\n"},
      {"\0TOLVERA=YES\0\r"s, "\0TOLVERA=YES\0\r\n"s},
      // Lines across block boundaries, markers at the boundary, long lines.
      {big + "TOLVERA=SUBSCRIBE\r" + big + "\rTOLVERA=YES" + big, "" + big + "TOLVERA=SUBSCRIBE\r\nTOLVERA=YES" + big + "\r\n"},
      {std::string(1048570, 'z') + "TOLVERA=SENDINFO\rend\r",
       std::string(1048570, 'z') + "TOLVERA=SENDINFO\r\n"},
      {std::string(1048575, 'z') + "\r\nTOLVERA=YES\r", "TOLVERA=YES\r\n"},
      {big + big + "\rTOLVERA=YES\r" + big + big + "TOLVERA=YES", "TOLVERA=YES\r\n" + big + big + "TOLVERA=YES\r\n"},
  };
  for (const Case& c : cases) {
    ScanDesk desk;
    desk.WriteText("pass.1", c.pass1);
    SelectSubmissionLines(desk.pc.disk, "pass.1", "pass.2");
    // The file must exist even when no line was selected, which an empty read alone would not
    // prove.
    ASSERT_TRUE(desk.Has("pass.2"));
    const std::string pass2 = desk.Read("pass.2");
    // The strings are compared inside EXPECT_TRUE because EXPECT_EQ would print megabytes on a
    // mismatch.
    EXPECT_TRUE(pass2 == c.pass2) << c.pass1.substr(0, 40) << " gave " << pass2.size() << " bytes, not " << c.pass2.size();
  }
}

// Blanks at the end of the raw line are dropped, but those decoded from %0D%0A stay: "B=%0D%0A"
// becomes "B=" and two blanks. An encoded line break thus cannot start a new line in pass.3, where
// a line stands for one submission.
TEST(SortSubmissionLines, DecodesIntoPass3AndMakesNoFileWithoutLines) {
  ScanDesk desk;
  const SubmissionRoom room{.senderLimit = 20, .ads = 10, .subscriptions = 10};
  desk.WriteText("pass.2", "");
  SortSubmissionLines(desk.pc.disk, "pass.2", room);
  EXPECT_FALSE(desk.Has("pass.3"));
  desk.WriteText("pass.2", "A=Jo%27s+Shop  \r\n\r\nB=%0D%0A\r\n");
  SortSubmissionLines(desk.pc.disk, "pass.2", room);
  EXPECT_EQ(desk.Read("pass.3"), "A=Jo's Shop\r\n\r\nB=  \r\n");
  EXPECT_FALSE(desk.Has("pass.5"));
  EXPECT_FALSE(desk.Has("pass.6"));
}

// The desk starts with pass.3 and pass.4 of an earlier run. An exact match with the expected
// pass.3 shows that the old lines were replaced and not added to, and pass.4 must be gone along
// with the work files of this run.
TEST(ScanMailFolder, LeavesTheDecodedSubmissionsAndAFreshFolder) {
  struct Case {
    const char* folder;
    const char* pass3;
  } cases[] = {
      {"mail/folder_mixed.pmm", "mail/folder_mixed.pass3"},
      {"mail/folder_edge.pmm", "mail/folder_edge.pass3"},
  };
  for (const Case& c : cases) {
    ScanDesk desk;
    desk.WriteFolder(ReadFileBytes(FixturePath(c.folder)));
    WriteFileBytes(desk.mailDirectory / "tolvera.pmi", "index of the mail client");
    desk.WriteText("pass.3", "old\r\n");
    desk.WriteText("pass.4", "old\r\nold\r\n");
    ScanMailFolder(desk.pc);
    EXPECT_EQ(desk.Read("pass.3"), ReadFileBytes(FixturePath(c.pass3))) << c.folder;
    for (const char* work : {"pass.1", "pass.2", "pass.4"}) EXPECT_FALSE(desk.Has(work)) << c.folder << " " << work;
    EXPECT_EQ(desk.Folder(), kFresh) << c.folder;
    EXPECT_EQ(desk.Index(), "") << c.folder;
  }
}

TEST(ScanMailFolder, ShowsThePictureWithTheFirstTwoStepsDoneAndAFullBar) {
  ScanDesk desk;
  desk.WriteFolder(ReadFileBytes(FixturePath("mail/folder_mixed.pmm")));
  ScanMailFolder(desk.pc);
  const TextScreen& screen = desk.pc.screen;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // The picture holds two bytes a cell, character then attribute, in rows of 80, while the
      // screen counts from 1. Row 6, column 10 is thus at (5 * 80 + 9) * 2 = 818.
      Cell expected{desk.picture[((row - 1) * 80 + column - 1) * 2], desk.picture[((row - 1) * 80 + column - 1) * 2 + 1]};
      if (column == 10 && (row == 6 || row == 9)) expected = Cell{0xFB, 0x7A};
      // Columns 8 to 73 are the 66 places of a full bar.
      if (row == 19 && column >= 8 && column <= 73) expected = Cell{0xDB, 0x09};
      ASSERT_EQ(screen.Get(row, column), expected) << row << "," << column;
    }
  }
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
}

TEST(ScanMailFolder, AnEmptyOrMissingFolderIsMadeFreshAndYieldsNothing) {
  // The three folders are an empty one, one without an opening bracket, and no file at all. The
  // list type is spelled out because it cannot be deduced from literals mixed with nullptr.
  for (const char* folder : std::initializer_list<const char*>{"", "abcd", nullptr}) {
    ScanDesk desk;
    if (folder) desk.WriteFolder(folder);
    desk.WriteText("pass.3", "TOLVERA=YES&EMAIL=old\r\n");
    const double before = SecondsSinceMidnight(desk.machine.clock.Now());
    ScanMailFolder(desk.pc);
    EXPECT_GE(SecondsSinceMidnight(desk.machine.clock.Now()) - before, 3.0);  // the message stays 3 seconds
    // The submissions of an earlier scan must not remain, or the next import would take them in
    // again.
    EXPECT_FALSE(desk.Has("pass.3"));
    EXPECT_EQ(desk.Folder(), kFresh);
    EXPECT_EQ(desk.Index(), "");
    EXPECT_EQ(desk.pc.screen.Get(19, 8).ch, desk.picture[18 * 160 + 14]);  // no bar
  }
}

// Watches the presented screens for the message of an empty folder: when
// it was first presented and when a screen without it was.
class EmptyFolderMessageWatcher : public Display {
 public:
  // Keeps a reference to the clock, so the clock has to outlive the watcher.
  explicit EmptyFolderMessageWatcher(Clock& clock) : clock_(clock) {}
  // The message is 32 characters long and fills columns 24 to 55. The attributes come as two hex
  // digits a cell, so column 24 begins at 23 * 2 and the message spans 32 * 2 digits. Both times
  // keep their first value, with -1 for not yet, and a screen without the message counts as its
  // end only after it has been seen.
  void Present(const TextScreen& screen) override {
    const bool shown = RowText(screen, 12, 24, 55) == "No Incoming Advertisements Found" &&
                       RowAttributesHex(screen, 12).substr(23 * 2, 32 * 2) == Repeat("09", 32);
    const double now = SecondsSinceMidnight(clock_.Now());
    if (shown && first < 0) first = now;
    if (!shown && first >= 0 && gone < 0) gone = now;
  }
  void AnimationFrame(const TextScreen&) override { ++animationFrames; }
  void Beep() override {}
  double first = -1;
  double gone = -1;
  int animationFrames = 0;

 private:
  static std::string Repeat(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
  }
  Clock& clock_;
};

TEST(ScanMailFolder, TellsOfAnEmptyFolderForThreeSecondsThenShowsThePictureAtOnce) {
  for (const char* folder : {"", "abcd", "<TOLVERA=YES&A=1\r\n"}) {
    ScanDesk desk;
    desk.WriteFolder(folder);
    auto watcher = std::make_unique<EmptyFolderMessageWatcher>(*desk.pc.clock);
    // Taken before the pointer is moved into the PC; the object itself stays where it is, so the
    // reference holds as long as the desk keeps this display.
    EmptyFolderMessageWatcher& seen = *watcher;
    desk.pc.display = std::move(watcher);
    ScanMailFolder(desk.pc);
    // The two folders without a submission are shorter than five characters; the third has one,
    // and the message must never appear for it.
    if (std::string(folder).size() < 5) {
      ASSERT_GE(seen.first, 0) << folder;
      EXPECT_GE(seen.gone - seen.first, 2.95) << folder;
    } else {
      EXPECT_LT(seen.first, 0) << folder;
    }
    EXPECT_EQ(seen.animationFrames, 0) << folder;  // no opening effect for the picture
    // Row 12, column 24 is where the message began: 11 rows of 160 bytes and 23 cells of two. The
    // picture's own character must be back there.
    EXPECT_EQ(desk.pc.screen.Get(12, 24).ch, desk.picture[11 * 160 + 46]) << folder;
  }
}

TEST(ScanMailFolder, FindsTheFolderThroughTheStoredCapitalPath) {
  for (const char* name : {"tolvera.pmm", "TOLVERA.PMM"}) {
    ScanDesk desk;
    // The settings editor keeps the path in capitals, with blanks around it.
    desk.WriteConfig("  " + Upper(desk.mailDirectory.string()) + " ");
    WriteFileBytes(desk.mailDirectory / name, ReadFileBytes(FixturePath("mail/folder_mixed.pmm")));
    ScanMailFolder(desk.pc);
    EXPECT_EQ(desk.Read("pass.3"), ReadFileBytes(FixturePath("mail/folder_mixed.pass3"))) << name;
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(desk.mailDirectory)) entries.push_back(entry.path().filename());
    // A directory is listed in no fixed order, so the names are sorted first. Exactly two
    // lower-case names also prove that a folder found as TOLVERA.PMM is not left beside the fresh
    // one.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"tolvera.pmi", "tolvera.pmm"})) << name;
    EXPECT_EQ(desk.Folder(), kFresh);
  }
}

// The cases fit a chunk of the folder size divided by 67, rounded to the nearest whole number. 670
// bytes give 10, so a block stands for 9 bytes: 593 bytes draw 65 blocks, 594 draw 66, and more
// adds none. 100 bytes give a chunk of 1, less one is 0, and no block is drawn. The size of
// 4000000000 does not fit a signed 32-bit number.
TEST(ProgressBar, DrawsABlockForEveryChunkLessOneBytes) {
  struct Case {
    std::int64_t folderSize;
    std::int64_t bytesRead;
    int blocks;
  } cases[] = {
      {670, 8, 0},   {670, 9, 1},    {670, 593, 65}, {670, 594, 66}, {670, 670, 66},
      {100, 100, 0},  // a chunk of 1 never fills
      {101, 1, 1},   {101, 101, 66}, {0, 0, 0},      {4000000000, 59701492, 1},
  };
  for (const Case& c : cases) {
    ScanDesk desk;
    ProgressBar bar(c.folderSize);
    bar.Advance(desk.pc, c.bytesRead);
    EXPECT_EQ(bar.Blocks(), c.blocks) << c.folderSize << " " << c.bytesRead;
    for (int column = 8; column <= 73; ++column) {
      EXPECT_EQ(desk.pc.screen.Get(19, column).ch == 0xDB, column < 8 + c.blocks) << column;
    }
  }
}

// Both marks go into the same cell of column 10, so the finished one replaces the running one.
TEST(ProgressScreen, MarksRunningAndFinishedSteps) {
  ScanDesk desk;
  const struct {
    ImportStep step;
    int row;
  } places[] = {{ImportStep::CopyFolder, 6}, {ImportStep::SelectSubmissions, 9}, {ImportStep::Import, 12}, {ImportStep::Finished, 15}};
  for (const auto& place : places) {
    MarkStepRunning(desk.pc, place.step);
    EXPECT_EQ(desk.pc.screen.Get(place.row, 10), (Cell{0xFE, 0xFC})) << place.row;
    MarkStepFinished(desk.pc, place.step);
    EXPECT_EQ(desk.pc.screen.Get(place.row, 10), (Cell{0xFB, 0x7A})) << place.row;
  }
}

}  // namespace
