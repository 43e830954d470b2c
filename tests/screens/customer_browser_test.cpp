/*
 * Runs the two customer browsers from start to end on a ScreenMachine and checks the records they
 * showed, the screens and what they left on disk or sent to the printer. The files are written and
 * the keys queued before the browser is called, because the call returns only once the browse is
 * over. Seen() holds one screen for each key taken, so its indexes follow the typed script. Record
 * numbers start at 1, while the vectors of records start at 0.
 */
#include "screens/customer_browser.h"

#include <gtest/gtest.h>

#include "data/julian_day.h"
#include "data/new_ads_list.h"
#include "screens/screen_machine.h"

namespace {

// Numbers the names like the records, c1 for record 1 and so on, so that a record mistaken for its
// neighbour shows up in the comparisons.
std::vector<CustomerRecord> Customers(const std::vector<std::string>& states) {
  std::vector<CustomerRecord> records;
  for (std::size_t i = 0; i < states.size(); ++i) records.push_back(MakeCustomer("c" + std::to_string(i + 1), states[i]));
  return records;
}

// One scripted browse. `shown` has one record number for each bar key, the closing Q included,
// because the record is on screen when its key is taken. `start` stays empty for the browse of
// waiting records, which has no number prompt.
struct BrowseCase {
  const char* name;
  std::vector<std::string> states;
  std::string start;  // typed at the prompt
  std::string keys;   // bar choices
  std::vector<int> shown;
};

TEST(BrowseCustomers, StepsThroughEveryRecordWrappingBothWays) {
  const BrowseCase cases[] = {
      {"next from the last wraps to the first", {"NO", "YES", "DEL"}, "3", "NQ", {3, 1}},
      {"previous from the first wraps to the last", {"NO", "YES", "DEL"}, "1", "PQ", {1, 3}},
      {"deleted and validated records are shown too", {"YES", "DEL", "NO", "xx"}, "2", "NNNNPQ", {2, 3, 4, 1, 2, 1}},
      {"keys of no button show the same record again", {"NO", "NO"}, "2", "x?Q", {2, 2, 2}},
      {"a half rounds to the even record", {"NO", "NO", "NO"}, "2.5", "Q", {2}},
      {"a typed number with blanks and a fraction", {"NO", "NO", "NO"}, " 2.6xyz", "Q", {3}},
  };
  for (const BrowseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenMachine m;
    m.WriteCustomers(Customers(c.states));
    // Only the record number is ended with Enter; a bar key acts at once.
    m.Type(c.start + "\r" + c.keys);
    BrowseCustomers(m.pc());
    EXPECT_EQ(m.ShownCustomers(), c.shown);
    // Records are shown on 50 rows, so the text mode has to be set back on the way out.
    EXPECT_EQ(m.pc().screen.Rows(), 25);
  }
}

TEST(BrowseCustomers, CountLineHasTheNumberWithItsLeadingBlank) {
  ScreenMachine m;
  m.WriteCustomers(Customers(std::vector<std::string>(12, "NO")));
  m.Type("0\r");
  BrowseCustomers(m.pc());
  const TextScreen& prompt = m.Seen().front();
  // The number brings a blank of its own, as in the " 5" lines of update.dat, so two blanks stand
  // between the colon and the 12.
  EXPECT_NE(prompt.RowText(13).find("Total Number of Records:  12"), std::string::npos) << prompt.RowText(13);
  EXPECT_EQ(Cells(prompt, 15, 7, 31), "Enter Record Number to Begin:  ");
}

TEST(BrowseCustomers, ValidateWritesStateDayAndNewAdsLine) {
  ScreenMachine m;
  const auto before = Customers({"NO", "NO", "DEL", "NO", "NO"});
  m.WriteCustomers(before);
  m.Type("5\rVQ");
  BrowseCustomers(m.pc());
  const JulianDay today = TodayJulianDay(m.pc());
  // A line of the list is a blank, the record number and CR LF.
  EXPECT_EQ(m.FileBytes("update.dat"), " 5\r\n");
  auto after = m.Customers();
  ASSERT_EQ(after.size(), 5u);
  EXPECT_EQ(after[4].Text(CustomerRecord::Validated), "YES");
  EXPECT_EQ(after[4].Int32(CustomerRecord::Entered), today);
  // Nothing else changed, in that record or any other.
  CustomerRecord expected = before[4];
  expected.SetText(CustomerRecord::Validated, "YES");
  expected.SetInt32(CustomerRecord::Entered, static_cast<std::int32_t>(today));
  EXPECT_EQ(after[4].View(), expected.View());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i].View(), before[i].View());
  // The record is shown again at once, now with its expiry date.
  ASSERT_EQ(m.ShownCustomers(), (std::vector<int>{5, 5}));
  EXPECT_EQ(Cells(m.Seen().back(), 33, 4, 8), "Expires:");

  // Again the next day, with a lower-case key: a second line and a new day.
  m.headless.clock.Advance(std::chrono::hours(24));
  m.Type("5\rvQ");
  BrowseCustomers(m.pc());
  // A record validated before is listed once more; the earlier line neither stops the new one nor
  // is replaced by it.
  EXPECT_EQ(m.FileBytes("update.dat"), " 5\r\n 5\r\n");
  EXPECT_EQ(m.Customers()[4].Int32(CustomerRecord::Entered), today + 1);
}

