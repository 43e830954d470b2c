/*
 * Drives the customer browser through a terminal and then checks the bytes it left on disk. Three
 * unvalidated ads are written to the customer file, the second is validated by keystrokes, and the
 * file is read back after the browser has closed. Each key is sent only once the screen shows the
 * result of the one before, so the waits are part of the sequence and cannot be reordered freely.
 * The ads given at the start are kept in memory as the reference for the final comparison.
 */
#include <gtest/gtest.h>

#include "data/julian_day.h"
#include "data/layouts.h"
#include "e2e/pty_terminal.h"
#include "support/records.h"
#include "support/test_support.h"

namespace {

// The entry day is a fixed one in the past, so the later check for today's date passes only if
// validating has rewritten the field.
CustomerRecord BoatAd(const std::string& name, const std::string& city) {
  using R = CustomerRecord;
  return Ad({{R::Validated, "NO"}, {R::AdName, name}, {R::City, city}, {R::Category, "Boats"}}, 2450084);
}

// The operator browses from record 1, moves on to record 2, validates it and
// quits, in a 25-row terminal that shows the lower part of the 50-row screen.
TEST(CustomerBrowserInATerminal, ValidateTheSecondOfThreeAds) {
  TempDir dir;
  PrepareDemoDirectory(dir.Path(), {.config = DemoConfig(false, false)});
  const std::vector<CustomerRecord> ads = {BoatAd("Alpha Boats", "Alphaville"), BoatAd("Bravo Boats", "Bravotown"),
                                           BoatAd("Charlie Boats", "Charleston")};
  WriteRecords(dir / kCustomerFile, ads);

  PtyTerminal terminal({.directory = dir.Path()});
  ASSERT_TRUE(terminal.WaitForText("Use Mouse")) << terminal.ScreenText();
  terminal.Type("A");
  ASSERT_TRUE(terminal.WaitForText("Browse/Delete/Validate Customers")) << terminal.ScreenText();
  terminal.Type(term_keys::kEnter);
  ASSERT_TRUE(terminal.WaitForText("Total Number of Records:  3")) << terminal.ScreenText();
  ASSERT_TRUE(terminal.WaitForText("Enter Record Number to Begin: ")) << terminal.ScreenText();
  terminal.Type("1");
  // Waits for the typed digit to appear in the prompt, so that Enter is sent to a field that
  // already holds it.
  ASSERT_TRUE(terminal.WaitForText("Enter Record Number to Begin: 1")) << terminal.ScreenText();
  terminal.Type(term_keys::kEnter);
  // The bar and the city row stay in view.
  ASSERT_TRUE(terminal.WaitForText("Alphaville")) << terminal.ScreenText();
  ASSERT_TRUE(terminal.WaitForText(" Validate ")) << terminal.ScreenText();
  EXPECT_TRUE(terminal.WaitForText("Entered:")) << terminal.ScreenText();
  terminal.Type("N");
  ASSERT_TRUE(terminal.WaitForText("Bravotown")) << terminal.ScreenText();
  // Today is read before and after the validation, because midnight may pass in between; either
  // day is then accepted as the entry date.
  const JulianDay before = LocalToday();
  terminal.Type("V");
  ASSERT_TRUE(terminal.WaitForText("Expires:")) << terminal.ScreenText();
  EXPECT_TRUE(terminal.WaitForText("Bravotown")) << terminal.ScreenText();
  terminal.Type("Q");
  ASSERT_TRUE(terminal.WaitForTextGone("Bravotown")) << terminal.ScreenText();
  ASSERT_TRUE(terminal.WaitForText("Use Mouse")) << terminal.ScreenText();
  const JulianDay after = LocalToday();

  EXPECT_EQ(ReadFileBytes(dir / "update.dat"), " 2\r\n");
  const std::string stored = ReadFileBytes(dir / "customer.dat");
  ASSERT_EQ(stored.size(), 3u * CustomerRecord::kLength);
  // Records are numbered from 1 on the screen but from 0 in the vector, so index 1 is record 2.
  const CustomerRecord second = ReadCustomers(dir / kCustomerFile)[1];
  EXPECT_EQ(second.Text(CustomerRecord::Validated), "YES");
  const JulianDay entered = second.Int32(CustomerRecord::Entered);
  EXPECT_TRUE(entered == before || entered == after) << entered;
  // The expected record is the original with just two fields changed, so the byte comparison also
  // catches a change to any other field.
  CustomerRecord expected = ads[1];
  expected.SetText(CustomerRecord::Validated, "YES");
  expected.SetInt32(CustomerRecord::Entered, static_cast<std::int32_t>(entered));
  EXPECT_EQ(stored.substr(CustomerRecord::kLength, CustomerRecord::kLength), std::string(expected.View()));
  EXPECT_EQ(stored.substr(0, CustomerRecord::kLength), std::string(ads[0].View()));
  EXPECT_EQ(stored.substr(2 * CustomerRecord::kLength), std::string(ads[2].View()));
}

}  // namespace
