#include "maintenance/customer_maintenance.h"

#include <string>
#include <vector>

#include "data/activity_log.h"
#include "data/julian_day.h"
#include "data/layouts.h"
#include "data/new_ads_list.h"
#include "data/numbers.h"
#include "maintenance/archive_log.h"
#include "maintenance/rebuilt_file.h"
#include "pc/pc.h"

namespace {
enum class Fate { Keep, Remove, Drop };

// What a run did, for the activity log.
struct Tally {
  long archived = 0;
  long expired = 0;
  long removed = 0;  // every record customer.dat no longer holds
};

// Removed records take their ad files with them; records in any state other
// than "YES" or "NO" are dropped and their files left alone.
Fate FateOf(const CustomerRecord& record, double adDays, double today) {
  const std::string state = record.UpperTrimmedText(CustomerRecord::Validated);
  const bool expired = state == kValidatedYes && record.Int32(CustomerRecord::Entered) + adDays < today;
  if (state == kDeletedMark || expired) return Fate::Remove;
  if (state == kValidatedYes || state == kValidatedNo) return Fate::Keep;
  return Fate::Drop;
}
}  // namespace

void RunCustomerMaintenance(Pc& pc) {
  pc.screen.SetColors(Colour::kLightRed, Colour::kBlack);
  pc.screen.WriteAt(12, 20, "Running Customer Database Maintenance");
  PauseSeconds(pc, 1);

  Disk& disk = pc.disk;
  if (!disk.Exists(kConfigFile)) return;
  // update.dat holds record numbers, which the rebuild changes.
  FinishInterruptedValidation(disk);
  const double adDays = NumericValue(ReadConfig(disk).Text(ConfigRecord::AdDays));
  const auto today = static_cast<double>(TodayJulianDay(pc));  // one day for the whole run

  // One pass decides every record. customer.dat itself is never written: an
  // expired ad is not marked in place but removed with the deleted ones, and
  // the file is replaced whole once the survivors and the archive are durable.
  SettleLeftover(disk, kCustomerRebuild);
  RecordFile customers(disk, kCustomerFile, CustomerRecord::kLength);
  ArchiveLogWriter archive(disk);
  SurvivorWriter survivors(disk, kCustomerRebuild);
  std::vector<std::string> adFilesToDelete;
  Tally tally;
  // The archive reads the rounded count, the rebuild whole records only.
  const long counted = customers.Count();
  const long whole = static_cast<long>(customers.LengthInBytes() / CustomerRecord::kLength);
  for (long n = 1; n <= counted; ++n) {
    const auto record = customers.ReadAs<CustomerRecord>(n);
    // Only ads already deleted when the run begins are archived.
    const bool deleted = record.UpperTrimmedText(CustomerRecord::Validated) == kDeletedMark;
    if (deleted) archive.Add(record);
    tally.archived += deleted;
    if (n > whole) continue;
    const Fate fate = FateOf(record, adDays, today);
    tally.removed += fate != Fate::Keep;
    switch (fate) {
      case Fate::Keep:
        survivors.Add(record.View());
        break;
      case Fate::Remove:
        tally.expired += !deleted;
        adFilesToDelete.push_back(record.Trimmed(CustomerRecord::AdFile));
        adFilesToDelete.push_back(record.Trimmed(CustomerRecord::AutoFile));
        break;
      case Fate::Drop:
        break;
    }
  }
  customers.Close();
  archive.Commit();
  survivors.Commit();

  // Only now that no surviving record can still name them; a run cut short
  // here leaves stray files, never a record without its text.
  for (const std::string& name : adFilesToDelete) {
    if (!name.empty()) disk.DeleteFile(name);
  }
  LogActivity(pc, "maintenance",
              CountOf(tally.archived, "ad") + " archived, " + std::to_string(tally.expired) + " expired, " +
                  std::to_string(tally.removed) + " removed");
}
