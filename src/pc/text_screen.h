#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/screen_changes.h"
#include "pc/vga_palette.h"

// Whether the characters written next blink.
enum class Blink { kSteady, kBlinking };

// The PC's colour text screen: video memory of 80 columns by up to 50 rows of
// (character, attribute) cells, plus the BIOS-level text state. Drawing code
// writes cells here; a backend presents them, perhaps from a thread of its
// own (through TellChangesTo and LockedCopy).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kMaxRows = 50;

  TextScreen() { SetMode(25); }

  int Rows() const { return rows_; }
  // 25, 43 or 50 rows; clears the screen like the BIOS mode set.
  void SetMode(int rows);

  // Backgrounds are the first eight colours; a bright one is taken dark.
  void SetColors(Colour foreground, Colour background, Blink blink = Blink::kSteady);
  void SetForeground(Colour foreground, Blink blink = Blink::kSteady);
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  std::uint8_t Attribute() const;

  void Move(int row, int column);
  void Move(int row, int column, bool cursorVisible);
  void ShowCursor(bool visible);
  // Cursor shape as scan lines of the 8-line cell (6-7 underline, 4-7 half block).
  void SetCursorShape(int startLine, int endLine);
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorStartLine() const { return cursorStart_; }
  int CursorEndLine() const { return cursorEnd_; }

  // Writes CP437 bytes at the cursor in the current colours. Text wraps at
  // column 80; the screen never scrolls.
  void Write(std::string_view text);
  void WriteLine(std::string_view text);  // then column 1 of the next row
  void WriteAt(int row, int column, std::string_view text) {
    Move(row, column);
    Write(text);
  }
  void Clear();

  Cell Get(int row, int column) const;
  void Put(int row, int column, Cell cell);
  // Direct video memory access: offset (row-1)*160 + (column-1)*2.
  std::uint8_t Peek(int offset) const;
  void Poke(int offset, std::uint8_t value);

  // The row where the program last wrote or awaits input; a terminal smaller
  // than the screen keeps this row in view.
  int FocusRow() const { return cursorVisible_ ? cursorRow_ : focusRow_; }

  // The characters of one row as CP437 bytes, for printing and tests.
  std::string RowText(int row) const;
  // The whole video memory, row by row, for presenting it fast.
  const std::array<Cell, kColumns * kMaxRows>& Cells() const { return cells_; }

  // Every later change of what a presenter shows (cells, mode, cursor) is
  // noted there.
  void TellChangesTo(ScreenChanges* changes) { guard_.TellChangesTo(changes); }
  // A consistent copy, taken under the lock while another thread may write.
  TextScreen LockedCopy() const;

 private:
  std::array<Cell, kColumns * kMaxRows> cells_{};
  int rows_ = 25;
  int foreground_ = 7;
  int background_ = 0;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = true;
  int cursorStart_ = 6;
  int cursorEnd_ = 7;
  int focusRow_ = 1;
  ScreenGuard guard_;
};

// The colour number of a cell's character: bits 0-3, plus 16 when blinking.
int CellForeground(const TextScreen& screen, int row, int column);
