#pragma once
#include <string_view>

#include "ui/field_editor.h"

struct Pc;

// What the two configuration editors share: the 43-row screen they open
// and close, their boxes and slots, and their message windows.

enum class FormDrawing { Box, Slot };

// A box or slot of a form, drawn with background 7, E1 15, E2 8, E3 0.
struct FormFrame {
  FormDrawing drawing;
  int top, left, bottom, right, style;
};

// A text written in one colour on the form's grey.
struct FormLabel {
  std::string_view text;
  int row, column, colour;
};

// A pop-up window (layout 0, border style 0, no title) and the text
// written after it: centred between two columns when centreRight > 0,
// otherwise at (textRow, textLeft).
struct FormWindow {
  int top, left, bottom, right, foreground, background, shadow, explode;
  std::string_view text;
  int textForeground, textBackground, textRow, textLeft, centreRight = 0;
};

inline constexpr std::string_view kKeyHelp = "Up - Down Arrow Keys and ENTER to Move. ESC Aborts. CTRL-F10 Saves";
inline constexpr FormWindow kSavingWindow{19, 37, 21, 44, 10, 2, 16, 2, "SAVING", 15, 2, 20, 38};
inline constexpr FormWindow kAbortingWindow{19, 35, 21, 44, 12, 4, 16, 2, "ABORTING", 12, 4, 20, 36};

// Wipes the 25-row screen white on black and switches to 43 rows.
void OpenTallForm(Pc& pc);
// Saved: shows SAVING, pauses a second and writes `record` as record 1 of
// `fileName`. Aborted: shows ABORTING and pauses two seconds. A key ends
// either pause. Then clears the screen white on black, back on 25 rows.
void FinishTallForm(Pc& pc, EditOutcome outcome, std::string_view fileName, std::string_view record);
void DrawFrame(Pc& pc, const FormFrame& frame);
void WriteLabel(Pc& pc, const FormLabel& label);
void ShowWindow(Pc& pc, const FormWindow& window);
