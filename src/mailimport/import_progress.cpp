#include "mailimport/import_progress.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/numbers.h"
#include "mailimport/import_submissions.h"
#include "mailimport/progress_screen.h"
#include "mailimport/scan_passes.h"
#include "mailimport/submission_limits.h"
#include "mailing/mail_directory.h"

namespace {
std::string TemporaryFolderFile(const MailFolder& folder) { return FolderDirectory(folder) + "tolvera.$$$"; }

// Appends the file's bytes from `from` on, and closes it.
void CopyInto(DiskFile& file, std::int64_t from, DiskFile& to) {
  std::string block(kScanBlock, '\0');
  for (std::int64_t at = from; at < file.Size();) {
    const std::size_t got = file.ReadAt(at, block.data(), block.size());
    if (got == 0) break;
    to.Append(std::string_view(block.data(), got));
    at += static_cast<std::int64_t>(got);
  }
  file.Close();
}

// Writes the fresh folder, the submissions left for the next scan and, behind it, the message file's bytes from
// `from` on.
void WriteFreshFolder(Disk& disk, const MailFolder& folder, std::int64_t from, const std::string& to) {
  auto fresh = disk.Create(to);
  // The folder stays the mail server's file, as when it is made anew.
  const auto ownership = disk.OwnershipOf(folder.messageFile);
  if (const auto owner = ownership ? ownership : disk.OwnershipOf(folder.indexFile)) fresh->TakeOwnership(*owner);
  fresh->Append(FreshMessageFile());
  if (auto left = disk.OpenReadIfExists(kPass6)) {
    // The submissions the database had no room for, as one message.
    fresh->Append(LeftSubmissionsHeader());
    fresh->AppendCopyOf(*left);
    left->Close();
    fresh->Append("\x1A");
  }
  if (auto messages = disk.OpenReadIfExists(folder.messageFile)) CopyInto(*messages, from, *fresh);
  fresh->Sync();
  fresh->Close();
  // fsync the directory too, so the new name is durable: from the SWAPPING
  // entry on, the log treats this file as complete.
  disk.SyncDirectoryOf(to);
}

// clang-format off
constexpr std::pair<ImportLogStep, std::string_view> kStepWords[] = {
    {ImportLogStep::kFolder, "FOLDER"},        {ImportLogStep::kScanned, "SCANNED"},
    {ImportLogStep::kHolding, "HOLDING"},      {ImportLogStep::kSwapping, "SWAPPING"},
    {ImportLogStep::kEmptied, "EMPTIED"},      {ImportLogStep::kAds, "ADS"},
    {ImportLogStep::kSubscriptions, "SUBS"},   {ImportLogStep::kRequesting, "REQUESTING"},
    {ImportLogStep::kRequests, "REQUESTS"},    {ImportLogStep::kReply, "REPLY"},
};
// clang-format on

// Nothing has been taken from the folder yet: the log may go.
bool NothingScanned(const ProgressLog& log) {
  return log.Last().empty() || LastStep(log) == ImportLogStep::kFolder;
}
}  // namespace

std::string StepWord(ImportLogStep step) {
  for (const auto& [known, word] : kStepWords) {
    if (known == step) return std::string(word);
  }
  return "";
}

ImportLogStep StepOf(const std::vector<std::string>& entry) {
  for (const auto& [step, word] : kStepWords) {
    if (!entry.empty() && entry[0] == word) return step;
  }
  return ImportLogStep::kNone;
}

ImportLogStep LastStep(const ProgressLog& log) {
  return StepOf(log.Last());
}

void NoteStep(ProgressLog& log, ImportLogStep step, std::vector<std::string> values) {
  values.insert(values.begin(), StepWord(step));
  log.Note(values);
}

void NoteMailDirectory(ProgressLog& log, std::string_view directory) {
  NoteStep(log, ImportLogStep::kFolder, {AsWord(directory)});
}

std::string NotedMailDirectory(const ProgressLog& log, const ConfigRecord& config) {
  const std::vector<std::string>& first = log.First();
  if (first.size() == 2 && StepOf(first) == ImportLogStep::kFolder) return FromWord(first[1]);
  return MailDirectory(config);
}

bool ScanUnfinished(const ProgressLog& log) {
  const ImportLogStep step = LastStep(log);
  return step >= ImportLogStep::kFolder && step <= ImportLogStep::kSwapping;
}

void NoteScanned(ProgressLog& log, std::int64_t scanned) {
  NoteStep(log, ImportLogStep::kScanned, {std::to_string(scanned)});
}

void EmptyScannedFolder(Disk& disk, const MailFolder& folder, ProgressLog& log) {
  const ImportLogStep step = LastStep(log);
  if (log.Last().size() >= 2 && (step == ImportLogStep::kScanned || step == ImportLogStep::kHolding)) {
    HoldSubmissions(disk, log, log.Last()[1]);
  }
  const std::vector<std::string> last = log.Last();
  if (last.size() < 2) return;
  const std::string temporary = TemporaryFolderFile(folder);
  // A temporary file still there means the rename did not happen: the old
  // folder is intact, so the fresh one is rebuilt from scratch, with the
  // mail filed since.
  if (StepOf(last) != ImportLogStep::kSwapping || disk.Exists(temporary)) {
    const auto scanned = static_cast<std::int64_t>(NumericValue(last[1]));
    disk.Delete(temporary);
    WriteFreshFolder(disk, folder, scanned, temporary);
    NoteStep(log, ImportLogStep::kSwapping, {last[1]});
    disk.Rename(temporary, folder.messageFile);
  }
  // Both spelled the way the program spells them, as when made anew.
  disk.Respell(folder.messageFile);
  const auto ownership = disk.OwnershipOf(folder.indexFile) ? std::nullopt : disk.OwnershipOf(folder.messageFile);
  auto index = disk.Create(folder.indexFile);
  if (ownership) index->TakeOwnership(*ownership);
  index->Close();
  disk.Respell(folder.indexFile);
  NoteStep(log, ImportLogStep::kEmptied);
}

bool FinishInterruptedImport(Pc& pc) {
  if (!pc.disk.Exists(kImportLog)) return true;
  ProgressLog log(pc.disk, kImportLog);
  if (NothingScanned(log)) {
    // Cut off before pass.3 was noted: the folder still holds it all.
    log.Finish();
    return true;
  }
  const ConfigRecord config = ReadConfig(pc.disk);
  const std::string mailDirectory = NotedMailDirectory(log, config);
  if (auto fault = MailDirectoryFaultOf(pc.disk, mailDirectory)) {
    // A directory changed in the settings since is not the one to finish in.
    if (mailDirectory != MailDirectory(config)) fault->remedy = "It was scanned from there: put the directory back to go on.";
    ShowMailDirectoryFault(pc, *fault, "An import that was cut off waits for it; nothing was done.");
    return false;
  }
  const MailFolder folder = MailFolderIn(mailDirectory);
  pc.screen.Clear();
  ShowImportProgressScreen(pc);
  MarkStepFinished(pc, ImportStep::CopyFolder);
  if (ScanUnfinished(log)) {
    MarkStepRunning(pc, ImportStep::SelectSubmissions);
    const FileLock lock = pc.disk.LockExclusive(FolderDirectory(folder));
    EmptyScannedFolder(pc.disk, folder, log);
  }
  MarkStepFinished(pc, ImportStep::SelectSubmissions);
  ImportFromLog(pc, mailDirectory, log);
  return true;
}
