#include "screens/customer_record_screen.h"

#include "data/numbers.h"
#include "pc/pc.h"
#include "screens/customer_file.h"
#include "screens/customer_record_layout.h"
#include "screens/customer_record_texts.h"
#include "ui/boxer.h"
#include "ui/field_editor.h"
#include "ui/popup_window.h"

namespace {
constexpr int kBoxBackground = 7, kLight = 15, kShade = 8, kDark = 0;

void Box(Pc& pc, const BoxArea& area, int style) {
  DrawBox(pc, area.top, area.left, area.bottom, area.right, style, kBoxBackground, kLight, kShade, kDark);
}

void WriteAt(Pc& pc, int row, int column, int foreground, int background, std::string_view text) {
  pc.screen.SetColors(foreground, background);
  pc.screen.WriteAt(row, column, text);
}

void DrawLabelledBoxes(Pc& pc, const CustomerRecord& record) {
  const std::string dateLabel = DateLabel(record);
  for (std::size_t i = 0; i < kCustomerBoxes.size(); ++i) {
    const LabelledBox& box = kCustomerBoxes[i];
    const std::string_view label = i == kDatePair ? std::string_view(dateLabel) : box.label;
    if (label.empty()) continue;
    Box(pc, box.labelBox, 1);
    Box(pc, box.valueBox, 2);
    WriteAt(pc, box.labelRow, box.labelColumn, 10, kBoxBackground, label);
  }
}

void DrawScreen(Pc& pc, int recordNumber, const CustomerRecord& record, const ConfigRecord& config) {
  pc.screen.SetColors(15, 0);
  pc.screen.SetMode(50);
  Box(pc, {2, 1, 42, 80}, 3);
  DrawLabelledBoxes(pc, record);
  PopUpWindow(pc, 44, 1, 50, 80, 9, 1, 0, -1, -1, 0, "");
  PopUpWindow(pc, 1, 25, 3, 57, 13, 5, 0, 16, 16, 0, "");
  pc.screen.SetColors(15, 5);
  CenterText(pc, "Tolvera Customer Database", 2, 25, 57);
  WriteAt(pc, 3, 3, 9, kBoxBackground, "Record #: " + NumberText(recordNumber));
  if (const auto day = ShownDay(record, config)) {
    WriteAt(pc, kDateRow, kDateColumn, 12, kBoxBackground, FormatJulianDay(*day));
  }
}

void EditRecord(Pc& pc, int recordNumber, CustomerRecord record, std::vector<std::string> texts) {
  pc.screen.SetColors(14, 1);
  CenterText(pc, "To Navigate Use Up & Down Arrow Keys.  [ESC] Aborts. [CTRL + F10] Saves.", 46, 1, 80);
  std::vector<FormField> fields;
  for (const EditedField& edited : kCustomerEditFields) fields.push_back({edited.row, edited.column, edited.length});
  const EditOutcome outcome = EditFields(pc, fields, texts, 15, 0);
  StoreCustomerEditTexts(record, texts);
  if (outcome == EditOutcome::Saved) {
    PopUpWindow(pc, 19, 37, 21, 44, 10, 2, 0, 0, 16, 2, "");
    WriteAt(pc, 20, 38, 15, 2, "SAVING");
    PauseSeconds(pc, 1);
    WriteCustomer(pc, recordNumber, record);
  } else {
    PopUpWindow(pc, 19, 35, 21, 44, 12, 4, 0, 0, 16, 2, "");
    WriteAt(pc, 20, 36, 12, 4, "ABORTING");
    PauseSeconds(pc, 2);
  }
  pc.screen.SetColors(15, 0);
  pc.screen.Clear();
  pc.screen.SetMode(25);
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
    WriteAt(pc, kCustomerEditFields[i].row, kCustomerEditFields[i].column, 15, 0, texts[i]);
  }
}
