#pragma once
// SMTP on the loopback for the tests, with real software: a server of
// aiosmtpd (Debian's python3-aiosmtpd) that keeps every message it takes,
// and msmtp as the client that hands messages to a server.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/processes.h"

// Why the SMTP software cannot run here, or "" when it can.
std::string SmtpSoftwareMissing();

// A TCP port on the loopback that nobody listens on now (a server takes it
// a moment later), or 0.
int FreePort();

// Hands a message to the SMTP server on `port` with msmtp; its exit status.
int SubmitWithMsmtp(int port, const std::string& from, const std::string& to, const std::filesystem::path& message);

class SmtpSink {
 public:
  // kNever: takes connections and never answers, as a hung server does.
  enum class Answers { kAlways, kNever };

  // Starts the server with its files in `directory` and waits until it
  // listens; a server that does not come up fails the test.
  explicit SmtpSink(const std::filesystem::path& directory, Answers answers = Answers::kAlways);

  bool Running() const { return running_; }
  int Port() const { return port_; }
  // A command that takes sendmail's arguments ("-i -- recipient...") and the
  // message on standard input, and hands the message to this server through
  // msmtp, the message's From as the envelope sender.
  const std::filesystem::path& Sendmail() const { return sendmail_; }

  struct Received {
    std::vector<std::string> recipients;  // from the envelope
    std::string message;                  // as the server got it
  };
  // What the server has taken, oldest first. A message is here as soon as
  // the client that gave it has ended with success.
  std::vector<Received> Messages() const;

 private:
  std::filesystem::path directory_;
  int port_;
  std::filesystem::path sendmail_;
  std::unique_ptr<Background> server_;
  bool running_ = false;
};
