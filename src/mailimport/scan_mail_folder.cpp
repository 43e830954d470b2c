#include "mailimport/scan_mail_folder.h"

#include "data/layouts.h"
#include "data/progress_log.h"
#include "data/site_settings.h"
#include "mailimport/import_progress.h"
#include "mailimport/mail_folder.h"
#include "mailimport/progress_screen.h"
#include "mailimport/scan_passes.h"
#include "mailimport/submission_limits.h"
#include "mailing/mail_directory.h"

namespace {
// A data file the import cannot write is said before the folder is touched.
void CheckWritable(Disk& disk) {
  for (const char* name : {kCustomerFile, kSubscriberFile}) {
    if (disk.Exists(name)) disk.OpenReadWrite(name)->Close();
  }
}

// pass.3 (and the lines held or left beside it) fsynced first, then the
// folder emptied: what it held is never lost and never imported twice.
void CommitScan(Disk& disk, std::string_view directory, const MailFolder& folder) {
  for (const char* work : {kPass3, kPass5, kPass6}) {
    if (!disk.Exists(work)) continue;
    auto lines = disk.OpenReadWrite(work);
    lines->Sync();
    lines->Close();
  }
  ProgressLog log(disk, kImportLog);
  NoteMailDirectory(log, directory);
  NoteScanned(log, disk.Exists(folder.messageFile) ? disk.Length(folder.messageFile) : 0);
  EmptyScannedFolder(disk, folder, log);
}
}  // namespace

void ScanMailFolder(Pc& pc, long mostRecords) {
  pc.screen.Clear();
  const ConfigRecord config = ReadConfig(pc.disk);
  // Without its directory there is no folder to scan: neither the work files
  // nor the folder are touched.
  if (const auto fault = MailDirectoryFaultOf(pc.disk, config)) {
    ShowMailDirectoryFault(pc, *fault, "Nothing was scanned or imported.");
    return;
  }
  const std::string directory = MailDirectory(config);
  const MailFolder folder = MailFolderIn(directory);
  // The work files are the cut import's until it is done.
  if (!FinishInterruptedImport(pc)) return;
  pc.screen.Clear();
  for (const char* work : {kPass1, kPass2, kPass3, kPass4, kPass5, kPass6}) pc.disk.Delete(work);
  CheckWritable(pc.disk);

  auto messages = pc.disk.OpenReadWrite(folder.messageFile);
  // Mail filed meanwhile waits until the folder is fresh again, so none is
  // lost with the folder it came into. The lock is on the directory: the
  // scan replaces the message file, and a lock on it would go with the old one.
  const FileLock lock = pc.disk.LockExclusive(FolderDirectory(folder));
  const std::int64_t size = messages->Size();
  messages->Close();
  pc.disk.Create(kPass1)->Close();

  if (size < 5) {
    pc.screen.Clear();
    pc.screen.SetColors(Colour::kLightBlue, Colour::kBlack);
    pc.screen.WriteAt(12, 24, "No Incoming Advertisements Found");
    PauseSeconds(pc, 3, false);
    // The steps below still run, over the first `size` bytes of the fresh
    // folder, and so find nothing.
    RecreateMailFolder(pc.disk, folder);
  }

  pc.screen.Clear();
  ShowImportProgressScreen(pc);
  MarkStepRunning(pc, ImportStep::CopyFolder);
  ProgressBar bar(size);
  CopyFolderToPass1(pc, folder.messageFile, size, bar);
  MarkStepFinished(pc, ImportStep::CopyFolder);
  MarkStepRunning(pc, ImportStep::SelectSubmissions);

  SelectSubmissionLines(pc.disk, kPass1, kPass2);
  pc.disk.Delete(kPass1);
  SortSubmissionLines(pc.disk, kPass2, RoomFor(pc.disk, ReadSiteSettings(pc.disk).settings.senderLimit, mostRecords));
  pc.disk.Delete(kPass2);
  CommitScan(pc.disk, directory, folder);

  MarkStepFinished(pc, ImportStep::SelectSubmissions);
  pc.screen.SetColors(Colour::kLightGrey, Colour::kBlack);
}
