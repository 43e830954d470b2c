/*
 * Marks an ad validated and lists its number, in steps that a crash can interrupt anywhere. The
 * note goes to disk first, then the record, then the list, and the note is deleted last. A note
 * found later means the work may be half done, and the record's mark decides whether the list
 * still needs its line.
 */
#include "data/new_ads_list.h"

#include <string>

#include "data/layouts.h"
#include "data/line_file.h"
#include "data/numbers.h"
#include "data/progress_log.h"

namespace {
constexpr const char* kValidation = "validate.$$$";

std::string ListLine(long number) { return NumberText(number) + "\r\n"; }

// Puts the ad's line at `at`, where the validation found update.dat's end,
// unless it is there already (idempotent). A line torn by a crash is
// overwritten.
void ListAt(DiskFile& list, long number, std::int64_t at) {
  const std::string line = ListLine(number);
  std::string there(line.size(), '\0');
  // Cut to the bytes really read, so a missing or partial line cannot compare equal.
  there.resize(list.ReadAt(at, there.data(), there.size()));
  if (there == line) return;
  const std::int64_t size = list.Size();
  // With `at` 10 and a five-byte line, a size of 10 to 15 is written over at 10; a list of another
  // size has changed since, so the line goes to its end.
  list.WriteAt(size >= at && size <= at + static_cast<std::int64_t>(line.size()) ? at : size, line);
}
}  // namespace

void ValidateAd(Disk& disk, long number, std::int32_t today) {
  // Must come before the note is created, as an older note has the same name, and before the
  // list's end is measured.
  FinishInterruptedValidation(disk);
  // Both files are opened first: one that cannot be written stops the
  // validation before either changes.
  RecordFile customers(disk, kCustomerFile, CustomerRecord::kLength);
  auto list = disk.OpenReadWrite(kNewAdsList);
  const std::int64_t end = list->Size();
  {
    auto note = disk.Create(kValidation);
    note->Append(std::to_string(number) + " " + std::to_string(end) + "\r\n");
    note->Sync();
    note->Close();
    disk.SyncDirectoryOf(kValidation);
  }
  auto record = customers.ReadAs<CustomerRecord>(number);
  record.SetText(CustomerRecord::Validated, kValidatedYes);
  record.SetInt32(CustomerRecord::Entered, today);
  customers.Write(number, record);
  // The record must be on disk before the list changes, because the repair lists an ad only if it
  // finds "YES" there.
  customers.Sync();
  customers.Close();
  ListAt(*list, number, end);
  list->Sync();
  list->Close();
  disk.Delete(kValidation);
}

void FinishInterruptedValidation(Disk& disk) {
  const auto lines = ReadLinesIfExists(disk, kValidation);
  if (!lines) return;
  const std::vector<std::string> words = lines->empty() ? std::vector<std::string>{} : Words(lines->front());
  // A note without two words was never completed, so the record was not touched yet and dropping
  // the note is enough.
  if (words.size() == 2) {
    const auto number = static_cast<long>(NumericValue(words[0]));
    const auto at = static_cast<std::int64_t>(NumericValue(words[1]));
    RecordFile customers(disk, kCustomerFile, CustomerRecord::kLength, OpenFor::Reading);
    const bool validated =
        customers.ReadAs<CustomerRecord>(number).UpperTrimmedText(CustomerRecord::Validated) == kValidatedYes;
    customers.Close();
    if (validated) {
      auto list = disk.OpenReadWrite(kNewAdsList);
      ListAt(*list, number, at);
      list->Sync();
      list->Close();
    }
  }
  disk.Delete(kValidation);
}
