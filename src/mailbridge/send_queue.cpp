/*
 * Empties the outgoing queue through sendmail, one file at a time. SendQueue lists the directory
 * once, then takes the lock anew for each file and lets QueueRun::Send carry it from the age check
 * through parsing, recipient checks and sendmail to its removal. The Outcome that comes back
 * decides which counter rises and whether the run goes on. Because the lock is held until the file
 * has been removed or moved, a second run finds it gone and does not send it again.
 */
#include "mailbridge/send_queue.h"

#include <algorithm>
#include <vector>

#include "data/layouts.h"
#include "data/mail_client_files.h"
#include "data/text_rules.h"
#include "mailbridge/mail_log.h"
#include "mailbridge/outgoing_message.h"
#include "mailbridge/queued_mail.h"
#include "mailbridge/sendmail.h"
#include "pc/disk.h"
#include "pc/dos_error.h"

namespace fs = std::filesystem;

namespace {
std::vector<fs::path> QueuedFiles(Disk& disk, const fs::path& directory) {
  std::vector<fs::path> files;
  for (const std::string& name : disk.ListFiles(directory.string())) {
    const fs::path file = directory / name;
    // The extension is compared with its dot and in capitals, so the constant must be written that
    // way too.
    if (Upper(file.extension().string()) == kQueuedMessageExtension) files.push_back(file);
  }
  return files;
}

bool Fresh(fs::file_time_type changed, const SendOptions& options) {
  // A change time ahead of the clock gives a negative age, so such a file counts as fresh until
  // the clock has passed it.
  return fs::file_time_type::clock::now() - changed < std::chrono::seconds(options.settleSeconds);
}

std::string ReadWhole(Disk& disk, const fs::path& file) {
  const auto in = disk.OpenRead(file.string());
  std::string bytes(static_cast<std::size_t>(in->Size()), '\0');
  // ReadAt may deliver fewer bytes than Size promised; the rest of the buffer is cut off so that
  // no zero bytes reach the parser.
  bytes.resize(in->ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

std::vector<std::string> Recipients(const QueuedMail& mail) {
  std::vector<std::string> recipients{mail.to};
  recipients.insert(recipients.end(), mail.cc.begin(), mail.cc.end());
  return recipients;
}

// The first refused address with its reason, or "".
std::string Refusal(const std::vector<std::string>& recipients) {
  // One refused address, even among the copies, is enough to hold back the whole message.
  for (const std::string& address : recipients) {
    if (const std::string why = RecipientRefusal(address); !why.empty()) {
      std::string text(1, '"');
      text.append(Printable(address)).append("\" ").append(why);
      return text;
    }
  }
  return "";
}

// Moves a file that can never be sent out of the queue, under a name not yet
// taken there; "" or why it could not be moved.
std::string Hold(Disk& disk, const fs::path& file, std::string& heldAs) {
  try {
    const fs::path held = file.parent_path() / kHeldFolder;
    // A file named so makes the rename below fail, which says why.
    disk.MakeDirectories(held.string());
    const std::string name = file.filename().string();
    fs::path target = held / name;
    // RenameNew returns false while the target name is taken, so A.PMW is tried first, then
    // A.PMW.1, A.PMW.2 and so on.
    for (int n = 1; !disk.RenameNew(file.string(), target.string()); ++n)
      target = held / (name + "." + std::to_string(n));
    heldAs = fs::path(kHeldFolder) / target.filename();
    return "";
  } catch (const DosError& error) {
    return error.what();
  }
}

// Removes a file from the queue; "" or why it could not be.
std::string Remove(Disk& disk, const fs::path& file) {
  try {
    disk.DeleteFile(file.string());
    return "";
  } catch (const DosError& error) {
    return error.what();
  }
}

enum class Outcome { kSent, kKept, kHeld, kDropped, kWaiting, kGone, kHung };

struct QueueRun {
  Disk& disk;
  const SendOptions& options;
  MailLog& log;
  // Counts the messages handed to sendmail, not the files looked at, and lives as long as the run,
  // so each Message-ID gets its own number.
  int attempt = 0;

  // When the move fails the file stays in the queue and is reported as kept, so the next run meets
  // it again.
  Outcome HoldFile(const fs::path& file, const std::string& name, const std::string& why) {
    std::string heldAs;
    const std::string error = Hold(disk, file, heldAs);
    if (!error.empty()) {
      Problem(name + ": " + why + "; not sent, and cannot be moved to " + kHeldFolder + " (" + error + ")");
      return Outcome::kKept;
    }
    Problem(name + ": " + why + "; not sent, moved to " + Printable(heldAs));
    return Outcome::kHeld;
  }

  Outcome Send(const fs::path& file) {
    const std::string name = Printable(file.filename().string());
    std::error_code error;
    const fs::file_time_type changed = fs::last_write_time(file, error);
    if (error) return Outcome::kGone;  // another run took it
    // This has to come before the parsing: a file still being written could read as incomplete and
    // would be moved to the held folder for good.
    if (Fresh(changed, options)) return Outcome::kWaiting;
    const auto mail = ParseQueuedMail(ReadWhole(disk, file));
    if (!mail) return HoldFile(file, name, "not a complete queued message");
    // Tested ahead of the address check, so that such a message is removed and not held over its
    // recipient. It counts as dropped even when the removal fails.
    if (Upper(mail->to) == kDeletedMark) {
      const std::string removeError = Remove(disk, file);
      Problem(name + ": addressed to a deleted subscription (DEL); not sent, " +
              (removeError.empty() ? std::string("removed") : "cannot be removed (" + removeError + ")"));
      return Outcome::kDropped;
    }
    const std::vector<std::string> recipients = Recipients(*mail);
    if (const std::string why = Refusal(recipients); !why.empty()) return HoldFile(file, name, "recipient " + why);
    const MessageStamp stamp{options.from, options.now, MessageId(options, ++attempt)};
    const SendmailRun run = RunSendmail(options.sendmail, recipients, OutgoingMessage(*mail, stamp), options.timeoutSeconds);
    // A negative status means sendmail did not end normally and run.error says why; a positive one
    // is its own exit status. Either way the file stays in the queue.
    if (run.status != 0) {
      Problem(
          name + ": " +
          (run.status < 0 ? run.error : options.sendmail + " failed with exit status " + std::to_string(run.status)) +
          "; left for the next run");
      return run.timedOut ? Outcome::kHung : Outcome::kKept;
    }
    // The file goes only after exit status 0, so a failure before this point cannot lose the
    // message. If the removal fails the outcome is still kSent, since sendmail has taken the mail.
    if (const std::string removeError = Remove(disk, file); !removeError.empty()) {
      Problem(name + ": sent, but cannot be removed (" + removeError + "); it would be sent again");
    }
    log.Line(MailLog::Level::kDone, name + ": " + (IsNewAdMail(*mail) ? "new-ad mail" : "reply") + " sent to " +
                                        Printable(mail->to) +
                                        (mail->cc.empty() ? "" : " and " + std::to_string(mail->cc.size()) + " more"));
    return Outcome::kSent;
  }

  void Problem(const std::string& line) { log.Line(MailLog::Level::kProblem, line); }
};
}  // namespace

// Joins the UTC time, run id and number before the domain of the sender. With now 0, runId "71", n
// 1 and an empty sender the result is <19700101000000.71.1@localhost>.
std::string MessageId(const SendOptions& options, int n) {
  std::tm utc{};
  gmtime_r(&options.now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &utc);
  const auto at = options.from.find('@');
  const std::string domain = at == std::string::npos ? "localhost" : options.from.substr(at + 1);
  std::string id(1, '<');
  id.append(stamp).append(".").append(options.runId).append(".").append(std::to_string(n)).append("@").append(domain).append(">");
  return id;
}

SendResult SendQueue(Disk& disk, const fs::path& queueDirectory, const SendOptions& options, std::ostream& problems) {
  StreamLog log(problems, MailLog::Level::kProblem);
  return SendQueue(disk, queueDirectory, options, log);
}

SendResult SendQueue(Disk& disk, const fs::path& queueDirectory, const SendOptions& options, MailLog& log) {
  SendResult result;
  QueueRun run{disk, options, log};
  // Listed without the lock: files that arrive later wait for the next run, and one that has
  // vanished by its turn comes back as kGone and is not counted.
  const std::vector<fs::path> files = QueuedFiles(disk, queueDirectory);
  for (std::size_t i = 0; i < files.size(); ++i) {
    Outcome outcome;
    {
      // One file at a time, so that a scan need not wait for the whole queue.
      const FileLock lock = disk.LockExclusive(queueDirectory.string());
      outcome = run.Send(files[i]);
    }
    switch (outcome) {
      case Outcome::kSent: ++result.sent; break;
      case Outcome::kKept: ++result.kept; break;
      case Outcome::kHeld: ++result.held; break;
      case Outcome::kDropped: ++result.dropped; break;
      case Outcome::kWaiting: ++result.waiting; break;
      case Outcome::kGone: break;
      case Outcome::kHung:
        ++result.kept;
        // The hung message itself counts as kept, the ones behind it as waiting: with 10 files and
        // a hang at index 3, that is 1 kept and 6 waiting.
        result.waiting += static_cast<int>(files.size() - i - 1);
        if (i + 1 < files.size()) {
          run.Problem("the other " + std::to_string(files.size() - i - 1) + " queued messages wait for the next run");
        }
        return result;
    }
  }
  return result;
}
