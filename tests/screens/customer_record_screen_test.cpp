/*
 * Checks how a customer record is drawn, how its fields become editable texts and back, and how an
 * edit is saved or dropped. The drawing tests write the files first, then take a copy of the
 * 50-row screen through BrowseScreen and read cells from it by row and column, both counted from
 * 1. The editing tests go through EditSecond, which plays a key script on the second of three
 * records and returns the records before and after, the screens and the log.
 */
#include "screens/customer_record_screen.h"

#include <gtest/gtest.h>

#include "screens/customer_record_layout.h"
#include "screens/customer_record_texts.h"
#include "screens/customer_search.h"
#include "screens/screen_machine.h"
#include "support/screen_checks.h"

namespace {

// Returns a copy of the screen, so later drawing on the machine does not change what a test is
// looking at.
TextScreen BrowseScreen(ScreenMachine& m, int recordNumber) {
  CustomerRecordScreen(m.pc(), recordNumber, ScreenMode::Browse);
  return m.pc().screen;
}

TEST(CustomerRecordScreen, DateLabelAndDateFollowTheState) {
  struct Case {
    std::string validated;
    std::string adDays;
    // A Julian day number: 2450084 is 1 January 1996.
    std::int32_t entered;
    std::string label;
    std::string date;
  };
  const Case cases[] = {
      {"NO", "30", 2450084, "Entered:", "1/1/1996"},
      {"YES", "30", 2450084, "Expires:", "1/31/1996"},
      {"YES", "30    ", 2451544, "Expires:", "1/30/2000"},
      {"YES", "", 2450142, "Expires:", "2/28/1996"},  // no setting: the entry day
      {"no", "30", 2450084, "", "1/1/1996"},        // entry day, but no label
      {"DEL", "30", 2450084, "", ""},
      {"yes", "30", 2450084, "", ""},
  };
  // YES adds the days of the setting to the entry day: 2450084 + 30 is 1/31/1996, and 2451544, the
  // last day of 1999, becomes 1/30/2000. NO shows the entry day itself. Case matters here: "no"
  // keeps the date but loses its label, and "yes" shows neither, like DEL.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.validated);
    ScreenMachine m;
    m.WriteAdDays(c.adDays);
    m.WriteCustomers({MakeCustomer("x", c.validated, c.entered)});
    const TextScreen screen = BrowseScreen(m, 1);
    EXPECT_EQ(screen.Rows(), 50);
    // Eight blanks are expected where no label belongs, so leftovers of another label would be
    // noticed.
    EXPECT_EQ(Cells(screen, 33, 4, 8), c.label.empty() ? std::string(8, ' ') : c.label);
    // The date is padded to the 10 cells of its place, which catches stray characters behind a
    // short one.
    EXPECT_EQ(Cells(screen, 33, 26, 10), c.date + std::string(10 - c.date.size(), ' '));
    if (!c.date.empty()) {
      EXPECT_EQ(screen.Get(33, 26).attr, 0x7C);  // light red on grey
    }
  }
}

TEST(CustomerRecordScreen, MissingSettingsAreCreatedEmpty) {
  ScreenMachine m;
  m.WriteCustomers({MakeCustomer("x", "YES", 2450084)});
  const TextScreen screen = BrowseScreen(m, 1);
  // Without a setting no days are added, so the expiry date is the entry day.
  EXPECT_EQ(Cells(screen, 33, 26, 8), "1/1/1996");
  EXPECT_TRUE(m.pc().disk.Exists("config.dat"));
}

TEST(CustomerRecordScreen, WithoutCustomersNoFileIsReadOrCreated) {
  ScreenMachine m;
  BrowseScreen(m, 1);
  // Looking up missing settings creates config.dat, as the test above shows, so its absence means
  // they were not consulted.
  EXPECT_FALSE(m.pc().disk.Exists("config.dat"));
  EXPECT_FALSE(m.pc().disk.Exists("customer.dat"));
}

