#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "mailing/mail_fixture.h"
#include "mailing/queued_message.h"

namespace {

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
    const double waited = std::fmod(SecondsSinceMidnight(after) - SecondsSinceMidnight(c.at) + 86400, 86400);
    EXPECT_NEAR(waited, 1.0, 1e-6) << c.name;
  }
}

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
  const std::vector<std::string> expected{
      "jo@example.com, New Advertisement             \r", "SY:0", "TO:jo@example.com", "SU:New Advertisement       ",
      "CC:", "EN:0", "CS:0", "RC:0", "DC:1", "UR:0", "SS:0", "SG:0", "EX:0", "FL:0", ""};
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(header.starts_with("jo@example.com, New Advertisement" + std::string(13, ' ') + "\r\r\n"));
  EXPECT_TRUE(header.ends_with("FL:0\r\n\r\n"));
}

TEST(CreateQueuedMessage, NeverAppendsToAMessageStillInTheQueue) {
  MailDesk desk;
  desk.machine.clock.Set({1996, 3, 3, 9, 7, 5, 0});
  // A month-old message with the names of this second and the next.
  WriteFileBytes(desk.mailDirectory / "05090703.PMW", "old message");
  WriteFileBytes(desk.mailDirectory / "06090703.PMW", "older message");
  auto file = CreateQueuedMessage(desk.pc, desk.mailDirectory.string() + "   ");
  file->Append("new");
  file->Close();
  EXPECT_EQ(desk.Queued("05090703.PMW"), "old message");
  EXPECT_EQ(desk.Queued("06090703.PMW"), "older message");
  EXPECT_EQ(desk.Queued("07090703.PMW"), "new");
}

TEST(CreateQueuedMessage, FindsTheMailDirectoryWhateverItsCase) {
  MailDesk desk;
  desk.machine.clock.Set({1996, 3, 3, 9, 7, 5, 0});
  // The settings editor stores the path in capitals.
  auto file = CreateQueuedMessage(desk.pc, Upper(desk.mailDirectory.string()));
  file->Append("x");
  file->Close();
  EXPECT_EQ(desk.Queue(), std::vector<std::string>{"05090703.PMW"});
}

}  // namespace
