#pragma once
// What a program's output looks like in xterm.js with its default theme:
// tests/browser/xterm_screen.js shows the bytes in headless Chromium and
// reports each cell with the colours the browser resolved.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
  // The first place (row, column) where `utf8` stands, or nothing.
  std::optional<std::pair<int, int>> Find(const std::string& utf8) const;
  std::string Row(int row) const;
  int Rows() const { return rows_; }

 private:
  int rows_ = 0, columns_ = 0;
  std::vector<XtermCell> cells_;
};

// The contrast ratio of two colours (WCAG: relative luminances, 1 to 21).
double ContrastRatio(std::uint32_t a, std::uint32_t b);
std::string RgbName(std::uint32_t rgb);  // "#rrggbb"

// Where the before-and-after pictures of the xterm.js tests are kept.
std::filesystem::path XtermScreenshotDirectory();

class PtyTerminal;

// How a text of the screen reads: its least readable character's colours
// in xterm.js, and the same cell's colours in the PC's VGA palette (from the
// colour numbers libvterm saw).
struct TextColours {
  std::string text;
  std::uint32_t fg = 0, bg = 0;  // in xterm.js
  double contrast = 0;
  std::uint32_t pcFg = 0, pcBg = 0;
  double pcContrast = 0;
  // Every character's colours in xterm.js stand within a rounding of the
  // 256 fixed colours from the PC's.
  bool pcColours = false;
};
// `text` in PC characters where the emulator shows it; nothing when it
// does not.
std::optional<TextColours> MeasureText(const PtyTerminal& terminal, const XtermScreen& xterm, const std::string& text);
// One line for the test's output: text, colours and ratios.
std::string Describe(const TextColours& colours);
