/*
 * Puts a 43-row form on the screen and ends it. OpenTallForm comes first, because it sets the mode
 * and colours that the frames, labels and windows are then drawn over.
 */
#include "config/tall_form.h"

#include "data/record_file.h"
#include "pc/pc.h"
#include "ui/form_finish.h"
#include "ui/screen_effects.h"

void OpenTallForm(Pc& pc) {
  pc.screen.SetColors(Colour::kWhite, Colour::kBlack);
  WipeScreen(pc, 17, " ");
  pc.screen.SetMode(43);
}

void FinishTallForm(Pc& pc, EditOutcome outcome, std::string_view fileName, std::string_view record) {
  FinishForm(pc, outcome, [&] {
    // The length of `record` doubles as the file's record length, so the caller must pass the
    // complete fixed-length record, trailing blanks included.
    RecordFile file(pc.disk, fileName, record.size());
    file.WriteBytes(1, record);
    file.Close();
  });
}

void DrawFrame(Pc& pc, const FormFrame& f) {
  if (f.drawing == FormFrame::kBox) {
    DrawBox(pc, f.area, f.boxStyle, kFormColours);
  } else {
    DrawSlot(pc, f.area, f.slotStyle, kFormColours);
  }
}

void WriteLabel(Pc& pc, const FormLabel& label) {
  pc.screen.SetColors(label.colour, kFormColours.background);
  pc.screen.WriteAt(label.row, label.column, label.text);
}

void ShowWindow(Pc& pc, const FormWindow& w) {
  PopUpWindow(pc, w.window);
  pc.screen.SetColors(w.textColour, w.window.background);
  if (w.centreRight > 0) {
    CenterText(pc, w.text, w.textRow, w.textLeft, w.centreRight);
  } else {
    pc.screen.WriteAt(w.textRow, w.textLeft, w.text);
  }
}
