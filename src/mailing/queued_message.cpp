/*
 * Builds the bytes of queued messages and files them in the mail directory in batches, so that a
 * run cut off can go on without losing or repeating one. Queue writes each message under a
 * temporary name; a full batch, or Finish, has PlaceBatch sync the files, note their names in the
 * log and rename them. On a rerun Resume must come before the first Queue, because it deletes
 * temporaries that no entry accounts for. Without Finish the last, partly filled batch would keep
 * its temporary names.
 */
#include "mailing/queued_message.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "data/mail_client_files.h"
#include "data/text_rules.h"
#include "pc/dos_error.h"

namespace {
// Such an entry holds the tag, the number of the next message, this word, then a temporary and a
// final name for each file of the batch.
constexpr std::string_view kPlacing = "PLACING";
// The entries of one message each that earlier runs noted.
constexpr std::string_view kWriting = "WRITING";
constexpr std::string_view kStaged = "STAGED";

constexpr std::string_view kTemporaryExtension = ".TMP";
constexpr std::size_t kTemporaryDigits = 7;

// Each line followed by CR LF.
std::string WithLineEnds(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}
}  // namespace

std::string QueuedMessageHeader(std::string_view recipient) {
  const std::string to = TrimRight(recipient);
  std::string header;
  header += to + ", New Advertisement             \r\r\n";
  header += "SY:0\r\n";
  header += std::string(kQueuedTo) + to + "\r\n";
  header += std::string(kQueuedSubject) + "New Advertisement       \r\n";
  header += std::string(kQueuedCc) + "\r\n";
  // The empty string at the end gives the blank line between header and body.
  for (const char* line : {"EN:0", "CS:0", "RC:0", "DC:1", "UR:0", "SS:0", "SG:0", "EX:0", "FL:0", ""}) {
    header += line;
    header += "\r\n";
  }
  return header;
}

std::string QueuedMessage(std::string_view recipient, const std::vector<std::string>& body) {
  return QueuedMessageHeader(recipient) + WithLineEnds(body);
}

void WriteTextLines(DiskFile& file, const std::vector<std::string>& lines) {
  file.Append(WithLineEnds(lines));
}

MessageQueue::MessageQueue(Pc& pc, std::string_view mailDirectory, ProgressLog& log, std::string tag,
                           QueueOptions options)
    : pc_(pc), directory_(TrimRight(mailDirectory) + "\\"), log_(log), tag_(std::move(tag)), options_(options) {}

std::optional<long> MessageQueue::Resume() {
  const std::vector<std::string> last = log_.Last();
  std::optional<long> next;
  if (last.size() >= 3 && last[0] == tag_) {
    // What the number means depends on the entry: for kPlacing it is the message after the batch,
    // for kWriting the one to write again, and for kStaged the one just placed, hence the
    // increment there.
    next = std::strtol(last[1].c_str(), nullptr, 10);
    if (last[2] == kPlacing) {
      // Noted only after the syncfs, so each file is complete; one no longer
      // under its temporary name was renamed already.
      for (std::size_t at = 3; at + 1 < last.size(); at += 2) {
        if (pc_.disk.Exists(directory_ + last[at])) Place(last[at], last[at + 1]);
      }
    } else if (last.size() == 5 && last[2] == kStaged) {
      if (pc_.disk.Exists(directory_ + last[3])) Place(last[3], last[4]);
      ++*next;
    } else if (last.size() == 5 && last[2] == kWriting) {
      // Interrupted mid-write: the partial file is deleted and rewritten.
      pc_.disk.Delete(directory_ + last[3]);
      unsynced_ = true;
    }
  }
  // Has to follow the renames above, or it would delete noted files still waiting for their final
  // names. Messages written after the last entry go too, and are queued again from `next`.
  DeleteUnnotedTemporaries();
  if (next) next_ = *next;
  return next;
}

void MessageQueue::Queue(long number, std::string_view message) {
  Staged staged{TemporaryName(number), ""};
  auto file = pc_.disk.Create(directory_ + staged.temporary);
  file->Append(message);
  file->Close();
  batch_.push_back(std::move(staged));
  // Set before PlaceBatch, which notes it as the number to resume at.
  next_ = number + 1;
  if (batch_.size() >= options_.batch) PlaceBatch();
}

