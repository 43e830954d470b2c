/*
 * Runs the operations that ask for a record number through one table, so that bad numbers and
 * empty files are checked alike for customers and subscribers. The keys are queued first, then the
 * operation runs, and the screens kept at each key are read afterwards. A last test goes to the
 * highest record number, on customers alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "screens/customer_browser.h"
#include "screens/customer_search.h"
#include "screens/screen_machine.h"
#include "screens/subscriber_browser.h"

namespace {

struct Operation {
  const char* name;
  std::function<void(Pc&)> run;
  std::string prompt;
  // Picks the data file: customer.dat when true, sub.dat when false.
  bool customers;
};

const Operation kOperations[] = {
    {"browse customers", BrowseCustomers, "Enter Record Number to Begin: ", true},
    {"edit customer", EditCustomerByNumber, "Enter Record # To Edit: ", true},
    {"browse subscribers", BrowseSubscribers, "Enter Record Number to Begin: ", false},
};

void WriteThreeRecords(ScreenMachine& m, bool customers) {
  if (customers) {
    m.WriteCustomers({MakeCustomer("a", "NO"), MakeCustomer("b", "NO"), MakeCustomer("c", "NO")});
  } else {
    m.WriteSubscribers({Subscription("a@x", "Boats"), Subscription("b@x", "Cars"), Subscription("c@x", "Pets")});
  }
}

TEST(RecordNumberPrompt, NumbersThatNameNoRecordAreAnswered) {
  // With three records, 4 is the first number too high, and 3.5 must not be cut to 3. The larger
  // ones guard against wrapping: 65537 kept in 16 bits would be 1, a record that exists.
  const char* typed[] = {"", "abc", "0", "-1", "0.4", "3.5", "4", "32768", "65537", "99999999999"};
  for (const Operation& operation : kOperations) {
    for (const char* text : typed) {
      SCOPED_TRACE(std::string(operation.name) + " with \"" + text + "\"");
      ScreenMachine m;
      WriteThreeRecords(m, operation.customers);
      m.Type(std::string(text) + "\r");
      m.Type("x");  // ends the message's pause
      operation.run(m.pc());
      // The last key taken is the x, so this copy still has the message up.
      const TextScreen& message = m.Seen().back();
      EXPECT_EQ(Cells(message, 13, 24, 34), "That Record Number Does Not Exist!");
      EXPECT_EQ(message.Get(13, 24).attr, 0x4E);  // yellow on red
      EXPECT_EQ(m.ShownCustomers(), std::vector<int>{});
      EXPECT_EQ(m.ShownSubscribers(), std::vector<int>{});
      EXPECT_TRUE(m.headless.keyboard.Empty());
    }
  }
}

TEST(RecordNumberPrompt, EmptyFilesAreCreatedAndHaveNoRecords) {
  for (const Operation& operation : kOperations) {
    SCOPED_TRACE(operation.name);
    ScreenMachine m;
    m.Type("1\rx");
    operation.run(m.pc());
    // Copied as the first key, the 1, was taken, so it shows the prompt still unanswered.
    const TextScreen& prompt = m.Seen().front();
    EXPECT_NE(prompt.RowText(13).find("Total Number of Records:  0"), std::string::npos);
    EXPECT_EQ(Cells(prompt, 15, 7, operation.prompt.size()), operation.prompt);
    EXPECT_EQ(Cells(m.Seen().back(), 13, 24, 34), "That Record Number Does Not Exist!");
    EXPECT_TRUE(m.pc().disk.Exists(operation.customers ? "customer.dat" : "sub.dat"));
  }
}

// The import stops at record 32,767 (tests/mailimport/submission_limits_test.cpp):
// the last record of a full database is browsed and edited as any other.
TEST(RecordNumberPrompt, TheLastRecordOfAFullDatabaseIsBrowsedAndEdited) {
  constexpr int kFull = 32767;
  const std::vector<CustomerRecord> full(kFull, MakeCustomer("a", "NO"));
  {
    ScreenMachine m;
    m.WriteCustomers(full);
    // N is taken on record 32767 and wraps to 1, where Q is taken.
    m.Type("32767\rNQ");
    BrowseCustomers(m.pc());
    EXPECT_EQ(m.ShownCustomers(), (std::vector<int>{kFull, 1}));
  }
  ScreenMachine m;
  m.WriteCustomers(full);
  m.Type("32767\rZ");
  m.Press(scan::kCtrlF10);
  m.Type("!");
  EditCustomerByNumber(m.pc());
  const std::vector<CustomerRecord> after = m.Customers();
  ASSERT_EQ(after.size(), static_cast<std::size_t>(kFull));
  EXPECT_NE(after.back().View(), full.back().View());
  // All records start out equal, so record 32766 can be compared with any of the originals; it
  // shows that the edit did not spill into the record before.
  EXPECT_EQ(after[kFull - 2].View(), full.back().View());
  EXPECT_TRUE(m.headless.keyboard.Empty());
}

}  // namespace
