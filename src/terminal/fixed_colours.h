#pragma once
#include <cstdint>

#include "pc/vga_palette.h"

// xterm's fixed colours 16 to 255, the same on every 256-colour terminal
// (unlike the first sixteen, which themes set as they like), and how the
// PC's sixteen colours are shown in them.

// The RGB of a fixed colour: a 6 x 6 x 6 cube, then 24 greys.
constexpr std::uint32_t Xterm256Rgb(int index) {
  if (index >= 232) {
    const std::uint32_t grey = 8 + 10 * static_cast<std::uint32_t>(index - 232);
    return grey << 16 | grey << 8 | grey;
  }
  constexpr std::uint32_t kLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
  const int cube = index - 16;
  return kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 | kLevels[cube % 6];
}

// The fixed colour nearest to `rgb` among those `allowed(index)` lets
// through, the first of equals; -1 when it lets none through.
template <typename Allowed>
constexpr int NearestFixedColour(std::uint32_t rgb, Allowed allowed) {
  int best = -1;
  long bestDistance = 0;
  for (int index = 16; index < 256; ++index) {
    if (!allowed(index)) continue;
    const long distance = SquaredDistance(Xterm256Rgb(index), rgb);
    if (best < 0 || distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

// The fixed colour nearest to a VGA colour (light grey is 248, blue 19).
constexpr int Xterm256FromPc(int colour) {
  return NearestFixedColour(kVgaPalette[colour & 15], [](int) { return true; });
}

// The contrast ratio below which a character's colour does not read on its
// background (WCAG's level for text).
inline constexpr double kLegibleContrast = 4.5;

// Whether a character is a letter, digit or sign to be read on its
// background: not a blank, nor a shade or block, whose foreground is the
// colour shown (shadows, slots, the charts' symbols), nor a frame line,
// whose light and dark edges draw the forms' bevels.
constexpr bool ShowsAsText(std::uint8_t ch) {
  if (ch == 0 || ch == ' ' || ch == 0xFF) return false;
  return ch < 176 || ch > 223;
}

struct FixedColours {
  int fg = 0;
  int bg = 0;
  bool operator==(const FixedColours&) const = default;
};

// The fixed colours a cell in PC colours is shown in: the nearest ones,
// except that a character that would read below kLegibleContrast gets the
// colour nearest to its own moved toward black or white until it reads, as
// xterm.js's minimumContrastRatio moves it. Backgrounds never change, and a
// character in its background's colour stays hidden.
FixedColours FixedColoursOf(std::uint8_t ch, int fg, int bg);
