/*
 * Replaces a record file through a temporary copy: leftovers are settled before a writer creates a
 * new copy, and Commit ends the writer's use.
 */
#include "maintenance/rebuilt_file.h"

void SettleLeftover(Disk& disk, const RebuiltFile& file) {
  if (!disk.Exists(file.temporary)) return;
  // A copy of zero bytes also counts as whole records, since 0 leaves no remainder.
  const bool wholeRecords = disk.Length(file.temporary) % static_cast<std::int64_t>(file.recordLength) == 0;
  if (!disk.Exists(file.original) && wholeRecords) {
    disk.Rename(file.temporary, file.original);
  } else {
    disk.Delete(file.temporary);
  }
}

SurvivorWriter::SurvivorWriter(Disk& disk, const RebuiltFile& file)
    : disk_(disk), file_(file), copy_(disk.Create(file.temporary)) {}

void SurvivorWriter::Add(std::string_view record) { copy_->Append(record); }

void SurvivorWriter::Commit() {
  copy_->Sync();
  copy_->Close();
  disk_.Rename(file_.temporary, file_.original);
}
