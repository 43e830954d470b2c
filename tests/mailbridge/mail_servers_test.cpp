// The bridge against real mail software: Postfix delivers form mail to a
// Maildir, an mbox and a pipe, the bridge files it and the program's own
// scan and import read it; the queue goes out through msmtp to an SMTP
// server of aiosmtpd.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "data/layouts.h"
#include "data/text_rules.h"
#include "mailbridge/decoded_text.h"
#include "mailbridge/folder_entry.h"
#include "mailbridge/folder_filing.h"
#include "mailbridge/held_sendmail.h"
#include "mailbridge/mail_samples.h"
#include "mailbridge/postfix_instance.h"
#include "mailimport/scan_desk.h"
#include "mailimport/scan_mail_folder.h"
#include "mailing/queued_message.h"
#include "pc/cp437.h"
#include "support/lock_waiters.h"
#include "support/records.h"
#include "support/smtp_sink.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {
using std::chrono::seconds;

// An empty string means that everything needed is there; any other text becomes the reason for
// skipping. GTEST_SKIP returns from the function it stands in, so this belongs in the test body
// itself: in a helper it would leave only the helper.
#define SKIP_WITHOUT(missing)                            \
  if (const std::string why = (missing); !why.empty()) { \
    GTEST_SKIP() << why;                                 \
  }

// What the program's scan makes of a folder, in sorted order: a mail server
// delivers in an order of its own.
std::multiset<std::string> ScannedSubmissions(const std::string& folder) {
  // Each call gets a desk of its own, so submissions from one folder cannot turn up in the result
  // for another.
  ScanDesk desk;
  WriteFileBytes(desk.mailDirectory / "tolvera.pmm", folder);
  ScanMailFolder(desk.pc);
  std::multiset<std::string> lines;
  // A scan that finds no submission leaves no pass.3, which counts here as an empty result.
  const std::string text = desk.Has("pass.3") ? desk.Read("pass.3") : "";
  // Cuts the text at each CR LF: for "A\r\nB\r\n" the ends are found at 1 and 4, and the search
  // from 6 finds none and stops. Text without a closing CR LF would not be counted.
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.insert(text.substr(start, end - start));
  }
  return lines;
}

