#include "mailbridge/send_queue.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/text_rules.h"
#include "mailbridge/outgoing_message.h"
#include "mailbridge/queued_mail.h"
#include "mailbridge/sendmail.h"

namespace fs = std::filesystem;

namespace {
std::vector<fs::path> QueuedFiles(const fs::path& directory) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.is_regular_file() && Upper(entry.path().extension().string()) == ".PMW") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool Fresh(const fs::path& file, const SendOptions& options) {
  const auto changed = fs::last_write_time(file);
  const auto now = fs::file_time_type::clock::now();
  return now - changed < std::chrono::seconds(options.settleSeconds);
}

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> Recipients(const QueuedMail& mail) {
  std::vector<std::string> recipients{mail.to};
  recipients.insert(recipients.end(), mail.cc.begin(), mail.cc.end());
  return recipients;
}

// The first refused address with its reason, or "".
std::string Refusal(const std::vector<std::string>& recipients) {
  for (const std::string& address : recipients) {
    if (std::string why = RecipientRefusal(address); !why.empty()) return "\"" + address + "\" " + why;
  }
  return "";
}
}  // namespace

std::string MessageId(const SendOptions& options, int n) {
  std::tm utc{};
  gmtime_r(&options.now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &utc);
  const auto at = options.from.find('@');
  const std::string domain = at == std::string::npos ? "localhost" : options.from.substr(at + 1);
  return "<" + std::string(stamp) + "." + options.runId + "." + std::to_string(n) + "@" + domain + ">";
}

SendResult SendQueue(const fs::path& queueDirectory, const SendOptions& options, std::ostream& log) {
  SendResult result;
  int attempt = 0;
  for (const fs::path& file : QueuedFiles(queueDirectory)) {
    const std::string name = file.filename().string();
    if (Fresh(file, options)) {
      ++result.waiting;
      continue;
    }
    const auto mail = ParseQueuedMail(ReadWhole(file));
    if (!mail) {
      log << name << ": not a complete queued message; left in the queue\n";
      ++result.kept;
      continue;
    }
    if (Upper(mail->to) == "DEL") {
      std::error_code removeError;
      fs::remove(file, removeError);
      log << name << ": addressed to a deleted subscription (DEL); not sent, "
          << (removeError ? "cannot be removed (" + removeError.message() + ")" : std::string("removed")) << "\n";
      ++result.dropped;
      continue;
    }
    const std::vector<std::string> recipients = Recipients(*mail);
    if (const std::string why = Refusal(recipients); !why.empty()) {
      log << name << ": recipient " << why << "; not sent, left in the queue\n";
      ++result.kept;
      continue;
    }
    const MessageStamp stamp{options.from, options.now, MessageId(options, ++attempt)};
    std::string error;
    const int status = RunSendmail(options.sendmail, recipients, OutgoingMessage(*mail, stamp), error);
    if (status != 0) {
      log << name << ": " << (status < 0 ? error : options.sendmail + " failed with exit status " + std::to_string(status))
          << "; left for the next run\n";
      ++result.kept;
      continue;
    }
    std::error_code removeError;
    if (!fs::remove(file, removeError)) {
      log << name << ": sent, but cannot be removed (" << removeError.message() << "); it would be sent again\n";
    }
    ++result.sent;
  }
  return result;
}
