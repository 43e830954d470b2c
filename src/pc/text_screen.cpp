/*
 * Keeps the text screen as an array of cells, with the colours, cursor and mode that decide how
 * the next text lands in it. Write builds one attribute from the current colours and advances the
 * cursor; Put and Poke change cells directly and leave the cursor alone. Changes to cells, cursor
 * or mode are made under a ScreenEdit, which notes them after its unlock, so another thread can
 * follow them through LockedCopy.
 */
#include "pc/text_screen.h"

#include <algorithm>

void TextScreen::SetMode(int rows) {
  const ScreenEdit edit(guard_);
  rows_ = (rows == 43 || rows == 50) ? rows : 25;
  Clear();
}

// The colours are not shown, so no change is noted; they are set under the
// lock because a copy takes them with the cells.
void TextScreen::SetColors(Colour foreground, Colour background, Blink blink) {
  std::lock_guard lock(guard_.Mutex());
  SetForeground(foreground, blink);
  // Three bits keep bit 7 of the attribute free for blinking: light red, 12, is taken as red, 4.
  background_ = NumberOf(background) & 7;
}

// Foreground numbers 16 to 31 are the colours blinking, as BASIC numbers them.
void TextScreen::SetForeground(Colour foreground, Blink blink) {
  std::lock_guard lock(guard_.Mutex());
  foreground_ = NumberOf(foreground) + (blink == Blink::kBlinking ? 16 : 0);
}

std::uint8_t TextScreen::Attribute() const {
  // Blinking yellow on blue is foreground 30 and background 1: 14 | 16 gives 0x1E, and the blink
  // bit makes it 0x9E.
  int attr = (foreground_ & 15) | (background_ << 4);
  if (foreground_ & 16) attr |= 0x80;
  return static_cast<std::uint8_t>(attr);
}

void TextScreen::Move(int row, int column) {
  const ScreenEdit edit(guard_);
  cursorRow_ = std::clamp(row, 1, kMaxRows);
  cursorColumn_ = std::clamp(column, 1, kColumns);
  focusRow_ = cursorRow_;
}

void TextScreen::Move(int row, int column, bool cursorVisible) {
  const ScreenEdit edit(guard_);
  // The inner Move locks the same mutex again, which works only because it is recursive.
  Move(row, column);
  cursorVisible_ = cursorVisible;
}

void TextScreen::ShowCursor(bool visible) {
  const ScreenEdit edit(guard_);
  cursorVisible_ = visible;
}

void TextScreen::SetCursorShape(int startLine, int endLine) {
  const ScreenEdit edit(guard_);
  cursorStart_ = startLine;
  cursorEnd_ = endLine;
}

void TextScreen::Write(std::string_view text) {
  const ScreenEdit edit(guard_);
  const std::uint8_t attr = Attribute();
  for (unsigned char ch : text) {
    cells_[(cursorRow_ - 1) * kColumns + (cursorColumn_ - 1)] = Cell{ch, attr};
    // Taken before the cursor wraps, so the focus stays on the row that got the character.
    focusRow_ = cursorRow_;
    // At the end of the mode's last row the cursor stays put, so further characters overwrite that
    // cell.
    if (cursorColumn_ < kColumns) {
      ++cursorColumn_;
    } else if (cursorRow_ < rows_) {
      cursorColumn_ = 1;
      ++cursorRow_;
    }
  }
}

void TextScreen::WriteLine(std::string_view text) {
  const ScreenEdit edit(guard_);
  Write(text);
  cursorColumn_ = 1;
  if (cursorRow_ < rows_) ++cursorRow_;
}

void TextScreen::Clear() {
  const ScreenEdit edit(guard_);
  const Cell blank{' ', Attribute()};
  // All 50 rows are filled, whatever the mode, in the current colours.
  std::fill(cells_.begin(), cells_.end(), blank);
  cursorRow_ = 1;
  cursorColumn_ = 1;
  focusRow_ = 1;
}

Cell TextScreen::Get(int row, int column) const {
  if (row < 1 || row > kMaxRows || column < 1 || column > kColumns) return Cell{};
  return cells_[(row - 1) * kColumns + (column - 1)];
}

void TextScreen::Put(int row, int column, Cell cell) {
  const ScreenEdit edit(guard_);
  if (row < 1 || row > kMaxRows || column < 1 || column > kColumns) return;
  cells_[(row - 1) * kColumns + (column - 1)] = cell;
}

std::uint8_t TextScreen::Peek(int offset) const {
  if (offset < 0 || offset >= kColumns * kMaxRows * 2) return 0;
  // Offset 163 falls in cell 81, row 2 column 2, and being odd names its attribute.
  const Cell& cell = cells_[offset / 2];
  return offset % 2 ? cell.attr : cell.ch;
}

void TextScreen::Poke(int offset, std::uint8_t value) {
  const ScreenEdit edit(guard_);
  if (offset < 0 || offset >= kColumns * kMaxRows * 2) return;
  Cell& cell = cells_[offset / 2];
  (offset % 2 ? cell.attr : cell.ch) = value;
}

TextScreen TextScreen::LockedCopy() const {
  std::lock_guard lock(guard_.Mutex());
  return *this;
}

std::string TextScreen::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) text += static_cast<char>(Get(row, column).ch);
  return text;
}

int CellForeground(const TextScreen& screen, int row, int column) {
  const int attr = screen.Get(row, column).attr;
  if (attr & 0x80) return ((attr - 128) % 16) + 16;
  return attr & 15;
}