void MessageQueue::Finish() {
  PlaceBatch();
  if (!unsynced_) return;
  // The last renames have no later batch whose sync would cover them. The tag only serves to form
  // a path inside the directory.
  pc_.disk.SyncDirectoryOf(directory_ + tag_);
  unsynced_ = false;
}

void MessageQueue::PlaceBatch() {
  if (batch_.empty()) return;
  // One syncfs makes the batch's files durable, and also the renames of the
  // batch before, which the log no longer records.
  pc_.disk.SyncFileSystemOf(directory_ + batch_.front().temporary);
  unsynced_ = false;
  std::vector<std::string> entry{tag_, std::to_string(next_), std::string(kPlacing)};
  for (Staged& staged : batch_) {
    // No file is renamed yet, but two of a batch cannot get the same name, as FreeName moves on
    // past each one it gives.
    staged.name = FreeName();
    entry.push_back(staged.temporary);
    entry.push_back(staged.name);
  }
  // Noted before the first rename: a cut between two renames then leaves an entry from which
  // Resume finishes the rest.
  log_.Note(entry);
  for (const Staged& staged : batch_) Place(staged.temporary, staged.name);
  batch_.clear();
}

void MessageQueue::Place(const std::string& temporary, std::string name) {
  // When the name was taken in the meantime another is tried. The log keeps the old one, which
  // does no harm, since Resume goes by whether the temporary file still exists.
  while (!pc_.disk.RenameNew(directory_ + temporary, directory_ + name, Disk::Lasting::kWithNextSync)) {
    name = FreeName();
  }
  unsynced_ = true;
}

std::string MessageQueue::FreeName() {
  const DateTime now = pc_.clock->Now();
  // Names end in the day of the month, so a new day starts a new series; within a day the series
  // goes on where the last call stopped.
  if (!names_ || names_->Day() != now.day) {
    names_.emplace(now);
    namesLeft_ = true;
  }
  for (;;) {
    if (!namesLeft_) throw DosError("Too many files", directory_ + "*" + std::string(kQueuedMessageExtension));
    std::string name = names_->Name();
    // Next returns false while `name` still holds the last one, so that one is tried before the
    // exception above ends the search.
    namesLeft_ = names_->Next();
    if (!Taken(name)) return name;
  }
}

bool MessageQueue::Taken(const std::string& name) const {
  const std::string stem = name.substr(0, name.rfind('.'));
  // 09140521.PMW is also passed over while a 09140521.TMP exists.
  return pc_.disk.Exists(directory_ + name) || pc_.disk.Exists(directory_ + stem + std::string(kTemporaryExtension));
}

std::string MessageQueue::TemporaryName(long number) const {
  // Seven digits keep the stem at eight characters: message 42 under a tag starting with "n"
  // becomes N0000042.TMP. The tag must not be empty.
  std::string digits = std::to_string(number % 10'000'000);
  std::string name(1, static_cast<char>(std::toupper(static_cast<unsigned char>(tag_.front()))));
  name.append(kTemporaryDigits - digits.size(), '0');
  return name + digits + std::string(kTemporaryExtension);
}

void MessageQueue::DeleteUnnotedTemporaries() {
  const std::string model = TemporaryName(0);
  for (const std::string& name : pc_.disk.List(directory_)) {
    // The length is compared first, because the substr and iterator ranges after it rely on all
    // twelve characters being there. Of the tag only the first letter counts, so queues sharing a
    // directory need tags that differ in it.
    const bool ours = name.size() == model.size() && SameIgnoringCase(name.substr(0, 1), model.substr(0, 1)) &&
                      SameIgnoringCase(name.substr(1 + kTemporaryDigits), kTemporaryExtension) &&
                      std::all_of(name.begin() + 1, name.begin() + 1 + kTemporaryDigits,
                                  [](unsigned char c) { return std::isdigit(c); });
    if (!ours) continue;
    pc_.disk.Delete(directory_ + name);
    unsynced_ = true;
  }
}
