#pragma once
// What a program's output looks like in xterm.js with its default theme:
// tests/browser/xterm_screen.js shows the bytes in headless Chromium and
// reports each cell with the colours the browser resolved.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "terminal/contrast.h"

struct XtermCell {
  std::string ch;                // UTF-8
  std::uint32_t fg = 0, bg = 0;  // 0xRRGGBB
};

class XtermScreen {
 public:
  // Empty when xterm.js could not be run (the failure is added to the test).
  static std::optional<XtermScreen> Show(const std::string& bytes, int rows, int columns,
                                         const std::filesystem::path& screenshot);
  const XtermCell& At(int row, int column) const { return cells_[(row - 1) * columns_ + (column - 1)]; }
  int Rows() const { return rows_; }

 private:
  int rows_ = 0, columns_ = 0;
  std::vector<XtermCell> cells_;
};

std::string RgbName(std::uint32_t rgb);  // "#rrggbb"

class PtyTerminal;

// One screen in xterm.js twice: as `pc` received it in 24-bit colour and as
// `fixed` did in 256, with screenshots NAME.24bit.png and NAME.256.png kept
// in the build directory (xterm-screens/). Nothing when either could not be
// shown (the failure is added to the test).
struct XtermScreens {
  XtermScreen in24Bits, in256;
};
std::optional<XtermScreens> ShowInXtermJs(const PtyTerminal& pc, const PtyTerminal& fixed, const std::string& name);

// One character cell: its PC colours, as libvterm read them from the program
// in 24-bit colour (where they are the PC's exactly), and the colours
// xterm.js resolved for the same cell of the same screen.
struct CellColours {
  int row = 0, column = 0;
  std::uint8_t ch = ' ';
  int pcFg = 0, pcBg = 0;
  std::uint32_t fg = 0, bg = 0;  // in xterm.js
};

// The cells from `first` to `last` of a row whose characters are text
// (ShowsAsText) and not hidden in their background's colour; a failure
// where `xterm` shows another character or `pc` a colour the PC has not.
std::vector<CellColours> TextCells(const PtyTerminal& pc, const XtermScreen& xterm, int row, int first = 1,
                                   int last = 0);
// Every such cell of the screen.
std::vector<CellColours> TextCells(const PtyTerminal& pc, const XtermScreen& xterm);
// Those of the first place where `pc` shows `text` (PC characters); none
// where it does not.
std::vector<CellColours> TextCellsOf(const PtyTerminal& pc, const XtermScreen& xterm, const std::string& text);

// Failures unless xterm.js showed the cell in the PC's own RGB.
void ExpectPcRgb(const CellColours& cell);
// Failures unless xterm.js showed the cell in the fixed colours its PC
// colours are sent as on a 256-colour terminal, reading at least 4.5:1:
// where the nearest fixed colours read, those (within a rounding of the
// PC's); else a foreground whose channels keep the PC colour's order.
void ExpectLegibleFixedColours(const CellColours& cell);
// One line for each pair of PC colours among `cells`: the pair's contrast
// on the PC and in the nearest fixed colours, the fixed colours sent, and
// the contrast xterm.js showed (the least of its cells), e.g.
//   15 on 7  VGA 2.32:1  nearest 231 on 248 2.38:1  sent 237 on 248, shown #3a3a3a on #a8a8a8 4.78:1
std::string DescribePairs(const std::vector<CellColours>& cells);
