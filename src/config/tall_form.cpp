#include "config/tall_form.h"

#include "data/record_file.h"
#include "pc/pc.h"
#include "ui/boxer.h"
#include "ui/popup_window.h"
#include "ui/screen_effects.h"

namespace {
constexpr int kFormGrey = 7, kLight = 15, kShade = 8, kDark = 0;
}

void OpenTallForm(Pc& pc) {
  pc.screen.SetColors(15, 0);
  WipeScreen(pc, 17, " ");
  pc.screen.SetMode(43);
}

void FinishTallForm(Pc& pc, EditOutcome outcome, std::string_view fileName, std::string_view record) {
  if (outcome == EditOutcome::Saved) {
    ShowWindow(pc, kSavingWindow);
    PauseSeconds(pc, 1);
    RecordFile file(pc.disk, fileName, record.size());
    file.WriteBytes(1, record);
    file.Close();
  } else {
    ShowWindow(pc, kAbortingWindow);
    PauseSeconds(pc, 2);
  }
  pc.screen.SetColors(15, 0);
  pc.screen.Clear();
  pc.screen.SetMode(25);
}

void DrawFrame(Pc& pc, const FormFrame& f) {
  auto draw = f.drawing == FormDrawing::Box ? DrawBox : DrawSlot;
  draw(pc, f.top, f.left, f.bottom, f.right, f.style, kFormGrey, kLight, kShade, kDark);
}

void WriteLabel(Pc& pc, const FormLabel& label) {
  pc.screen.SetColors(label.colour, kFormGrey);
  pc.screen.WriteAt(label.row, label.column, label.text);
}

void ShowWindow(Pc& pc, const FormWindow& w) {
  PopUpWindow(pc, w.top, w.left, w.bottom, w.right, w.foreground, w.background, 0, 0, w.shadow, w.explode, "");
  pc.screen.SetColors(w.textForeground, w.textBackground);
  if (w.centreRight > 0) {
    CenterText(pc, w.text, w.textRow, w.textLeft, w.centreRight);
  } else {
    pc.screen.WriteAt(w.textRow, w.textLeft, w.text);
  }
}
