/*
 * Copies the information requests of pass.3 to pass.4, which AnswerInformationRequests reads back
 * two lines at a time, and leaves out a pair of address and file already listed today. The list's
 * length is settled and logged first, then the file is cut back to it, and only then are pairs
 * added. Both files are synced on return, since the caller notes REQUESTS next.
 */
#include "mailimport/information_requests.h"

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "data/julian_day.h"
#include "data/line_file.h"
#include "data/numbers.h"
#include "data/submission_markers.h"
#include "data/text_rules.h"
#include "mailimport/form_line.h"
#include "mailimport/import_progress.h"
#include "mailimport/scan_passes.h"

namespace {
using Pair = std::pair<std::string, std::string>;

// The pairs the file lists, when its first line is the day; nothing else.
std::optional<std::set<Pair>> RepliedOn(Disk& disk, long day) {
  if (!disk.Exists(kRepliedFile)) return std::nullopt;
  LineReader reader(disk, kRepliedFile);
  std::string line;
  // An empty file or one headed by another day gives nullopt, and a first run then starts the list
  // over from length 0.
  if (!reader.Next(line) || static_cast<long>(NumericValue(line)) != day) return std::nullopt;
  std::set<Pair> pairs;
  while (reader.Next(line)) {
    const std::vector<std::string> words = Words(line);
    if (words.size() == 2) pairs.emplace(FromWord(words[0]), FromWord(words[1]));
  }
  return pairs;
}
}  // namespace

void WriteRequests(Pc& pc, ProgressLog& log) {
  Disk& disk = pc.disk;
  const long today = static_cast<long>(TodayJulianDay(pc));
  std::int64_t before = 0;
  // Today's list, read once: on a rerun, after what the cut run added is gone.
  std::optional<std::set<Pair>> listedToday;
  if (log.Last().size() == 2 && LastStep(log) == ImportLogStep::kRequesting) {
    before = static_cast<std::int64_t>(NumericValue(log.Last()[1]));
  } else {
    listedToday = RepliedOn(disk, today);
    before = listedToday ? disk.Length(kRepliedFile) : 0;
    // Logged before the file is touched. If the list had 120 bytes and a cut run made it 160, the
    // rerun takes 120 from the log and drops the rest; left in, those pairs would count as repeats
    // and their requests would miss pass.4.
    NoteStep(log, ImportLogStep::kRequesting, {std::to_string(before)});
  }
  // Truncate what an interrupted run added, so the step is idempotent;
  // another day's list starts over.
  if (disk.Exists(kRepliedFile)) {
    auto file = disk.OpenReadWrite(kRepliedFile);
    if (file->Size() > before) file->Truncate(before);
    file->Close();
  }
  if (!listedToday && before > 0) listedToday = RepliedOn(disk, today);
  std::set<Pair> replied = std::move(listedToday).value_or(std::set<Pair>{});
  // With no request this time no new pass.4 is made, and an old one would be answered again.
  disk.Delete(kPass4);
  std::optional<LineWriter> requests;  // pass.4 comes with the first request
  std::optional<LineWriter> listed;
  if (disk.Exists(kPass3)) {
    LineReader reader(disk, kPass3);
    for (std::string line; reader.Next(line);) {
      if (!IsSubmission(line, kInformationMarker)) continue;
      const std::string address = FindFormValue(line, kEmailKey);
      const std::string file = FindFormValue(line, "AUTOFILE=");
      const Pair pair{UpperTrimmed(address), UpperTrimmed(file)};
      // A request with a blank address or file name is neither compared nor listed, but still
      // takes its two lines in pass.4.
      if (!pair.first.empty() && !pair.second.empty()) {
        if (!replied.insert(pair).second) continue;
        if (!listed) {
          listed.emplace(disk, kRepliedFile);
          if (before == 0) listed->Write(std::to_string(today));
        }
        listed->Write(AsWord(pair.first) + " " + AsWord(pair.second));
      }
      if (!requests) requests.emplace(disk, kPass4);
      requests->Write(address);
      requests->Write(file);
    }
  }
  for (auto* writer : {&listed, &requests}) {
    if (!*writer) continue;
    (*writer)->Sync();
    (*writer)->Close();
  }
  if (listed) disk.SyncDirectoryOf(kRepliedFile);
  if (requests) disk.SyncDirectoryOf(kPass4);
}
