#include "screens/customer_search.h"

#include "pc/pc.h"
#include "screens/browse_loop.h"
#include "screens/customer_browser.h"
#include "screens/customer_file.h"
#include "screens/customer_record_screen.h"
#include "screens/record_dialogs.h"
#include "screens/search_text.h"

void SearchCustomers(Pc& pc) {
  const Keyword keyword(AskKeyword(pc, "Name, Email Address, City, State, Zip and Phone Will Be Searched"));
  // One open file for the whole search: the disk drops its read cache when
  // the record screen or the actions write through files of their own.
  RecordFile customers(pc.disk, kCustomerFile, CustomerRecord::kLength, OpenFor::Reading);
  BrowserState state;
  state.count = static_cast<int>(customers.Count());
  const auto matches = [&customers, &keyword](int recordNumber) {
    return keyword.In(CustomerSearchText(customers.ReadAs<CustomerRecord>(recordNumber)));
  };
  state.current = FirstQualifying(state.count, matches);
  if (state.current == 0) {
    ShowNotice(pc, kNotFound);
    return;
  }
  BrowseCustomerRecords(pc, state, matches);
}

void EditCustomerByNumber(Pc& pc) {
  const int count = CountRecords(pc, kCustomerFile, CustomerRecord::kLength);
  const int recordNumber = AskRecordNumber(pc, count, "Enter Record # To Edit: ");
  // With an empty file the count is 0 and no number passes. The 0 that AskRecordNumber gives for
  // unusable text is refused here too.
  if (recordNumber < 1 || recordNumber > count) {
    ShowNoSuchRecord(pc);
    return;
  }
  CustomerRecordScreen(pc, recordNumber, ScreenMode::Edit);
}