TEST(BrowseCustomers, ACutValidationIsEitherWholeOrNotDone) {
  // Cut at any disk operation, by a kill or a power cut, and then looked at
  // the way the next mailing, maintenance or validation looks: the record is
  // either as it was and unlisted, or validated on the day and listed once.
  const std::string earlier = " 1\r\n";
  for (const FaultInjector::Cut cut : {FaultInjector::Cut::kKill, FaultInjector::Cut::kPowerLoss}) {
    bool completed = false;
    // Each round starts afresh and cuts one disk operation later. The first round that completes
    // has run past the last operation, so by then each of them has been cut once; the limit of 200
    // only keeps the loop finite.
    for (int failAt = 1; failAt < 200 && !completed; ++failAt) {
      SCOPED_TRACE((cut == FaultInjector::Cut::kKill ? "killed at " : "power cut at ") + std::to_string(failAt));
      ScreenMachine m;
      m.WriteCustomers(Customers({"YES", "NO"}));
      WriteFileBytes(m.dir / "update.dat", earlier);
      m.Type("2\rVQ");
      // Armed after the files are laid out, so the cut falls within the browse and not in the
      // preparation.
      m.headless.faults.FailOperation(failAt, cut);
      // A cut surfaces as an exception. It is swallowed here because only the state left on the
      // disk matters.
      try {
        BrowseCustomers(m.pc());
        completed = true;
      } catch (const std::exception&) {
      }
      // The disk has to work again before the recovery, which needs it to finish or drop the
      // validation.
      m.headless.faults.Revive();
      FinishInterruptedValidation(m.pc().disk);
      const auto record = m.Customers().at(1);
      const bool validated = record.Text(CustomerRecord::Validated) == "YES";
      const bool newDay = record.Int32(CustomerRecord::Entered) == TodayJulianDay(m.pc());
      // State and day must change together: a record marked YES with its old day, or a new day on
      // a record still marked NO, fails here.
      EXPECT_EQ(validated, newDay);
      EXPECT_EQ(m.FileBytes("update.dat"), validated ? earlier + " 2\r\n" : earlier);
      // The work file must be gone after recovery in both outcomes, or a later run would find an
      // interrupted validation again.
      EXPECT_FALSE(std::filesystem::exists(m.dir / "validate.$$$"));
      // A later validation lists its ad after whatever this one left.
      ValidateAd(m.pc().disk, 1, 2450100);
      EXPECT_EQ(m.FileBytes("update.dat"), (validated ? earlier + " 2\r\n" : earlier) + " 1\r\n");
    }
    // Fails if no round got through, since the cuts would then not have covered the whole
    // validation.
    EXPECT_TRUE(completed);
  }
}

