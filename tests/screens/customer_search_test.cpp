/*
 * Checks which customers a keyword picks, first on the text built from one record and then through
 * the search screen. The screen tests write the customer file and queue the keyword, Enter and
 * command letters before calling SearchCustomers, which takes the keys as it runs. What was shown
 * is read afterwards from the screen copies kept per key, so a record counts once for each key
 * taken while it stood.
 */
#include "screens/customer_search.h"

#include <gtest/gtest.h>

#include "screens/screen_machine.h"
#include "screens/search_text.h"

namespace {

// Fields not set here keep MakeCustomer's values, such as "z-3", so a keyword can aim at the field
// next to the name.
CustomerRecord Named(const std::string& name, const std::string& city = "Springfield") {
  CustomerRecord record = MakeCustomer("z", "NO");
  record.SetText(CustomerRecord::AdName, name);
  record.SetText(CustomerRecord::City, city);
  return record;
}

TEST(CustomerSearchText, HoldsTheSearchedFieldsWhole) {
  const CustomerRecord record = MakeCustomer("t", "NO");
  const std::string text = CustomerSearchText(record);
  // 125 characters of fixed-width fields plus one blank after each of the six.
  ASSERT_EQ(text.size(), 131u);
  EXPECT_EQ(text, record.Text(CustomerRecord::AdName) + " " + record.Text(CustomerRecord::Email) + " " +
                      record.Text(CustomerRecord::City) + " " + record.Text(CustomerRecord::State) + " " +
                      record.Text(CustomerRecord::Zip) + " " + record.Text(CustomerRecord::Phone) + " ");
}

TEST(CustomerSearchText, KeywordMatching) {
  // Thirty characters fill the name field, so "WW", the single separating blank and the next
  // field's "z-3" adjoin. A short name is padded, which puts more than one blank before "z-3".
  const std::string fullName(30, 'W');
  struct Case {
    const char* name;
    std::string adName;
    std::string keyword;
    bool matches;
  };
  const Case cases[] = {
      {"lower case keyword, capitals stored", "ACME BOATS", "acme", true},
      {"capitals keyword, lower case stored", "acme boats", "BOATS", true},
      {"empty keyword", "anything", "", true},
      {"keyword not trimmed", "ACME", "ACME ", true},
      {"blank inside the keyword meets padding, not the next field", "ACME", "ACME Z-3", false},
      {"a full-width field meets the next one over one blank", fullName, "WW z-3", true},
      {"not there", "ACME", "boat", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Keyword(c.keyword).In(CustomerSearchText(Named(c.adName))), c.matches);
  }
}

TEST(SearchCustomers, StepsOnlyThroughMatchesWrappingBothWays) {
  ScreenMachine m;
  m.WriteCustomers({Named("one"), Named("Boat two"), Named("three"), Named("four"), Named("fifth BOAT"), Named("six")});
  // Records 2 and 5 match. N goes from 2 to 5 and wraps to 2, P wraps back to 5, and Q is taken
  // there.
  m.Type("boat\rNNPQ");
  SearchCustomers(m.pc());
  EXPECT_EQ(m.ShownCustomers(), (std::vector<int>{2, 5, 2, 5}));
  EXPECT_NE(m.Seen().front().RowText(13).find("Name, Email Address, City, State, Zip and Phone Will Be Searched"),
            std::string::npos);
  EXPECT_EQ(m.pc().screen.Rows(), 25);
}

TEST(SearchCustomers, ActionsWorkOnTheShownMatch) {
  ScreenMachine m;
  m.WriteCustomers({Named("one"), Named("Boat two"), Named("three")});
  // With a single match N comes back to record 2, so the four command keys are all taken there. D
  // follows V, so "DEL" is the mark that stays.
  m.Type("BOAT\rVDNQ");
  SearchCustomers(m.pc());
  EXPECT_EQ(m.ShownCustomers(), (std::vector<int>{2, 2, 2, 2}));
  EXPECT_EQ(m.Customers()[1].Text(CustomerRecord::Validated), "DEL");
  EXPECT_EQ(m.FileBytes("update.dat"), " 2\r\n");
}

TEST(SearchCustomers, EmptyKeywordStepsThroughEverything) {
  ScreenMachine m;
  m.WriteCustomers({Named("one"), Named("two"), Named("three")});
  m.Type("\rNNNQ");
  SearchCustomers(m.pc());
  EXPECT_EQ(m.ShownCustomers(), (std::vector<int>{1, 2, 3, 1}));
}

TEST(SearchCustomers, NoMatchGivesANotice) {
  // The first round writes no customer file, the second one without a match; both must end in the
  // same notice, which takes the "x".
  for (const bool empty : {true, false}) {
    ScreenMachine m;
    if (!empty) m.WriteCustomers({Named("one"), Named("two")});
    m.Type("zebra\rx");
    SearchCustomers(m.pc());
    EXPECT_NE(m.Seen().back().RowText(14).find("The Search Word That You Entered Was Not Found."), std::string::npos);
    EXPECT_EQ(m.ShownCustomers(), std::vector<int>{});
    EXPECT_TRUE(m.headless.keyboard.Empty());
  }
}

}  // namespace
