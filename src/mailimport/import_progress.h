#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/mail_client_files.h"
#include "data/progress_log.h"
#include "mailimport/mail_folder.h"
#include "pc/pc.h"

// A scan and its import run as one piece of work noted in import.log, from
// the moment pass.3 holds what the folder held until the last reply is
// queued; the log goes when the import is done. Its entries, in order:
//   FOLDER <directory>   the mail directory scanned, as a word: the import
//                        goes on there whatever the settings say by then
//   SCANNED <bytes>      pass.3 is fsynced; the folder's first <bytes>
//                        bytes are in it (or in pass.5 and pass.6), so
//                        they may go
//   HOLDING <bytes> <length>
//                        pass.5 goes behind the first <length> bytes of
//                        held-submissions.txt
//   SWAPPING <bytes>     the fresh folder is written under a temporary name
//   EMPTIED              the folder holds only mail filed after the scan
//   ADS <done> <base>    new ads: <done> appended, after record <base>
//   SUBS <done> <base>   new subscriptions, the same way
//   REQUESTING <length>  pass.4 is being written; replied.txt had <length>
//                        bytes before
//   REQUESTS             pass.4 holds the information requests
//   REPLY ...            the replies, as the message queue notes them
inline constexpr const char* kImportLog = "import.log";

// The log's steps, in the order the work takes them; kNone before the first.
enum class ImportLogStep {
  kNone,
  kFolder,
  kScanned,
  kHolding,
  kSwapping,
  kEmptied,
  kAds,
  kSubscriptions,
  kRequesting,
  kRequests,
  kReply,
};
// The step's word in the log ("SCANNED").
std::string StepWord(ImportLogStep step);
// The step of an entry: kNone for an empty one or a word the log never writes.
ImportLogStep StepOf(const std::vector<std::string>& entry);
// The step of the log's last entry.
ImportLogStep LastStep(const ProgressLog& log);
// Notes an entry of the step, with its values.
void NoteStep(ProgressLog& log, ImportLogStep step, std::vector<std::string> values = {});

// The header of the message the fresh folder holds the submissions in that
// the database had no room for.
inline std::string LeftSubmissionsHeader() {
  return FiledMarkLine("tolvera") + "\r\nSubject: Submissions left for the scan after Run Maintenance\r\n\r\n";
}

// Notes the mail directory that the log's work is about, as its first entry.
void NoteMailDirectory(ProgressLog& log, std::string_view directory);
// The mail directory the log noted; for a log that noted none, the settings'.
std::string NotedMailDirectory(const ProgressLog& log, const ConfigRecord& config);

// Notes that pass.3 holds the folder's first `scanned` bytes.
void NoteScanned(ProgressLog& log, std::int64_t scanned);

// True while the log says the folder may still hold what pass.3 holds.
bool ScanUnfinished(const ProgressLog& log);

// Leaves the folder fresh, with the submissions left for the next scan
// (pass.6) and whatever was filed into it after the bytes the scan took, once
// the held ones are in held-submissions.txt: written and fsynced under a
// temporary name, then renamed over the message file atomically. Goes on from a
// SCANNED, HOLDING or SWAPPING entry; the caller holds the folder's lock.
void EmptyScannedFolder(Disk& disk, const MailFolder& folder, ProgressLog& log);

// Finishes an import that a crash left in the log before anything else may
// read the folder or renumber the records; nothing when there is none. Shows
// its progress on the import progress screen. False when it still cannot
// go on: the mail directory it scanned is not set or not there (and that was
// said).
bool FinishInterruptedImport(Pc& pc);