// A directory that the mail server's delivery user (nobody) may use.
void OpenTo(const fs::path& directory, const std::string& user) {
  fs::create_directories(directory);
  fs::permissions(directory, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
  // With no user named, the directory stays with whoever runs the test. A failed chown is recorded
  // as a failure but returns only from this helper, so the test goes on.
  if (!user.empty()) {
    ASSERT_EQ(RunShell("chown " + user + " " + ShellQuoted(directory)).status, 0);
  }
}

TEST(RealMailSoftware, PostfixDeliversFormMailThatTheBridgeFilesFromMaildirMboxAndPipe) {
  SKIP_WITHOUT(PostfixMissing());
  TempDir root;
  // The root has to be open as well, since the delivery user must pass through it to reach the
  // directories below.
  OpenTo(root.Path(), "");
  OpenTo(root / "bin", "");
  // The server writes the Maildir, the mbox and the piped folder as its delivery user, which must
  // therefore own these two directories. The from_ directories are written by commands that the
  // test runs itself.
  OpenTo(root / "deliver", "nobody");
  OpenTo(root / "piped", "nobody");
  OpenTo(root / "from_maildir", "");
  OpenTo(root / "from_mbox", "");
  const fs::path bridge = root / "bin" / "tolvera-mail";
  // The pipe runs the bridge as the delivery user, so the program is copied to a place which that
  // user can reach.
  fs::copy_file(TOLVERA_MAIL, bridge);
  // The pipe names the mail directory as the settings store it: in capitals.
  PostfixInstance postfix(root / "postfix", {
                                                {"maildir", (root / "deliver" / "Maildir").string() + "/"},
                                                {"mbox", (root / "deliver" / "mbox").string()},
                                                {"pipe", "\"|" + bridge.string() + " file " + Upper((root / "piped").string()) + "\""},
                                                {"broken", "\"|" + bridge.string() + " file " + (root / "missing").string() + "\""},
                                            });

  std::vector<std::string> raws;
  for (const MailSample* sample : kAllSamples) {
    // A sample with an mbox envelope line is left out, as that line belongs to a mailbox file and
    // not to a message sent over SMTP. Eight samples remain, and the three mails below make
    // eleven.
    if (!sample->raw.starts_with("From ")) raws.push_back(sample->raw);
  }
  // Here %F6%DF are single-byte letters and not UTF-8, %26%23321%3B spells the reference "&#321;",
  // and %80 is the euro sign in Windows-1252. The last two have no code page 437 character and
  // must come out as "?".
  raws.push_back("Subject: <w>\n\nTOLVERA=YES&EMAIL=w%40example.com&ADNAME=Gr%F6%DFe+%26%23321%3Bukasz&ADVERTISEMENT=20+%80\n");
  raws.push_back("Subject: <u>\n\nTOLVERA=YES&EMAIL=u%40example.com&ADNAME=Gr%C3%B6%C3%9Fe&ADVERTISEMENT=caf%C3%A9\n");
  // The only mail without a form; it accounts for the one skipped message in both reports below.
  raws.push_back("Subject: a question\n\nIs the boat still for sale?\n");
  std::string direct;
  for (std::size_t n = 0; n < raws.size(); ++n) {
    const fs::path message = root / ("message" + std::to_string(n));
    WriteFileBytes(message, raws[n]);
    // These names are the aliases set up above. Postfix takes a target path that ends in a slash
    // for a Maildir, one without for an mbox, and one that starts with "|" for a command.
    for (const char* to : {"maildir@tolvera.test", "mbox@tolvera.test", "pipe@tolvera.test"}) {
      ASSERT_EQ(SubmitWithMsmtp(postfix.Port(), "visitor@example.com", to, message), 0) << postfix.Log();
    }
    // The entries strung together make the folder that filing without any mail server would give,
    // the yardstick for the three roads.
    direct += FolderEntry(raws[n]).value_or("");
  }
  ASSERT_EQ(SubmitWithMsmtp(postfix.Port(), "visitor@example.com", "broken@tolvera.test", root / "message0"), 0);
  // Postfix accepts a mail before it delivers it, so the folders may be read only after this wait.
  // Eleven mails to three addresses and the one to the broken address make 34.
  ASSERT_TRUE(postfix.WaitForDeliveries(static_cast<int>(3 * raws.size() + 1), seconds(60))) << postfix.Log();

  // A mail directory that is missing is a temporary failure: Postfix keeps the message.
  EXPECT_NE(postfix.Log().find("to=<broken@tolvera.test>, relay=local"), std::string::npos);
  EXPECT_NE(postfix.Log().find("status=deferred"), std::string::npos) << postfix.Log();

  const Ran maildir = RunShell(ShellQuoted(bridge) + " file-maildir " + ShellQuoted(root / "deliver" / "Maildir") + " " +
                                 ShellQuoted(root / "from_maildir"));
  EXPECT_EQ(maildir.status, 0);
  const std::string filed = std::to_string(raws.size() - 1);
  EXPECT_EQ(maildir.output, "tolvera-mail: filed " + filed + " messages; skipped 1 (0 already seen, 1 without a submission)\n");
  const Ran mbox = RunShell(ShellQuoted(bridge) + " file-mbox " + ShellQuoted(root / "deliver" / "mbox") + " " + ShellQuoted(root / "from_mbox"));
  EXPECT_EQ(mbox.status, 0);
  EXPECT_EQ(mbox.output, "tolvera-mail: filed " + filed + " messages; skipped 1 (1 without a submission)\n");

  // Whichever road the mail took, the scan finds the same submissions as in
  // the messages themselves.
  const std::multiset<std::string> expected = ScannedSubmissions(direct);
  // One submission for each mail except the question. Comparing multisets ignores the order but
  // not the number, so a mail filed twice or lost would show.
  EXPECT_EQ(expected.size(), raws.size() - 1);
  EXPECT_EQ(expected.count("TOLVERA=YES&EMAIL=w@example.com&ADNAME=Gr\x94\xE1" "e ?ukasz&ADVERTISEMENT=20 ?"), 1u);
  for (const char* folder : {"from_maildir", "from_mbox", "piped"}) {
    EXPECT_EQ(ScannedSubmissions(ReadFileBytes(root / folder / "tolvera.pmm")), expected) << folder;
  }
}

struct QueueRoom {
  // Must stay the first member: queue and work are built from it, and members are initialized in
  // the order of their declaration.
  TempDir dir;
  fs::path queue = dir / "pmail";
  fs::path work = dir / "work";

  QueueRoom() {
    fs::create_directories(queue);
    fs::create_directories(work);
    // This address is the one expected later as the sender and in the unsubscribe header.
    WriteRecords(work / kConfigFile, std::vector{Config({{ConfigRecord::EmailAddress, "office@boats.example"}})});
  }
  void Queue(const std::string& name, const std::string& bytes) {
    WriteFileBytes(queue / name, bytes);
    // Set after the write, which would otherwise renew the time; the message then looks an hour
    // old and not just put there.
    fs::last_write_time(queue / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  // Only builds the shell command, so that a test can run it in a thread. The command starts in
  // the work directory, where the settings are, and names the queue in capitals although the
  // directory on disk is not. The extra options are appended unquoted and need a leading blank.
  std::string Send(const fs::path& sendmail, const std::string& extra = "") const {
    return "cd " + ShellQuoted(work) + " && " + ShellQuoted(TOLVERA_MAIL) + " send " + ShellQuoted(Upper(queue.string())) + " --sendmail " +
           ShellQuoted(sendmail) + extra;
  }
};

TEST(RealMailSoftware, SendHandsTheQueueToMsmtpOnceEvenWhenTwoRunsMeet) {
  SKIP_WITHOUT(SmtpSoftwareMissing());
  QueueRoom room;
  SmtpSink server(room.dir / "smtp");
  // Code page 437 text: \x94 and \xE1 are the two letters after "Gr". The literal is split before
  // the "e", which would otherwise be read as another digit of the \xE1 escape.
  const std::string body = "Gr\x94\xE1" "e 5, tr\x8As bon \x82tat\r\n";
  room.Queue("00000001.PMW", QueuedMessageHeader("ann@boats.example") + body);
  room.Queue("00000002.PMW", QueuedMessageHeader("bo@boats.example") + "Canoe\r\n");
  // The domain ends in a dot with nothing after it, so this message must be set aside and not
  // sent.
  room.Queue("00000003.PMW", QueuedMessageHeader("jo.smith.longname@example.") + "x\r\n");

  // The first run stops in its first message, holding the lock, until the
  // second has listed the queue and waits for it.
  const HeldSendmail held(room.dir / "hold", server.Sendmail());
  Ran first{}, second{};
  std::thread firstRun([&] { first = RunShell(room.Send(held.Program())); });
  // The second run may start only now; begun earlier, it could take the lock first and the order
  // checked below would be left to chance.
  const bool firstHeld = held.WaitUntilHeld(seconds(30));
  std::thread secondRun([&] { second = RunShell(room.Send(server.Sendmail())); });
  const bool secondWaits = firstHeld && WaitUntil(seconds(30), [&] { return LockAwaited(room.queue); });
  // Let go whatever the waits gave, or the first run would stay stopped and the join would not
  // return. The results are checked only after both joins, since leaving the test with a thread
  // still joinable would end the whole program.
  held.LetGo();
  firstRun.join();
  secondRun.join();
  EXPECT_TRUE(firstHeld);
  EXPECT_TRUE(secondWaits);
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(second.status, 0) << second.output;
  // The held message is reported by whichever run came to it.
  const std::string both = first.output + second.output;
  // A single line from both runs together means that the bad recipient was reported once and that
  // neither run complained about a message the other had already sent.
  EXPECT_EQ(std::count(both.begin(), both.end(), '\n'), 1) << both;
  EXPECT_NE(both.find("00000003.PMW: recipient \"jo.smith.longname@example.\" is not of the form name@domain; "
                      "not sent, moved to held/00000003.PMW"),
            std::string::npos)
      << both;

  // Once each, the first run's message first.
  const std::vector<SmtpSink::Received> received = server.Messages();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].recipients, std::vector<std::string>{"ann@boats.example"});
  EXPECT_EQ(received[1].recipients, std::vector<std::string>{"bo@boats.example"});
  const std::string& message = received[0].message;
  EXPECT_NE(message.find("From: office@boats.example\r\n"), std::string::npos) << message;
  EXPECT_NE(message.find("Content-Type: text/plain; charset=UTF-8"), std::string::npos) << message;
  EXPECT_EQ(DecodedText(message), Cp437TextToUtf8(body));
  // Spelled out in bytes as well, so that a mistake in Cp437TextToUtf8 cannot hide by being on
  // both sides of the comparison.
  EXPECT_EQ(DecodedText(message),
            "Gr\xC3\xB6\xC3\x9F"
            "e 5, tr\xC3\xA8s bon \xC3\xA9tat\r\n");
  EXPECT_FALSE(fs::exists(room.queue / "00000001.PMW"));
  EXPECT_TRUE(fs::exists(room.queue / "held" / "00000003.PMW"));

  // The next run has nothing left to say.
  const Ran again = RunShell(room.Send(server.Sendmail()));
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.output, "");
}

