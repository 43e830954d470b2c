#pragma once
// Real mail software for the bridge's end-to-end tests, each started on
// loopback in a directory of its own and stopped with the test: Postfix
// (delivering to a Maildir, an mbox and a pipe), an SMTP server from
// aiosmtpd, and msmtp as the SMTP client.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"

// A path in single quotes for a shell line (test paths hold no quote).
std::string ShellQuoted(const std::filesystem::path& path);

// A shell line run to its end: its exit status and what it wrote on
// standard output and error.
struct Ran {
  int status;
  std::string output;
};
Ran RunShell(const std::string& command);

// Why the mail software cannot run here, or "" when it can.
std::string MailSoftwareMissing(bool needPostfix);

// A free TCP port on loopback.
int FreePort();

// A program started in the background, its standard output and error in a
// file; stopped (SIGTERM) when it goes.
class Background {
 public:
  Background(const std::vector<std::string>& command, const std::filesystem::path& output);
  ~Background();
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
  // Waits until the output holds `text`; false after `seconds`.
  bool WaitFor(const std::string& text, int seconds) const;
  std::string Output() const { return ReadFileBytes(output_); }

 private:
  pid_t pid_ = -1;
  std::filesystem::path output_;
};

// Hands a message to an SMTP server with msmtp; its exit status.
int SubmitWithMsmtp(int port, const std::string& from, const std::string& to, const std::filesystem::path& message);

// An instance of Postfix of its own (configuration, queue, log) accepting
// mail for @tolvera.test on a loopback port, with the given aliases (Postfix
// alias syntax: a Maildir "/dir/", an mbox "/file", a pipe "|command").
class PostfixInstance {
 public:
  PostfixInstance(const std::filesystem::path& directory, const std::map<std::string, std::string>& aliases);
  ~PostfixInstance();
  int Port() const { return port_; }
  std::string Log() const { return server_->Output(); }
  // Waits until the log reports `count` deliveries (sent or deferred).
  bool WaitForDeliveries(int count, int seconds) const;

 private:
  std::filesystem::path directory_;
  int port_;
  std::unique_ptr<Background> server_;
};

// The SMTP server of aiosmtpd, saving what it takes as N.eml / N.rcpt.
class SmtpSink {
 public:
  explicit SmtpSink(const std::filesystem::path& directory, bool silent = false);
  int Port() const { return port_; }
  std::filesystem::path Directory() const { return directory_; }
  // The messages taken so far, waiting up to `seconds` for `count` of them.
  std::vector<std::string> Messages(std::size_t count, int seconds) const;

 private:
  std::filesystem::path directory_;
  int port_;
  std::unique_ptr<Background> server_;
};
