#include "screens/customer_record_screen.h"

#include "data/activity_log.h"
#include "data/numbers.h"
#include "pc/pc.h"
#include "screens/customer_file.h"
#include "screens/customer_record_layout.h"
#include "screens/customer_record_texts.h"
#include "ui/boxer.h"
#include "ui/field_editor.h"
#include "ui/form_finish.h"
#include "ui/popup_window.h"

namespace {

void Box(Pc& pc, const BoxArea& area, BoxStyle style) {
  DrawBox(pc, area, style, kFormColours);
}

void WriteAt(Pc& pc, int row, int column, Colour foreground, Colour background, std::string_view text) {
  pc.screen.SetColors(foreground, background);
  pc.screen.WriteAt(row, column, text);
}

void DrawLabelledBoxes(Pc& pc, const CustomerRecord& record) {
  const std::string dateLabel = DateLabel(record);
  for (std::size_t i = 0; i < kCustomerBoxes.size(); ++i) {
    const LabelledBox& box = kCustomerBoxes[i];
    const std::string_view label = i == kDatePair ? std::string_view(dateLabel) : box.label;
    if (label.empty()) continue;
    Box(pc, box.labelBox, BoxStyle::kRaisedLines);
    Box(pc, box.valueBox, BoxStyle::kSunkenLines);
    WriteAt(pc, box.labelRow, box.labelColumn, Colour::kLightGreen, kFormColours.background, label);
  }
}

void DrawScreen(Pc& pc, int recordNumber, const CustomerRecord& record, const ConfigRecord& config) {
  pc.screen.SetColors(Colour::kWhite, Colour::kBlack);
  pc.screen.SetMode(50);
  Box(pc, {2, 1, 42, 80}, BoxStyle::kRaisedBlocks);
  DrawLabelledBoxes(pc, record);
  PopUpWindow(
      pc,
      {.top = 44, .left = 1, .bottom = 50, .right = 80, .foreground = Colour::kLightBlue, .background = Colour::kBlue});
  PopUpWindow(pc, {.top = 1,
                   .left = 25,
                   .bottom = 3,
                   .right = 57,
                   .foreground = Colour::kLightMagenta,
                   .background = Colour::kMagenta,
                   .shadow = ShadowKind::kGrey});
  pc.screen.SetColors(Colour::kWhite, Colour::kMagenta);
  CenterText(pc, "Tolvera Customer Database", 2, 25, 57);
  WriteAt(pc, 3, 3, Colour::kLightBlue, kFormColours.background, "Record #: " + NumberText(recordNumber));
  if (const auto day = ShownDay(record, config)) {
    WriteAt(pc, kDateRow, kDateColumn, Colour::kLightRed, kFormColours.background, FormatJulianDay(*day));
  }
}

void EditRecord(Pc& pc, int recordNumber, CustomerRecord record, std::vector<std::string> texts) {
  pc.screen.SetColors(Colour::kYellow, Colour::kBlue);
  CenterText(pc, "To Navigate Use Up & Down Arrow Keys.  [ESC] Aborts. [CTRL + F10] Saves.", 46, 1, 80);
  std::vector<FormField> fields;
  for (const EditedField& edited : kCustomerEditFields) fields.push_back({edited.row, edited.column, edited.length});
  const EditOutcome outcome = EditFields(pc, fields, texts, Colour::kWhite, Colour::kBlack);
  StoreCustomerEditTexts(record, texts);
  FinishForm(pc, outcome, [&] {
    WriteCustomer(pc, recordNumber, record);
    LogActivity(pc, "edit", NamedRecord(recordNumber, record.Text(CustomerRecord::AdName)));
  });
}
}  // namespace

void CustomerRecordScreen(Pc& pc, int recordNumber, ScreenMode mode) {
  // Without customer.dat nothing is read, and config.dat is not created either.
  const bool stored = pc.disk.Exists(kCustomerFile);
  const CustomerRecord record = stored ? ReadCustomer(pc, recordNumber) : CustomerRecord{};
  const ConfigRecord config = stored ? ReadConfig(pc.disk) : ConfigRecord{};
  DrawScreen(pc, recordNumber, record, config);
  std::vector<std::string> texts = CustomerEditTexts(record);
  if (mode == ScreenMode::Edit) {
    EditRecord(pc, recordNumber, record, std::move(texts));
    return;
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    WriteAt(pc, kCustomerEditFields[i].row, kCustomerEditFields[i].column, Colour::kWhite, Colour::kBlack, texts[i]);
  }
}
