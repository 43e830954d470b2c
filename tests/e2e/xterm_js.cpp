/*
 * Replays the bytes a program wrote to its terminal through a node script, reads the script's
 * tab-separated report into a grid of cells, and joins that grid with the PC colours libvterm read
 * from the 24-bit run. ShowInXtermJs makes the two grids, TextCells and TextCellsOf do the
 * joining, and the Expect functions and DescribePairs work on the joined cells alone. The PC
 * colours come from `pc` for the 256-colour grid too, so both terminals have to show the same
 * screen; a differing character is reported as a test failure.
 */
#include "e2e/xterm_js.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "data/text_lines.h"
#include "e2e/pty_terminal.h"
#include "pc/cp437.h"
#include "pc/vga_palette.h"
#include "support/processes.h"
#include "support/test_support.h"
#include "terminal/fixed_colours.h"

namespace fs = std::filesystem;

namespace {

fs::path ScriptDirectory() {
  return fs::path(TOLVERA_SOURCE_DIR) / "tests" / "browser";
}

// Starts with one empty field, and each tab opens another, so empty fields keep their place: a
// cell line with no character still splits into six.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char ch : line) {
    if (ch == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += ch;
    }
  }
  return fields;
}

// A name that is not "#" and six characters counts as black, the same value as "#000000".
std::uint32_t ParseRgb(const std::string& name) {
  return name.size() == 7 && name[0] == '#' ? static_cast<std::uint32_t>(std::stoul(name.substr(1), nullptr, 16)) : 0;
}

}  // namespace

std::optional<XtermScreen> XtermScreen::Show(const std::string& bytes, int rows, int columns,
                                             const fs::path& screenshot) {
  if (!fs::exists(ScriptDirectory() / "node_modules" / "@xterm" / "xterm")) {
    ADD_FAILURE() << "@xterm/xterm is not installed: run npm ci in " << ScriptDirectory();
    return std::nullopt;
  }
  TempDir dir;
  WriteFileBytes(dir / "output.bin", bytes);
  if (!screenshot.empty()) fs::create_directories(screenshot.parent_path());
  // An empty screenshot path leaves the script's last argument out. Its error output is joined to
  // the report so that a failed run can be quoted in the test failure.
  const Ran ran =
      RunShell("node " + ShellQuoted(ScriptDirectory() / "xterm_screen.js") + " " + ShellQuoted(dir / "output.bin") +
               " " + std::to_string(rows) + " " + std::to_string(columns) + " " +
               (screenshot.empty() ? "" : ShellQuoted(screenshot)) + " 2>&1");
  if (ran.status != 0) {
    ADD_FAILURE() << "xterm_screen.js failed:\n" << ran.output;
    return std::nullopt;
  }
  XtermScreen screen;
  screen.rows_ = rows;
  screen.columns_ = columns;
  // Cells the report leaves out stay as they are made here: no character, black on black.
  screen.cells_.resize(static_cast<std::size_t>(rows * columns));
  for (const std::string& line : SplitLines(ran.output)) {
    const std::vector<std::string> fields = Fields(line);
    // Anything else the script or node prints is passed over.
    if (fields.size() != 6 || fields[0] != "cell") continue;
    const int row = std::stoi(fields[1]), column = std::stoi(fields[2]);
    if (row < 1 || row > rows || column < 1 || column > columns) continue;
    // Rows and columns count from 1: row 2, column 3 of an 80-column screen is cell 82.
    screen.cells_[(row - 1) * columns + (column - 1)] = {fields[3], ParseRgb(fields[4]), ParseRgb(fields[5])};
  }
  return screen;
}

std::string RgbName(std::uint32_t rgb) {
  // Exactly "#", six digits and the terminating zero; the mask keeps a larger value from needing
  // more digits.
  char name[8];
  std::snprintf(name, sizeof name, "#%06x", rgb & 0xFFFFFF);
  return name;
}

std::optional<XtermScreens> ShowInXtermJs(const PtyTerminal& pc, const PtyTerminal& fixed, const std::string& name) {
  const fs::path screenshots = fs::path(TOLVERA_BINARY_DIR) / "xterm-screens";
  // Both are run before either is checked, so one failing does not hide the other's result.
  auto in24Bits = XtermScreen::Show(pc.Output(), pc.Rows(), pc.Columns(), screenshots / (name + ".24bit.png"));
  auto in256 = XtermScreen::Show(fixed.Output(), fixed.Rows(), fixed.Columns(), screenshots / (name + ".256.png"));
  if (!in24Bits || !in256) return std::nullopt;
  return XtermScreens{std::move(*in24Bits), std::move(*in256)};
}

std::vector<CellColours> TextCells(const PtyTerminal& pc, const XtermScreen& xterm, int row, int first, int last) {
  std::vector<CellColours> cells;
  // The columns are taken from `pc` alone, so `xterm` must be at least as wide.
  if (last == 0) last = pc.Columns();
  for (int column = first; column <= last; ++column) {
    const ScreenCell cell = pc.Cell(row, column);
    const XtermCell& shown = xterm.At(row, column);
    const std::string glyph = GlyphUtf8(cell.ch);
    // A blank cell may come back from xterm.js without a character; it matches a space.
    if (shown.ch != glyph && !(cell.ch == ' ' && shown.ch.empty()))
      ADD_FAILURE() << "xterm.js shows \"" << shown.ch << "\" at " << row << "," << column << ", libvterm \"" << glyph
                    << "\"";
    if (cell.fg < 0 || cell.bg < 0) ADD_FAILURE() << "no PC colour at " << row << "," << column;
    // Cells with a negative colour end here, because the Expect functions use pcFg and pcBg as
    // indexes into kVgaPalette. Hidden text has a contrast of 1:1 and could never pass as legible.
    if (!ShowsAsText(cell.ch) || cell.fg == cell.bg || cell.fg < 0 || cell.bg < 0) continue;
    cells.push_back({row, column, cell.ch, cell.fg, cell.bg, shown.fg, shown.bg});
  }
  return cells;
}

