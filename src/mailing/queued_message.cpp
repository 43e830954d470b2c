/*
 * Composes messages for the outgoing queue and moves them into it in steps that can be picked up
 * after an interruption. Queue logs WRITING, writes and syncs the temporary file, logs STAGED, and
 * lets Place rename it. Resume reads the last log entry to learn which step was reached, so it has
 * to run before the first Queue call of a run. Both sides rely on the same five entry fields: tag,
 * number, state, temporary name, queue name.
 */
#include "mailing/queued_message.h"

#include <cstdlib>

#include "data/mail_client_files.h"
#include "data/text_rules.h"

namespace {
std::string TwoDigits(int value) { return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)}; }

constexpr std::string_view kWriting = "WRITING";
constexpr std::string_view kStaged = "STAGED";

// Only the extension changes: 42091507.PMW is written as 42091507.TMP.
std::string TemporaryName(const std::string& queueName) { return queueName.substr(0, queueName.rfind('.')) + ".TMP"; }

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

std::string QueueFileName(Pc& pc) {
  const DateTime now = pc.clock->Now();
  const std::string name = TwoDigits(now.second) + TwoDigits(now.hour) + TwoDigits(now.minute) + TwoDigits(now.day) +
                           std::string(kQueuedMessageExtension);
  PauseSeconds(pc, 1, false);
  return name;
}

std::string QueuedMessageHeader(std::string_view recipient) {
  const std::string to = TrimRight(recipient);
  std::string header;
  header += to + ", New Advertisement             \r\r\n";
  header += "SY:0\r\n";
  header += std::string(kQueuedTo) + to + "\r\n";
  header += std::string(kQueuedSubject) + "New Advertisement       \r\n";
  header += std::string(kQueuedCc) + "\r\n";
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

MessageQueue::MessageQueue(Pc& pc, std::string_view mailDirectory, ProgressLog& log, std::string tag)
    : pc_(pc), directory_(TrimRight(mailDirectory) + "\\"), log_(log), tag_(std::move(tag)) {}

std::optional<long> MessageQueue::Resume() {
  const std::vector<std::string>& last = log_.Last();
  // An entry with another tag or field count says nothing about this queue, so the caller picks
  // the starting number.
  if (last.size() != 5 || last[0] != tag_) return std::nullopt;
  const long number = std::strtol(last[1].c_str(), nullptr, 10);
  const std::string& temporary = last[3];
  if (last[2] == kWriting) {
    // Cut off while it was written: it starts again.
    pc_.disk.Delete(directory_ + temporary);
    return number;
  }
  // Whole under its temporary name; gone from there once renamed.
  if (pc_.disk.Exists(directory_ + temporary)) Place(number, temporary, last[4]);
  // With message 7 last in the log, WRITING gives 7 again and STAGED gives 8.
  return number + 1;
}

std::string MessageQueue::FreeName() {
  for (;;) {
    std::string name = QueueFileName(pc_);
    if (!pc_.disk.Exists(directory_ + name)) return name;
  }
}

void MessageQueue::Queue(long number, std::string_view message) {
  for (;;) {
    const std::string name = FreeName();
    const std::string temporary = TemporaryName(name);
    // The names are logged before the file is created, so a partly written file can always be
    // found and deleted by Resume.
    log_.Note({tag_, std::to_string(number), std::string(kWriting), temporary, name});
    auto file = pc_.disk.CreateNew(directory_ + temporary);
    // The temporary name is already taken, so the loop starts over with a new clock name and a new
    // log entry.
    if (!file) continue;
    file->Append(message);
    file->Sync();
    file->Close();
    // The file's directory entry is synced too before STAGED is logged, because Resume takes a
    // missing temporary file in that state as already renamed.
    pc_.disk.SyncDirectoryOf(directory_ + temporary);
    log_.Note({tag_, std::to_string(number), std::string(kStaged), temporary, name});
    Place(number, temporary, name);
    return;
  }
}

void MessageQueue::Place(long number, const std::string& temporary, std::string name) {
  while (!pc_.disk.RenameNew(directory_ + temporary, directory_ + name)) {
    name = FreeName();
    // The new target is logged before the next rename is tried; the temporary file keeps its first
    // name, so the two names may no longer match.
    log_.Note({tag_, std::to_string(number), std::string(kStaged), temporary, name});
  }
}
