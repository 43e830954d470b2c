/*
 * Decides which rows of the text screen a terminal shows and turns them into a frame. NextView
 * places the view from the focus and the operator's scrolling, with ScrollTop doing the following;
 * the resulting top row then selects the cells that ComposeFrame copies and ShowsBlinking
 * searches. RowsToAskFor separately works out whether the window itself should change its height.
 * Rows and columns count from 1 throughout, while the cell array counts from 0.
 */
#include "terminal/terminal_view.h"

#include <algorithm>
#include <string>

// With 50 screen rows and 25 in view, a focus on row 30 moves top from 1 to 30 - 25 + 1 = 6. A
// focus back on row 5 lies above that and fits the first 25 rows, so top returns to 1. The final
// clamp keeps the view from running past row 50: top is at most 26.
int ScrollTop(int top, int focusRow, int screenRows, int viewRows) {
  if (viewRows >= screenRows) return 1;
  if (focusRow < top) top = focusRow <= viewRows ? 1 : focusRow;
  if (focusRow > top + viewRows - 1) top = focusRow - viewRows + 1;
  return std::clamp(top, 1, screenRows - viewRows + 1);
}

ViewFollow NextView(const ViewFollow& view, const ViewEvents& events) {
  const int lastTop = std::max(1, events.screenRows - events.viewRows + 1);
  ViewFollow next = view;
  // Scrolling is handled first and returns, so it wins over a focus change or key reported in the
  // same events. The focus and row count noted here are what later calls compare against to end
  // the scrolled state.
  if (events.scrollRows != 0 && events.viewRows < events.screenRows) {
    next.top = std::clamp(view.top + events.scrollRows, 1, lastTop);
    next.scrolled = true;
    next.focusWhenScrolled = events.focusRow;
    next.rowsWhenScrolled = events.screenRows;
    return next;
  }
  // Ending the scrolled state clears the flag but keeps the old top, so ScrollTop moves on from
  // where the operator left the view.
  if (next.scrolled && (events.focusRow != next.focusWhenScrolled || events.screenRows != next.rowsWhenScrolled ||
                        (events.keyTyped && events.cursorVisible)))
    next = ViewFollow{view.top};
  // A scrolled view is clamped again because the terminal may have grown since, which lowers the
  // last possible top.
  next.top = next.scrolled ? std::clamp(view.top, 1, lastTop)
                           : ScrollTop(view.top, events.focusRow, events.screenRows, events.viewRows);
  return next;
}

ViewMove ViewMoveForKey(const DecodedKey& key) {
  // Extended keys are a zero byte followed by a scan code; anything else cannot move the view.
  if (key.key.size() != 2 || key.key[0] != '\0') return ViewMove::kNone;
  // Through unsigned char, codes above 127 stay positive and can match the table.
  const int code = static_cast<unsigned char>(key.key[1]);
  // clang-format off
  static constexpr struct { int modifiers, code; ViewMove move; } kKeys[] = {
      {DecodedKey::kShift, scan::kUp, ViewMove::kRowUp},     {DecodedKey::kShift, scan::kDown, ViewMove::kRowDown},
      {DecodedKey::kShift, scan::kPageUp, ViewMove::kPageUp}, {DecodedKey::kShift, scan::kPageDown, ViewMove::kPageDown},
      {DecodedKey::kShift, scan::kHome, ViewMove::kTop},      {DecodedKey::kShift, scan::kEnd, ViewMove::kBottom},
      {DecodedKey::kAlt, scan::kAltUp, ViewMove::kRowUp},     {DecodedKey::kAlt, scan::kAltDown, ViewMove::kRowDown},
      {DecodedKey::kAlt, scan::kAltPageUp, ViewMove::kPageUp}, {DecodedKey::kAlt, scan::kAltPageDown, ViewMove::kPageDown},
  };
  // clang-format on
  for (const auto& entry : kKeys)
    if (key.modifiers == entry.modifiers && code == entry.code) return entry.move;
  return ViewMove::kNone;
}

