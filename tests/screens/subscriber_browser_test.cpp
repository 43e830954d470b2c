/*
 * Checks browsing, deleting, printing and searching of subscriber records by whole key scripts.
 * Each script starts with the answer to the prompt, a record number or a search word, and Enter;
 * the letters after it act on the record shown. ShownSubscribers() then lists one number for each
 * key taken on a record screen. Deletion writes DEL over the address and leaves the record in the
 * file, so the record numbers hold.
 */
#include "screens/subscriber_browser.h"

#include <gtest/gtest.h>

#include "screens/screen_machine.h"
#include "screens/search_text.h"

namespace {

// Records 1 and 3 are in category Boats, while record 4 has the word only in its address, followed
// by a dot; the category search below relies on that.
std::vector<SubscriberRecord> FourSubscribers() {
  return {Subscription("ann@example.com", "Boats"), Subscription("bob@example.com", "Cars"),
          Subscription("cy@example.com", "Boats"), Subscription("dee@boats.org", "Pets")};
}

TEST(BrowseSubscribers, StepsThroughEveryRecordWrappingBothWays) {
  struct Case {
    std::string start;
    std::string keys;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {"4", "NQ", {4, 1}},
      {"1", "PQ", {1, 4}},
      {"2", "NNNNPPQ", {2, 3, 4, 1, 2, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start + c.keys);
    ScreenMachine m;
    m.WriteSubscribers(FourSubscribers());
    m.Type(c.start + "\r" + c.keys);
    BrowseSubscribers(m.pc());
    // In the third case N is taken on 2, 3, 4 and 1, P on 2 and 1, and Q on 4, so both wraps are
    // crossed.
    EXPECT_EQ(m.ShownSubscribers(), c.shown);
  }
}

TEST(BrowseSubscribers, ShowsTheSubscriptionAndLeavesWithQuitPressed) {
  ScreenMachine m;
  std::vector<SubscriberRecord> records(6, Subscription("x@y", "Misc"));
  records.push_back(Subscription("seven@example.com", "Boats"));
  m.WriteSubscribers(records);
  m.Type("7\rQ");
  BrowseSubscribers(m.pc());
  const TextScreen& shown = m.Seen().back();
  EXPECT_EQ(Cells(shown, 4, 2, 19), "Record #       : 7 ");
  // The label has 17 characters and the field its full 30, which puts the value at column 19.
  EXPECT_EQ(Cells(shown, 6, 2, 47), "Email Address  : " + records[6].Text(SubscriberRecord::Email));
  EXPECT_EQ(Cells(shown, 8, 2, 47), "Category       : " + records[6].Text(SubscriberRecord::Category));
  EXPECT_EQ(shown.Get(4, 2).attr, 0x07);
  EXPECT_EQ(shown.Get(6, 19).attr, 0x0F);
  EXPECT_NE(shown.RowText(2).find("Browsing Advertising Email Subscribers"), std::string::npos);
  // Quit stands pressed one column to the right of its raised place.
  const TextScreen& left = m.pc().screen;
  EXPECT_EQ(Cells(left, 20, 49, 6), " Quit ");
  EXPECT_EQ(Cells(shown, 20, 48, 6), " Quit ");
}

TEST(BrowseSubscribers, DeleteShowsTheRecordAgainWithDel) {
  ScreenMachine m;
  const auto before = FourSubscribers();
  m.WriteSubscribers(before);
  m.Type("2\rDNQ");
  BrowseSubscribers(m.pc());
  EXPECT_EQ(m.ShownSubscribers(), (std::vector<int>{2, 2, 3}));
  // The keys are 2, Enter, D, N and Q, so index 3 is the screen at N, after the deletion.
  EXPECT_EQ(Cells(m.Seen()[3], 6, 19, 30), "DEL" + std::string(27, ' '));
  const auto after = m.Subscribers();
  ASSERT_EQ(after.size(), 4u);
  SubscriberRecord expected = before[1];
  expected.SetText(SubscriberRecord::Email, "DEL");
  EXPECT_EQ(after[1].View(), expected.View());
  for (const int i : {0, 2, 3}) EXPECT_EQ(after[i].View(), before[i].View());
  EXPECT_EQ(m.FileBytes("tolvera.log"), "2026-12-22 10:00:00 delete subscription: record 2 \"" +
                                            before[1].Trimmed(SubscriberRecord::Email) + "\" to " +
                                            before[1].Trimmed(SubscriberRecord::Category) + "\n");
}

TEST(BrowseSubscribers, PrintSendsTheRowsThenAFormFeed) {
  ScreenMachine m;
  m.WriteSubscribers(FourSubscribers());
  m.Type("3\rTQ");
  BrowseSubscribers(m.pc());
  const std::string& printed = m.headless.printer.printed;
  // Each of the 25 rows is 80 characters with CR and LF, so row r and column c lie at (r - 1) * 82
  // + c - 1; the form feed is the one byte more.
  ASSERT_EQ(printed.size(), 25u * 82u + 1u);
  EXPECT_EQ(printed.back(), '\f');
  EXPECT_EQ(printed.substr(3 * 82 + 1, 19), "Record #       : 3 ");
  // prinT pressed where its raised button stood, one column on.
  EXPECT_EQ(printed.substr(19 * 82 + 57, 7), " prinT ");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(printed.substr(row * 82 - 2, 2), "\r\n");
}

TEST(SearchSubscribers, CategoryKeywordFindsEveryoneInIt) {
  ScreenMachine m;
  m.WriteSubscribers(FourSubscribers());
  // The blank after the word keeps boats.org of record 4 out, and capitals match small letters. P
  // from record 1 wraps to the last match, 3, not to record 4.
  m.Type("BOATS \rNNPQ");
  SearchSubscribers(m.pc());
  EXPECT_EQ(m.ShownSubscribers(), (std::vector<int>{1, 3, 1, 3}));
  EXPECT_NE(m.Seen().front().RowText(13).find("Email Address and Categories Will Be Searched"), std::string::npos);
  EXPECT_NE(m.Seen().back().RowText(2).find("Searching Advertising Email Subscribers"), std::string::npos);
}

TEST(SearchSubscribers, DeletingEveryMatchMovesOnThenEnds) {
  ScreenMachine m;
  m.WriteSubscribers({Subscription("ann@foo.com", "Boats"), Subscription("bob@bar.com", "Cars"),
                      Subscription("cy@foo.com", "Boats"), Subscription("dee@bar.org", "Pets")});
  m.Type("FOO\rPDD");  // 1 and 3 match by their addresses only
  SearchSubscribers(m.pc());
  // P wraps from 1 to 3, the first D moves on to 1, and the second leaves no match, so the search
  // ends without Q.
  EXPECT_EQ(m.ShownSubscribers(), (std::vector<int>{1, 3, 1}));
  EXPECT_TRUE(m.headless.keyboard.Empty());
  const auto after = m.Subscribers();
  EXPECT_EQ(after[0].Trimmed(SubscriberRecord::Email), "DEL");
  EXPECT_EQ(after[2].Trimmed(SubscriberRecord::Email), "DEL");
  EXPECT_EQ(after[1].Trimmed(SubscriberRecord::Email), "bob@bar.com");
  EXPECT_EQ(Cells(m.pc().screen, 20, 49, 6), " Quit ");
}

TEST(SearchSubscribers, NoMatchGivesANotice) {
  ScreenMachine m;
  m.WriteSubscribers(FourSubscribers());
  m.Type("zebra\rx");
  SearchSubscribers(m.pc());
  EXPECT_NE(m.Seen().back().RowText(14).find("The Search Word That You Entered Was Not Found."), std::string::npos);
  EXPECT_TRUE(m.headless.keyboard.Empty());
}

TEST(SubscriberSearchText, AddressAndCategoryWhole) {
  const SubscriberRecord record = Subscription("a@b", "Boats");
  // Each field keeps its full width of 30 and gets a blank after it, so a word typed with a
  // closing blank can match even at the end of a full field.
  EXPECT_EQ(SubscriberSearchText(record), "a@b" + std::string(27, ' ') + " Boats" + std::string(25, ' ') + " ");
}

}  // namespace
