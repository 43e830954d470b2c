#include "mailimport/scan_mail_folder.h"

#include "data/layouts.h"
#include "data/text_rules.h"
#include "mailimport/mail_folder.h"
#include "mailimport/progress_screen.h"
#include "mailimport/scan_passes.h"
#include "mailing/mail_directory.h"
#include "ui/popup_window.h"

namespace {
// Without its directory there is no folder to scan: the operator is told so,
// and neither the work files nor the folder are touched.
void ShowMailDirectoryNotFound(Pc& pc, std::string_view directory) {
  constexpr int kLeft = 5, kRight = 75;
  pc.screen.Clear();
  PopUpWindow(pc, 8, kLeft, 16, kRight, 14, 4, 0, 0, 16, 2, "Path not found");
  pc.screen.SetColors(14, 4);
  CenterText(pc, "The mail directory does not exist:", 10, kLeft, kRight);
  pc.screen.SetColors(15, 4);
  CenterText(pc, directory.substr(0, kRight - kLeft - 3), 11, kLeft, kRight);
  pc.screen.SetColors(14, 4);
  CenterText(pc, "Nothing was scanned or imported. Set the directory", 13, kLeft, kRight);
  CenterText(pc, "under Configure, General Settings.", 14, kLeft, kRight);
  CenterText(pc, "Press any key to return to the menu", 15, kLeft, kRight);
  WaitKey(pc);
  pc.screen.SetColors(15, 0);
}
}  // namespace

void ScanMailFolder(Pc& pc) {
  pc.screen.Clear();
  const ConfigRecord config = ReadConfig(pc.disk);
  if (MailDirectory(config).empty()) {
    ShowMailDirectoryMissing(pc, 12);
    return;
  }
  const MailFolder folder = MailFolderOf(config);
  if (!pc.disk.DirectoryExists(FolderDirectory(folder))) {
    ShowMailDirectoryNotFound(pc, Trim(config.Text(ConfigRecord::PegasusPath)));
    return;
  }
  for (const char* work : {kPass1, kPass2, kPass3, kPass4}) pc.disk.Delete(work);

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
