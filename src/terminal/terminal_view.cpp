#include "terminal/terminal_view.h"

#include <algorithm>
#include <string>

int ScrollTop(int top, int focusRow, int screenRows, int viewRows) {
  if (viewRows >= screenRows) return 1;
  if (focusRow < top) top = focusRow;
  if (focusRow > top + viewRows - 1) top = focusRow - viewRows + 1;
  return std::clamp(top, 1, screenRows - viewRows + 1);
}

Frame ComposeFrame(const TextScreen& screen, int terminalRows, const ViewState& view) {
  const int rows = std::min(terminalRows, screen.Rows());
  Frame frame(rows, TextScreen::kColumns);
  const auto& cells = screen.Cells();
  for (int row = 1; row <= rows; ++row) {
    const int screenRow = view.top + row - 1;
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const Cell cell = cells[(screenRow - 1) * TextScreen::kColumns + (column - 1)];
      Glyph glyph{cell.ch, static_cast<std::uint8_t>(cell.attr & 15), static_cast<std::uint8_t>((cell.attr >> 4) & 7)};
      if ((cell.attr & 0x80) && !view.blinkVisible) glyph.fg = glyph.bg;
      frame.At(row, column) = glyph;
    }
  }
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
  return terminalRows < 25 || terminalColumns < TextScreen::kColumns;
}

Frame TooSmallFrame(int terminalRows, int terminalColumns) {
  Frame frame(std::max(terminalRows, 1), std::max(terminalColumns, 1));
  const std::string lines[] = {
      "This program needs a terminal",
      "of at least 80 columns and 25 rows.",
      "This one has " + std::to_string(terminalColumns) + " x " + std::to_string(terminalRows) + ".",
      "Please make the window bigger.",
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
