#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "mailbridge/mail_log.h"
#include "pc/disk.h"

// Filing into the folder tolvera (tolvera.pmm, tolvera.pmi) of a mail
// directory, under the lock on that directory which the scan takes too.
// A message is filed when one of its parts carries a submission; others are
// skipped. Failures throw DosError; what was not filed stays where it was.
// Messages wait in unnamed files in the mail directory, so memory stays the
// same whatever their size.

// Appends folder entries and waits until they are on the disk. A write that
// fails is taken back, so a message is never half in the folder; what an
// append cut off by a kill left behind the last whole message is cut off
// first. Missing folder files are created empty.
void FileIntoFolder(Disk& disk, const std::filesystem::path& mailDirectory, std::string_view entries);

// sysexits' EX_TEMPFAIL: a mail server keeps the message and tries again.
inline constexpr int kTryAgainLater = 75;

// `tolvera-mail file`: files the message read from `fd` and says so on
// `log`. The exit status for the mail server: 0 when it was filed or carries
// no submission, kTryAgainLater when it was not filed.
int DeliverFromPipe(Disk& disk, int fd, const std::filesystem::path& mailDirectory, MailLog& log);

// Files the lines of a file the scan held (held-submissions.txt) into the
// folder as they stand, as one message: they are the folder's lines already,
// in the PC character set. The file is then renamed to its name and
// ".filed", so that it is filed once. Gives the number of lines.
long FileHeldSubmissions(Disk& disk, const std::filesystem::path& held, const std::filesystem::path& mailDirectory);

struct FilingCount {
  int filed = 0;
  int seen = 0;               // filed or looked at before (Maildir)
  int withoutSubmission = 0;  // carried no form
};

// Files the messages of a Maildir not yet seen (new/, and cur/ without the S
// flag), in name order; each, filed or not, is then marked seen in cur/.
FilingCount FileMaildir(Disk& disk, const std::filesystem::path& maildir, const std::filesystem::path& mailDirectory);
// The name a Maildir message gets in cur/ once looked at: the S flag added.
std::string SeenName(const std::string& name);

// Files every message of an mbox in one go and leaves the mbox as it was.
FilingCount FileMbox(Disk& disk, const std::filesystem::path& mbox, const std::filesystem::path& mailDirectory);
