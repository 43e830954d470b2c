/*
 * Copies the records not marked deleted, in order, into a temporary file that takes the place of
 * sub.dat only after the last one is read.
 */
#include "maintenance/subscriber_maintenance.h"

#include "data/activity_log.h"
#include "data/layouts.h"
#include "maintenance/rebuilt_file.h"
#include "pc/pc.h"

void RunSubscriberMaintenance(Pc& pc) {
  pc.screen.Clear();
  pc.screen.SetColors(Colour::kLightRed, Colour::kBlack);
  pc.screen.WriteAt(12, 23, "Running Subscriber Database Maintenance");
  PauseSeconds(pc, 1);

  Disk& disk = pc.disk;
  // Goes before the existence check, since settling can bring sub.dat back from a leftover copy.
  SettleLeftover(disk, kSubscriberRebuild);
  if (!disk.Exists(kSubscriberFile)) return;

  RecordFile subscribers(disk, kSubscriberFile, SubscriberRecord::kLength);
  SurvivorWriter survivors(disk, kSubscriberRebuild);
  // Integer division leaves out a partial record at the end: two and a half records count as 2.
  const long count = static_cast<long>(subscribers.LengthInBytes() / SubscriberRecord::kLength);
  long removed = 0;
  for (long n = 1; n <= count; ++n) {
    const auto record = subscribers.ReadAs<SubscriberRecord>(n);
    if (record.UpperTrimmedText(SubscriberRecord::Email) != kDeletedMark) {
      survivors.Add(record.View());
    } else {
      ++removed;
    }
  }
  subscribers.Close();
  survivors.Commit();
  LogActivity(pc, "maintenance", CountOf(removed, "subscription") + " removed");
}
