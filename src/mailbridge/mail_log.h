#pragma once
#include <ostream>
#include <string>
#include <string_view>

// Where tolvera-mail says what it did, one line a message: what it filed,
// sent, held or could not send.
class MailLog {
 public:
  enum class Level { kDone, kProblem };
  virtual ~MailLog() = default;
  virtual void Line(Level level, const std::string& line) = 0;
};

// Into a stream, leaving out the lines below `least`.
class StreamLog final : public MailLog {
 public:
  explicit StreamLog(std::ostream& out, Level least = Level::kDone) : out_(out), least_(least) {}
  void Line(Level level, const std::string& line) override;

 private:
  std::ostream& out_;
  Level least_;
};

// tolvera-mail's own: standard error, "tolvera-mail: " before each line.
// Where no one watches that terminal (cron, a pipe, a mail server) every line
// also goes to syslog (facility mail), and standard error keeps only the
// problems, so that cron mails the operator only what needs a look.
class SystemLog final : public MailLog {
 public:
  SystemLog();
  ~SystemLog() override;
  SystemLog(const SystemLog&) = delete;
  SystemLog& operator=(const SystemLog&) = delete;
  void Line(Level level, const std::string& line) override;

 private:
  bool terminal_;
};

// Text from outside for a log line: control characters, backslashes, quotes
// and bytes beyond ASCII escaped (\r, \n, \t, \\, \", \xNN).
std::string Printable(std::string_view text);
