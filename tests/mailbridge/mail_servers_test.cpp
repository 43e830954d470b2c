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
#include "data/record_file.h"
#include "data/text_rules.h"
#include "mailbridge/folder_entry.h"
#include "mailbridge/folder_filing.h"
#include "mailbridge/mail_samples.h"
#include "mailbridge/mail_software.h"
#include "mailbridge/mime_message.h"
#include "mailimport/scan_desk.h"
#include "mailimport/scan_mail_folder.h"
#include "mailing/queued_message.h"
#include "pc/cp437.h"

namespace fs = std::filesystem;

namespace {
#define SKIP_WITHOUT_MAIL_SOFTWARE(postfix)                                           \
  if (const std::string missing = MailSoftwareMissing(postfix); !missing.empty()) { \
    GTEST_SKIP() << missing;                                                        \
  }

// What the program's scan makes of a folder, in sorted order: a mail server
// delivers in an order of its own.
std::multiset<std::string> ScannedSubmissions(const std::string& folder) {
  ScanDesk desk;
  WriteFileBytes(desk.mailDirectory / "tolvera.pmm", folder);
  ScanMailFolder(desk.pc);
  std::multiset<std::string> lines;
  const std::string text = desk.Has("pass.3") ? desk.Read("pass.3") : "";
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
  if (!user.empty()) {
    ASSERT_EQ(RunShell("chown " + user + " " + ShellQuoted(directory)).status, 0);
  }
}

TEST(RealMailSoftware, PostfixDeliversFormMailThatTheBridgeFilesFromMaildirMboxAndPipe) {
  SKIP_WITHOUT_MAIL_SOFTWARE(true);
  TempDir root;
  OpenTo(root.Path(), "");
  OpenTo(root / "bin", "");
  OpenTo(root / "deliver", "nobody");
  OpenTo(root / "piped", "nobody");
  OpenTo(root / "from_maildir", "");
  OpenTo(root / "from_mbox", "");
  const fs::path bridge = root / "bin" / "tolvera-mail";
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
    if (!sample->raw.starts_with("From ")) raws.push_back(sample->raw);
  }
  raws.push_back("Subject: <w>\n\nTOLVERA=YES&EMAIL=w%40example.com&ADNAME=Gr%F6%DFe+%26%23321%3Bukasz&ADVERTISEMENT=20+%80\n");
  raws.push_back("Subject: <u>\n\nTOLVERA=YES&EMAIL=u%40example.com&ADNAME=Gr%C3%B6%C3%9Fe&ADVERTISEMENT=caf%C3%A9\n");
  raws.push_back("Subject: a question\n\nIs the boat still for sale?\n");
  std::string direct;
  for (std::size_t n = 0; n < raws.size(); ++n) {
    const fs::path message = root / ("message" + std::to_string(n));
    WriteFileBytes(message, raws[n]);
    for (const char* to : {"maildir@tolvera.test", "mbox@tolvera.test", "pipe@tolvera.test"}) {
      ASSERT_EQ(SubmitWithMsmtp(postfix.Port(), "visitor@example.com", to, message), 0) << postfix.Log();
    }
    direct += FolderEntry(raws[n]).value_or("");
  }
  ASSERT_EQ(SubmitWithMsmtp(postfix.Port(), "visitor@example.com", "broken@tolvera.test", root / "message0"), 0);
  ASSERT_TRUE(postfix.WaitForDeliveries(static_cast<int>(3 * raws.size() + 1), 60)) << postfix.Log();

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
  EXPECT_EQ(expected.size(), raws.size() - 1);
  EXPECT_EQ(expected.count("TOLVERA=YES&EMAIL=w@example.com&ADNAME=Gr\x94\xE1" "e ?ukasz&ADVERTISEMENT=20 ?"), 1u);
  for (const char* folder : {"from_maildir", "from_mbox", "piped"}) {
    EXPECT_EQ(ScannedSubmissions(ReadFileBytes(root / folder / "tolvera.pmm")), expected) << folder;
  }
}

std::string Utf8OfPc(const std::string& pc) {
  std::string text;
  for (unsigned char byte : pc) text += GlyphUtf8(byte);
  return text;
}

// The text of a received message as a mail reader decodes it.
std::string BodyText(const std::string& raw) {
  const MimeMessage message = MimeMessage::OfBytes(raw);
  std::string text;
  for (const MimeLeaf& leaf : message.Leaves()) {
    message.Decode(leaf, [&](std::string_view piece) {
      text += piece;
      return true;
    });
  }
  return text;
}

struct QueueRoom {
  TempDir dir;
  fs::path queue = dir / "pmail";
  fs::path work = dir / "work";