std::vector<CellColours> TextCells(const PtyTerminal& pc, const XtermScreen& xterm) {
  std::vector<CellColours> cells;
  for (int row = 1; row <= std::min(pc.Rows(), xterm.Rows()); ++row) {
    const std::vector<CellColours> more = TextCells(pc, xterm, row);
    cells.insert(cells.end(), more.begin(), more.end());
  }
  return cells;
}

std::vector<CellColours> TextCellsOf(const PtyTerminal& pc, const XtermScreen& xterm, const std::string& text) {
  const int row = pc.RowShowing(text);
  if (row == 0) return {};
  // PC characters take one byte a column, so the offset found is the column less one.
  const int first = static_cast<int>(pc.RowText(row).find(text)) + 1;
  return TextCells(pc, xterm, row, first, first + static_cast<int>(text.size()) - 1);
}

namespace {

std::string Where(const CellColours& cell) {
  return "'" + GlyphUtf8(cell.ch) + "' at " + std::to_string(cell.row) + "," + std::to_string(cell.column) + ", " +
         std::to_string(cell.pcFg) + " on " + std::to_string(cell.pcBg) + ", shown " + RgbName(cell.fg) + " on " +
         RgbName(cell.bg);
}

// Each channel may differ by up to 12: 0xAA against 0xA8 is 2 apart and passes, 0xAA against 0x9D
// is 13 apart and does not.
bool WithinRounding(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift <= 16; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 12) return false;
  return true;
}

// No channel below another that stands below it in the PC colour, and
// channels equal there at most a step of the colour cube apart.
bool KeepsChannelOrder(std::uint32_t pc, std::uint32_t shown) {
  const auto p = RgbParts(pc), s = RgbParts(shown);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Channels that became equal pass, so a grey is accepted for any PC colour.
      if (p[i] > p[j] && s[i] < s[j]) return false;
      // The upper levels of the colour cube (95, 135, 175, 215, 255) lie 40 apart.
      if (p[i] == p[j] && std::abs(s[i] - s[j]) > 40) return false;
    }
  }
  return true;
}

std::string Ratio(double contrast) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f:1", contrast);
  return text;
}

}  // namespace

void ExpectPcRgb(const CellColours& cell) {
  EXPECT_EQ(RgbName(cell.fg), RgbName(kVgaPalette[cell.pcFg])) << Where(cell);
  EXPECT_EQ(RgbName(cell.bg), RgbName(kVgaPalette[cell.pcBg])) << Where(cell);
}

void ExpectLegibleFixedColours(const CellColours& cell) {
  const FixedColours fixed = FixedColoursOf(cell.ch, cell.pcFg, cell.pcBg);
  EXPECT_EQ(RgbName(cell.fg), RgbName(Xterm256Rgb(fixed.fg))) << Where(cell);
  EXPECT_EQ(RgbName(cell.bg), RgbName(Xterm256Rgb(fixed.bg))) << Where(cell);
  EXPECT_TRUE(WithinRounding(cell.bg, kVgaPalette[cell.pcBg])) << Where(cell);
  EXPECT_GE(ContrastRatio(cell.fg, cell.bg), kLegibleContrast) << Where(cell);
  // The background must stay near the PC's in both cases; only the foreground may be replaced for
  // contrast. White on light grey (15 on 7) has 231 as its nearest foreground but is sent as 237,
  // #3a3a3a, far from white, so only the order of its channels can be checked.
  if (fixed.fg == Xterm256FromPc(cell.pcFg)) {
    EXPECT_TRUE(WithinRounding(cell.fg, kVgaPalette[cell.pcFg])) << Where(cell);
  } else {
    EXPECT_TRUE(KeepsChannelOrder(kVgaPalette[cell.pcFg], cell.fg)) << Where(cell);
  }
}

std::string DescribePairs(const std::vector<CellColours>& cells) {
  std::map<std::pair<int, int>, const CellColours*> least;
  for (const CellColours& cell : cells) {
    // A reference into the map, null for a new pair, so assigning to it stores the cell with the
    // least contrast so far.
    const CellColours*& seen = least[{cell.pcFg, cell.pcBg}];
    if (!seen || ContrastRatio(cell.fg, cell.bg) < ContrastRatio(seen->fg, seen->bg)) seen = &cell;
  }
  std::string lines;
  for (const auto& [pair, cell] : least) {
    const int nearestFg = Xterm256FromPc(pair.first), nearestBg = Xterm256FromPc(pair.second);
    // The colours sent depend on the character as well, so they are worked out for the very cell
    // whose contrast is printed.
    const FixedColours sent = FixedColoursOf(cell->ch, pair.first, pair.second);
    lines += std::to_string(pair.first) + " on " + std::to_string(pair.second) + "\tVGA " +
             Ratio(ContrastRatio(kVgaPalette[pair.first], kVgaPalette[pair.second])) + "\tnearest " +
             std::to_string(nearestFg) + " on " + std::to_string(nearestBg) + " " +
             Ratio(ContrastRatio(Xterm256Rgb(nearestFg), Xterm256Rgb(nearestBg))) + "\tsent " +
             std::to_string(sent.fg) + " on " + std::to_string(sent.bg) + ", shown " + RgbName(cell->fg) + " on " +
             RgbName(cell->bg) + " " + Ratio(ContrastRatio(cell->fg, cell->bg)) + "\n";
  }
  return lines;
}
