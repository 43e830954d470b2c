/*
 * Checks how outgoing mail gets its file names and header and how it enters the mail client's
 * queue. A message is first written to a temporary file; when a batch is full, or on Finish, one
 * log entry notes the pairs of temporary and final names, and the files are renamed. After a cut,
 * Resume reads the last entry to complete the renames and tell which message number comes next.
 * The tests build both states by hand, the log and the directory, and compare what is left.
 */
#include "mailing/queued_message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "mailing/mail_fixture.h"

namespace {

// On the 3rd at 9:07:05 the parts 05, 09, 07 and 03 give 05090703. Month, year and milliseconds
// are not in the name, so the same name can come up again a month later.
TEST(QueueFileName, IsSecondHourMinuteDay) {
  struct Case {
    DateTime at;
    const char* name;
  } cases[] = {
      {{1996, 3, 3, 9, 7, 5, 0}, "05090703.PMW"},
      {{1996, 6, 21, 14, 5, 9, 0}, "09140521.PMW"},
      {{1999, 12, 31, 23, 59, 59, 999}, "59235931.PMW"},
      {{2000, 1, 1, 0, 0, 0, 0}, "00000001.PMW"},
  };
  for (const Case& c : cases) EXPECT_EQ(QueueFileName(c.at), c.name);
}

// The day's two digits are fixed, which leaves six digits and a million names. Past midnight the
// time starts again at 00:00:00 but the day stays 03.
TEST(QueueNames, TheSecondsRoundTheClockThenDigitsThatAreNoTimeAllOnTheDay) {
  QueueNames names({1996, 3, 3, 23, 59, 58, 500});
  std::vector<std::string> first;
  std::vector<bool> seen(1'000'000);  // by the six digits before the day's
  long count = 0;
  long repeated = 0;
  long otherDay = 0;
  do {
    const std::string& name = names.Name();
    if (first.size() < 4) first.push_back(name);
    // The six digits serve as the index, so "58235903.PMW" marks entry 582359; a mark already set
    // means a name was given twice.
    const auto digits = static_cast<std::size_t>(std::stol(name.substr(0, 6)));
    repeated += seen[digits] ? 1 : 0;
    seen[digits] = true;
    otherDay += name.size() == 12 && name.ends_with("03.PMW") ? 0 : 1;
    ++count;
  } while (names.Next());
  EXPECT_EQ(first, (std::vector<std::string>{"58235903.PMW", "59235903.PMW", "00000003.PMW", "01000003.PMW"}));
  // Every eight digits that end in the day, once.
  EXPECT_EQ(count, 1'000'000);
  EXPECT_EQ(repeated, 0);
  EXPECT_EQ(otherDay, 0);
  // Once the names are used up, asking again must not start the round anew.
  EXPECT_FALSE(names.Next());
}

TEST(QueueNames, EveryTimeOfTheDayComesBeforeTheFirstNameThatIsNoTime) {
  QueueNames names({1996, 3, 3, 9, 7, 5, 0});
  // 86399 steps are one less than the seconds of a day, so they end one second before the start,
  // at 9:07:04. The next name begins with 60, which is no second.
  for (long n = 1; n < 86400; ++n) names.Next();
  EXPECT_EQ(names.Name(), "04090703.PMW");
  names.Next();
  EXPECT_EQ(names.Name(), "60000003.PMW");
}

// The first line ends in CR CR LF; split at CR LF, it keeps one CR. The blanks after the address
// are dropped, and the empty last line closes the header.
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

// A name is passed over if either extension is in use: second 05 has a message and second 06 a
// temporary file, so the new message gets 07. The directory is given with trailing blanks, which
// must be ignored.
TEST(MessageQueue, NeverTakesTheNameOfAMessageOrTemporaryFileInTheQueue) {
  MailDesk desk;
  desk.machine.clock.Set({1996, 3, 3, 9, 7, 5, 0});
  // A month-old message with the name of this second, and a temporary file
  // of an earlier run with the name of the next.
  WriteFileBytes(desk.mailDirectory / "05090703.PMW", "old message");
  WriteFileBytes(desk.mailDirectory / "06090703.TMP", "staged message");
  ProgressLog log(desk.pc.disk, "work.log");
  MessageQueue queue(desk.pc, desk.mailDirectory.string() + "   ", log, "SEND");
  queue.Queue(1, "new");
  // One message does not fill the batch, so nothing is in the queue until Finish.
  queue.Finish();
  EXPECT_EQ(desk.Queued("05090703.PMW"), "old message");
  EXPECT_EQ(desk.Queued("06090703.TMP"), "staged message");
  EXPECT_EQ(desk.Queued("07090703.PMW"), "new");
  // The number is that of the next message, not of the one placed. The temporary name is the first
  // letter of the tag and the message number in seven digits.
  EXPECT_EQ(log.Last(), (std::vector<std::string>{"SEND", "2", "PLACING", "S0000001.TMP", "07090703.PMW"}));
  EXPECT_FALSE(std::filesystem::exists(desk.mailDirectory / "S0000001.TMP"));
  // No time passed: the clock is never waited for.
  EXPECT_EQ(SecondsSinceMidnight(desk.machine.clock.Now()), SecondsSinceMidnight({1996, 3, 3, 9, 7, 5, 0}));
}

TEST(MessageQueue, PutsEachBatchIntoTheQueueWithOneEntry) {
  MailDesk desk;
  desk.machine.clock.Set({1996, 3, 3, 9, 7, 5, 0});
  ProgressLog log(desk.pc.disk, "work.log");
  MessageQueue queue(desk.pc, desk.mailDirectory.string(), log, "REPLY", {.batch = 2});
  // Counts the queue after each call, to show that messages appear two at a time and not singly.
  std::vector<std::size_t> queued;
  // Message 3 is not sent: its number is passed over.
  for (const long number : {1L, 2L, 4L, 5L, 6L}) {
    queue.Queue(number, "message " + std::to_string(number));
    queued.push_back(desk.Queue().size());
  }
  // The calls bring messages 1, 2, 4, 5 and 6, so the batches are 1 with 2 and 4 with 5, while 6
  // waits. The last entry therefore names 6 as the next number.
  EXPECT_EQ(queued, (std::vector<std::size_t>{0, 2, 2, 4, 4}));
  EXPECT_EQ(log.Last(), (std::vector<std::string>{"REPLY", "6", "PLACING", "R0000004.TMP", "07090703.PMW",
                                                  "R0000005.TMP", "08090703.PMW"}));
  // Places the short batch of one, which gets an entry of its own.
  queue.Finish();
  EXPECT_EQ(desk.Queue(),
            (std::vector<std::string>{"05090703.PMW", "06090703.PMW", "07090703.PMW", "08090703.PMW", "09090703.PMW"}));
  EXPECT_EQ(desk.Queued("09090703.PMW"), "message 6");
  EXPECT_EQ(log.Last(), (std::vector<std::string>{"REPLY", "7", "PLACING", "R0000006.TMP", "09090703.PMW"}));
}

// The second message comes within the same second as the first and takes the next name, 00000003,
// still on the old day. When the clock itself passes midnight, the third starts from the new time
// and gets 00000004.
TEST(MessageQueue, ARunCrossingMidnightNamesItsMessagesWithTheNewDay) {
  MailDesk desk;
  desk.machine.clock.Set({1996, 3, 3, 23, 59, 59, 0});
  ProgressLog log(desk.pc.disk, "work.log");
  MessageQueue queue(desk.pc, desk.mailDirectory.string(), log, "SEND", {.batch = 1});
  queue.Queue(1, "one");
  queue.Queue(2, "two");
  desk.machine.clock.Advance(std::chrono::seconds(1));
  queue.Queue(3, "three");
  queue.Finish();
  EXPECT_EQ(desk.Queue(), (std::vector<std::string>{"00000003.PMW", "00000004.PMW", "59235903.PMW"}));
  EXPECT_EQ(desk.Queued("00000004.PMW"), "three");
}

TEST(MessageQueue, FindsTheMailDirectoryWhateverItsCase) {
  MailDesk desk;
  desk.machine.clock.Set({1996, 3, 3, 9, 7, 5, 0});
  // The settings editor stores the path in capitals.
  ProgressLog log(desk.pc.disk, "work.log");
  MessageQueue queue(desk.pc, Upper(desk.mailDirectory.string()), log, "SEND");
  queue.Queue(1, "x");
  queue.Finish();
  EXPECT_EQ(desk.Queue(), std::vector<std::string>{"05090703.PMW"});
}

// The entry says that messages 3 and 5 were being placed and that 6 is next. Resume renames what
// is still temporary and leaves alone what is already in the queue. Temporary files of this queue
// that no complete entry names are deleted, in either case of letters, as their messages are
// written again; those of other queues stay. An entry without its line end does not count, so the
// one before it applies.
TEST(MessageQueue, GoesOnFromTheBatchTheLogNoted) {
  using Files = std::map<std::string, std::string>;
  const std::string batch = "SEND 6 PLACING S0000003.TMP 01000001.PMW S0000005.TMP 02000001.PMW\r\n";
  const Files placed{{"01000001.PMW", "three"}, {"02000001.PMW", "five"}};
  const struct {
    const char* what;
    std::string log;
    Files before;  // in the mail directory
    // No value means that the log has no entry of this queue, so the run starts from its
    // beginning.
    std::optional<long> next;
    Files after;
  } cases[] = {
      {"cut before the renames", batch, {{"S0000003.TMP", "three"}, {"S0000005.TMP", "five"}}, 6, placed},
      {"cut amid the renames", batch, {{"01000001.PMW", "three"}, {"S0000005.TMP", "five"}}, 6, placed},
      {"cut writing the next batch",
       batch,
       {{"01000001.PMW", "three"},
        {"02000001.PMW", "five"},
        {"S0000006.TMP", "torn"},
        {"s0000009.tmp", "whole"},
        {"R0000006.TMP", "another queue's"},
        {"05090703.TMP", "an earlier run's"}},
       6,
       {{"01000001.PMW", "three"},
        {"02000001.PMW", "five"},
        {"R0000006.TMP", "another queue's"},
        {"05090703.TMP", "an earlier run's"}}},
      {"cut noting the next batch",
       batch + "SEND 9 PLACING S0000006.TMP 0300",
       {{"01000001.PMW", "three"}, {"02000001.PMW", "five"}, {"S0000006.TMP", "six"}},
       6,
       placed},
      {"a name taken meanwhile",
       batch,
       {{"S0000003.TMP", "three"}, {"01000001.PMW", "other"}, {"S0000005.TMP", "five"}},
       6,
       {{"01000001.PMW", "other"}, {"02000001.PMW", "five"}, {"05090703.PMW", "three"}}},
      {"cut in the first batch",
       "REQUESTS\r\n",
       {{"S0000001.TMP", "torn"}, {"S0000002.TMP", "whole"}},
       std::nullopt,
       {}},
  };
  for (const auto& c : cases) {
    MailDesk desk;
    desk.machine.clock.Set({1996, 3, 3, 9, 7, 5, 0});
    desk.WriteText("work.log", c.log);
    for (const auto& [name, bytes] : c.before) WriteFileBytes(desk.mailDirectory / name, bytes);
    ProgressLog log(desk.pc.disk, "work.log");
    MessageQueue queue(desk.pc, desk.mailDirectory.string(), log, "SEND");
    EXPECT_EQ(queue.Resume(), c.next) << c.what;
    queue.Finish();
    // The whole directory is compared, so a file too many is noticed as well as one missing.
    Files after;
    for (const auto& entry : std::filesystem::directory_iterator(desk.mailDirectory)) {
      after[entry.path().filename().string()] = ReadFileBytes(entry.path());
    }
    EXPECT_EQ(after, c.after) << c.what;
  }
}

// Entries of one message each, as earlier runs noted them.
TEST(MessageQueue, GoesOnFromTheLastStepTheLogNoted) {
  // WRITING means the temporary file may be torn, so it is deleted and message 3 is made again.
  // STAGED means it is whole: it is renamed if still there, and 4 is next either way. If neither
  // file is there, the message has already left the queue and must not be sent twice. If another
  // message has taken the name, a new one is taken from the clock, here 05090703.
  const struct {
    const char* what;
    const char* entry;
    const char* temporary;  // left in the queue by the cut, or null
    const char* queued;     // already in the queue, or null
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
    // The temporary file is gone in the cases of this queue, renamed or deleted, and remains when
    // the entry belongs to another.
    EXPECT_EQ(std::filesystem::exists(desk.mailDirectory / "01000001.TMP"), !ours && c.temporary) << c.what;
    for (const std::string& name : c.queue) {
      // A message that was in the queue before must keep its own bytes; a name that is new must
      // hold the staged text.
      const bool before = name == "01000001.PMW" && c.queued;
      EXPECT_EQ(desk.Queued(name), before ? c.queued : "whole") << c.what << " " << name;
    }
  }
}

}  // namespace