// The headers that mark each kind of mail reach a real server: the new-ad
// mail says how to unsubscribe, the reply that it was sent automatically.
TEST(RealMailSoftware, EachKindOfMailArrivesWithTheHeadersThatMarkIt) {
  SKIP_WITHOUT(SmtpSoftwareMissing());
  QueueRoom room;
  SmtpSink server(room.dir / "smtp");
  room.Queue("00000001.PMW", ReadFileBytes(FixturePath("mail/new_ad_with_auto.PMW")));
  room.Queue("00000002.PMW", ReadFileBytes(FixturePath("mail/information_reply.PMW")));
  const Ran run = RunShell(room.Send(server.Sendmail()));
  EXPECT_EQ(run.status, 0) << run.output;
  // Run from a pipe: what was sent goes to syslog, standard error stays quiet.
  EXPECT_EQ(run.output, "");

  const std::vector<SmtpSink::Received> received = server.Messages();
  ASSERT_EQ(received.size(), 2u);
  // The 2 keeps the CR LF of the last header line, so a search for a whole line with its breaks
  // can match there too. Stopping at the blank line keeps the body from satisfying these checks.
  const std::string newAd = received[0].message.substr(0, received[0].message.find("\r\n\r\n") + 2);
  const std::string reply = received[1].message.substr(0, received[1].message.find("\r\n\r\n") + 2);
  EXPECT_EQ(received[0].recipients, std::vector<std::string>{"ann@boats.example"});
  EXPECT_NE(newAd.find("\r\nList-Unsubscribe: <mailto:office@boats.example?subject=unsubscribe>\r\n"),
            std::string::npos)
      << newAd;
  EXPECT_EQ(newAd.find("Auto-Submitted:"), std::string::npos) << newAd;
  EXPECT_EQ(received[1].recipients, std::vector<std::string>{"visitor@example.net"});
  EXPECT_NE(reply.find("\r\nAuto-Submitted: auto-replied\r\n"), std::string::npos) << reply;
  EXPECT_EQ(reply.find("List-Unsubscribe:"), std::string::npos) << reply;
  for (const std::string& head : {newAd, reply}) {
    EXPECT_NE(head.find("\r\nDate: "), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nMessage-ID: <"), std::string::npos) << head;
  }
}

TEST(RealMailSoftware, AHungServerIsGivenUpOnAndTheNextRunSends) {
  SKIP_WITHOUT(SmtpSoftwareMissing());
  QueueRoom room;
  SmtpSink hung(room.dir / "hung", SmtpSink::Answers::kNever);
  room.Queue("00000001.PMW", QueuedMessageHeader("ann@boats.example") + "Canoe\r\n");
  room.Queue("00000002.PMW", QueuedMessageHeader("bo@boats.example") + "Van\r\n");
  const auto start = std::chrono::steady_clock::now();
  const Ran stuck = RunShell(room.Send(hung.Sendmail(), " --timeout 2"));
  // Far above the 2 seconds allowed, to leave room for a slow machine, yet low enough to show that
  // the run did not wait on the server for long.
  EXPECT_LT(std::chrono::steady_clock::now() - start, seconds(20));
  EXPECT_EQ(stuck.status, 1);
  EXPECT_NE(stuck.output.find("00000001.PMW: " + hung.Sendmail().string() + " did not finish within 2 seconds"),
            std::string::npos)
      << stuck.output;
  // After one message has timed out the run stops and does not try the second, which would only
  // hang as well. Two were queued, so one is left to wait.
  EXPECT_NE(stuck.output.find("the other 1 queued messages wait for the next run"), std::string::npos) << stuck.output;
  EXPECT_TRUE(fs::exists(room.queue / "00000001.PMW"));

  SmtpSink server(room.dir / "smtp");
  const Ran next = RunShell(room.Send(server.Sendmail()));
  EXPECT_EQ(next.status, 0) << next.output;
  // Both arrive, the one that timed out included, because a message that was not sent stays in the
  // queue.
  EXPECT_EQ(server.Messages().size(), 2u);
  EXPECT_TRUE(fs::is_empty(room.queue));
}
}  // namespace
