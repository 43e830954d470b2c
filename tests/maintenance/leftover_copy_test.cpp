/*
 * Starts maintenance with a copy left over from an interrupted rebuild and checks whether it is
 * used. The same four situations are tried for the customer file and the subscriber file. Beside
 * its original the copy is discarded. With the original gone, a whole copy takes its place and is
 * then maintained as usual, while a torn one is thrown away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "data/layouts.h"
#include "maintenance/customer_maintenance.h"
#include "maintenance/maintenance_fixture.h"
#include "maintenance/subscriber_maintenance.h"
#include "pc/headless.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr JulianDay kToday = 2450200;

// One of the two rebuilt files, with records to tell apart: `marked` is
// removed by maintenance.
struct RebuiltKind {
  std::string original;
  std::string copy;
  std::string first;
  std::string second;
  std::string marked;
  std::function<void(Pc&)> run;
  // An empty string stands for an empty file, which customer maintenance leaves; no value means
  // that no file is there, as with subscribers.
  std::optional<std::string> afterwardsWhenMissing;  // what a run leaves when nothing is there
};

TEST(LeftoverCopy, IsRestoredOnlyWhenWholeAndAlone) {
  const RebuiltKind kinds[] = {
      {kCustomerFile, "customer.$$$", std::string(MakeAd("YES", kToday, "First", 0).View()),
       std::string(MakeAd("NO ", kToday, "Second", 0).View()), std::string(MakeAd("DEL", kToday, "Marked", 0).View()),
       RunCustomerMaintenance, ""},
      {kSubscriberFile, "sub.$$$", std::string(Subscription("first@x.org", "Boats").View()),
       std::string(Subscription("second@x.org", "Cars").View()), std::string(Subscription("DEL", "Boats").View()),
       RunSubscriberMaintenance, std::nullopt},
  };
  for (const RebuiltKind& kind : kinds) {
    // Only 17 bytes of a record, so a copy ending in them does not consist of whole records.
    const std::string torn = kind.second.substr(0, 17);
    // A restored copy still goes through maintenance: second + marked + first comes out as second
    // + first.
    const struct {
      std::string name;
      std::optional<std::string> original;
      std::string copy;
      std::optional<std::string> expected;
    } cases[] = {
        {"beside its original", kind.first, kind.second + kind.marked, kind.first},
        {"torn, beside its original", kind.first + kind.marked, kind.second + torn, kind.first},
        {"whole, original gone", std::nullopt, kind.second + kind.marked + kind.first, kind.second + kind.first},
        {"torn, original gone", std::nullopt, kind.second + torn, kind.afterwardsWhenMissing},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(kind.original + ": " + c.name);
      TempDir dir;
      WriteConfig(dir.Path(), "30");
      if (c.original) WriteFileBytes(dir / kind.original, *c.original);
      WriteFileBytes(dir / kind.copy, c.copy);
      HeadlessPc machine(dir.Path());
      SetToday(machine, kToday);

      kind.run(machine.pc);

      EXPECT_FALSE(fs::exists(dir / kind.copy));
      // ASSERT ends the test here, before a missing file would be read.
      ASSERT_EQ(fs::exists(dir / kind.original), c.expected.has_value());
      if (c.expected) {
        EXPECT_EQ(ReadFileBytes(dir / kind.original), *c.expected);
      }
    }
  }
}

}  // namespace
