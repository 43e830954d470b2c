/*
 * Starts aiosmtpd as a child on a free loopback port, waits until that port takes a connection,
 * and then writes an msmtp configuration and a sendmail script that point at it. Mail goes from
 * the script through msmtp to the server, which files it in the Maildir that Messages() reads.
 * pid_ carries the state: above zero once the server is up, -1 after a failed start, in which case
 * the script is not written and the destructor has nothing to stop.
 */
#include "support/smtp_capture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A port nobody listens on now; the server takes it a moment later.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  // Binding to port 0 lets the kernel choose a free port, and getsockname tells which one it
  // chose.
  const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  if (fd >= 0) ::close(fd);
  return bound ? ntohs(address.sin_port) : 0;
}

// A completed connect is enough to show that the server listens; no SMTP is spoken.
bool Answers(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address = Loopback(port);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

SmtpCapture::SmtpCapture(const fs::path& directory) : maildir_(directory / "received") {
  fs::create_directories(directory);
  const int port = FreePort();
  if (port == 0) {
    ADD_FAILURE() << "no free port on the loopback";
    return;
  }
  // Both strings are built before the fork, so the child has nothing to do but exec.
  const std::string listen = "127.0.0.1:" + std::to_string(port);
  const std::string maildir = maildir_.string();
  pid_ = ::fork();
  if (pid_ == 0) {
    // Debian's own Python: that is where python3-aiosmtpd lives. -n: stay this user.
    ::execl("/usr/bin/python3", "python3", "-m", "aiosmtpd", "-n", "-l", listen.c_str(), "-c",
            "aiosmtpd.handlers.Mailbox", maildir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!Answers(port)) {
    int status = 0;
    // Three ways to fail end here: fork gave no child, the child ended early (127 when exec
    // failed), or twenty seconds passed.
    if (pid_ < 0 || ::waitpid(pid_, &status, WNOHANG) == pid_ || std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the SMTP server (python3 -m aiosmtpd, package python3-aiosmtpd) did not start";
      // Zero means the child still runs. One already reaped by the condition above gives -1 here,
      // so no signal goes to a process id that is no longer ours.
      if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
      }
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  const fs::path rc = directory / "msmtprc";
  WriteFileBytes(rc, "defaults\nauth off\ntls off\n\naccount default\nhost 127.0.0.1\nport " + std::to_string(port) +
                         "\nfrom tolvera@localhost\n");
  fs::permissions(rc, fs::perms::owner_read | fs::perms::owner_write);
  sendmail_ = directory / "sendmail";
  // With exec, msmtp takes the shell's place and its exit status reaches the caller; "$@" passes
  // the arguments on unsplit.
  WriteFileBytes(sendmail_, "#!/bin/sh\nexec msmtp -C '" + rc.string() + "' \"$@\"\n");
  fs::permissions(sendmail_, fs::perms::owner_all);
}

SmtpCapture::~SmtpCapture() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

std::vector<std::string> SmtpCapture::Messages() const {
  std::vector<fs::path> files;
  // In a Maildir, new and cur hold delivered messages; tmp, where unfinished ones lie, is left
  // out.
  for (const char* part : {"new", "cur"}) {
    // With an error code a missing folder counts as empty instead of throwing, as when nothing has
    // been delivered yet.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(maildir_ / part, error)) files.push_back(entry.path());
  }
  // A directory lists its entries in no set order, so the files' write times decide.
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return fs::last_write_time(a) < fs::last_write_time(b); });
  std::vector<std::string> messages;
  for (const fs::path& file : files) messages.push_back(ReadFileBytes(file));
  return messages;
}