TEST(BrowseCustomers, DeleteKeepsTheRecordCountedAndReachable) {
  ScreenMachine m;
  const auto before = Customers({"NO", "YES", "NO"});
  m.WriteCustomers(before);
  m.Type("2\rDNPQ");
  BrowseCustomers(m.pc());
  // D shows record 2 again in its new state, N goes on to 3, and P comes back to 2: deleting only
  // marks the record, and the numbering stays as it was.
  EXPECT_EQ(m.ShownCustomers(), (std::vector<int>{2, 2, 3, 2}));
  const auto after = m.Customers();
  ASSERT_EQ(after.size(), 3u);
  CustomerRecord expected = before[1];
  expected.SetText(CustomerRecord::Validated, "DEL");
  EXPECT_EQ(after[1].View(), expected.View());
  // Only validations are listed, so a deletion must not even create the file.
  EXPECT_FALSE(m.pc().disk.Exists("update.dat"));
  // A deleted record shows no date.
  const TextScreen& deleted = m.Seen()[3];
  EXPECT_EQ(Cells(deleted, 33, 4, 8).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(Cells(deleted, 33, 26, 10).find_first_of("0123456789/"), std::string::npos);
}

TEST(BrowseCustomers, TheActivityLogNamesEachRecordValidatedOrDeleted) {
  ScreenMachine m;
  auto customers = Customers({"NO", "NO", "NO"});
  // The octal escapes are ä and ü in the PC's code page, and the log must show the letters
  // themselves. Octal stops after three digits, whereas a hex escape would also swallow the "de"
  // that follows.
  customers[1].SetText(CustomerRecord::AdName, "Fahrr\204der M\201ller");
  m.WriteCustomers(customers);
  m.Type("2\rVNDQ");
  BrowseCustomers(m.pc());
  // N between V and D moves on to record 3, so each line must name the record on screen at its own
  // key.
  EXPECT_EQ(m.FileBytes("tolvera.log"),
            "2026-12-22 10:00:00 validate: record 2 \"Fahrräder Müller\"\n"
            "2026-12-22 10:00:01 delete: record 3 \"c3-5\"\n");
}

TEST(BrowseCustomers, PrintSendsEveryRowThenAFormFeed) {
  ScreenMachine m;
  m.WriteCustomers(Customers({"NO", "YES"}));
  m.Type("2\rTQ");
  BrowseCustomers(m.pc());
  const std::string& printed = m.headless.printer.printed;
  // 50 rows of 80 characters with CR LF make 4100 bytes, and the form feed is one more.
  ASSERT_EQ(printed.size(), 50u * 82u + 1u);
  EXPECT_EQ(printed.back(), '\f');
  const TextScreen& shown = m.Seen()[2];  // the record as it stood at the prinT key
  for (int row = 1; row <= 50; ++row) {
    const std::string line = printed.substr(static_cast<std::size_t>(row - 1) * 82, 82);
    EXPECT_EQ(line.substr(80), "\r\n") << row;
    // The bar shows prinT pressed in the print-out; every other row as seen.
    if (row != 46 && row != 47) {
      EXPECT_EQ(line.substr(0, 80), shown.RowText(row)) << row;
    }
  }
  // Row 46 begins at byte 45 * 82, and the button stands 64 characters into it, at column 65.
  EXPECT_EQ(printed.substr(45 * 82 + 64, 7), " prinT ");
}

TEST(BrowseCustomers, BarRowIsTheFocusWhileAChoiceIsAwaited) {
  ScreenMachine m;
  m.WriteCustomers(Customers({"NO"}));
  m.Type("1\rQ");
  BrowseCustomers(m.pc());
  const TextScreen& atBar = m.Seen().back();
  // The bar takes up rows 46 and 47, and either may be the focus.
  EXPECT_GE(atBar.FocusRow(), 46);
  EXPECT_LE(atBar.FocusRow(), 47);
}

// "xNO" is visited too, so the state is searched for the word in either case and not compared as a
// whole. In the "VPQ" case V takes record 1 off the waiting list and moves to 3; P then finds
// nothing waiting before 3 and wraps to 4.
TEST(BrowseUnvalidatedCustomers, VisitsOnlyWaitingRecordsBothWays) {
  const BrowseCase cases[] = {
      {"next, next wraps, previous", {"YES", "NO", "DEL", "NO"}, "", "NNPQ", {2, 4, 2, 4}},
      {"lower-case no counts", {"DEL", "no ", "YES", "xNO"}, "", "NNQ", {2, 4, 2}},
      {"a single waiting record", {"YES", "NO", "YES"}, "", "NPQ", {2, 2, 2}},
      {"validating moves on to the next waiting record", {"NO", "YES", "NO", "NO"}, "", "VPQ", {1, 3, 4}},
      {"deleting the last waiting record ends the browse", {"YES", "NO", "NO"}, "", "DD", {2, 3}},
  };
  for (const BrowseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenMachine m;
    m.WriteCustomers(Customers(c.states));
    m.Type(c.keys);
    BrowseUnvalidatedCustomers(m.pc());
    EXPECT_EQ(m.ShownCustomers(), c.shown);
    // Shows that the browse took the whole script. In the "DD" case it has to end by itself, as no
    // Q is queued.
    EXPECT_TRUE(m.headless.keyboard.Empty());
    EXPECT_EQ(m.pc().screen.Rows(), 25);
  }
}

TEST(BrowseUnvalidatedCustomers, ValidatingEveryWaitingRecordEndsAsQuit) {
  ScreenMachine m;
  m.WriteCustomers(Customers({"NO", "YES", "NO"}));
  // No Q follows: the second V leaves nothing waiting, and that alone must end the browse.
  m.Type("VV");
  BrowseUnvalidatedCustomers(m.pc());
  EXPECT_EQ(m.ShownCustomers(), (std::vector<int>{1, 3}));
  EXPECT_EQ(m.FileBytes("update.dat"), " 1\r\n 3\r\n");
  for (const auto& record : m.Customers()) EXPECT_EQ(record.Text(CustomerRecord::Validated), "YES");
}

TEST(BrowseUnvalidatedCustomers, NothingWaitingGivesANotice) {
  for (const auto& states : {std::vector<std::string>{}, std::vector<std::string>{"YES", "DEL"}}) {
    ScreenMachine m;
    // The empty case writes no file at all, so the last check of this test shows that the browse
    // itself creates customer.dat.
    if (!states.empty()) m.WriteCustomers(Customers(states));
    m.Type("x");  // ends the notice's pause
    BrowseUnvalidatedCustomers(m.pc());
    ASSERT_EQ(m.Seen().size(), 1u);
    EXPECT_NE(m.Seen()[0].RowText(14).find("There are no Unvalidated Entries Found."), std::string::npos);
    EXPECT_TRUE(m.pc().disk.Exists("customer.dat"));
  }
}

}  // namespace
