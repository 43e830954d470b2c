/*
 * Runs the subscriber maintenance in a temporary directory and compares what is left on disk byte
 * for byte. A test that needs a subscriber file writes it first, builds a HeadlessPc over the same
 * directory, calls RunSubscriberMaintenance and reads the file back. The expected bytes come from
 * the very records that were written, so a surviving record must come through unchanged and in its
 * old place in the order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/layouts.h"
#include "maintenance/maintenance_fixture.h"
#include "maintenance/subscriber_maintenance.h"
#include "pc/headless.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(SubscriberMaintenance, DropsTheMarkedSubscriptionsAndKeepsTheOrder) {
  const struct {
    std::string name;
    std::vector<std::string> emails;
    std::vector<int> survivors;  // 1-based positions
  } cases[] = {
      {"second marked", {"a@x.org", "DEL", "c@x.org", "d@x.org"}, {1, 3, 4}},
      {"third and fourth marked", {"a@x.org", "b@x.org", "DEL", "DEL"}, {1, 2}},
      {"any case, trailing blanks", {"del", "Del   ", "dEL", "a@x.org", "DEL "}, {4}},
      {"only the whole mark counts", {" DEL", "DELETE", "DE", "del@x.org"}, {1, 2, 3, 4}},
      {"one subscriber, several categories", {"a@x.org", "a@x.org", "DEL", "a@x.org"}, {1, 2, 4}},
      {"everything marked", {"DEL", "del"}, {}},
      {"empty file", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<SubscriberRecord> subscriptions;
    for (std::size_t i = 0; i < c.emails.size(); ++i) {
      // The category carries the position, so records with the same address still differ and the
      // comparison shows which of them was kept.
      subscriptions.push_back(Subscription(c.emails[i], "Category " + std::to_string(i + 1)));
    }
    WriteFileBytes(dir / kSubscriberFile, Concatenated(subscriptions));
    HeadlessPc machine(dir.Path());

    RunSubscriberMaintenance(machine.pc);

    std::vector<SubscriberRecord> expected;
    // Positions count from 1 and the vector from 0: {1, 3, 4} picks elements 0, 2 and 3.
    for (const int position : c.survivors) expected.push_back(subscriptions[position - 1]);
    EXPECT_EQ(ReadFileBytes(dir / kSubscriberFile), Concatenated(expected));
    EXPECT_FALSE(fs::exists(dir / "sub.$$$"));
  }
}

TEST(SubscriberMaintenance, ClearsTheScreenForItsMessage) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  machine.pc.screen.Move(1, 1);
  machine.pc.screen.Write("left over");

  RunSubscriberMaintenance(machine.pc);

  EXPECT_EQ(RowText(machine.pc.screen, 1, 1, 9), std::string(9, ' '));
  EXPECT_EQ(RowText(machine.pc.screen, 12, 23, 61), "Running Subscriber Database Maintenance");
  EXPECT_EQ(machine.pc.screen.Get(12, 23).attr, 0x0C);
  EXPECT_FALSE(fs::exists(dir / kSubscriberFile));  // a missing file stays missing
}

TEST(SubscriberMaintenance, KeepsOnlyWholeRecordsOfATornFile) {
  TempDir dir;
  const std::string whole = std::string(Subscription("a@x.org", "Boats").View());
  // The ten extra bytes are the start of a second record that was never finished; they must go,
  // while the whole record before them stays.
  WriteFileBytes(dir / kSubscriberFile, whole + "b@x.org   ");
  HeadlessPc machine(dir.Path());

  RunSubscriberMaintenance(machine.pc);

  EXPECT_EQ(ReadFileBytes(dir / kSubscriberFile), whole);
}

}  // namespace
