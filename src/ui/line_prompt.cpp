/*
 * Reads a line key by key; the input column is always start plus the line's length, so echo,
 * erasing and cursor stay in step.
 */
#include "ui/line_prompt.h"

#include "pc/pc.h"

namespace {
constexpr char kEnter = 13;
constexpr char kBackspace = 8;
constexpr unsigned char kDelete = 127;
}  // namespace

std::string ReadPromptLine(Pc& pc, int row, int column, std::string_view prompt, int lastColumn) {
  TextScreen& screen = pc.screen;
  screen.WriteAt(row, column, prompt);
  const int start = screen.CursorColumn();
  std::string line;
  for (;;) {
    screen.Move(row, start + static_cast<int>(line.size()), true);
    const Key key = WaitKey(pc);
    if (key.size() != 1) continue;  // extended keys type nothing
    const char ch = key[0];
    if (ch == kEnter) break;
    if (ch == kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      // The character is removed first, so the shortened length gives the column to blank.
      screen.WriteAt(row, start + static_cast<int>(line.size()), " ");
      continue;
    }
    // Where char is signed, codes from 128 up would be negative and fail the test against 32.
    const auto code = static_cast<unsigned char>(ch);
    if (code < 32 || code == kDelete) continue;
    // With start 10 and lastColumn 12, three characters fit; a fourth would need column 13.
    if (start + static_cast<int>(line.size()) > lastColumn) continue;
    screen.WriteAt(row, start + static_cast<int>(line.size()), std::string_view(&ch, 1));
    line += ch;
  }
  screen.ShowCursor(false);
  return line;
}
