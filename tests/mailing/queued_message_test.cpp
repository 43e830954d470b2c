/*
 * Checks how messages get into the mail queue: a file name made from the clock, a header put
 * before the text, and a queue that notes each step in a log. Each test that needs a name sets the
 * clock of its own MailDesk first, so the names can be foretold. A message is written under a .TMP
 * name and then renamed to .PMW; the log entry holds the queue's name, the message number, the
 * step and both file names. The last test writes such entries by hand and expects Resume to pick
 * the work up from them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "mailing/mail_fixture.h"
#include "mailing/queued_message.h"

namespace {

// The name is two digits each of second, hour, minute and day: 9:07:05 on the 3rd gives 05 09 07
// 03. Month and year are not in it, so the same name can come round again a month later.
TEST(QueueFileName, IsSecondHourMinuteDayAndWaitsOneSecond) {
  struct Case {
    DateTime at;
    const char* name;
  } cases[] = {
      {{1996, 3, 3, 9, 7, 5, 0}, "05090703.PMW"},
      {{1996, 6, 21, 14, 5, 9, 0}, "09140521.PMW"},
      {{1999, 12, 31, 23, 59, 59, 999}, "59235931.PMW"},
      {{2000, 1, 1, 0, 0, 0, 0}, "00000001.PMW"},
  };
  for (const Case& c : cases) {
    MailDesk desk;
    desk.machine.clock.Set(c.at);
    EXPECT_EQ(QueueFileName(desk.pc), c.name);
    const DateTime after = desk.machine.clock.Now();
    // Adding a day before the fmod keeps the wait positive across midnight: from 86399.999 to
    // 0.999 is -86399, and 86400 more makes 1.
    const double waited = std::fmod(SecondsSinceMidnight(after) - SecondsSinceMidnight(c.at) + 86400, 86400);
    EXPECT_NEAR(waited, 1.0, 1e-6) << c.name;
  }
}

// The one-second wait in each call keeps the names apart. Starting at 58.5 takes the run over the
// full minute: 58 and 59, then 00 with minute 08.
TEST(QueueFileName, NamesOneSecondApartDiffer) {
  MailDesk desk;
  desk.machine.clock.Set({1996, 3, 3, 9, 7, 58, 500});
  std::set<std::string> names;
  for (int i = 0; i < 5; ++i) names.insert(QueueFileName(desk.pc));
  EXPECT_EQ(names, (std::set<std::string>{"58090703.PMW", "59090703.PMW", "00090803.PMW", "01090803.PMW", "02090803.PMW"}));
}

TEST(QueuedMessageHeader, IsTheFifteenLinesForTheRecipient) {
  const std::string header = QueuedMessageHeader("jo@example.com   ");
  const std::vector<std::string> lines = SplitCrLfLines(header);
  // The first line ends in CR CR LF, so splitting at CR LF leaves one CR on it. The empty
  // fifteenth line closes the header, and message text begins at index 15.
  const std::vector<std::string> expected{
      "jo@example.com, New Advertisement             \r", "SY:0", "TO:jo@example.com", "SU:New Advertisement       ",
      "CC:", "EN:0", "CS:0", "RC:0", "DC:1", "UR:0", "SS:0", "SG:0", "EX:0", "FL:0", ""};
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(header.starts_with("jo@example.com, New Advertisement" + std::string(13, ' ') + "\r\r\n"));
  EXPECT_TRUE(header.ends_with("FL:0\r\n\r\n"));
}

TEST(MessageQueue, NeverAppendsToAMessageStillInTheQueue) {
  MailDesk desk;
  desk.machine.clock.Set({1996, 3, 3, 9, 7, 5, 0});
  // A month-old message with the names of this second and the next.
  WriteFileBytes(desk.mailDirectory / "05090703.PMW", "old message");
  WriteFileBytes(desk.mailDirectory / "06090703.PMW", "older message");
  ProgressLog log(desk.pc.disk, "work.log");
  // The path comes with trailing blanks, which must not become part of the directory name.
  MessageQueue queue(desk.pc, desk.mailDirectory.string() + "   ", log, "SEND");
  queue.Queue(1, "new");
  EXPECT_EQ(desk.Queued("05090703.PMW"), "old message");
  EXPECT_EQ(desk.Queued("06090703.PMW"), "older message");
  EXPECT_EQ(desk.Queued("07090703.PMW"), "new");
  // STAGED remains the last entry even after the rename, so Resume has to count such a message as
  // done.
  EXPECT_EQ(log.Last(), (std::vector<std::string>{"SEND", "1", "STAGED", "07090703.TMP", "07090703.PMW"}));
  EXPECT_FALSE(std::filesystem::exists(desk.mailDirectory / "07090703.TMP"));
}

TEST(MessageQueue, FindsTheMailDirectoryWhateverItsCase) {
  MailDesk desk;
  desk.machine.clock.Set({1996, 3, 3, 9, 7, 5, 0});
  // The settings editor stores the path in capitals.
  ProgressLog log(desk.pc.disk, "work.log");
  MessageQueue queue(desk.pc, Upper(desk.mailDirectory.string()), log, "SEND");
  queue.Queue(1, "x");
  EXPECT_EQ(desk.Queue(), std::vector<std::string>{"05090703.PMW"});
}

// WRITING means the .TMP may be torn, so it is deleted and message 3 is to be made again. STAGED
// means it is whole, so Resume finishes the rename if that is still open and goes on with 4.
TEST(MessageQueue, GoesOnFromTheLastStepTheLogNoted) {
  const struct {
    const char* what;
    const char* entry;
    const char* temporary;  // left in the queue by the cut, or null
    const char* queued;     // already in the queue, or null
    // Number of the message to go on with; no value if the last entry is not one of this queue.
    std::optional<long> next;
    std::vector<std::string> queue;
  } cases[] = {
      {"cut while writing", "SEND 3 WRITING 01000001.TMP 01000001.PMW", "torn", nullptr, 3, {}},
      {"cut before the rename", "SEND 3 STAGED 01000001.TMP 01000001.PMW", "whole", nullptr, 4, {"01000001.PMW"}},
      {"cut after the rename", "SEND 3 STAGED 01000001.TMP 01000001.PMW", nullptr, "whole", 4, {"01000001.PMW"}},
      {"sent since the rename", "SEND 3 STAGED 01000001.TMP 01000001.PMW", nullptr, nullptr, 4, {}},
      {"a name taken meanwhile", "SEND 3 STAGED 01000001.TMP 01000001.PMW", "whole", "other", 4,
       {"01000001.PMW", "05090703.PMW"}},
      {"another queue's entry", "REPLY 3 WRITING 01000001.TMP 01000001.PMW", "torn", nullptr, std::nullopt, {}},
      {"no entry of a queue", "REQUESTS", nullptr, nullptr, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    MailDesk desk;
    desk.machine.clock.Set({1996, 3, 3, 9, 7, 5, 0});
    desk.WriteText("work.log", std::string(c.entry) + "\r\n");
    if (c.temporary) WriteFileBytes(desk.mailDirectory / "01000001.TMP", c.temporary);
    if (c.queued) WriteFileBytes(desk.mailDirectory / "01000001.PMW", c.queued);
    ProgressLog log(desk.pc.disk, "work.log");
    MessageQueue queue(desk.pc, desk.mailDirectory.string(), log, "SEND");
    EXPECT_EQ(queue.Resume(), c.next) << c.what;
    EXPECT_EQ(desk.Queue(), c.queue) << c.what;
    const bool ours = std::string(c.entry).starts_with("SEND");
    // The .TMP outlives Resume only in the REPLY case, where it belongs to another queue.
    EXPECT_EQ(std::filesystem::exists(desk.mailDirectory / "01000001.TMP"), !ours && c.temporary) << c.what;
    for (const std::string& name : c.queue) {
      const bool before = name == "01000001.PMW" && c.queued;
      // A file that was queued before keeps its bytes. Where the name was taken, the staged text
      // goes to 05090703.PMW, a new name from the clock.
      EXPECT_EQ(desk.Queued(name), before ? c.queued : "whole") << c.what << " " << name;
    }
  }
}

}  // namespace
