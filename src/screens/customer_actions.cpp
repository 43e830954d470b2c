/*
 * Runs one step of browsing customers: reads a choice from the bar, moves the current record or
 * acts on it, and leaves the key in the state for the calling loop. Deleting and validating are
 * also written to the activity log.
 */
#include "screens/customer_actions.h"

#include "data/activity_log.h"
#include "data/julian_day.h"
#include "data/layouts.h"
#include "data/new_ads_list.h"
#include "pc/pc.h"
#include "screens/customer_file.h"
#include "screens/print_screen.h"
#include "ui/button_bar.h"

namespace {
void LogCustomerStep(Pc& pc, std::string_view step, int recordNumber, const CustomerRecord& record) {
  LogActivity(pc, step, NamedRecord(recordNumber, record.Text(CustomerRecord::AdName)));
}

void DeleteCustomer(Pc& pc, int recordNumber) {
  CustomerRecord record = ReadCustomer(pc, recordNumber);
  // Deletion is only a mark in the validation field; the record keeps its place, so other record
  // numbers stay valid.
  record.SetText(CustomerRecord::Validated, kDeletedMark);
  WriteCustomer(pc, recordNumber, record);
  LogCustomerStep(pc, "delete", recordNumber, record);
}

void ValidateCustomer(Pc& pc, int recordNumber) {
  ValidateAd(pc.disk, recordNumber, static_cast<std::int32_t>(TodayJulianDay(pc)));
  LogCustomerStep(pc, "validate", recordNumber, ReadCustomer(pc, recordNumber));
}
}  // namespace

void CustomerRecordActions(Pc& pc, BrowserState& state) {
  state.lastKey = ButtonBarChoice(pc, CustomerBar());
  // Changes the current record only for N and P, so the actions below still work on the record
  // shown.
  MoveByLastKey(state);
  if (state.lastKey == "D") {
    DeleteCustomer(pc, state.current);
  } else if (state.lastKey == "V") {
    ValidateCustomer(pc, state.current);
  } else if (state.lastKey == "T") {
    PrintScreen(pc);
  }
}
