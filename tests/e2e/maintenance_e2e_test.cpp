/*
 * Drives the real program through its Web Maintenance menu and checks what one maintenance run
 * does to the files on disk. The test first writes customer and subscriber databases, with a text
 * file per ad, and works out the expected bytes from the same records. It then types the menu
 * keys, waits until the files reach their final state and only after that compares databases,
 * archive and ad texts. All dates are counted back from today, so the ages stay the same on any
 * day.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/julian_day.h"
#include "data/layouts.h"
#include "e2e/pty_terminal.h"
#include "support/records.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

CustomerRecord FiledAd(const std::string& state, JulianDay entered, const std::string& name,
                       const std::string& adFile) {
  using R = CustomerRecord;
  return Ad({{R::Validated, state}, {R::AdName, name}, {R::AdFile, adFile}}, entered);
}

SubscriberRecord BoatSubscription(const std::string& email) {
  return Subscription(email, "Boats");
}

TEST(MaintenanceEndToEnd, RunMaintenanceFromTheWebMaintenanceMenu) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path(), {.config = DemoConfig(false, false, {{ConfigRecord::AdDays, "30"}})});

  const JulianDay today = LocalToday();
  // With AdDays at 30, the ads of 1 and 90 days fall on either side of the limit. The DEL ad goes
  // at 5 days, so its mark decides and not its age; the NO ad stays at 900 days, so age alone
  // removes nothing.
  const std::vector<CustomerRecord> ads = {
      FiledAd("YES", today - 1, "Fresh", "AD1.TXT"), FiledAd("DEL", today - 5, "Deleted", "AD2.TXT"),
      FiledAd("YES", today - 90, "Stale", "AD3.TXT"), FiledAd("NO ", today - 900, "Waiting", "AD4.TXT")};
  for (const CustomerRecord& ad : ads) WriteFileBytes(dir / ad.Trimmed(CustomerRecord::AdFile), "ad text\r\n");
  WriteFileBytes(dir / kCustomerFile, Concatenated(ads));
  // The marked record stands between two others, so the survivors must close up in their old
  // order.
  const std::vector<SubscriberRecord> subscriptions = {BoatSubscription("a@x.org"), BoatSubscription("Del "),
                                                       BoatSubscription("b@x.org")};
  WriteFileBytes(dir / kSubscriberFile, Concatenated(subscriptions));
  const std::string expectedCustomers = Concatenated(std::vector{ads[0], ads[3]});
  const std::string expectedSubscriptions = Concatenated(std::vector{subscriptions[0], subscriptions[2]});

  PtyTerminal terminal({.directory = dir.Path()});
  ASSERT_TRUE(terminal.WaitForText("Web Maintenance")) << terminal.ScreenText();
  terminal.Type("W");
  ASSERT_TRUE(terminal.WaitForText(" Run Maintenance ")) << terminal.ScreenText();
  // The wanted entry is the third of the menu, two below the first.
  terminal.Type(term_keys::kDown);
  terminal.Type(term_keys::kDown);
  terminal.Type(term_keys::kEnter);
  EXPECT_TRUE(terminal.WaitForTextAt(12, 23, "Running Subscriber Database Maintenance")) << terminal.ScreenText();
  EXPECT_TRUE(terminal.WaitForTextAt(12, 20, "Running Customer Database Maintenance")) << terminal.ScreenText();

  // A missing customer.$$$ proves nothing alone, as it is also missing before the run starts; the
  // other conditions tell the end from the beginning.
  const auto done = [&] {
    // The removed ads' files go last, once the survivors are safe.
    return !fs::exists(dir / "customer.$$$") && fs::exists(dir / kArchiveLog) &&
           ReadFileBytes(dir / kCustomerFile) == expectedCustomers && !fs::exists(dir / "AD2.TXT") &&
           !fs::exists(dir / "AD3.TXT");
  };
  ASSERT_TRUE(terminal.WaitUntil(done)) << terminal.ScreenText();
  EXPECT_EQ(ReadFileBytes(dir / kSubscriberFile), expectedSubscriptions);
  EXPECT_FALSE(fs::exists(dir / "sub.$$$"));
  const std::string archive = ReadFileBytes(dir / kArchiveLog);
  // The name is padded to 30 characters: 7 letters and 23 blanks.
  EXPECT_TRUE(archive.starts_with(std::string(76, '-') + "\r\nName : Deleted" + std::string(23, ' ') + "\r\n"))
      << archive;
  EXPECT_EQ(archive.find("Stale"), std::string::npos);  // expired in the run: no block
  EXPECT_TRUE(archive.ends_with("\r\nJulian Date Deleted : " + std::to_string(today - 5) + "\r\n")) << archive;
  EXPECT_TRUE(fs::exists(dir / "AD1.TXT"));
  EXPECT_FALSE(fs::exists(dir / "AD2.TXT"));
  EXPECT_FALSE(fs::exists(dir / "AD3.TXT"));
  EXPECT_TRUE(fs::exists(dir / "AD4.TXT"));

  // The main menu is drawn again afterwards.
  EXPECT_TRUE(terminal.WaitForText("Web Maintenance")) << terminal.ScreenText();
}

}  // namespace
