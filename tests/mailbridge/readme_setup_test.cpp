// The README's set-up of the mail bridge, run as written after cmake
// --install: its pipe line delivered to by Postfix, its Maildir and mbox
// lines and its cron line in cron's bare environment. Only the install
// prefix, the operator's home and the sendmail behind the cron line are the
// test's own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <regex>

#include "data/layouts.h"
#include "mailbridge/mail_samples.h"
#include "mailbridge/postfix_instance.h"
#include "mailing/queued_message.h"
#include "support/records.h"
#include "support/smtp_sink.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {
// The command lines shown in the README's section on the mail bridge.
std::vector<std::string> ReadmeCommands() {
  std::ifstream in(std::string(TOLVERA_SOURCE_DIR) + "/README.md");
  std::vector<std::string> commands;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("## ")) inSection = line == "## The mail bridge";
    if (inSection && line.starts_with("    ")) commands.push_back(line.substr(4));
  }
  return commands;
}

std::string Find(const std::vector<std::string>& commands, const std::string& part) {
  for (const std::string& command : commands) {
    if (command.find(part) != std::string::npos) return command;
  }
  ADD_FAILURE() << "the README shows no command with " << part;
  return "";
}

// A shell line as cron runs it: sh, a bare environment, PATH=/usr/bin:/bin.
Ran AsCronWould(const std::string& line, const fs::path& home) {
  return RunShell("cd " + ShellQuoted(home) + " && env -i HOME=" + ShellQuoted(home) + " PATH=/usr/bin:/bin SHELL=/bin/sh /bin/sh -c " +
                  ShellQuoted(line));
}

TEST(ReadmeSetUp, WorksAsWrittenAfterInstall) {
  if (const std::string missing = PostfixMissing(); !missing.empty()) GTEST_SKIP() << missing;
  const std::vector<std::string> commands = ReadmeCommands();
  const std::string pipe = Find(commands, "\"|");
  const std::string maildir = Find(commands, "file-maildir");
  const std::string mbox = Find(commands, "file-mbox");
  const std::string cron = Find(commands, "*/10 * * * *");
  ASSERT_FALSE(cron.empty());

  TempDir root;
  fs::permissions(root.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const fs::path prefix = root / "usr" / "local";
  const fs::path home = root / "home" / "op";
  ASSERT_EQ(RunShell("cmake --install " + ShellQuoted(TOLVERA_BINARY_DIR) + " --prefix " + ShellQuoted(prefix)).status, 0);
  ASSERT_TRUE(fs::exists(prefix / "bin" / "tolvera-mail"));
  const auto local = [&](const std::string& line) {
    return Replaced(Replaced(line, "/usr/local", prefix.string()), "/home/op", home.string());
  };
  for (const char* sub : {"pmail", "Maildir/new", "Maildir/cur", "Maildir/tmp", "tolvera"}) fs::create_directories(home / sub);
  for (const fs::path& path : {root / "home", home, home / "pmail", home / "Maildir", home / "Maildir/new", home / "Maildir/cur",
                               home / "Maildir/tmp"}) {
    ASSERT_EQ(RunShell("chown nobody " + ShellQuoted(path)).status, 0);
  }

  // The pipe line, as the mail server runs it (here from its alias table,
  // which takes the same form as .forward), and the Maildir it delivers to.
  PostfixInstance postfix(root / "postfix", {{"ads", local(pipe)}, {"boxed", (home / "Maildir").string() + "/"}});
  WriteFileBytes(root / "ad", kQuotedPrintableAd.raw);
  WriteFileBytes(root / "subscription", kHtmlOnlySubscription.raw);
  ASSERT_EQ(SubmitWithMsmtp(postfix.Port(), "jo@example.com", "ads@tolvera.test", root / "ad"), 0);
  ASSERT_EQ(SubmitWithMsmtp(postfix.Port(), "h@example.net", "boxed@tolvera.test", root / "subscription"), 0);
  ASSERT_TRUE(postfix.WaitForDeliveries(2, std::chrono::seconds(60))) << postfix.Log();
  EXPECT_EQ(postfix.Log().find("status=deferred"), std::string::npos) << postfix.Log();
  const std::string piped = ReadFileBytes(home / "pmail" / "tolvera.pmm");
  EXPECT_NE(piped.find("\r\nTOLVERA=YES&EMAIL=jo%40example.com&ADNAME=JOHN+SMITH&CATEGORY=BOATS&ADVERTISEMENT=Fast+boat\r\n"),
            std::string::npos)
      << piped;

  const Ran fromMaildir = AsCronWould(local(maildir), home);
  EXPECT_EQ(fromMaildir.status, 0) << fromMaildir.output;
  EXPECT_EQ(fromMaildir.output, "tolvera-mail: filed 1 message; skipped 0 (0 already seen, 0 without a submission)\n");
  EXPECT_NE(ReadFileBytes(home / "pmail" / "tolvera.pmm").find("\r\nTOLVERA=SUBSCRIBE&SUBSCRIBED=CARS&EMAIL=h%40example.net\r\n"),
            std::string::npos);

  WriteFileBytes(home / "saved.mbox", "From w@example.com Sat Jun 21 14:05:09 1997\n" + kWrappedAd.raw);
  const Ran fromMbox = AsCronWould(local(mbox), home);
  EXPECT_EQ(fromMbox.output, "tolvera-mail: filed 1 message; skipped 0 (0 without a submission)\n");

  // The cron line sends the queue with the settings' address as the sender;
  // the system's sendmail is msmtp talking to a server of the test's.
  WriteRecords(home / "tolvera" / kConfigFile,
               std::vector{Config({{ConfigRecord::EmailAddress, "office@boats.example"}})});
  SmtpSink server(root / "smtp");
  WriteFileBytes(home / "pmail" / "00000001.PMW", QueuedMessageHeader("ann@boats.example") + "Canoe\r\n");
  fs::last_write_time(home / "pmail" / "00000001.PMW", fs::file_time_type::clock::now() - std::chrono::hours(1));
  const std::string job = std::regex_replace(local(cron), std::regex(R"(^(\S+\s+){5})"), "");
  const Ran sent = AsCronWould(job + " --sendmail " + server.Sendmail().string(), home);
  EXPECT_EQ(sent.status, 0) << sent.output;
  EXPECT_EQ(sent.output, "");
  const std::vector<SmtpSink::Received> received = server.Messages();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].recipients, std::vector<std::string>{"ann@boats.example"});
  EXPECT_NE(received[0].message.find("From: office@boats.example\r\n"), std::string::npos) << received[0].message;
  EXPECT_FALSE(fs::exists(home / "pmail" / "00000001.PMW"));
}
}  // namespace
