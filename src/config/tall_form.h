#pragma once
#include <string_view>

#include "pc/vga_palette.h"
#include "ui/boxer.h"
#include "ui/field_editor.h"
#include "ui/popup_window.h"

struct Pc;

// What the two configuration editors share: the 43-row screen they open
// and close, their boxes and slots, and their title and key-help windows.

// A box or slot of a form, in the form palette.
struct FormFrame {
  enum Drawing { kBox, kSlot } drawing;
  BoxArea area;
  BoxStyle boxStyle = BoxStyle::kPlainLine;
  SlotStyle slotStyle = SlotStyle::kBlack;
};
constexpr FormFrame BoxFrame(BoxArea area, BoxStyle style) {
  return {FormFrame::kBox, area, style};
}
constexpr FormFrame SlotFrame(BoxArea area, SlotStyle style) {
  return {FormFrame::kSlot, area, BoxStyle::kPlainLine, style};
}

// A text written in one colour on the form's grey.
struct FormLabel {
  std::string_view text;
  int row, column;
  Colour colour;
};

// A pop-up window and the text written after it, on the window's
// background: centred between textLeft and centreRight when centreRight > 0,
// otherwise at (textRow, textLeft).
struct FormWindow {
  Window window;
  std::string_view text;
  Colour textColour;
  int textRow, textLeft, centreRight = 0;
};

inline constexpr std::string_view kKeyHelp = "Up - Down Arrow Keys and ENTER to Move. ESC Aborts. CTRL-F10 Saves";

// The key-help line in black on green, three rows from `top` across the form.
constexpr FormWindow KeyHelpWindow(int top, ShadowKind shadow, Colour shadowColour) {
  return {.window = {.top = top,
                     .left = 3,
                     .bottom = top + 2,
                     .right = 76,
                     .foreground = Colour::kLightGreen,
                     .background = Colour::kGreen,
                     .shadow = shadow,
                     .shadowColour = shadowColour,
                     .explode = ExplodeMode::kStepsOfThree},
          .text = kKeyHelp,
          .textColour = Colour::kBlack,
          .textRow = top + 1,
          .textLeft = 4,
          .centreRight = 75};
}

// Wipes the 25-row screen white on black and switches to 43 rows.
void OpenTallForm(Pc& pc);
// Ends the form (ui/form_finish.h); when it was saved, `record` is written
// as record 1 of `fileName`.
void FinishTallForm(Pc& pc, EditOutcome outcome, std::string_view fileName, std::string_view record);
void DrawFrame(Pc& pc, const FormFrame& frame);
void WriteLabel(Pc& pc, const FormLabel& label);
void ShowWindow(Pc& pc, const FormWindow& window);
