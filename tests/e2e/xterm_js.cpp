#include "e2e/xterm_js.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "data/text_lines.h"
#include "e2e/pty_terminal.h"
#include "pc/cp437.h"
#include "pc/vga_palette.h"
#include "support/processes.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

fs::path ScriptDirectory() {
  return fs::path(TOLVERA_SOURCE_DIR) / "tests" / "browser";
}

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
  screen.cells_.resize(static_cast<std::size_t>(rows * columns));
  for (const std::string& line : SplitLines(ran.output)) {
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() != 6 || fields[0] != "cell") continue;
    const int row = std::stoi(fields[1]), column = std::stoi(fields[2]);
    if (row < 1 || row > rows || column < 1 || column > columns) continue;
    screen.cells_[(row - 1) * columns + (column - 1)] = {fields[3], ParseRgb(fields[4]), ParseRgb(fields[5])};
  }
  return screen;
}

std::string XtermScreen::Row(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) text += At(row, column).ch.empty() ? " " : At(row, column).ch;
  return text;
}

std::optional<std::pair<int, int>> XtermScreen::Find(const std::string& utf8) const {
  for (int row = 1; row <= rows_; ++row) {
    // Cells and UTF-8 apart: count the characters before the find.
    const std::string text = Row(row);
    const std::size_t at = text.find(utf8);
    if (at == std::string::npos) continue;
    int column = 1;
    for (std::size_t i = 0; i < at; ++i) column += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    return std::make_pair(row, column);
  }
  return std::nullopt;
}

double ContrastRatio(std::uint32_t a, std::uint32_t b) {
  const auto luminance = [](std::uint32_t rgb) {
    const double weights[] = {0.2126, 0.7152, 0.0722};
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
      const double value = ((rgb >> (16 - 8 * i)) & 0xFF) / 255.0;
      sum += weights[i] * (value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4));
    }
    return sum;
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string RgbName(std::uint32_t rgb) {
  char name[8];
  std::snprintf(name, sizeof name, "#%06x", rgb & 0xFFFFFF);
  return name;
}

fs::path XtermScreenshotDirectory() {
  return fs::path(TOLVERA_BINARY_DIR) / "xterm-screens";
}

std::optional<TextColours> MeasureText(const PtyTerminal& terminal, const XtermScreen& xterm, const std::string& text) {
  const int row = terminal.RowShowing(text);
  if (row == 0 || row > xterm.Rows()) return std::nullopt;
  const int first = static_cast<int>(terminal.RowText(row).find(text)) + 1;
  TextColours least{.text = text, .contrast = 99, .pcColours = true};
  const auto near = [](std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8)
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 12) return false;
    return true;
  };
  for (int column = first; column < first + static_cast<int>(text.size()); ++column) {
    if (text[column - first] == ' ') continue;
    const XtermCell& cell = xterm.At(row, column);
    const ScreenCell pc = terminal.Cell(row, column);
    const std::uint32_t pcFg = pc.fg >= 0 ? kVgaPalette[pc.fg & 15] : 0xFFFFFFFF;
    const std::uint32_t pcBg = pc.bg >= 0 ? kVgaPalette[pc.bg & 15] : 0xFFFFFFFF;
    least.pcColours = least.pcColours && near(cell.fg, pcFg) && near(cell.bg, pcBg);
    const double contrast = ContrastRatio(cell.fg, cell.bg);
    if (contrast < least.contrast) {
      least.fg = cell.fg;
      least.bg = cell.bg;
      least.contrast = contrast;
      least.pcFg = pcFg;
      least.pcBg = pcBg;
      least.pcContrast = ContrastRatio(pcFg, pcBg);
    }
  }
  return least;
}

std::string Describe(const TextColours& colours) {
  std::string utf8;
  for (const unsigned char ch : colours.text) utf8 += GlyphUtf8(ch);
  char ratios[64];
  std::snprintf(ratios, sizeof ratios, "%.2f:1\tPC %.2f:1", colours.contrast, colours.pcContrast);
  return "\"" + utf8 + "\"\t" + RgbName(colours.fg) + " on " + RgbName(colours.bg) + "\t" + ratios + " (" +
         RgbName(colours.pcFg) + " on " + RgbName(colours.pcBg) + ")";
}
