// Send NEW Ads cut off at any disk operation, by a kill or a power cut, and
// run again: every subscriber gets each listed ad once, the queue only ever
// holds whole messages, and an ad validated between the two runs is mailed
// by the second.
#include <gtest/gtest.h>

#include <set>

#include "data/new_ads_list.h"
#include "mailing/mail_fixture.h"
#include "mailing/send_new_ads.h"
#include "pc/dos_error.h"

namespace fs = std::filesystem;

namespace {

// Ads 1 CARS, 2 and 3 BOATS (2 with an auto-responder text); two boat
// subscribers and one car subscriber; ads 2 and 3 listed, 2 twice.
void Prepare(MailDesk& desk) {
  desk.WriteConfig();
  desk.WriteText("AD111.TXT", "Red car.\r\n");
  desk.WriteText("AD222.TXT", "Fast boat.\r\n");
  desk.WriteText("AD223.TXT", "Moored in Harbour Bay.\r\n");
  desk.WriteText("AD333.TXT", "Slow boat.\r\n");
  desk.AddAd("CARS", "AD111.TXT", "");
  desk.AddAd("BOATS", "AD222.TXT", "AD223.TXT");
  desk.AddAd("BOATS", "AD333.TXT", "");
  desk.AddSubscription("ann@boats.example", "boats");
  desk.AddSubscription("carl@cars.example", "CARS");
  desk.AddSubscription("bob@boats.example", "Boats  ");
  desk.WriteText("update.dat", " 2\r\n 3\r\n 2\r\n");
  desk.machine.clock.Set({1996, 3, 3, 9, 7, 5, 0});
}

std::multiset<std::string> Messages(const MailDesk& desk) {
  std::multiset<std::string> messages;
  for (const std::string& name : desk.Queue()) messages.insert(desk.Queued(name));
  return messages;
}

// Work files of the mailing and temporary queue files.
std::vector<std::string> Leftovers(const MailDesk& desk) {
  std::vector<std::string> names;
  for (const auto& directory : {desk.dir.Path(), desk.mailDirectory}) {
    for (const auto& entry : fs::directory_iterator(directory)) {
      const std::string name = entry.path().filename().string();
      if (name == "update.dat" || name.ends_with(".$$$") || name.starts_with("mailing.") || name.ends_with(".TMP")) {
        names.push_back(name);
      }
    }
  }
  return names;
}

// Cuts the first run at every disk operation in turn; `options` is how the
// first run batches its messages.
void CutAtEveryOperation(const QueueOptions& options) {
  std::multiset<std::string> first;
  std::multiset<std::string> expected;
  std::int64_t operations = 0;
  {
    MailDesk desk;
    Prepare(desk);
    const std::int64_t before = desk.faults.OperationCount();
    SendNewAds(desk.pc, options);
    operations = desk.faults.OperationCount() - before;
    first = Messages(desk);
    ValidateAd(desk.pc.disk, 1, 2450100);
    SendNewAds(desk.pc);
    expected = Messages(desk);
  }
  ASSERT_EQ(first.size(), 6u);
  ASSERT_EQ(expected.size(), 7u);
  ASSERT_GT(operations, 50);

  for (const FaultInjector::Cut cut : {FaultInjector::Cut::kKill, FaultInjector::Cut::kPowerLoss}) {
    for (std::int64_t n = 1; n <= operations; ++n) {
      SCOPED_TRACE((cut == FaultInjector::Cut::kKill ? "killed at disk operation " : "power cut at disk operation ") +
                   std::to_string(n));
      MailDesk desk;
      Prepare(desk);
      desk.faults.FailOperation(n, cut);
      EXPECT_THROW(SendNewAds(desk.pc, options), DosError);
      // Whole messages only, none twice.
      const std::multiset<std::string> queued = Messages(desk);
      EXPECT_TRUE(std::includes(first.begin(), first.end(), queued.begin(), queued.end()));

      // The operator validates another ad; the program runs again.
      HeadlessPc restarted(desk.dir.Path());
      restarted.clock.Set({1996, 3, 3, 10, 0, 0, 0});
      ValidateAd(restarted.pc.disk, 1, 2450100);
      SendNewAds(restarted.pc);
      EXPECT_EQ(Messages(desk), expected);
      EXPECT_EQ(Leftovers(desk), std::vector<std::string>{});
    }
  }

  // The loops above reached the run's last operation.
  MailDesk desk;
  Prepare(desk);
  desk.faults.FailOperation(operations + 1);
  EXPECT_NO_THROW(SendNewAds(desk.pc, options));
}

TEST(MailingFaults, ACutAtAnyDiskOperationMailsEveryAdOnceAfterTheNextRun) {
  CutAtEveryOperation({});
}

// Three batches: cuts between a batch's writes and its sync, its sync and
// its entry, amid its renames, and amid the next batch's writes, before the
// sync that puts the renames on the disk.
TEST(MailingFaults, ACutAtAnyStepOfABatchMailsEveryAdOnceAfterTheNextRun) {
  CutAtEveryOperation({.batch = 2});
}

}  // namespace