TEST(CustomerRecordScreen, BrowseShowsEveryFieldAtItsPlace) {
  ScreenMachine m;
  // Eleven records with other contents come first, so a wrong offset into the file shows, and the
  // number has two digits.
  std::vector<CustomerRecord> records(11, MakeCustomer("other", "NO"));
  records.push_back(MakeCustomer("twelve", "NO", 2450084));
  m.WriteCustomers(records);
  const TextScreen screen = BrowseScreen(m, 12);
  EXPECT_EQ(Cells(screen, 3, 3, 13), "Record #:  12");
  // The title starts 4 cells into the stretch read, at column 29.
  EXPECT_EQ(Cells(screen, 2, 25, 33).find("Tolvera Customer Database"), 4u);
  // Samples placed by hand: the city below, the day number as text.
  EXPECT_EQ(Cells(screen, 33, 47, 9), "twelve-7 ");
  EXPECT_EQ(Cells(screen, 9, 63, 5), "twelv");
  EXPECT_EQ(Cells(screen, 33, 14, 8), " 2450084");
  EXPECT_EQ(Cells(screen, 9, 52, 8), " State: ");
  EXPECT_EQ(Cells(screen, 36, 4, 16), " Email Address: ");
  // Every field's whole text in white on black.
  const auto texts = CustomerEditTexts(records.back());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Texts and fields share one order, so the same index gives a text and its place on the
    // screen.
    const EditedField& field = kCustomerEditFields[i];
    // The width is that of the text, so a field's padding blanks are compared as well.
    EXPECT_EQ(Cells(screen, field.row, field.column, static_cast<int>(texts[i].size())), texts[i]) << i;
    EXPECT_EQ(screen.Get(field.row, field.column).attr, 0x0F) << i;
  }
}

// The whole 50-row screen of a browsed record: the record's frame, every
// label box lit top-left and its value box lit bottom-right, the labels, the
// title, the number and the values.
TEST(CustomerRecordScreen, BrowsedRecordPicture) {
  ScreenMachine m;
  m.WriteCustomers({MakeCustomer("x", "NO")});
  ExpectGoldenScreen(BrowseScreen(m, 1), "customer_record_browse");
}

