// tolvera-mail: stands in for the mail client beside Tolvera. It files
// incoming form mail into the folder tolvera that the program scans, and
// sends the messages the program queues; as a CGI program it takes the forms
// posted to the web site.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "data/layouts.h"
#include "data/text_rules.h"
#include "mailbridge/folder_filing.h"
#include "mailbridge/form_receiver.h"
#include "mailbridge/mail_log.h"
#include "mailbridge/outgoing_message.h"
#include "mailbridge/send_queue.h"
#include "pc/disk.h"

namespace fs = std::filesystem;

namespace {
// sysexits: the command line was wrong.
constexpr int kUsage = 64;

constexpr const char* kHelp =
    "Usage: tolvera-mail file <mail-dir>           (one message on standard input)\n"
    "       tolvera-mail file-maildir <maildir> <mail-dir>\n"
    "       tolvera-mail file-mbox <mbox> <mail-dir>\n"
    "       tolvera-mail file-held <held-submissions.txt> <mail-dir>\n"
    "       tolvera-mail send <queue-dir> [--sendmail PATH] [--from ADDRESS] [--timeout SECONDS]\n"
    "       tolvera-mail receive <mail-dir> [--thanks URL] [--per-hour N] [--state DIR]   (CGI)\n"
    "       tolvera-mail receive --mail-to ADDRESS --state DIR [--from ADDRESS] [--sendmail PATH]\n"
    "                            [--timeout SECONDS] [--thanks URL] [--per-hour N]\n"
    "Stands in for the mail client beside Tolvera: files the form mail into the folder\n"
    "tolvera of the mail directory, and sends the messages Tolvera queued there.\n"
    "\n"
    "  file          file the message on standard input (for .forward, procmail, fetchmail)\n"
    "  file-maildir  file every new message of a Maildir and mark it seen\n"
    "  file-mbox     file every message of an mbox, which is left as it was\n"
    "  file-held     file again the submissions a scan held back (held-submissions.txt)\n"
    "  send          send the queue through sendmail (/usr/sbin/sendmail unless --sendmail),\n"
    "                from ADDRESS or the e-mail address of config.dat in the current directory;\n"
    "                a sendmail that takes longer than SECONDS (60) is stopped\n"
    "  receive       the forms' receiver, run by a web server as a CGI program: files a posted\n"
    "                form into the mail directory, or mails it to ADDRESS\n"
    "  -h, --help    show this help and exit\n"
    "  -V, --version show the version and exit\n"
    "\n"
    "A failure of file exits with 75, so that the mail server tries again. The manual:\n"
    "man tolvera-mail.\n";

// Says what is wrong with the command line and where help is.
int WrongUsage(const std::string& what) {
  std::cerr << "tolvera-mail: " << what << "\nTry 'tolvera-mail --help' for more information.\n";
  return kUsage;
}

// The mail directory as the settings spell it (in capitals, maybe with a
// drive letter or backslashes) finds the directory on the disk.
fs::path MailDirectory(Disk& disk, const std::string& setting) {
  return disk.Resolve(setting);
}

// The settings' e-mail address, when config.dat lies in the current directory.
std::string ConfiguredSender(Disk& disk) {
  std::string address = Trim(ReadConfigIfExists(disk).Text(ConfigRecord::EmailAddress));
  // For a field of nothing but NULs find_last_not_of returns npos; adding 1 wraps that to 0, so
  // the whole text is erased and the address is empty.
  address.erase(address.find_last_not_of('\0') + 1);
  return address;
}

// Only 1 takes the singular: 1 gives "1 message", 0 gives "0 messages".
std::string Plural(int n, const char* thing) { return std::to_string(n) + " " + thing + (n == 1 ? "" : "s"); }

// With 3 filed, 2 seen and 1 without a submission, a Maildir run prints "filed 3 messages; skipped
// 3 (2 already seen, 1 without a submission)". The maildir flag only decides whether the seen part
// is named; the total adds both counts either way.
void ReportFiling(const FilingCount& count, bool maildir, const fs::path& directory) {
  std::cout << "tolvera-mail: filed " << Plural(count.filed, "message") << "; skipped "
            << count.seen + count.withoutSubmission << " (";
  if (maildir) std::cout << count.seen << " already seen, ";
  std::cout << count.withoutSubmission << " without a submission)\n";
  // When standard error is no terminal, as under a scheduler, the result goes to the system log as
  // well. Printable is applied to the directory there because its name comes from the command
  // line.
  if (::isatty(STDERR_FILENO) != 1) {
    SystemLog().Line(MailLog::Level::kDone, "filed " + Plural(count.filed, "message") + " into " +
                                                Printable(directory.string()) + "; skipped " +
                                                std::to_string(count.seen + count.withoutSubmission));
  }
}

// A whole number of 1 to 999999, or 0.
int Count(const std::string& text) {
  // Six digits at most keep std::stoi within the range of int. "60" gives 60; "", "-5", "1.5" and
  // "1000000" give 0, and so does "0" itself, which lets the callers treat 0 as a refusal.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(text);
}

std::string NotACount(const std::string& option, const std::string& value) {
  return option + " takes a whole number from 1 to 999999, not '" + value + "'";
}

// Run has checked that args[1], the queue directory, is there, so the options start at index 2.
// The result is the exit status: kUsage for a bad option or sender, 1 when the queue cannot be
// read or messages were kept, otherwise 0.
int Send(Disk& disk, const std::vector<std::string>& args) {
  SendOptions options;
  bool fromGiven = false;
  for (std::size_t k = 2; k < args.size(); ++k) {
    const bool known = args[k] == "--sendmail" || args[k] == "--from" || args[k] == "--timeout";
    // Tested before the missing value, so that an unknown option at the end is reported as unknown
    // and not as lacking a value.
    if (!known) return WrongUsage("send: unknown option '" + args[k] + "'");
    if (k + 1 >= args.size()) return WrongUsage("send: " + args[k] + " needs a value");
    if (args[k] == "--sendmail") {
      options.sendmail = args[++k];
    } else if (args[k] == "--from") {
      options.from = args[++k];
      fromGiven = true;
    } else if (args[k] == "--timeout") {
      options.timeoutSeconds = Count(args[++k]);
      // The index already stands on the value here, so args[k] is the text that was refused.
      if (options.timeoutSeconds == 0) return WrongUsage("send: " + NotACount("--timeout", args[k]));
    }
  }
  // The flag, not an empty address, decides: with --from "" the settings are not consulted and the
  // sender stays empty.
  if (!fromGiven) options.from = ConfiguredSender(disk);
  if (!options.from.empty()) {
    // RecipientRefusal gives the reason for refusing an address, and an empty text when there is
    // none.
    if (const std::string why = RecipientRefusal(options.from); !why.empty()) {
      std::cerr << "tolvera-mail: the sender address \"" << Printable(options.from) << "\" " << why << "\n";
      return kUsage;
    }
  }
  options.now = std::time(nullptr);
  options.runId = std::to_string(::getpid());
  const fs::path queue = MailDirectory(disk, args[1]);
  SystemLog log;
  std::error_code unreadable;
  // The listing is never walked. It is opened only for its error code, so that an unreadable queue
  // is logged and ends with 1 before SendQueue is called.
  fs::directory_iterator listing(queue, unreadable);
  if (unreadable) {
    log.Line(MailLog::Level::kProblem,
             "cannot read the queue directory " + Printable(queue.string()) + ": " + unreadable.message());
    return 1;
  }
  const SendResult result = SendQueue(disk, queue, options, log);
  return result.kept == 0 ? 0 : 1;
}

// A CGI meta-variable: the web server hands the request over in these.
std::string CgiVariable(const char* name) {
  // getenv returns null for an unset variable, which must not reach the std::string constructor.
  // Unset and empty therefore look the same to the callers.
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Up to `count` bytes of standard input, fewer when it ends first.
std::string ReadBody(std::size_t count) {
  std::string body(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    // A read from a pipe may return less than was asked for, hence the loop. A signal (EINTR) only
    // repeats the read; the end of input or another error ends it, and what has arrived so far is
    // returned.
    const ssize_t n = ::read(STDIN_FILENO, body.data() + got, count - got);
    if (n == 0 || (n < 0 && errno != EINTR)) break;
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  // Cuts off the NUL filler that no input replaced.
  body.resize(got);
  return body;
}

// Reads what is left of a body that was not taken, keeping nothing: fcgiwrap
// passes no answer on from a program that leaves its input unread. A body
// past any a web server lets through is left.
void DropRestOfBody(const CgiRequest& request) {
  constexpr std::size_t kMostDropped = std::size_t{16} << 20;
  std::size_t left = kMostDropped;
  // Twelve digits cannot overflow std::stoull. A missing or malformed length leaves the limit at
  // its maximum, and the input is then read until it ends or that limit is reached.
  if (!request.contentLength.empty() && request.contentLength.size() <= 12 &&
      request.contentLength.find_first_not_of("0123456789") == std::string::npos) {
    const std::size_t length = std::stoull(request.contentLength);
    // With a length of 100000 and 65536 bytes already in the body, 34464 are left to read. The
    // comparison comes first because the subtraction is unsigned and would wrap for a body as long
    // as the length or longer.
    left = length <= request.body.size() ? 0 : std::min(kMostDropped, length - request.body.size());
  }
  char buffer[16384];
  while (left > 0) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, std::min(left, sizeof buffer));
    if (n == 0 || (n < 0 && errno != EINTR)) return;
    if (n > 0) left -= static_cast<std::size_t>(n);
  }
}

// Parses the command line, checks it as a whole and only then reads the request. Wrong options end
// with kUsage and a message on standard error, before any input is read or any answer written.
int Receive(Disk& disk, const std::vector<std::string>& args) {
  ReceiverOptions options;
  std::size_t k = 1;
  // The directory is optional and can only come first. When args[1] starts with two dashes, k
  // stays at 1 and parsing begins with that option.
  if (args.size() >= 2 && !args[1].starts_with("--")) options.mailDirectory = MailDirectory(disk, args[k++]);
  for (; k < args.size(); ++k) {
    if (k + 1 >= args.size()) return WrongUsage("receive: " + args[k] + " needs a value");
    const std::string& option = args[k];
    // The option must be bound before this line, which moves the index on to the value; the loop's
    // own step then reaches the next option.
    const std::string& value = args[++k];
    if (option == "--mail-to") {
      options.mailTo = value;
    } else if (option == "--from") {
      options.from = value;
    } else if (option == "--thanks") {
      options.thanksUrl = value;
    } else if (option == "--per-hour") {
      options.perHour = Count(value);
      if (options.perHour == 0) return WrongUsage("receive: " + NotACount(option, value));
    } else if (option == "--state") {
      options.stateDirectory = value;
    } else if (option == "--sendmail") {
      options.sendmail = value;
    } else if (option == "--timeout") {
      options.timeoutSeconds = Count(value);
      if (options.timeoutSeconds == 0) return WrongUsage("receive: " + NotACount(option, value));
    } else {
      return WrongUsage("receive: unknown option '" + option + "'");
    }
  }
  // One way in: the folder or the operator's mail; the counts need a place.
  if (options.mailDirectory.empty() == options.mailTo.empty()) {
    // The two tests are equal when both ways were given or neither was.
    return WrongUsage("receive takes the mail directory or --mail-to ADDRESS, one of the two");
  }
  if (!options.mailTo.empty() && options.stateDirectory.empty()) {
    std::cerr << "tolvera-mail: receive --mail-to needs --state DIR for its counts of submissions\n";
    return kUsage;
  }
  for (const std::string& address : {options.mailTo, options.from}) {
    // An empty address is not checked here: with a mail directory there is no --mail-to, and
    // --from may be left out.
    if (address.empty()) continue;
    if (const std::string why = RecipientRefusal(address); !why.empty()) {
      std::cerr << "tolvera-mail: the address \"" << Printable(address) << "\" " << why << "\n";
      return kUsage;
    }
  }
  if (!options.thanksUrl.empty() && !PlainUrl(options.thanksUrl)) {
    std::cerr << "tolvera-mail: the --thanks URL must be printable ASCII without blanks, quotes or angle brackets\n";
    return kUsage;
  }
  options.now = std::time(nullptr);
  options.runId = std::to_string(::getpid());
  CgiRequest request{.method = CgiVariable("REQUEST_METHOD"),
                     .contentType = CgiVariable("CONTENT_TYPE"),
                     .contentLength = CgiVariable("CONTENT_LENGTH"),
                     .query = CgiVariable("QUERY_STRING"),
                     .remoteAddress = CgiVariable("REMOTE_ADDR"),
                     .scriptName = CgiVariable("SCRIPT_NAME"),
                     .body = ""};
  // The request's other fields must be filled first, since BodyBytesToRead works out from them how
  // much to read.
  request.body = ReadBody(BodyBytesToRead(request));
  // Four arguments select the receiver's own function, not the one being defined here.
  const CgiAnswer answer = Receive(disk, options, request, std::cerr);
  // Has to wait until the body has been read, because the rest is worked out from its size, and
  // comes before the answer is written.
  if (request.method == "POST") DropRestOfBody(request);
  // The flag is false for HEAD, since an HTTP answer to HEAD carries no body.
  const std::string response = CgiResponse(answer, request.method != "HEAD");
  std::cout << response << std::flush;
  // The flush above makes a failed write show in the stream's state, so a lost answer ends with 1.
  return std::cout ? 0 : 1;
}

// The arguments each command takes after its name.
struct CommandForm {
  const char* name;
  std::size_t arguments;  // at least this many; only send and receive take more
  // Completes the usage message after "takes", so it has to read as the object of that sentence.
  const char* what;
};
constexpr CommandForm kCommands[] = {
    {"file", 1, "the mail directory"},
    {"file-maildir", 2, "the Maildir and the mail directory"},
    {"file-mbox", 2, "the mbox and the mail directory"},
    {"file-held", 2, "the held submissions' file and the mail directory"},
    {"send", 1, "the queue's directory"},
    {"receive", 1, "the mail directory or --mail-to ADDRESS"},
};

// Picks the command and returns the exit status. Help and version are answered first; the others
// are looked up in kCommands, and the count is checked there before any branch reads args[1] or
// args[2].
int Run(Disk& disk, const std::vector<std::string>& args) {
  if (args.empty()) return WrongUsage("a command is needed: file, file-maildir, file-mbox, file-held, send or receive");
  const std::string& command = args[0];
  if (command == "-h" || command == "--help") {
    std::cout << kHelp;
    return 0;
  }
  if (command == "-V" || command == "--version") {
    std::cout << "tolvera-mail " << TOLVERA_VERSION << "\n";
    return 0;
  }
  const CommandForm* form = nullptr;
  for (const CommandForm& known : kCommands) {
    if (command == known.name) form = &known;
  }
  if (!form) return WrongUsage("unknown command '" + command + "'");
  const std::size_t given = args.size() - 1;
  const bool optionsFollow = command == "send" || command == "receive";
  // "file-mbox a b c" gives 3 arguments where 2 are taken and is refused. "send q --from x" also
  // gives 3, but passes because Send parses the options itself.
  if (given < form->arguments || (!optionsFollow && given > form->arguments)) {
    return WrongUsage(command + " takes " + form->what);
  }
  if (command == "file") {
    SystemLog log;
    return DeliverFromPipe(disk, STDIN_FILENO, MailDirectory(disk, args[1]), log);
  }
  if (command == "file-maildir") {
    const fs::path directory = MailDirectory(disk, args[2]);
    // Only the mail directory goes through MailDirectory; the Maildir path is handed over as
    // typed. The same holds for the mbox and the held submissions' file.
    ReportFiling(FileMaildir(disk, args[1], directory), true, directory);
    return 0;
  }
  if (command == "file-mbox") {
    const fs::path directory = MailDirectory(disk, args[2]);
    ReportFiling(FileMbox(disk, args[1], directory), false, directory);
    return 0;
  }
  if (command == "file-held") {
    const long lines = FileHeldSubmissions(disk, args[1], MailDirectory(disk, args[2]));
    std::cout << "tolvera-mail: filed " << Plural(static_cast<int>(lines), "held submission") << "; " << args[1]
              << " is now " << args[1] << ".filed\n";
    return 0;
  }
  if (command == "send") return Send(disk, args);
  // Only receive is left at this point. A new row in kCommands needs its own branch above, or its
  // command would end up here.
  return Receive(disk, args);
}
}  // namespace

int main(int argc, char** argv) {
  try {
    // Built inside the try block, so that an exception from setting up the disk is reported like
    // one from a command.
    Disk disk;
    return Run(disk, std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "tolvera-mail: " << error.what() << "\n";
    // An exception from any command, not just from file, ends with this status after one line on
    // standard error.
    return kTryAgainLater;
  }
}
