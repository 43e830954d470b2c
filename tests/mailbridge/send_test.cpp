/*
 * Exercises the sending of a mail queue from three sides: SendQueue called in-process,
 * OutgoingMessage called alone for headers and encoding, and the built program run through a
 * shell. The in-process tests share one pattern: a desk sets up a temporary queue, files are put
 * in it, a run hands them to a shell script that stands in for sendmail, and the test compares the
 * counts, the recorded calls, the files left and the log. A fixed time, a fixed run id and a
 * settle time of zero make the dates and message ids exact. The time zone is shared by the whole
 * process, so whatever checks a date sets it first.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "data/layouts.h"
#include "data/text_lines.h"
#include "mailbridge/held_sendmail.h"
#include "mailbridge/outgoing_message.h"
#include "mailbridge/send_queue.h"
#include "mailing/queued_message.h"
#include "support/lock_waiters.h"
#include "support/processes.h"
#include "support/records.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {
// The expected Date header and the leading digits of the expected Message-ID both spell out this
// second, so a new value means changing those strings too.
constexpr std::time_t kSaturday = 866901909;  // Sat, 21 Jun 1997 14:05:09 UTC

// A sendmail that records its arguments and its input, one call after the
// other, and ends with the status it is told.
struct FakeSendmail {
  TempDir dir;
  // Built from dir, so it has to stay declared after it. The script, its status file and its
  // recordings all lie in that one directory.
  fs::path program = dir / "sendmail";

  struct Call {
    std::string arguments;  // each one in brackets
    std::string message;
  };

  // The script numbers a call by counting the .args files already there, so the first call is 0.
  // Calls must not overlap: two that counted at the same moment would take the same number and
  // overwrite each other. printf repeats its format for each argument, so -i and -- come out as
  // [-i][--], and an argument containing a blank would still show as one.
  FakeSendmail() {
    WriteFileBytes(program,
                   "#!/bin/sh\n"
                   "dir=$(dirname \"$0\")\n"
                   "n=$(ls \"$dir\" | grep -c '\\.args$')\n"
                   "printf '[%s]' \"$@\" > \"$dir/$n.args\"\n"
                   "cat > \"$dir/$n.message\"\n"
                   "exit $(cat \"$dir/status\")\n");
    fs::permissions(program, fs::perms::owner_all);
    // The script reads its exit status from a file, which therefore has to exist before the first
    // call.
    ExitWith(0);
  }
  // Takes effect from the next call on and stays until changed, so a test can let one run fail and
  // the following one succeed.
  void ExitWith(int status) { WriteFileBytes(dir / "status", std::to_string(status) + "\n"); }
  // Counts up from 0 and stops at the first number without an .args file, which gives the calls in
  // the order they were made. The message file is read without a check of its own, so this is for
  // use once the runs have ended.
  std::vector<Call> Calls() const {
    std::vector<Call> calls;
    for (int n = 0; fs::exists(dir / (std::to_string(n) + ".args")); ++n) {
      calls.push_back({ReadFileBytes(dir / (std::to_string(n) + ".args")), ReadFileBytes(dir / (std::to_string(n) + ".message"))});
    }
    return calls;
  }
};

// The queue and the fake sendmail have separate directories, so recordings never show up as queue
// files and a test can check that the queue is empty.
struct QueueDesk {
  TempDir queue;
  // Takes the queue's path, so queue must be declared, and thereby created, first.
  Disk disk{queue.Path()};
  FakeSendmail sendmail;
  std::ostringstream log;

  QueueDesk() {
    // The C library converts times by this process-wide setting; without it the expected +0000
    // dates would depend on the machine. It is not put back afterwards.
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  // Returns a fresh copy on each call, so a test can change one field, such as the timeout,
  // without touching later runs.
  SendOptions Options() const {
    SendOptions options;
    options.sendmail = sendmail.program.string();
    options.from = "ads@example.org";
    options.now = kSaturday;
    options.runId = "42";
    // With zero a file written a moment ago counts as settled. A larger value makes the run leave
    // it waiting, as the test of fresh files shows.
    options.settleSeconds = 0;
    return options;
  }
  // The log is not cleared between runs, so lines of several calls add up in it.
  SendResult Send() { return SendQueue(disk, queue.Path(), Options(), log); }
  void Queue(const std::string& name, const std::string& bytes) { WriteFileBytes(queue / name, bytes); }
  // The name is taken relative to the queue, so "held/..." looks into the directory of held files.
  bool Has(const std::string& name) const { return fs::exists(queue / name); }
};

// The body comes with its own CR LF line ends; nothing is added after it.
std::string QueuedFile(const std::string& recipient, const std::string& body) { return QueuedMessageHeader(recipient) + body; }

TEST(SendQueue, HandsTheMessageToSendmailAndRemovesTheFile) {
  QueueDesk desk;
  CopyFixture("mail/information_reply.PMW", desk.queue.Path());
  const SendResult result = desk.Send();
  EXPECT_EQ(result.sent, 1);
  EXPECT_EQ(result.kept, 0);
  const auto calls = desk.sendmail.Calls();
  ASSERT_EQ(calls.size(), 1u);
  // -i keeps a line with a single dot from ending the message, and -- ends the options, so what
  // follows can only be read as a recipient.
  EXPECT_EQ(calls[0].arguments, "[-i][--][visitor@example.net]");
  EXPECT_EQ(calls[0].message,
            "From: ads@example.org\n"
            "To: visitor@example.net\n"
            "Subject: New Advertisement\n"
            "Date: Sat, 21 Jun 1997 14:05:09 +0000\n"
            "Message-ID: <19970621140509.42.1@example.org>\n"
            "Auto-Submitted: auto-replied\n"
            "MIME-Version: 1.0\n"
            "Content-Type: text/plain; charset=UTF-8\n"
            "Content-Transfer-Encoding: 7bit\n"
            "\n"
            "Moored in Harbour Bay.\n"
            "Viewing on weekends.\n");
  EXPECT_FALSE(desk.Has("information_reply.PMW"));
  // A stream as the log receives no line for a message that was sent; a MailLog receives one of
  // level kDone for the same event.
  EXPECT_EQ(desk.log.str(), "");
}

TEST(SendQueue, KeepsHoldsOrDropsWhatIsNotSentAndSaysWhyOnce) {
  // The checks on the queue and on held/ together tell the three apart: kGone is the case where
  // both find nothing.
  enum Where { kGone, kQueue, kHeld };
  struct Case {
    const char* what;
    std::string file;
    int sendmailStatus;
    // False in the rows where the file is dropped or held: these are decided before sendmail is
    // started, so its status of 0 plays no part.
    bool called;
    Where where;
    std::string log;  // a part of the report line
  } cases[] = {
      {"sent", QueuedFile("jo@example.com", "x\r\n"), 0, true, kGone, ""},
      {"sendmail fails", QueuedFile("jo@example.com", "x\r\n"), 75, true, kQueue, "failed with exit status 75; left for the next run"},
      {"deleted subscription", QueuedFile("DEL", "x\r\n"), 0, false, kGone, "deleted subscription (DEL); not sent, removed"},
      {"an option", QueuedFile("-oQ/tmp@example.com", "x\r\n"), 0, false, kHeld, "\"-oQ/tmp@example.com\" starts with \"-\"; not sent, moved to held/01020304.PMW"},
      {"a blank", QueuedFile("jo smith@example.com", "x\r\n"), 0, false, kHeld, "\"jo smith@example.com\" holds a blank"},
      {"two addresses", QueuedFile("a@x.org,b@y.org", "x\r\n"), 0, false, kHeld, "cannot be in a plain address"},
      {"a control character", QueuedFile("jo\x01@example.com", "x\r\n"), 0, false, kHeld, "\"jo\\x01@example.com\" holds a blank, a control"},
      {"line breaks are shown escaped", "x\r\r\nTO:jo@example.com\rBcc: all@example.com\r\n\r\nx\r\n", 0, false, kHeld,
       "\"jo@example.com\\rBcc: all@example.com\""},
      {"a local name", QueuedFile("root", "x\r\n"), 0, false, kHeld, "\"root\" is not of the form name@domain"},
      {"cut short by the field", QueuedFile("jo.smith.longname@example.", "x\r\n"), 0, false, kHeld, "is not of the form name@domain"},
      {"no address", QueuedFile("", "x\r\n"), 0, false, kHeld, "\"\" no address"},
      {"a refused copy", "x\r\r\nTO:jo@example.com\r\nCC:ok@example.com, -x@example.com\r\n\r\nbody\r\n", 0, false, kHeld, "\"-x@example.com\""},
      {"the header not ended", "jo@example.com, New\r\r\nTO:jo@example.com\r\nSU:half", 0, false, kHeld, "not a complete queued message"},
  };
  for (const Case& c : cases) {
    // A new desk for each row, so no file, call or log line carries over from the row before.
    QueueDesk desk;
    desk.sendmail.ExitWith(c.sendmailStatus);
    desk.Queue("01020304.PMW", c.file);
    const SendResult result = desk.Send();
    EXPECT_EQ(desk.sendmail.Calls().size(), c.called ? 1u : 0u) << c.what;
    EXPECT_EQ(desk.Has("01020304.PMW"), c.where == kQueue) << c.what;
    EXPECT_EQ(desk.Has("held/01020304.PMW"), c.where == kHeld) << c.what;
    if (c.where == kHeld) {
      // The held copy keeps the bytes as they were queued, control characters included; only the
      // log shows them escaped.
      EXPECT_EQ(ReadFileBytes(desk.queue / "held/01020304.PMW"), c.file) << c.what;
    }
    EXPECT_EQ(result.kept, c.where == kQueue ? 1 : 0) << c.what;
    EXPECT_EQ(result.held, c.where == kHeld ? 1 : 0) << c.what;
    if (c.log.empty()) {
      EXPECT_EQ(desk.log.str(), "") << c.what;
    } else {
      EXPECT_TRUE(desk.log.str().starts_with("01020304.PMW: ")) << c.what;
      EXPECT_NE(desk.log.str().find(c.log), std::string::npos) << c.what << ": " << desk.log.str();
      const std::string log = desk.log.str();
      // A recipient read from the file can itself contain a carriage return. Written raw it would
      // break up the report, so the line must show it as a backslash and an r and end in the
      // single newline.
      EXPECT_EQ(log.find('\r'), std::string::npos) << c.what;
      EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what;
    }
    // Said once: the next run finds nothing more to say about it.
    if (c.where != kQueue) {
      // Emptied because the log adds up over runs. A message kept in the queue is left out of this
      // check, since the next run tries it again and has reason to report it again.
      desk.log.str("");
      desk.Send();
      EXPECT_EQ(desk.log.str(), "") << c.what;
    }
  }
}

// Keeps each line with its level, which a stream would lose, so a test can tell problems from
// successes.
struct RecordingLog final : MailLog {
  std::vector<std::pair<Level, std::string>> lines;
  void Line(Level level, const std::string& line) override { lines.emplace_back(level, line); }
};

TEST(SendQueue, SaysWhatItSentOfEachKindAndWhatItDidNotSend) {
  QueueDesk desk;
  CopyFixture("mail/information_reply.PMW", desk.queue.Path());
  CopyFixture("mail/new_ad_with_auto.PMW", desk.queue.Path());
  desk.Queue("00000000.PMW", QueuedFile("DEL", "x\r\n"));
  RecordingLog log;
  EXPECT_EQ(SendQueue(desk.disk, desk.queue.Path(), desk.Options(), log).sent, 2);
  using L = MailLog::Level;
  // The lines follow the file names, not the order of queueing: the digits of the file queued last
  // sort before the letters.
  EXPECT_EQ(log.lines, (std::vector<std::pair<L, std::string>>{
                           {L::kProblem, "00000000.PMW: addressed to a deleted subscription (DEL); not sent, removed"},
                           {L::kDone, "information_reply.PMW: reply sent to visitor@example.net"},
                           {L::kDone, "new_ad_with_auto.PMW: new-ad mail sent to ann@boats.example"},
                       }));
}

TEST(SendQueue, AHeldFileNeverReplacesOneHeldBefore) {
  QueueDesk desk;
  for (int run = 0; run < 3; ++run) {
    // The run before moved the file away, so the same name is free again. The run number in the
    // body tells later which held file came from which run.
    desk.Queue("01020304.PMW", QueuedFile("root", std::to_string(run) + "\r\n"));
    EXPECT_EQ(desk.Send().held, 1);
  }
  // The first one held keeps the plain name, and the later ones take .1 and .2.
  EXPECT_EQ(ReadFileBytes(desk.queue / "held/01020304.PMW"), QueuedFile("root", "0\r\n"));
  EXPECT_EQ(ReadFileBytes(desk.queue / "held/01020304.PMW.1"), QueuedFile("root", "1\r\n"));
  EXPECT_EQ(ReadFileBytes(desk.queue / "held/01020304.PMW.2"), QueuedFile("root", "2\r\n"));
}

TEST(SendQueue, AHungSendmailIsStoppedAndTheRestWaits) {
  QueueDesk desk;
  // Hangs with a child of its own, as a sendmail waiting for a server would;
  // the child's duration names this run, so another run's is not taken for it.
  const std::string hang = "613." + std::to_string(getpid());
  // The script waits for a sleep in the background, so stopping the script alone would leave the
  // sleep running; the last check of this test looks for just that.
  WriteFileBytes(desk.sendmail.program, "#!/bin/sh\nsleep " + hang + " &\nwait\n");
  desk.Queue("A.PMW", QueuedFile("a@example.com", "x\r\n"));
  desk.Queue("B.PMW", QueuedFile("b@example.com", "x\r\n"));
  SendOptions options = desk.Options();
  options.timeoutSeconds = 1;
  const auto start = std::chrono::steady_clock::now();
  const SendResult result = SendQueue(desk.disk, desk.queue.Path(), options, desk.log);
  // Wide enough for a slow machine with a timeout of one second, yet far below the 613 seconds the
  // sleep would last.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  // A was tried and counts as kept. B was not tried at all: a sendmail that hangs once ends the
  // run, so the remaining messages do not each cost another timeout.
  EXPECT_EQ(result.kept, 1);
  EXPECT_EQ(result.waiting, 1);
  EXPECT_TRUE(desk.Has("A.PMW"));
  EXPECT_TRUE(desk.Has("B.PMW"));
  EXPECT_NE(desk.log.str().find("A.PMW: " + desk.sendmail.program.string() + " did not finish within 1 seconds"), std::string::npos)
      << desk.log.str();
  EXPECT_NE(desk.log.str().find("the other 1 queued messages wait for the next run"), std::string::npos) << desk.log.str();
  // Nothing it started is left behind.
  // (The bracket keeps pgrep from finding its own shell's command line.)
  EXPECT_NE(std::system(("pgrep -f 'sleep 61[3]" + hang.substr(3) + "' >/dev/null").c_str()), 0);
}

TEST(SendQueue, TwoRunsAtOnceSendEachMessageOnce) {
  using std::chrono::seconds;
  QueueDesk desk;
  // The number n appears both in the name and as the body, so each recorded message can be traced
  // to its file.
  const auto queue = [&](int from, int to) {
    for (int n = from; n < to; ++n) {
      desk.Queue("0000000" + std::to_string(n) + ".PMW", QueuedFile("a@example.com", std::to_string(n) + "\r\n"));
    }
  };
  // The first run stops in its first message, holding the lock.
  const HeldSendmail held(desk.sendmail.dir / "hold", desk.sendmail.program);
  // Only the first run gets the program that holds. The second uses the recording script directly,
  // so it can stop only at the lock.
  SendOptions firstOptions = desk.Options();
  firstOptions.sendmail = held.Program().string();
  queue(0, 3);
  std::ostringstream firstLog, secondLog;
  SendResult first, second;
  // Each run has a Disk of its own and shares just the queue directory, as two separate processes
  // would. The results and logs are read only after both joins.
  std::thread firstRun([&] {
    Disk disk(desk.queue.Path());
    first = SendQueue(disk, desk.queue.Path(), firstOptions, firstLog);
  });
  // Remembered and checked after the joins: a failed ASSERT here would leave the function with a
  // thread still joinable, which ends the whole process.
  const bool firstHeld = held.WaitUntilHeld(seconds(30));
  // Queued after the first run listed the queue: only the second run sees these.
  queue(3, 6);
  std::thread secondRun([&] {
    Disk disk(desk.queue.Path());
    second = SendQueue(disk, desk.queue.Path(), desk.Options(), secondLog);
  });
  // Waiting for the lock, the second run has listed the whole queue, the
  // message the first run is sending among it.
  const bool secondWaits = firstHeld && WaitUntil(seconds(30), [&] { return LockAwaited(desk.queue.Path()); });
  // Has to come before the joins, and also when a wait above has failed, or the first run would
  // stay in its message and the join would not return.
  held.LetGo();
  firstRun.join();
  secondRun.join();

  EXPECT_TRUE(firstHeld);
  EXPECT_TRUE(secondWaits);
  // Messages 1 and 2 may go to either run, so only the sum is exact: the first run sends one to
  // three, the second three to five.
  EXPECT_EQ(first.sent + second.sent, 6);
  EXPECT_GE(first.sent, 1);   // the message it was held in
  EXPECT_GE(second.sent, 3);  // those only it saw
  // Finding that the other run has already sent a listed message is no problem to report.
  EXPECT_EQ(firstLog.str() + secondLog.str(), "");
  std::multiset<std::string> bodies;
  // The body starts after the last blank line, which works because each body is a single line. The
  // multiset keeps duplicates, so a message sent twice would show.
  for (const auto& call : desk.sendmail.Calls()) bodies.insert(call.message.substr(call.message.rfind("\n\n") + 2));
  EXPECT_EQ(bodies, (std::multiset<std::string>{"0\n", "1\n", "2\n", "3\n", "4\n", "5\n"}));
  EXPECT_TRUE(fs::is_empty(desk.queue.Path()));
}

TEST(SendQueue, GoesInNameOrderAndLeavesOtherAndFreshFiles) {
  QueueDesk desk;
  // Queued before A and spelled in lower case: the order has to come from the names, and the
  // ending counts in either case. The two files with other endings must stay where they are.
  desk.Queue("B.pmw", QueuedFile("b@example.com", "second\r\n"));
  desk.Queue("A.PMW", QueuedFile("a@example.com", "first\r\n"));
  desk.Queue("c.PMX", QueuedFile("c@example.com", "other\r\n"));
  desk.Queue("A.PMW.tmp", QueuedFile("d@example.com", "other\r\n"));
  EXPECT_EQ(desk.Send().sent, 2);
  const auto calls = desk.sendmail.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].arguments, "[-i][--][a@example.com]");
  EXPECT_TRUE(calls[0].message.ends_with("\n\nfirst\n"));
  // The last number in the id counts the messages of one run, here 1 and then 2, which keeps ids
  // apart within the same second.
  EXPECT_NE(calls[0].message.find("Message-ID: <19970621140509.42.1@example.org>\n"), std::string::npos);
  EXPECT_EQ(calls[1].arguments, "[-i][--][b@example.com]");
  EXPECT_NE(calls[1].message.find("Message-ID: <19970621140509.42.2@example.org>\n"), std::string::npos);
  EXPECT_TRUE(desk.Has("c.PMX"));
  EXPECT_TRUE(desk.Has("A.PMW.tmp"));

  // A file the program may still be writing waits for the next run.
  desk.Queue("D.PMW", QueuedFile("d@example.com", "fresh\r\n"));
  SendOptions options = desk.Options();
  // D was written just now, so it is younger than the hour asked for and is counted as waiting,
  // not as kept.
  options.settleSeconds = 3600;
  const SendResult result = SendQueue(desk.disk, desk.queue.Path(), options, desk.log);
  EXPECT_EQ(result.waiting, 1);
  EXPECT_EQ(desk.sendmail.Calls().size(), 2u);
  EXPECT_TRUE(desk.Has("D.PMW"));
}

TEST(SendQueue, AMissingSendmailKeepsTheFile) {
  QueueDesk desk;
  desk.Queue("01020304.PMW", QueuedFile("jo@example.com", "x\r\n"));
  SendOptions options = desk.Options();
  // A path at which nothing was created. The fault lies with the program, not the message, so the
  // file stays in the queue and is not moved to held/.
  options.sendmail = (desk.queue / "no-such-sendmail").string();
  EXPECT_EQ(SendQueue(desk.disk, desk.queue.Path(), options, desk.log).kept, 1);
  EXPECT_TRUE(desk.Has("01020304.PMW"));
  EXPECT_NE(desk.log.str().find("cannot run"), std::string::npos) << desk.log.str();
}

TEST(OutgoingMessage, CarriesPcTextAsUtf8) {
  // No desk is used here, so the time zone for the Date header has to be set by the test itself.
  setenv("TZ", "UTC0", 1);
  tzset();
  // Starts at To: because the loop below passes an empty sender, and then no From: line is
  // written.
  const std::string head =
      "To: jo@example.com\nSubject: New Advertisement\nDate: Sat, 21 Jun 1997 14:05:09 +0000\n"
      "Message-ID: <1@x>\nAuto-Submitted: auto-replied\nMIME-Version: 1.0\n"
      "Content-Type: text/plain; charset=UTF-8\n";
  struct Case {
    // Lines in the PC character set without line ends. A byte above ASCII or an overlong line
    // turns the whole body to quoted-printable: the byte 0x81 becomes a u with umlaut, in UTF-8 C3
    // BC, written =C3=BC. A trailing blank alone does not.
    std::vector<std::string> body;
    std::string rest;
  } cases[] = {
      {{}, "Content-Transfer-Encoding: 7bit\n\n"},
      {{"plain", "", "\ttabbed"}, "Content-Transfer-Encoding: 7bit\n\nplain\n\n\ttabbed\n"},
      {{"Gr\x81n caf\x82", "next"}, "Content-Transfer-Encoding: quoted-printable\n\nGr=C3=BCn caf=C3=A9\nnext\n"},
      {{std::string(999, 'a')}, "Content-Transfer-Encoding: quoted-printable\n\n" +
                                    [] {
                                      std::string lines;
                                      // Mail allows 998 characters a line, so 999 must be folded.
                                      // Thirteen pieces of 75 make 975, each ended by a = that
                                      // marks a soft break, and the remaining 24 complete the
                                      // line.
                                      for (int k = 0; k < 13; ++k) lines += std::string(75, 'a') + "=\n";
                                      return lines + std::string(24, 'a') + "\n";
                                    }()},
      {{"trailing blank "}, "Content-Transfer-Encoding: 7bit\n\ntrailing blank \n"},
  };
  for (const Case& c : cases) {
    QueuedMail mail{"jo@example.com", {}, "New Advertisement", c.body};
    EXPECT_EQ(OutgoingMessage(mail, {"", kSaturday, "<1@x>"}), head + c.rest) << c.rest;
  }
  // The subject's two PC bytes become two UTF-8 bytes each, so with "Gr" there are six bytes,
  // which base64 writes as eight characters without padding.
  QueuedMail mail{"jo@example.com", {"a@x.org", "b@y.org"}, "Gr\x81\x8E", {"x"}};
  const std::string message = OutgoingMessage(mail, {"ads@example.org", kSaturday, "<1@x>"});
  EXPECT_TRUE(message.starts_with("From: ads@example.org\nTo: jo@example.com\nCc: a@x.org, b@y.org\n"
                                  "Subject: =?UTF-8?B?R3LDvMOE?=\n"))
      << message;
}

// Mailbox providers ask bulk mail for a way out, and auto-responders must
// not answer an automatic reply; the queue file is the same for both kinds,
// so the body the mailing frames tells them apart.
TEST(OutgoingMessage, ANewAdMailSaysHowToUnsubscribeAndAReplyThatItIsAutomatic) {
  // Puts the mailing's frame around the lines: the category padded to 30 characters (5 of BOATS
  // and 25 blanks), a rule of 57 dashes, and a blank line and closing line at the end. The reply
  // that merely begins alike has neither the padding nor the closing line.
  const auto newAd = [](std::vector<std::string> lines) {
    lines.insert(lines.begin(), {"Advertising Category: BOATS" + std::string(25, ' '), std::string(57, '-')});
    lines.insert(lines.end(), {"", "Via Zodurode Tolvera WWW Classified Advertising Version 1.0"});
    return lines;
  };
  struct Case {
    const char* what;
    std::vector<std::string> body;
    // Also the address in the unsubscribe link, where characters with a meaning in a URI are
    // percent-encoded: % becomes %25 and ? becomes %3F. The % has to be encoded as well, or "%ff"
    // would be read as an escape.
    std::string from;
    std::string header;  // "" for neither
  } cases[] = {
      {"a new-ad mail", newAd({"Fast boat."}), "office@boats.example",
       "List-Unsubscribe: <mailto:office@boats.example?subject=unsubscribe>\n"},
      {"a new-ad mail from an address a URI must escape", newAd({}), "o%ff?ice&x#y@boats.example",
       "List-Unsubscribe: <mailto:o%25ff%3Fice%26x%23y@boats.example?subject=unsubscribe>\n"},
      // Without a sender there is no address to write to.
      {"a new-ad mail with sendmail's own sender", newAd({"Fast boat."}), "", ""},
      {"a reply", {"Moored in Harbour Bay."}, "office@boats.example", "Auto-Submitted: auto-replied\n"},
      {"a reply whose text begins like a new ad",
       {"Advertising Category: BOATS", std::string(57, '-'), "x"},
       "office@boats.example",
       "Auto-Submitted: auto-replied\n"},
      {"an empty reply", {}, "", "Auto-Submitted: auto-replied\n"},
  };
  for (const Case& c : cases) {
    const std::string message =
        OutgoingMessage({"jo@example.com", {}, "New Advertisement", c.body}, {c.from, kSaturday, "<1@x>"});
    // The +1 keeps the newline of the last header line, so each line of the head ends in one.
    const std::string head = message.substr(0, message.find("\n\n") + 1);
    // 18 is the length of the Message-ID line with its newline. The text from there to
    // MIME-Version: must equal the expected header exactly, so having both headers, or one where
    // none is due, fails.
    const std::size_t at = head.find("Message-ID: <1@x>\n") + 18;
    EXPECT_EQ(head.substr(at, head.find("MIME-Version:") - at), c.header) << c.what;
  }
}
}  // namespace

namespace {
// A queue of a new-ad mail and one more file (by default one that is held),
// both settled, with the settings' sender.
struct ProgramDesk : QueueDesk {
  // The program's current directory, where it finds its settings; apart from the queue, so the
  // settings file is not among the queued ones.
  TempDir work;
  explicit ProgramDesk(const std::string& other = QueuedFile("jo@example.", "x\r\n")) {
    WriteRecords(work / kConfigFile, std::vector{Config({{ConfigRecord::EmailAddress, "office@boats.example"}})});
    CopyFixture("mail/new_ad_with_auto.PMW", queue.Path());
    Queue("00000000.PMW", other);
    // The program runs with its own settle time, since the command line sets none, so the files
    // are made an hour old. This has to follow the last write, which would set a new time.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : fs::directory_iterator(queue.Path())) fs::last_write_time(entry.path(), old);
  }
  // Hides the desk's in-process Send: this one sends nothing but returns the shell command that
  // would. The paths are quoted for the shell.
  std::string Send() const {
    return ShellQuoted(TOLVERA_MAIL) + " send " + ShellQuoted(queue.Path()) + " --sendmail " +
           ShellQuoted(sendmail.program);
  }
};

// The program itself: the sender from config.dat in its current directory,
// and an exit status that says whether anything was left behind.
TEST(MailBridgeProgram, SendsTheQueueWithTheConfiguredSender) {
  ProgramDesk desk(QueuedFile("DEL", "x\r\n"));
  // Changes to the work directory first so that the settings are found. Gives the exit status, or
  // -1 if the shell did not end normally.
  const auto run = [&](const std::string& extra) {
    const std::string command = "cd " + ShellQuoted(desk.work.Path()) + " && " + desk.Send() + extra + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };

  desk.sendmail.ExitWith(1);
  // The failed message stays and makes the status 1, while the one for a deleted subscription is
  // already removed in this same run.
  EXPECT_EQ(run(""), 1);
  EXPECT_TRUE(desk.Has("new_ad_with_auto.PMW"));
  EXPECT_FALSE(desk.Has("00000000.PMW"));

  desk.sendmail.ExitWith(0);
  EXPECT_EQ(run(""), 0);
  EXPECT_FALSE(desk.Has("new_ad_with_auto.PMW"));
  const auto calls = desk.sendmail.Calls();
  // The failed attempt was recorded too, so the successful one is the second call.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].arguments, "[-i][--][ann@boats.example]");
  EXPECT_TRUE(calls[1].message.starts_with("From: office@boats.example\nTo: ann@boats.example\nSubject: New Advertisement\n"));
  EXPECT_TRUE(calls[1].message.ends_with("\n\nAdvertising Category: BOATS" + std::string(25, ' ') + "\n" + std::string(57, '-') +
                                         "\nFast boat, twin engines.\nCall evenings.\n\nAdditional Information:\n"
                                         "Moored in Harbour Bay.\nViewing on weekends.\n\n"
                                         "Via Zodurode Tolvera WWW Classified Advertising Version 1.0\n"));

  // 64 is the usual status for wrong usage (EX_USAGE). The queue is empty by now, so the status
  // can only come from the arguments.
  EXPECT_EQ(run(" --from 'not an address'"), 64);
  EXPECT_EQ(run(" --bogus"), 64);
}

// Without the program's name in front, which standard error and syslog each add in their own form.
const std::string kHeldLine =
    "00000000.PMW: recipient \"jo@example.\" is not of the form name@domain; not sent, moved to held/00000000.PMW";
const std::string kSentLine = "new_ad_with_auto.PMW: new-ad mail sent to ann@boats.example";

// Run from cron or a pipe, every line goes to syslog, facility mail, and
// standard error keeps the problems only; glibc's syslog(3) talks to a
// /dev/log of the test's own, in a mount namespace.
TEST(MailBridgeProgram, FromCronWhatItDidGoesToSyslogAndOnlyProblemsToStandardError) {
  // Mounting needs root, and even root may be refused it in a container, so unshare is tried once
  // before the test relies on it.
  if (::geteuid() != 0 || RunShell("unshare -m true").status != 0) GTEST_SKIP() << "no mount namespace here";
  ProgramDesk desk;
  const fs::path script = desk.work / "namespace.sh";
  // Private propagation keeps the mounts from reaching the system outside. The real /dev is bound
  // aside before the tmpfs covers it, because the four devices are then bound back from there.
  // With set -e a failed mount ends the script before the program starts, so it cannot log to the
  // system's own syslog.
  WriteFileBytes(script,
                 "set -e\n"
                 "mount --make-rprivate /\n"
                 "mkdir host-dev && mount --bind /dev host-dev && mount -t tmpfs tmpfs /dev\n"
                 "for d in null zero random urandom; do touch /dev/$d; mount --bind host-dev/$d /dev/$d; done\n"
                 "exec /usr/bin/python3 " +
                     ShellQuoted(fs::path(TOLVERA_SOURCE_DIR) / "tests/mailbridge/syslog_recorder.py") +
                     " syslog.txt sh -c " + ShellQuoted(desk.Send()) + "\n");
  const Ran ran = RunShell("cd " + ShellQuoted(desk.work.Path()) + " && unshare -m sh namespace.sh");
  // A held file is dealt with, so the status is 0; only a message left in the queue after a
  // failure gives 1.
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(ran.output, "tolvera-mail: " + kHeldLine + "\n");

  // <priority>Mmm dd hh:mm:ss tolvera-mail[pid]: line, the priority being
  // the facility mail (2) times 8 plus warning (4) or info (6).
  const std::regex datagram(R"(<(\d+)>\w{3} [ \d]\d \d\d:\d\d:\d\d tolvera-mail\[\d+\]: (.*))");
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(ReadFileBytes(desk.work / "syslog.txt"))) {
    std::smatch match;
    EXPECT_TRUE(std::regex_match(line, match, datagram)) << line;
    // A line that does not fit leaves match empty. It has already failed the test above and is not
    // added as a blank entry.
    if (!match.empty()) lines.push_back(match[1].str() + " " + match[2].str());
  }
  // The held line is a warning, 2 * 8 + 4 = 20; the sent line is information, 2 * 8 + 6 = 22.
  EXPECT_EQ(lines, (std::vector<std::string>{"20 " + kHeldLine, "22 " + kSentLine}));
}

// Run by hand, the terminal shows every line, and nothing goes to syslog.
TEST(MailBridgeProgram, OnATerminalItSaysWhatItSentAndHeld) {
  ProgramDesk desk;
  // script gives the command a pseudo-terminal, so the program takes itself to be run by hand; -e
  // passes on its exit status, and the typescript goes to /dev/null.
  const Ran ran =
      RunShell("cd " + ShellQuoted(desk.work.Path()) + " && script -qec " + ShellQuoted(desk.Send()) + " /dev/null");
  EXPECT_EQ(ran.status, 0) << ran.output;
  // The terminal turns each newline into CR LF, hence the \r in the expected text.
  EXPECT_EQ(ran.output, "tolvera-mail: " + kHeldLine + "\r\ntolvera-mail: " + kSentLine + "\r\n");
}

TEST(MailBridgeProgram, AQueueDirectoryThatCannotBeReadIsOneLineAndStatusOne) {
  TempDir dir;
  WriteFileBytes(dir / "a-file", "");
  const struct {
    fs::path queue;
    std::string why;
  } cases[] = {
      {dir / "missing", "No such file or directory"},
      {dir / "a-file", "Not a directory"},
  };
  for (const auto& c : cases) {
    // The sender is given on the command line because no settings file is prepared here. Standard
    // error is joined to the output, so comparing the whole output also shows that nothing but the
    // one line is printed.
    const Ran ran =
        RunShell(ShellQuoted(TOLVERA_MAIL) + " send " + ShellQuoted(c.queue) + " --from ads@example.org 2>&1");
    EXPECT_EQ(ran.status, 1) << c.queue;
    EXPECT_EQ(ran.output, "tolvera-mail: cannot read the queue directory " + c.queue.string() + ": " + c.why + "\n");
  }
}
}  // namespace
