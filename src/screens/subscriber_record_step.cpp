#include "screens/subscriber_record_step.h"

#include <string>

#include "data/activity_log.h"
#include "data/numbers.h"
#include "data/text_rules.h"
#include "pc/pc.h"
#include "screens/print_screen.h"
#include "ui/button_bar.h"

namespace {
void ShowLine(Pc& pc, int row, std::string_view label, std::string_view value) {
  pc.screen.SetColors(Colour::kLightGrey, Colour::kBlack);
  pc.screen.WriteAt(row, 2, label);
  pc.screen.SetColors(Colour::kWhite, Colour::kBlack);
  pc.screen.Write(value);
}
}  // namespace

void SubscriberRecordStep(Pc& pc, BrowserState& state, RecordFile& file, const SubscriberRecord& record) {
  for (const int row : {4, 6, 8}) {
    pc.screen.WriteAt(row, 2, std::string(56, ' '));
  }
  ShowLine(pc, 4, "Record #       :", NumberText(state.current));
  ShowLine(pc, 6, "Email Address  : ", record.Text(SubscriberRecord::Email));
  ShowLine(pc, 8, "Category       : ", record.Text(SubscriberRecord::Category));
  state.lastKey = ButtonBarChoice(pc, SubscriberBar());
  MoveByLastKey(state);
  if (state.lastKey == "D") {
    auto stored = file.ReadAs<SubscriberRecord>(state.current);
    stored.SetText(SubscriberRecord::Email, kDeletedMark);
    file.Write(state.current, stored);
    LogActivity(pc, "delete subscription",
                NamedRecord(state.current, record.Text(SubscriberRecord::Email)) + " to " +
                    TrimRight(record.Text(SubscriberRecord::Category)));
  } else if (state.lastKey == "T") {
    PrintScreen(pc);
  }
}