// Numbers typed with a fraction are rounded, halves to the even day: 2450090.5 gives 2450090 and
// 2450091.5 gives 2450092. Text that is no number gives 0, while a number outside the 32-bit range
// leaves the stored day as it was.
TEST(CustomerEditTexts, DayNumberIsDecimalTextAndRoundsBack) {
  CustomerRecord record = MakeCustomer("r", "NO", 2450084);
  auto texts = CustomerEditTexts(record);
  ASSERT_EQ(texts.size(), 22u);
  EXPECT_EQ(texts[kEnteredText], " 2450084");
  EXPECT_EQ(texts[3], record.Text(CustomerRecord::City));
  struct Case {
    const char* typed;
    std::int32_t stored;
  };
  const Case cases[] = {
      {"2450090", 2450090}, {" 2450090.5", 2450090}, {"2450091.5", 2450092}, {"-7", -7},
      {"abc", 0},           {"2147483647", 2147483647}, {"-2147483648", -2147483648},
      {"2147483648", 1234}, {"99999999999", 1234},      {"-2147483649", 1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CustomerRecord stored = record;
    // A day that differs from every parsed result, 0 included, so an untouched field can be told
    // from one set to 0.
    stored.SetInt32(CustomerRecord::Entered, 1234);
    texts[kEnteredText] = c.typed;
    StoreCustomerEditTexts(stored, texts);
    EXPECT_EQ(stored.Int32(CustomerRecord::Entered), c.stored);
  }
}

// Edit record 2 of three with `keys`, then a key that ends the closing pause.
struct Edited {
  std::vector<CustomerRecord> before;
  std::vector<CustomerRecord> after;
  // One screen for each key taken: 0 and 1 belong to the typed "2" and Enter, and the editor's
  // first key is at 2.
  std::vector<TextScreen> seen;
  int rowsAfter;
  std::string log;  // tolvera.log
};

// `keys` only queues its presses; nothing runs until EditCustomerByNumber is called, with the
// number before them and the key for the closing pause after them.
Edited EditSecond(const std::function<void(ScreenMachine&)>& keys) {
  ScreenMachine m;
  Edited result;
  result.before = {MakeCustomer("a", "NO"), MakeCustomer("b", "NO"), MakeCustomer("c", "YES")};
  m.WriteCustomers(result.before);
  m.Type("2\r");
  keys(m);
  m.Type("!");
  EditCustomerByNumber(m.pc());
  result.after = m.Customers();
  result.seen = m.Seen();
  result.rowsAfter = m.pc().screen.Rows();
  // The log exists only once something has been logged, so an edit without a save leaves this
  // string empty.
  if (std::filesystem::exists(m.dir / "tolvera.log")) result.log = m.FileBytes("tolvera.log");
  // A key left over would mean that the editor ended earlier than the script expected.
  EXPECT_TRUE(m.headless.keyboard.Empty());
  return result;
}

TEST(EditCustomerByNumber, DownFollowsTheEditorOrderAndSavesOnlyTypedFields) {
  const Edited edited = EditSecond([](ScreenMachine& m) {
    m.Press(scan::kDown);
    m.Press(scan::kDown);
    m.Type("X");  // Address
    m.Press(scan::kDown);
    m.Type("Y");  // City, below on row 33
    m.Press(scan::kDown);
    m.Type("Z");  // State, back on row 9
    m.Press(scan::kCtrlF10);
  });
  // The cursor when each key was taken: X in Address, Y in City, Z in State.
  const std::vector<TextScreen>& seen = edited.seen;
  // Two keys for the number, eight in the editor and one for the pause. X, Y and Z are therefore
  // at 4, 6 and 8, and the last screen, 10, is the one shown during the pause.
  ASSERT_EQ(seen.size(), 11u);
  const std::pair<int, int> places[] = {{4, 9}, {6, 33}, {8, 9}};
  for (const auto& [key, row] : places) {
    EXPECT_TRUE(seen[key].CursorVisible());
    EXPECT_EQ(seen[key].CursorRow(), row);
    EXPECT_EQ(seen[key].FocusRow(), row);
  }
  EXPECT_EQ(seen[6].CursorColumn(), 47);
  EXPECT_NE(seen[2].RowText(46).find("To Navigate Use Up & Down Arrow Keys.  [ESC] Aborts. [CTRL + F10] Saves."),
            std::string::npos);
  EXPECT_EQ(Cells(seen[10], 20, 38, 6), "SAVING");

  std::vector<CustomerRecord> expected = edited.before;
  // Typing replaces characters in place, so a single key changes the first one and leaves the rest
  // of the field alone.
  const auto overwriteFirst = [](CustomerRecord& record, Field field, char ch) {
    std::string text = record.Text(field);
    text[0] = ch;
    record.SetText(field, text);
  };
  overwriteFirst(expected[1], CustomerRecord::Address, 'X');
  overwriteFirst(expected[1], CustomerRecord::City, 'Y');
  overwriteFirst(expected[1], CustomerRecord::State, 'Z');
  ASSERT_EQ(edited.after.size(), 3u);
  // The whole records are compared, so a field that was only passed through must keep its bytes
  // too.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(edited.after[i].View(), expected[i].View()) << i;
  EXPECT_EQ(edited.rowsAfter, 25);
  EXPECT_EQ(edited.log, "2026-12-22 10:00:00 edit: record 2 \"" + expected[1].Trimmed(CustomerRecord::AdName) + "\"\n");
}

TEST(EditCustomerByNumber, EscapeWritesNothing) {
  const Edited edited = EditSecond([](ScreenMachine& m) {
    // Types into all 22 fields, the day number among them, so the edit has something to lose
    // everywhere when Escape comes.
    for (int field = 0; field < 22; ++field) {
      m.Type("QQQQ");
      m.Press(scan::kDown);
    }
    m.Type("\x1b");
  });
  EXPECT_EQ(Cells(edited.seen.back(), 20, 36, 8), "ABORTING");
  ASSERT_EQ(edited.after.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(edited.after[i].View(), edited.before[i].View()) << i;
  EXPECT_EQ(edited.rowsAfter, 25);
  EXPECT_EQ(edited.log, "");  // nothing was saved
}

TEST(EditCustomerByNumber, TypedDayNumberIsStored) {
  const Edited edited = EditSecond([](ScreenMachine& m) {
    // Page Down goes to the last of the 22 fields, so two steps up reach the 20th.
    m.Press(scan::kPageDown);
    for (int i = 0; i < 2; ++i) m.Press(scan::kUp);  // the day number, field 20
    // The leading blank lines the digits up with the old " 2450084", which they overwrite one by
    // one; the blanks at the end must not disturb the number.
    m.Type(" 2450100  ");
    m.Press(scan::kCtrlF10);
  });
  EXPECT_EQ(edited.after.at(1).Int32(CustomerRecord::Entered), 2450100);
}

}  // namespace