// A 25-row terminal asked to show 50 rows stores found = 25 and asks for 50. When a 25-row screen
// returns and the terminal has 50 rows, back is 25 and that is asked for. A repeated `wanted` asks
// nothing.
std::optional<int> RowsToAskFor(WindowRows& window, int wanted, int terminalRows) {
  if (wanted == window.wanted) return std::nullopt;
  window.wanted = wanted;
  if (wanted > terminalRows) {
    if (window.found == 0) window.found = terminalRows;
    return wanted;
  }
  const int back = std::max(wanted, window.found);
  // Without an earlier request to grow there is nothing to give back, and a terminal already at or
  // below the target is left alone.
  if (window.found == 0 || terminalRows <= back) return std::nullopt;
  return back;
}

Frame ComposeFrame(const TextScreen& screen, int terminalRows, const ViewState& view) {
  const int rows = std::min(terminalRows, screen.Rows());
  Frame frame(rows, TextScreen::kColumns);
  const auto& cells = screen.Cells();
  for (int row = 1; row <= rows; ++row) {
    // The caller must keep top + rows - 1 within the screen, as the cell index is not checked
    // here.
    const int screenRow = view.top + row - 1;
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const Cell cell = cells[(screenRow - 1) * TextScreen::kColumns + (column - 1)];
      // The attribute holds the foreground in bits 0-3, the background in bits 4-6 and blinking in
      // bit 7: 0x9E is foreground 14 on background 1, blinking.
      Glyph glyph{cell.ch, static_cast<std::uint8_t>(cell.attr & 15), static_cast<std::uint8_t>((cell.attr >> 4) & 7)};
      // In the hidden phase the character takes its background's colour, so the cell keeps its
      // place and colour.
      if ((cell.attr & 0x80) && !view.blinkVisible) glyph.fg = glyph.bg;
      frame.At(row, column) = glyph;
    }
  }
  // With top at 6, a cursor on screen row 30 lands on frame row 25; outside the view it is hidden
  // and parked at 1, 1.
  const int cursorRow = screen.CursorRow() - view.top + 1;
  frame.cursorVisible = screen.CursorVisible() && cursorRow >= 1 && cursorRow <= rows;
  frame.cursorRow = frame.cursorVisible ? cursorRow : 1;
  frame.cursorColumn = frame.cursorVisible ? screen.CursorColumn() : 1;
  frame.cursorBlock = screen.CursorStartLine() <= 4;
  return frame;
}

bool ShowsBlinking(const TextScreen& screen, int top, int rows) {
  const auto& cells = screen.Cells();
  const auto first = cells.begin() + (top - 1) * TextScreen::kColumns;
  return std::any_of(first, first + rows * TextScreen::kColumns, [](const Cell& cell) { return cell.attr & 0x80; });
}

bool TerminalTooSmall(int terminalRows, int terminalColumns) {
  return terminalRows < kFewestRows || terminalColumns < TextScreen::kColumns;
}

Frame TooSmallFrame(int terminalRows, int terminalColumns) {
  // At least one row and column keep the frame usable when the reported size is zero; text that
  // does not fit is cut off.
  Frame frame(std::max(terminalRows, 1), std::max(terminalColumns, 1));
  const std::string lines[] = {
      "This program needs a terminal",
      "of at least 80 columns and " + std::to_string(kFewestRows) + " rows;",
      "this one has " + std::to_string(terminalColumns) + " x " + std::to_string(terminalRows) + ".",
      "Make the window bigger or the",
      "font smaller, and it goes on.",
  };
  int row = 1;
  for (const std::string& line : lines) {
    if (row > frame.rows) break;
    for (int column = 1; column <= frame.columns && column <= static_cast<int>(line.size()); ++column)
      frame.At(row, column).ch = static_cast<std::uint8_t>(line[column - 1]);
    ++row;
  }
  return frame;
}
