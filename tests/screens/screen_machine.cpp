/*
 * Prepares data files for screen tests and reads record numbers back from the screens seen. The
 * constructor puts a watching keyboard around the scripted one, so each key taken leaves a screen
 * copy, and the Shown functions turn those copies into lists of numbers.
 */
#include "screens/screen_machine.h"

#include <cstdlib>

#include "data/numbers.h"
#include "support/records.h"

ScreenMachine::ScreenMachine() {
  auto watching = std::make_unique<WatchingKeyboard>(std::move(headless.pc.keyboard), headless.pc.screen);
  // The raw pointer is taken before ownership moves to the machine; it stays valid as long as that
  // keyboard is not replaced.
  watcher = watching.get();
  headless.pc.keyboard = std::move(watching);
}

namespace {
// Rows and columns count from 1. A row without the label at that column gives 0, which callers
// read as "no record shown"; otherwise atoi skips blanks and stops at the first non-digit, so
// "Record #: 7 " gives 7.
int NumberAfter(const TextScreen& screen, int row, int column, std::string_view label) {
  const std::string text = screen.RowText(row).substr(static_cast<std::size_t>(column - 1));
  if (text.compare(0, label.size(), label) != 0) return 0;
  return std::atoi(text.c_str() + label.size());
}
}  // namespace

void ScreenMachine::WriteCustomers(const std::vector<CustomerRecord>& records) {
  WriteRecords(dir / kCustomerFile, records);
}
std::vector<CustomerRecord> ScreenMachine::Customers() { return ReadRecords<CustomerRecord>(dir / kCustomerFile); }
void ScreenMachine::WriteSubscribers(const std::vector<SubscriberRecord>& records) {
  WriteRecords(dir / kSubscriberFile, records);
}
std::vector<SubscriberRecord> ScreenMachine::Subscribers() {
  return ReadRecords<SubscriberRecord>(dir / kSubscriberFile);
}

void ScreenMachine::WriteAdDays(const std::string& adDays) {
  WriteConfig(dir.Path(), adDays);
}

std::vector<int> ScreenMachine::ShownCustomers() const {
  std::vector<int> shown;
  for (const TextScreen& screen : Seen()) {
    if (const int number = ShownCustomerNumber(screen)) shown.push_back(number);
  }
  return shown;
}

std::vector<int> ScreenMachine::ShownSubscribers() const {
  std::vector<int> shown;
  for (const TextScreen& screen : Seen()) {
    if (const int number = ShownSubscriberNumber(screen)) shown.push_back(number);
  }
  return shown;
}

int ShownCustomerNumber(const TextScreen& screen) {
  // The customer record screen has 50 rows, so prompts and notices on 25 rows give 0.
  return screen.Rows() == 50 ? NumberAfter(screen, 3, 3, "Record #: ") : 0;
}

int ShownSubscriberNumber(const TextScreen& screen) { return NumberAfter(screen, 4, 2, "Record #       :"); }

std::string Cells(const TextScreen& screen, int row, int column, int length) {
  return screen.RowText(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
}

CustomerRecord MakeCustomer(const std::string& tag, const std::string& validated, std::int32_t entered) {
  CustomerRecord record;
  int i = 0;
  for (const Field field : CustomerRecord::kFields) {
    record.SetText(field, tag + "-" + std::to_string(++i));
  }
  // These two are set after the loop because it has already put tagged text such as "a-1" into
  // each listed field.
  record.SetText(CustomerRecord::Validated, validated);
  record.SetInt32(CustomerRecord::Entered, entered);
  return record;
}
