#pragma once
#include "terminal/frame_writer.h"
#include "pc/text_screen.h"

// How the video memory is laid onto a terminal: the screen at the top left,
// scrolled when the terminal has fewer rows than the text mode.
struct ViewState {
  int top = 1;               // first screen row shown
  bool blinkVisible = true;  // phase of blinking characters
  bool operator==(const ViewState&) const = default;
};

// The first screen row to show so that `focusRow` stays in view, moving the
// view no more than needed from `top`.
int ScrollTop(int top, int focusRow, int screenRows, int viewRows);

// The frame for a terminal of `terminalRows` rows (at least 25) and 80 or
// more columns.
Frame ComposeFrame(const TextScreen& screen, int terminalRows, const ViewState& view);

// Whether rows top .. top + rows - 1 hold a blinking character.
bool ShowsBlinking(const TextScreen& screen, int top, int rows);

// A terminal smaller than 80 x 25 shows only a request to make it bigger.
Frame TooSmallFrame(int terminalRows, int terminalColumns);
bool TerminalTooSmall(int terminalRows, int terminalColumns);
