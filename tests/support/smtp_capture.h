#pragma once
// A real SMTP server on the loopback for the tests: aiosmtpd (Debian's
// python3-aiosmtpd) keeps every message it is given in a Maildir, and msmtp,
// behind a sendmail-style command, hands messages to it.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class SmtpCapture {
 public:
  // Starts the server with its files in `directory` and waits until it
  // answers; a server that does not come up fails the test.
  explicit SmtpCapture(const std::filesystem::path& directory);
  ~SmtpCapture();
  SmtpCapture(const SmtpCapture&) = delete;
  SmtpCapture& operator=(const SmtpCapture&) = delete;

  bool Running() const { return pid_ > 0; }
  // A command that takes sendmail's arguments ("-i -- recipient") and the
  // message on standard input, and delivers it to this server through msmtp.
  const std::filesystem::path& Sendmail() const { return sendmail_; }
  // Every message received so far, as the server got it, with the envelope
  // headers aiosmtpd adds in front (X-MailFrom, X-RcptTo), oldest first.
  std::vector<std::string> Messages() const;

 private:
  std::filesystem::path maildir_;
  std::filesystem::path sendmail_;
  pid_t pid_ = -1;
};
