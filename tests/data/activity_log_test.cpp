#include "data/activity_log.h"

#include <gtest/gtest.h>

#include "pc/dos_error.h"
#include "pc/headless.h"
#include "support/test_support.h"

namespace {

TEST(ActivityLog, LinesCarryTheTimeTheStepAndTheTextAsUtf8) {
  const struct {
    DateTime time;
    const char* step;
    std::string text;
    std::string line;
  } cases[] = {
      {{2027, 1, 2, 17, 30, 5, 999}, "scan", "12 submissions", "2027-01-02 17:30:05 scan: 12 submissions\n"},
      {{1996, 12, 31, 0, 0, 0, 0}, "pages", "34 files written", "1996-12-31 00:00:00 pages: 34 files written\n"},
      // The PC's letters as the Linux tools read them.
      {{2027, 1, 2, 9, 5, 0, 0},
       "validate",
       NamedRecord(3, "Fahrr\204der M\201ller   "),
       "2027-01-02 09:05:00 validate: record 3 \"Fahrräder Müller\"\n"},
      // Control bytes in a name are the PC's glyphs, so a line stays one line.
      {{2027, 1, 2, 9, 5, 0, 0},
       "delete",
       NamedRecord(12, "A\r\nB\tC"),
       "2027-01-02 09:05:00 delete: record 12 \"A♪◙B○C\"\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ActivityLine(c.time, c.step, c.text), c.line) << c.line;
}

TEST(ActivityLog, CountsSayOneOrMany) {
  EXPECT_EQ(CountOf(0, "ad"), "0 ads");
  EXPECT_EQ(CountOf(1, "ad"), "1 ad");
  EXPECT_EQ(CountOf(2, "reply", "replies"), "2 replies");
  EXPECT_EQ(CountOf(1, "reply", "replies"), "1 reply");
}

TEST(ActivityLog, AppendsToWhatIsThereAtThePcClocksTime) {
  TempDir dir;
  WriteFileBytes(dir / "tolvera.log", "2026-12-01 08:00:00 pages: 3 files written\n");
  HeadlessPc machine(dir.Path());
  machine.clock.Set({2027, 1, 2, 17, 30, 5, 0});
  EXPECT_TRUE(LogActivity(machine.pc, "scan", "2 submissions"));
  machine.clock.Advance(std::chrono::seconds(61));
  EXPECT_TRUE(LogActivity(machine.pc, "send new ads", "4 messages queued"));
  EXPECT_EQ(ReadFileBytes(dir / "tolvera.log"),
            "2026-12-01 08:00:00 pages: 3 files written\n"
            "2027-01-02 17:30:05 scan: 2 submissions\n"
            "2027-01-02 17:31:06 send new ads: 4 messages queued\n");
}

TEST(ActivityLog, ALogThatCannotBeWrittenLeavesTheLineOutAndTheWorkGoesOn) {
  TempDir dir;
  WriteFileBytes(dir / "tolvera.log", "earlier\n");
  WriteProtection readOnly(dir / "tolvera.log");
  if (!readOnly.Held()) GTEST_SKIP() << "this file system cannot make a file read-only";
  HeadlessPc machine(dir.Path());
  bool written = true;
  EXPECT_NO_THROW(written = LogActivity(machine.pc, "scan", "1 submission"));
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFileBytes(dir / "tolvera.log"), "earlier\n");
}

TEST(ActivityLog, ACutMachineStopsAtTheLogAsAnywhere) {
  for (const std::int64_t operation : {1, 2, 3}) {
    TempDir dir;
    HeadlessPc machine(dir.Path());
    machine.faults.FailOperation(operation);
    EXPECT_THROW(LogActivity(machine.pc, "scan", "1 submission"), DosError) << operation;
  }
}

}  // namespace
