#include "screens/record_dialogs.h"

#include "data/numbers.h"
#include "data/record_file.h"
#include "pc/pc.h"
#include "ui/line_prompt.h"
#include "ui/popup_window.h"
#include "ui/screen_effects.h"

namespace {
// The dialog window over the middle of the screen; input stops at its border.
constexpr int kDialogLeft = 5, kDialogRight = 75;
constexpr int kPromptRow = 15, kPromptColumn = 7;

// The message windows of the record screens: light red on red, a grey
// shadow, grown from the middle.
void MessageWindow(Pc& pc, int top, int left, int bottom, int right) {
  PopUpWindow(pc, {.top = top,
                   .left = left,
                   .bottom = bottom,
                   .right = right,
                   .foreground = Colour::kLightRed,
                   .background = Colour::kRed,
                   .shadow = ShadowKind::kGrey,
                   .explode = ExplodeMode::kStepsOfThree});
}

void OpenDialog(Pc& pc) {
  MessageWindow(pc, 12, kDialogLeft, 16, kDialogRight);
}

std::string ReadDialogLine(Pc& pc, std::string_view prompt) {
  pc.screen.SetColors(Colour::kWhite, Colour::kRed);
  return ReadPromptLine(pc, kPromptRow, kPromptColumn, prompt, kDialogRight - 1);
}
}  // namespace

int CountRecords(Pc& pc, std::string_view fileName, std::size_t recordLength) {
  RecordFile file(pc.disk, fileName, recordLength, OpenFor::Reading);
  const long count = file.Count();
  file.Close();
  return static_cast<int>(count);
}

int AskRecordNumber(Pc& pc, int count, std::string_view prompt) {
  OpenDialog(pc);
  // The caption must follow OpenDialog, which would otherwise draw the window over it. No colours
  // are set here, so it takes those in force after the window is drawn.
  CenterText(pc, "Total Number of Records: " + NumberText(count), 13, kDialogLeft, kDialogRight);
  return TypedRecordNumber(ReadDialogLine(pc, prompt));
}

std::string AskKeyword(Pc& pc, std::string_view heading) {
  OpenDialog(pc);
  CenterText(pc, heading, 13, kDialogLeft, kDialogRight);
  return ReadDialogLine(pc, "Enter Search Keyword: ");
}

void ShowNoSuchRecord(Pc& pc) {
  WipeScreen(pc, 11, " ");
  MessageWindow(pc, 11, 15, 15, 65);
  pc.screen.SetColors(Colour::kYellow, Colour::kRed);
  CenterText(pc, "That Record Number Does Not Exist!", 13, 5, 75);
  PauseSeconds(pc, 4);
}

void ShowNotice(Pc& pc, std::string_view text) {
  pc.screen.Clear();
  MessageWindow(pc, 13, 5, 15, 75);
  CenterText(pc, text, 14, 5, 75);
  PauseSeconds(pc, 4);
  pc.screen.SetColors(Colour::kWhite, Colour::kBlack);
}
