/*
 * Fails maintenance at each of its disk operations in turn, then runs it again on a restarted
 * machine and compares the result with an uninterrupted run. Prepare lays out the same files for
 * every attempt, and UninterruptedRun supplies both the expected contents and the number of
 * operations to try. The checks rest on an order of work: blocks reach the archive before the
 * rebuilt customer file replaces the old one, and ad files are deleted only after that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "maintenance/archive_log.h"
#include "maintenance/maintenance_fixture.h"
#include "pc/headless.h"
#include "pc/dos_error.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr JulianDay kToday = 2450300;
const std::string kEarlierArchive = "earlier entries\r\n";

// With 30 AdDays, Stale at 31 days expires and Last day at 30 stays. Records 1 and 5 are archived,
// and Typed over is dropped but keeps its files. The list is built once, so all runs compare
// against the same bytes.
const std::vector<CustomerRecord>& Customers() {
  static const std::vector<CustomerRecord> ads = {
      MakeAd("YES", kToday - 2, "Fresh", 1),   MakeAd("DEL", kToday - 9, "Deleted", 2),
      MakeAd("YES", kToday - 31, "Stale", 3),  MakeAd("NO ", kToday - 700, "Waiting", 4),
      MakeAd("xx", kToday, "Typed over", 5),   MakeAd("del", kToday - 1, "Deleted too", 6),
      MakeAd("yes", kToday - 30, "Last day", 7),
  };
  return ads;
}

const std::vector<SubscriberRecord>& Subscriptions() {
  static const std::vector<SubscriberRecord> subscriptions = {
      Subscription("a@x.org", "Boats"), Subscription("DEL", "Boats"), Subscription("b@x.org", "Cars"),
      Subscription("del ", "Cars"), Subscription("a@x.org", "Cars")};
  return subscriptions;
}

void Prepare(const fs::path& dir) {
  WriteConfig(dir, "30");
  for (const CustomerRecord& ad : Customers()) CreateAdFiles(dir, ad);
  WriteFileBytes(dir / kCustomerFile, Concatenated(Customers()));
  WriteFileBytes(dir / kSubscriberFile, Concatenated(Subscriptions()));
  WriteFileBytes(dir / kArchiveLog, kEarlierArchive);
}

// The names must be sorted, as the set operations and the binary search below work on sorted
// ranges only.
std::vector<std::string> FileNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Outcome {
  std::string customers;
  std::string subscriptions;
  std::string archiveBlocks;  // what the run appends
  std::vector<std::string> files;
  std::int64_t operations;
};

Outcome UninterruptedRun() {
  TempDir dir;
  Prepare(dir.Path());
  HeadlessPc machine(dir.Path());
  SetToday(machine, kToday);
  const std::int64_t before = machine.faults.OperationCount();
  RunMaintenance(machine.pc);
  const std::string archive = ReadFileBytes(dir / kArchiveLog);
  // A run only adds to the archive, so what follows the earlier entries is its own output.
  return {ReadFileBytes(dir / kCustomerFile), ReadFileBytes(dir / kSubscriberFile),
          archive.substr(kEarlierArchive.size()), FileNames(dir.Path()), machine.faults.OperationCount() - before};
}

// The earlier entries, then perhaps part of this run's blocks left by an
// interrupted attempt (closed by a line end), then the whole blocks.
void ExpectArchiveWithBlocks(const std::string& archive, const std::string& blocks, bool complete) {
  ASSERT_TRUE(archive.starts_with(kEarlierArchive)) << archive;
  std::string rest = archive.substr(kEarlierArchive.size());
  // With complete set, the whole blocks must stand at the very end; they are cut off here, and
  // what remains can only come from an earlier attempt.
  if (complete) {
    ASSERT_TRUE(rest.ends_with(blocks)) << rest;
    rest.resize(rest.size() - blocks.size());
  }
  const bool closed = rest.ends_with("\r\n") || rest.empty();
  const std::string part = closed ? rest : rest.substr(0, rest.size() - 2);
  EXPECT_TRUE(blocks.starts_with(part)) << rest;
}

TEST(MaintenanceFaults, APowerCutAtAnyDiskOperationLosesNothing) {
  const Outcome expected = UninterruptedRun();
  const std::string oldCustomers = Concatenated(Customers());
  const std::string oldSubscriptions = Concatenated(Subscriptions());
  // If old and new contents were equal, the either-or checks in the loop could not tell a rebuilt
  // file from an untouched one.
  ASSERT_NE(expected.customers, oldCustomers);
  ASSERT_NE(expected.subscriptions, oldSubscriptions);
  ASSERT_EQ(expected.archiveBlocks, ArchiveBlock(Customers()[1]) + ArchiveBlock(Customers()[5]));
  ASSERT_GT(expected.operations, 10);
  std::vector<std::string> removedAdFiles;
  {
    TempDir dir;
    Prepare(dir.Path());
    const std::vector<std::string> before = FileNames(dir.Path());
    std::ranges::set_difference(before, expected.files, std::back_inserter(removedAdFiles));
  }
  // Deleted, Stale and Deleted too lose two files each, 3 * 2 = 6.
  ASSERT_EQ(removedAdFiles.size(), 6u);

  for (std::int64_t n = 1; n <= expected.operations; ++n) {
    SCOPED_TRACE("disk operation " + std::to_string(n) + " fails");
    TempDir dir;
    Prepare(dir.Path());
    {
      // This machine is gone before the files are read, so the checks see only what reached the
      // disk.
      HeadlessPc machine(dir.Path());
      SetToday(machine, kToday);
      machine.faults.FailOperation(n);
      EXPECT_THROW(RunMaintenance(machine.pc), DosError);
    }

    // Each file is whole, as it was or as rebuilt.
    const std::string customers = ReadFileBytes(dir / kCustomerFile);
    const std::string subscriptions = ReadFileBytes(dir / kSubscriberFile);
    EXPECT_TRUE(customers == oldCustomers || customers == expected.customers);
    EXPECT_TRUE(subscriptions == oldSubscriptions || subscriptions == expected.subscriptions);
    // Once the customer file is the rebuilt one, the deleted ads exist nowhere but in the archive,
    // so their blocks must already be complete there.
    ExpectArchiveWithBlocks(ReadFileBytes(dir / kArchiveLog), expected.archiveBlocks,
                            customers == expected.customers);
    // A record still listed must have both its files. Deleting files before the customer file is
    // replaced would break this after a cut between the two.
    for (const CustomerRecord& ad : ReadCustomers(dir / kCustomerFile)) {
      EXPECT_TRUE(fs::exists(dir / ad.Trimmed(CustomerRecord::AdFile))) << ad.Trimmed(CustomerRecord::AdName);
      EXPECT_TRUE(fs::exists(dir / ad.Trimmed(CustomerRecord::AutoFile))) << ad.Trimmed(CustomerRecord::AdName);
    }

    // The next start finishes the work.
    HeadlessPc restarted(dir.Path());
    SetToday(restarted, kToday);
    RunMaintenance(restarted.pc);
    EXPECT_EQ(ReadFileBytes(dir / kCustomerFile), expected.customers);
    EXPECT_EQ(ReadFileBytes(dir / kSubscriberFile), expected.subscriptions);
    // Ad files of removed records may outlive a cut between the rebuild and
    // their deletion; nothing else differs.
    std::vector<std::string> stray;
    const std::vector<std::string> files = FileNames(dir.Path());
    // Nothing the normal run leaves may be missing; extra names are then allowed only if they
    // belong to removed ads, so a leftover work file fails the test.
    EXPECT_TRUE(std::includes(files.begin(), files.end(), expected.files.begin(), expected.files.end()));
    std::set_difference(files.begin(), files.end(), expected.files.begin(), expected.files.end(),
                        std::back_inserter(stray));
    for (const std::string& name : stray) {
      EXPECT_TRUE(std::ranges::binary_search(removedAdFiles, name)) << name;
    }
    ExpectArchiveWithBlocks(ReadFileBytes(dir / kArchiveLog), expected.archiveBlocks, true);
  }

  // The loop above reached the run's last operation.
  TempDir dir;
  Prepare(dir.Path());
  HeadlessPc machine(dir.Path());
  SetToday(machine, kToday);
  // One past the counted operations is never reached, so the run must finish; a throw here would
  // mean that the loop had stopped short.
  machine.faults.FailOperation(expected.operations + 1);
  EXPECT_NO_THROW(RunMaintenance(machine.pc));
}

}  // namespace
