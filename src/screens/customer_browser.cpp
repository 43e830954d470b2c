#include "screens/customer_browser.h"

#include "data/layouts.h"
#include "pc/pc.h"
#include "screens/browse_loop.h"
#include "screens/customer_actions.h"
#include "screens/customer_file.h"
#include "screens/customer_record_screen.h"
#include "screens/record_dialogs.h"
#include "ui/button_bar.h"

void BrowseCustomerRecords(Pc& pc, BrowserState& state, const std::function<bool(int record)>& qualifies) {
  BrowseQualifying(state, qualifies, [&pc](BrowserState& shown) {
    CustomerRecordScreen(pc, shown.current, ScreenMode::Browse);
    CustomerRecordActions(pc, shown);
  });
  DrawQuitPressed(pc, CustomerBar());
  pc.screen.SetColors(Colour::kWhite, Colour::kBlack);
  pc.screen.SetMode(25);
}

void BrowseCustomers(Pc& pc) {
  BrowserState state;
  state.count = CountRecords(pc, kCustomerFile, CustomerRecord::kLength);
  const int start = AskRecordNumber(pc, state.count, "Enter Record Number to Begin: ");
  // An empty file has count 0, so every answer is refused here.
  if (start < 1 || start > state.count) {
    ShowNoSuchRecord(pc);
    return;
  }
  state.current = start;
  BrowseCustomerRecords(pc, state, [](int) { return true; });
}

void BrowseUnvalidatedCustomers(Pc& pc) {
  // One open file for the whole browse: the disk drops its read cache when
  // the record screen or the actions write through files of their own.
  RecordFile customers(pc.disk, kCustomerFile, CustomerRecord::kLength, OpenFor::Reading);
  BrowserState state;
  state.count = static_cast<int>(customers.Count());
  // A record waits for the operator while its state contains "NO".
  const auto unvalidated = [&customers](int record) {
    return customers.ReadAs<CustomerRecord>(record).UpperTrimmedText(CustomerRecord::Validated).find(kValidatedNo) !=
           std::string::npos;
  };
  state.current = FirstQualifying(state.count, unvalidated);
  if (state.current == 0) {
    ShowNotice(pc, "There are no Unvalidated Entries Found.");
    return;
  }
  BrowseCustomerRecords(pc, state, unvalidated);
}
