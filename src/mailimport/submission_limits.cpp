/*
 * Divides a scan's submission lines among three work files, by a count per sender and by the
 * record numbers still free, and later appends the held ones to their lasting file. RoomFor works
 * out the free numbers, which SortSubmissionLines uses up on its own copy as it reads.
 * HoldSubmissions comes after that, works on pass.5 and leans on the progress log, so that a rerun
 * starts from the length noted first.
 */
#include "mailimport/submission_limits.h"

#include <map>
#include <optional>
#include <string>

#include "data/layouts.h"
#include "data/line_file.h"
#include "data/numbers.h"
#include "data/progress_log.h"
#include "data/record_file.h"
#include "data/submission_markers.h"
#include "data/text_rules.h"
#include "mailimport/form_line.h"
#include "mailimport/import_progress.h"
#include "mailimport/scan_passes.h"

namespace {
long RecordsIn(Disk& disk, const char* name, std::size_t length) {
  return disk.Exists(name) ? RecordCountOf(disk.Length(name), length) : 0;
}

// A work file that comes into being with its first line.
class LazyLines {
 public:
  LazyLines(Disk& disk, std::string_view name) : disk_(disk), name_(name) {}
  void Write(std::string_view line) {
    if (!writer_) writer_.emplace(disk_, name_);
    writer_->Write(line);
  }
  void Close() {
    if (writer_) writer_->Close();
  }

 private:
  Disk& disk_;
  std::string_view name_;
  std::optional<LineWriter> writer_;
};
}  // namespace

SubmissionRoom RoomFor(Disk& disk, int senderLimit, long mostRecords) {
  // A file already past `mostRecords` gives 0, since a negative count would slip by the `== 0`
  // tests in SortSubmissionLines. With 32,760 records and a limit of 32,767, 7 are free.
  return {.senderLimit = senderLimit,
          .ads = std::max(0L, mostRecords - RecordsIn(disk, kCustomerFile, CustomerRecord::kLength)),
          .subscriptions = std::max(0L, mostRecords - RecordsIn(disk, kSubscriberFile, SubscriberRecord::kLength))};
}

void SortSubmissionLines(Disk& disk, std::string_view from, const SubmissionRoom& room) {
  LineReader reader(disk, from);
  LazyLines imported(disk, kPass3);
  LazyLines held(disk, kPass5);
  LazyLines left(disk, kPass6);
  std::map<std::string, int> bySender;
  SubmissionRoom free = room;
  std::string line;
  while (reader.Next(line)) {
    const std::string decoded = DecodeFormLine(line);
    const bool ad = IsSubmission(decoded, kAdMarker);
    const bool subscription = IsSubmission(decoded, kSubscriptionMarker);
    if (!ad && !subscription && !IsSubmission(decoded, kInformationMarker)) {
      imported.Write(decoded);  // read by no pass of the import
      continue;
    }
    int& made = bySender[UpperTrimmed(FindFormValue(decoded, kEmailKey))];
    // The sender limit is tested before the room, so a line over it is held even when the record
    // file is full. `made` counts imported lines only: one left for lack of room uses up none of
    // the limit.
    if (made >= room.senderLimit) {
      held.Write(line);
    } else if ((ad && free.ads == 0) || (subscription && free.subscriptions == 0)) {
      left.Write(line);
    } else {
      imported.Write(decoded);
      ++made;
      // A bool subtracts as 1 or 0, so an information request takes no room.
      free.ads -= ad;
      free.subscriptions -= subscription;
    }
  }
  imported.Close();
  held.Close();
  left.Close();
}

long LinesIn(Disk& disk, std::string_view name) {
  if (!disk.Exists(name)) return 0;
  LineReader reader(disk, name);
  long lines = 0;
  for (std::string line; reader.Next(line);) ++lines;
  return lines;
}

void HoldSubmissions(Disk& disk, ProgressLog& log, std::string_view scanned) {
  if (!disk.Exists(kPass5)) return;
  const std::vector<std::string> last = log.Last();
  std::int64_t before = 0;
  // A kHolding entry means an earlier run got this far, so its noted length counts and not the
  // present one: with 500 bytes noted and 200 appended since, the file is cut back to 500 before
  // pass.5 is appended again.
  if (last.size() == 3 && StepOf(last) == ImportLogStep::kHolding) {
    before = static_cast<std::int64_t>(NumericValue(last[2]));
  } else {
    before = disk.Exists(kHeldSubmissionsFile) ? disk.Length(kHeldSubmissionsFile) : 0;
    NoteStep(log, ImportLogStep::kHolding, {std::string(scanned), std::to_string(before)});
  }
  auto heldFile = disk.OpenReadWrite(kHeldSubmissionsFile);
  // Truncate what an interrupted run appended, so the append is idempotent.
  if (heldFile->Size() > before) heldFile->Truncate(before);
  auto lines = disk.OpenRead(kPass5);
  heldFile->AppendCopyOf(*lines);
  lines->Close();
  heldFile->Sync();
  heldFile->Close();
  disk.SyncDirectoryOf(kHeldSubmissionsFile);
}
