/*
 * Runs the smtp_sink.py server as a Background process and waits for its ready line, then writes
 * an msmtp configuration and a sendmail script for it. A message comes in through that script or
 * through SubmitWithMsmtp, the server stores it as numbered files, and Messages() reads them back
 * in the order of their numbers. The server stops when the owned Background is destroyed, so
 * SmtpSink needs no destructor of its own.
 */
#include "support/smtp_sink.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/test_support.h"

namespace fs = std::filesystem;

std::string SmtpSoftwareMissing() {
  // msmtp is looked for at the fixed path that the commands below use, not on PATH.
  if (!fs::exists("/usr/bin/msmtp")) return "msmtp is not installed";
  // Debian's own Python: that is where python3-aiosmtpd lives.
  if (RunShell("/usr/bin/python3 -c 'import aiosmtpd'").status != 0) return "python3-aiosmtpd is not installed";
  return "";
}

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still 0 from the zeroed address, which asks the kernel to choose; getsockname then
  // fills in its choice.
  const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  if (fd >= 0) ::close(fd);
  return bound ? ntohs(address.sin_port) : 0;
}

int SubmitWithMsmtp(int port, const std::string& from, const std::string& to, const fs::path& message) {
  // The message reaches msmtp on standard input, and the shell gives msmtp's exit status as its
  // own.
  return RunShell("/usr/bin/msmtp --host=127.0.0.1 --port=" + std::to_string(port) +
                  " --auth=off --tls=off --from=" + from + " -- " + to + " < " + ShellQuoted(message))
      .status;
}

SmtpSink::SmtpSink(const fs::path& directory, Answers answers) : directory_(directory / "received"), port_(FreePort()) {
  fs::create_directories(directory_);
  std::vector<std::string> command{"/usr/bin/python3", std::string(TOLVERA_SOURCE_DIR) + "/tests/support/smtp_sink.py",
                                   std::to_string(port_), directory_.string()};
  if (answers == Answers::kNever) command.push_back("--silent");
  server_ = std::make_unique<Background>(command, directory / "server.log");
  // The newline belongs to the text waited for, so the line has to be complete. The wait ends
  // early if the server does, for instance when its Python module is missing.
  running_ = port_ != 0 && server_->WaitFor("ready\n", std::chrono::seconds(30));
  // ADD_FAILURE does not leave the constructor: the files below are written all the same, and a
  // test asks Running() before it goes on.
  if (!running_) ADD_FAILURE() << "the SMTP server (python3-aiosmtpd) did not start:\n" << server_->Output();

  // A configuration of its own, so that none of the user's or the system's applies.
  const fs::path rc = directory / "msmtprc";
  WriteFileBytes(
      rc, "defaults\nauth off\ntls off\n\naccount default\nhost 127.0.0.1\nport " + std::to_string(port_) + "\n");
  fs::permissions(rc, fs::perms::owner_read | fs::perms::owner_write);
  sendmail_ = directory / "sendmail";
  // The script's path to its configuration is quoted, so a directory with a space or an apostrophe
  // in its name works too.
  WriteFileBytes(sendmail_, "#!/bin/sh\nexec /usr/bin/msmtp -C " + ShellQuoted(rc) + " --read-envelope-from \"$@\"\n");
  fs::permissions(sendmail_, fs::perms::owner_all);
}

std::vector<SmtpSink::Received> SmtpSink::Messages() const {
  std::vector<Received> messages;
  // Counts up from 0 and stops at the first number without an .eml file: with 0.eml and 1.eml
  // there, two messages are returned.
  for (int n = 0;; ++n) {
    const fs::path base = directory_ / std::to_string(n);
    // The recipients are written first, the message is renamed into place.
    if (!fs::exists(base.string() + ".eml")) return messages;
    Received received{{}, ReadFileBytes(base.string() + ".eml")};
    const std::string recipients = ReadFileBytes(base.string() + ".rcpt");
    // Each recipient ends with a newline: "a\nb\n" gives a and b, and an empty file gives none.
    for (std::size_t start = 0, end; (end = recipients.find('\n', start)) != std::string::npos; start = end + 1) {
      received.recipients.push_back(recipients.substr(start, end - start));
    }
    messages.push_back(std::move(received));
  }
}
