// tolvera-mail: stands in for the mail client beside Tolvera. It files
// incoming form mail into the folder tolvera that the program scans, and
// sends the messages the program queues.
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "data/layouts.h"
#include "data/text_rules.h"
#include "mailbridge/folder_entry.h"
#include "mailbridge/folder_filing.h"
#include "mailbridge/outgoing_message.h"
#include "mailbridge/send_queue.h"

namespace {
// sysexits: a mail delivery agent keeps the message and retries on these.
constexpr int kUsage = 64;
constexpr int kTemporaryFailure = 75;

int Usage() {
  std::cerr << "usage: tolvera-mail file <mail-dir>           (one message on standard input)\n"
               "       tolvera-mail file-maildir <maildir> <mail-dir>\n"
               "       tolvera-mail file-mbox <mbox> <mail-dir>\n"
               "       tolvera-mail send <queue-dir> [--sendmail PATH] [--from ADDRESS]\n";
  return kUsage;
}

// The settings' e-mail address, when config.dat lies in the current directory.
std::string ConfiguredSender() {
  Disk disk;
  std::string address = Trim(ReadConfigIfExists(disk).Text(ConfigRecord::EmailAddress));
  address.erase(address.find_last_not_of('\0') + 1);
  return address;
}

std::string StandardInput() {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "standard input");
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

int Send(const std::vector<std::string>& args) {
  SendOptions options;
  bool fromGiven = false;
  for (std::size_t k = 2; k < args.size(); ++k) {
    if (k + 1 >= args.size()) return Usage();
    if (args[k] == "--sendmail") {
      options.sendmail = args[++k];
    } else if (args[k] == "--from") {
      options.from = args[++k];
      fromGiven = true;
    } else {
      return Usage();
    }
  }
  if (!fromGiven) options.from = ConfiguredSender();
  if (!options.from.empty()) {
    if (const std::string why = RecipientRefusal(options.from); !why.empty()) {
      std::cerr << "tolvera-mail: the sender address \"" << options.from << "\" " << why << "\n";
      return kUsage;
    }
  }
  options.now = std::time(nullptr);
  options.runId = std::to_string(::getpid());
  const SendResult result = SendQueue(args[1], options, std::cerr);
  return result.kept == 0 ? 0 : 1;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  const std::string& command = args[0];
  if (command == "file" && args.size() == 2) {
    FileIntoFolder(args[1], FolderEntry(StandardInput()));
    return 0;
  }
  if (command == "file-maildir" && args.size() == 3) {
    FileMaildir(args[1], args[2]);
    return 0;
  }
  if (command == "file-mbox" && args.size() == 3) {
    FileMbox(args[1], args[2]);
    return 0;
  }
  if (command == "send" && args.size() >= 2) return Send(args);
  return Usage();
}
}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "tolvera-mail: " << error.what() << "\n";
    return kTemporaryFailure;
  }
}
