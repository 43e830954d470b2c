#pragma once
#include <optional>

#include "pc/text_screen.h"
#include "terminal/frame_writer.h"
#include "terminal/key_decoder.h"

// How the video memory is laid onto a terminal: the screen at the top left,
// scrolled when the terminal has fewer rows than the text mode.
struct ViewState {
  int top = 1;               // first screen row shown
  bool blinkVisible = true;  // phase of blinking characters
  bool operator==(const ViewState&) const = default;
};

// The first screen row to show so that `focusRow` stays in view: the top
// of the screen when the focus fits there, so that a form opens with its
// title, else moving the view no more than needed from `top`.
int ScrollTop(int top, int focusRow, int screenRows, int viewRows);

// Where the view of a screen taller than the terminal stands. It follows
// the focus (the row where input is awaited) until the operator scrolls
// it; then it stays where the operator put it until the focus moves to
// another row, the screen changes its mode, or a key is typed while the
// cursor shows (typing into a field out of sight brings it back).
struct ViewFollow {
  int top = 1;
  bool scrolled = false;  // by the operator, away from the focus
  int focusWhenScrolled = 0;
  int rowsWhenScrolled = 0;
  bool operator==(const ViewFollow&) const = default;
};

// What happened since the view was last placed.
struct ViewEvents {
  int focusRow = 1;
  bool cursorVisible = false;
  int screenRows = 25;
  int viewRows = 25;
  int scrollRows = 0;  // asked for by the operator: negative towards the top
  bool keyTyped = false;
};

ViewFollow NextView(const ViewFollow& view, const ViewEvents& events);

// The keys that move the view of a tall screen: Shift with Up, Down, PgUp
// and PgDn, and the same with Alt for terminals that keep the shifted ones
// for their scrollback (xterm.js and other browser terminals); Shift+Home
// and Shift+End to the top and the bottom. The PC codes the shifted keys as
// the plain ones and no operation reads the Alt ones.
enum class ViewMove { kNone, kRowUp, kRowDown, kPageUp, kPageDown, kTop, kBottom };
ViewMove ViewMoveForKey(const DecodedKey& key);

// What the window-size requests (xterm's) have been: the window grows for a
// screen taller than itself and is asked back once a smaller one returns,
// never below the rows it had before the first request.
struct WindowRows {
  int found = 0;   // rows before the first request; 0 while none was made
  int wanted = 0;  // rows the screen shown last needed
};
// The rows to ask for as a screen of `wanted` rows is shown, if any;
// decided once each time what is shown needs another number of rows, so
// an operator's own resizing is not undone.
std::optional<int> RowsToAskFor(WindowRows& window, int wanted, int terminalRows);

// The frame for a terminal of `terminalRows` rows and 80 or more columns.
Frame ComposeFrame(const TextScreen& screen, int terminalRows, const ViewState& view);

// Whether rows top .. top + rows - 1 hold a blinking character.
bool ShowsBlinking(const TextScreen& screen, int top, int rows);

// Fewer rows than this, or fewer than 80 columns, and the program cannot be
// worked: the terminal shows only a request to make it bigger. From this
// many rows up a screen taller than the terminal is shown through the view.
inline constexpr int kFewestRows = 20;
Frame TooSmallFrame(int terminalRows, int terminalColumns);
bool TerminalTooSmall(int terminalRows, int terminalColumns);
