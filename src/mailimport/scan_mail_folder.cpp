#include "mailimport/scan_mail_folder.h"

#include "data/layouts.h"
#include "mailimport/mail_folder.h"
#include "mailimport/progress_screen.h"
#include "mailimport/scan_passes.h"
#include "mailing/mail_directory.h"

namespace {
// The folder's directory, locked rather than its message file: the scan
// replaces that file, and a lock on it would go with the old one.
std::string FolderDirectory(const MailFolder& folder) {
  return folder.messageFile.substr(0, folder.messageFile.rfind('\\') + 1);
}
}  // namespace

void ScanMailFolder(Pc& pc) {
  pc.screen.Clear();
  const ConfigRecord config = ReadConfig(pc.disk);
  if (MailDirectory(config).empty()) {
    ShowMailDirectoryMissing(pc, 12);
    return;
  }
  for (const char* work : {kPass1, kPass2, kPass3, kPass4}) pc.disk.Delete(work);
  const MailFolder folder = MailFolderOf(config);

  auto messages = pc.disk.OpenReadWrite(folder.messageFile);
  // Mail filed meanwhile waits until the folder is fresh again, so none is
  // lost with the folder it came into.
  const FileLock lock = pc.disk.LockExclusive(FolderDirectory(folder));
  const std::int64_t size = messages->Size();
  messages->Close();
  pc.disk.Create(kPass1)->Close();

  if (size < 5) {
    pc.screen.Clear();
    pc.screen.SetColors(9, 0);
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
  DecodeSubmissionLines(pc.disk, kPass2, kPass3);
  pc.disk.Delete(kPass2);
  RecreateMailFolder(pc.disk, folder);

  MarkStepFinished(pc, ImportStep::SelectSubmissions);
  pc.screen.SetColors(7, 0);
}