  QueueRoom() {
    fs::create_directories(queue);
    fs::create_directories(work);
    Disk disk(work);
    RecordFile file(disk, kConfigFile, ConfigRecord::kLength);
    file.Write(1, Config({{ConfigRecord::EmailAddress, "office@boats.example"}}));
    file.Close();
  }
  // msmtp as the system's sendmail, talking to `port`.
  fs::path Sendmail(int port) const {
    const fs::path program = dir / ("sendmail-" + std::to_string(port));
    WriteFileBytes(program, "#!/bin/sh\nexec /usr/bin/msmtp --host=127.0.0.1 --port=" + std::to_string(port) +
                                " --auth=off --tls=off --read-envelope-from \"$@\"\n");
    fs::permissions(program, fs::perms::owner_all);
    return program;
  }
  void Queue(const std::string& name, const std::string& bytes) {
    WriteFileBytes(queue / name, bytes);
    fs::last_write_time(queue / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  std::string Send(const fs::path& sendmail, const std::string& extra = "") const {
    return "cd " + ShellQuoted(work) + " && " + ShellQuoted(TOLVERA_MAIL) + " send " + ShellQuoted(Upper(queue.string())) + " --sendmail " +
           ShellQuoted(sendmail) + extra;
  }
};

TEST(RealMailSoftware, SendHandsTheQueueToMsmtpOnceEvenWhenTwoRunsMeet) {
  SKIP_WITHOUT_MAIL_SOFTWARE(false);
  QueueRoom room;
  SmtpSink server(room.dir / "received");
  const std::string body = "Gr\x94\xE1" "e 5, tr\x8As bon \x82tat\r\n";
  room.Queue("00000001.PMW", QueuedMessageHeader("ann@boats.example") + body);
  room.Queue("00000002.PMW", QueuedMessageHeader("bo@boats.example") + "Canoe\r\n");
  room.Queue("00000003.PMW", QueuedMessageHeader("jo.smith.longname@example.") + "x\r\n");

  const std::string send = room.Send(room.Sendmail(server.Port()));
  const Ran both = RunShell("(" + send + " & " + send + " & wait)");
  EXPECT_EQ(std::count(both.output.begin(), both.output.end(), '\n'), 1) << both.output;
  EXPECT_NE(both.output.find("00000003.PMW: recipient \"jo.smith.longname@example.\" is not of the form name@domain; "
                             "not sent, moved to held/00000003.PMW"),
            std::string::npos)
      << both.output;

  const std::vector<std::string> received = server.Messages(2, 30);
  ASSERT_EQ(received.size(), 2u);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(server.Messages(3, 0).size(), 2u);  // once each
  EXPECT_EQ(ReadFileBytes(server.Directory() / "0.rcpt") + ReadFileBytes(server.Directory() / "1.rcpt"),
            "ann@boats.example\nbo@boats.example\n");
  EXPECT_NE(received[0].find("From: office@boats.example\r\n"), std::string::npos) << received[0];
  EXPECT_NE(received[0].find("Content-Type: text/plain; charset=UTF-8"), std::string::npos) << received[0];
  EXPECT_EQ(BodyText(received[0]), Utf8OfPc(body.substr(0, body.size() - 2)) + "\r\n");
  EXPECT_EQ(BodyText(received[0]), "Gr\xC3\xB6\xC3\x9F" "e 5, tr\xC3\xA8s bon \xC3\xA9tat\r\n");
  EXPECT_FALSE(fs::exists(room.queue / "00000001.PMW"));
  EXPECT_TRUE(fs::exists(room.queue / "held" / "00000003.PMW"));

  // The next run has nothing left to say.
  const Ran again = RunShell(send);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.output, "");
}

TEST(RealMailSoftware, AHungServerIsGivenUpOnAndTheNextRunSends) {
  SKIP_WITHOUT_MAIL_SOFTWARE(false);
  QueueRoom room;
  SmtpSink hung(room.dir / "hung", true);
  room.Queue("00000001.PMW", QueuedMessageHeader("ann@boats.example") + "Canoe\r\n");
  room.Queue("00000002.PMW", QueuedMessageHeader("bo@boats.example") + "Van\r\n");
  const auto start = std::chrono::steady_clock::now();
  const Ran stuck = RunShell(room.Send(room.Sendmail(hung.Port()), " --timeout 2"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(stuck.status, 1);
  EXPECT_NE(stuck.output.find("00000001.PMW: " + room.Sendmail(hung.Port()).string() + " did not finish within 2 seconds"),
            std::string::npos)
      << stuck.output;
  EXPECT_NE(stuck.output.find("the other 1 queued messages wait for the next run"), std::string::npos) << stuck.output;
  EXPECT_TRUE(fs::exists(room.queue / "00000001.PMW"));

  SmtpSink server(room.dir / "received");
  const Ran next = RunShell(room.Send(room.Sendmail(server.Port())));
  EXPECT_EQ(next.status, 0) << next.output;
  EXPECT_EQ(server.Messages(2, 30).size(), 2u);
  EXPECT_TRUE(fs::is_empty(room.queue));
}
}  // namespace
