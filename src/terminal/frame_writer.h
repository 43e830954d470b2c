#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/vga_palette.h"
#include "terminal/fixed_colours.h"
#include "terminal/glyph_set.h"

// What one terminal cell shows: a PC character byte in two colour numbers
// (blink already resolved to a phase).
struct Glyph {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Glyph&) const = default;
};

// The picture the terminal is to show at its top left, with the cursor.
// A frame of 0 rows stands for a terminal whose contents are unknown.
struct Frame {
  int rows = 0;
  int columns = 0;
  std::vector<Glyph> cells;  // row by row
  int cursorRow = 1;         // 1-based within the frame
  int cursorColumn = 1;
  bool cursorVisible = false;
  bool cursorBlock = false;  // else an underline

  Frame() = default;
  Frame(int rowCount, int columnCount) : rows(rowCount), columns(columnCount), cells(rowCount * columnCount) {}
  const Glyph& At(int row, int column) const { return cells[(row - 1) * columns + (column - 1)]; }
  Glyph& At(int row, int column) { return cells[(row - 1) * columns + (column - 1)]; }
  bool operator==(const Frame&) const = default;
};

struct TerminalKind {
  bool trueColor = false;           // 24-bit colour: the VGA palette itself
  bool synchronizedUpdate = false;  // mode 2026 brackets
  bool cursorShapes = false;        // DECSCUSR
  // 256: the fixed colours 16 to 255 (FixedColoursOf: the first sixteen
  // are the theme's, often far from the PC's: white on light grey became
  // white on near-white); 16: the ANSI bright colours; 8: bright as bold;
  // 0: no colours, a dark background shown plain (a bright character bold),
  // any other reversed, so that a highlight inside a menu still stands out.
  int colours = 16;
  // How the characters are written where the locale is not UTF-8; none:
  // as UTF-8.
  std::shared_ptr<const GlyphSet> glyphs = nullptr;
};

// What the terminal's own state is after the last bytes sent: where its
// cursor is and which colours it writes in (0 and -1 when not known).
struct Pen {
  int row = 0;
  int column = 0;
  int fg = -1;
  int bg = -1;
  bool operator==(const Pen&) const = default;
};

struct FrameBytes {
  std::string bytes;
  Pen pen;
};

// The bytes that turn a terminal showing `last` into one showing `next`:
// only changed cells, the shortest cursor moves, only the colour
// parameters that change. A `last` of another size repaints everything.
// Auto-wrap is expected to be off, so the last column never scrolls.
FrameBytes WriteFrame(const Frame& last, const Frame& next, Pen pen, const TerminalKind& kind);
// `bytes` as one synchronized update on a terminal that has them.
std::string Synchronized(const TerminalKind& kind, std::string bytes);

// SGR parameters for a PC colour number, or with 256 colours (and not 24
// bits) for a fixed colour's.
std::string ForegroundParameter(int colour, const TerminalKind& kind);
std::string BackgroundParameter(int colour, const TerminalKind& kind);

// PC colours 0-7 are ANSI colours 0,4,2,6,1,5,3,7 (blue and red swap places).
inline constexpr int kAnsiFromPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
