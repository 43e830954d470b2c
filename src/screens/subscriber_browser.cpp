#include "screens/subscriber_browser.h"

#include <functional>

#include "pc/pc.h"
#include "screens/browse_loop.h"
#include "screens/record_dialogs.h"
#include "screens/search_text.h"
#include "screens/subscriber_record_step.h"
#include "ui/button_bar.h"
#include "ui/popup_window.h"
#include "ui/screen_effects.h"

namespace {
using SubscriberFilter = std::function<bool(const SubscriberRecord&)>;

// sub.dat stays open for the whole browse; each step reads the record it shows.
void BrowseSubscriberRecords(Pc& pc, BrowserState& state, RecordFile& file, const SubscriberFilter& filter) {
  SubscriberRecord record;
  const auto qualifies = [&](int recordNumber) {
    record = file.ReadAs<SubscriberRecord>(recordNumber);
    return filter(record);
  };
  BrowseQualifying(state, qualifies, [&](BrowserState& shown) {
    pc.screen.SetColors(Colour::kBlack, Colour::kBlack);
    SubscriberRecordStep(pc, shown, file, record);
  });
  file.Close();
  DrawQuitPressed(pc, SubscriberBar());
  pc.screen.SetColors(Colour::kBlack, Colour::kBlack);
}

void ShowTitle(Pc& pc, Colour foreground, int effect, std::string_view title) {
  pc.screen.SetColors(foreground, Colour::kBlack);
  WipeScreen(pc, effect, " ");
  CenterText(pc, title, 2, 1, 80);
}
}  // namespace

void BrowseSubscribers(Pc& pc) {
  BrowserState state;
  state.count = CountRecords(pc, kSubscriberFile, SubscriberRecord::kLength);
  const int start = AskRecordNumber(pc, state.count, "Enter Record Number to Begin: ");
  if (start < 1 || start > state.count) {
    pc.screen.SetColors(Colour::kWhite, Colour::kBlack);
    ShowNoSuchRecord(pc);
    return;
  }
  state.current = start;
  ShowTitle(pc, Colour::kLightCyan, 1, "Browsing Advertising Email Subscribers");
  RecordFile file(pc.disk, kSubscriberFile, SubscriberRecord::kLength);
  BrowseSubscriberRecords(pc, state, file, [](const SubscriberRecord&) { return true; });
}

void SearchSubscribers(Pc& pc) {
  const Keyword keyword(AskKeyword(pc, "Email Address and Categories Will Be Searched"));
  RecordFile file(pc.disk, kSubscriberFile, SubscriberRecord::kLength);
  BrowserState state;
  state.count = static_cast<int>(file.Count());
  const SubscriberFilter matches = [&keyword](const SubscriberRecord& record) {
    return keyword.In(SubscriberSearchText(record));
  };
  state.current = FirstQualifying(state.count, [&](int recordNumber) {
    return matches(file.ReadAs<SubscriberRecord>(recordNumber));
  });
  if (state.current == 0) {
    file.Close();
    ShowNotice(pc, kNotFound);
    return;
  }
  ShowTitle(pc, Colour::kYellow, 6, "Searching Advertising Email Subscribers");
  BrowseSubscriberRecords(pc, state, file, matches);
}
