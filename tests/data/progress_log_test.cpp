/*
 * Drives ProgressLog over a file of lines ended by CR LF and compares both what it reads back and
 * the file's bytes. The log tests open the log through a Disk on a fresh TempDir, and one of them
 * cuts the power at a counted operation. The Words tests need no file: they check the encoding
 * that keeps a text with blanks or control bytes one word.
 */
#include "data/progress_log.h"

#include <gtest/gtest.h>

#include "pc/fault_injector.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using Entry = std::vector<std::string>;

TEST(ProgressLog, GivesTheFirstAndLastWholeEntriesAndCutsATornOne) {
  const struct {
    const char* what;
    std::string bytes;
    Entry first;
    Entry last;
    std::string kept;
  } cases[] = {
      {"one entry", "ADS 0 3\r\n", {"ADS", "0", "3"}, {"ADS", "0", "3"}, "ADS 0 3\r\n"},
      {"the last of several", "SCANNED 130\r\nADS 0 3\r\nSUBS 2 5\r\n", {"SCANNED", "130"}, {"SUBS", "2", "5"},
       "SCANNED 130\r\nADS 0 3\r\nSUBS 2 5\r\n"},
      {"a torn last line", "SCANNED 130\r\nADS 0 3\r\nSUBS 2", {"SCANNED", "130"}, {"ADS", "0", "3"},
       "SCANNED 130\r\nADS 0 3\r\n"},
      {"a line torn after its CR", "SCANNED 130\r\nADS 1 4\r", {"SCANNED", "130"}, {"SCANNED", "130"}, "SCANNED 130\r\n"},
      {"nothing whole", "SCANN", {}, {}, ""},
      {"an empty file", "", {}, {}, ""},
      {"a last entry past a long torn tail", "SEND 7 STAGED A.TMP A.PMW\r\n" + std::string(10000, 'x'),
       {"SEND", "7", "STAGED", "A.TMP", "A.PMW"}, {"SEND", "7", "STAGED", "A.TMP", "A.PMW"},
       "SEND 7 STAGED A.TMP A.PMW\r\n"},
      {"a long last entry", "A\r\nB " + std::string(9000, 'y') + "\r\n", {"A"}, {"B", std::string(9000, 'y')},
       "A\r\nB " + std::string(9000, 'y') + "\r\n"},
      {"a long first entry far from the last", "F " + std::string(9000, 'z') + "\r\n" + std::string(5000, 'B') + "\r\n",
       {"F", std::string(9000, 'z')}, {std::string(5000, 'B')},
       "F " + std::string(9000, 'z') + "\r\n" + std::string(5000, 'B') + "\r\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFileBytes(dir / "work.log", c.bytes);
    Disk disk(dir.Path());
    ProgressLog log(disk, "work.log");
    EXPECT_EQ(log.First(), c.first) << c.what;
    EXPECT_EQ(log.Last(), c.last) << c.what;
    // The torn tail has to go before the entry is added: "SUBS 2" left in place would make the
    // line "SUBS 2NEXT 1".
    log.Note({"NEXT", "1"});
    // A log without entries starts with this one.
    EXPECT_EQ(log.First(), c.first.empty() ? Entry({"NEXT", "1"}) : c.first) << c.what;
    EXPECT_EQ(log.Last(), (Entry{"NEXT", "1"})) << c.what;
    EXPECT_EQ(ReadFileBytes(dir / "work.log"), c.kept + "NEXT 1\r\n") << c.what;
  }
}

TEST(ProgressLog, ANewLogLastsAndFinishingDeletesIt) {
  // Run twice with the same steps, so that the operations counted in the first run number those of
  // the second.
  const auto begin = [](Disk& disk) {
    ProgressLog log(disk, "work.log");
    EXPECT_TRUE(log.Last().empty());
    log.Note({"SCANNED", "130"});
    return log.Last();
  };
  std::int64_t operations = 0;
  {
    TempDir dir;
    Disk disk(dir.Path());
    FaultInjector faults(disk);
    begin(disk);
    operations = faults.OperationCount();
  }
  // A power cut right after the first entry keeps the new log and the entry.
  TempDir dir;
  Disk disk(dir.Path());
  FaultInjector faults(disk);
  // The first operation after begin is the one to fail, so begin itself runs to its end and Create
  // below meets the cut.
  faults.FailOperation(operations + 1, FaultInjector::Cut::kPowerLoss);
  begin(disk);
  EXPECT_THROW(disk.Create("other.dat"), std::exception);
  // Neither Finish nor another entry came before the cut, so Note alone has to make the file and
  // its line last.
  EXPECT_EQ(ReadFileBytes(dir / "work.log"), "SCANNED 130\r\n");
  faults.Revive();
  ProgressLog again(disk, "work.log");
  EXPECT_EQ(again.Last(), (Entry{"SCANNED", "130"}));
  again.Finish();
  EXPECT_FALSE(fs::exists(dir / "work.log"));
}

TEST(Words, AnyTextIsOneWordAndComesBackWhole) {
  // The last text holds a NUL, so its length of 5 is given; without it the string would end after
  // "a".
  const std::string texts[] = {"/srv/mail/pmail", "C:\\PMAIL  MAIL\\", " 100% \r\n\t", std::string("a\0b\x7F\xB0", 5)};
  for (const std::string& text : texts) {
    const std::string word = AsWord(text);
    EXPECT_EQ(Words(word + " NEXT"), (Entry{word, "NEXT"})) << text;
    EXPECT_EQ(FromWord(word), text) << word;
  }
  EXPECT_EQ(AsWord("C:\\MY MAIL"), "C:\\MY%20MAIL");
  // What no AsWord wrote is taken as it stands.
  EXPECT_EQ(FromWord("50%"), "50%");
  // "G1" is not a pair of hex digits and "%2" lacks its second one, so neither is decoded.
  EXPECT_EQ(FromWord("%G1%2"), "%G1%2");
}

TEST(Words, SplitsAtBlanks) {
  EXPECT_EQ(Words(" REPLY  2 WRITING "), (Entry{"REPLY", "2", "WRITING"}));
  EXPECT_TRUE(Words("   ").empty());
}

}  // namespace
