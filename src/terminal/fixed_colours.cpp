#include "terminal/fixed_colours.h"

#include <array>

#include "terminal/contrast.h"

namespace {

constexpr std::uint32_t Packed(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 |
         static_cast<std::uint32_t>(blue);
}

// Whether a character in `fg` reads on `bg`.
constexpr bool Reads(std::uint32_t fg, std::uint32_t bg) {
  return ContrastRatio(fg, bg) >= kLegibleContrast;
}

// xterm.js's steps: a tenth of each channel taken away (toward black) or a
// tenth of what each lacks added (toward white), until the colour reads.
constexpr std::uint32_t Stepped(std::uint32_t fg, std::uint32_t bg, bool towardBlack) {
  int red = static_cast<int>(fg >> 16 & 0xFF), green = static_cast<int>(fg >> 8 & 0xFF),
      blue = static_cast<int>(fg & 0xFF);
  const auto step = [towardBlack](int& channel) {
    channel = towardBlack ? channel - (channel + 9) / 10 : channel + (255 - channel + 9) / 10;
  };
  while (!Reads(Packed(red, green, blue), bg) &&
         (towardBlack ? red + green + blue > 0 : red + green + blue < 3 * 255)) {
    step(red);
    step(green);
    step(blue);
  }
  return Packed(red, green, blue);
}

// Toward black where the colour is the darker of the two, else toward
// white; the other way where that way does not reach (black and white
// cannot both fall short: one of them stands at least 4.58:1 on any colour).
constexpr std::uint32_t MadeLegible(std::uint32_t fg, std::uint32_t bg) {
  const bool darker = RelativeLuminance(fg) < RelativeLuminance(bg);
  const std::uint32_t first = Stepped(fg, bg, darker);
  if (Reads(first, bg)) return first;
  const std::uint32_t other = Stepped(fg, bg, !darker);
  return ContrastRatio(first, bg) > ContrastRatio(other, bg) ? first : other;
}

// The foreground a character is sent in, by background and foreground.
using FixedColourTable = std::array<std::array<std::uint8_t, 16>, 16>;

constexpr auto kNearest = [] {
  std::array<std::uint8_t, 16> nearest{};
  for (int colour = 0; colour < 16; ++colour) nearest[colour] = static_cast<std::uint8_t>(Xterm256FromPc(colour));
  return nearest;
}();

constexpr FixedColourTable LegibleForegrounds() {
  std::array<std::uint32_t, 256> rgb{};
  std::array<double, 256> luminance{};
  for (int index = 16; index < 256; ++index) {
    rgb[index] = Xterm256Rgb(index);
    luminance[index] = RelativeLuminance(rgb[index]);
  }
  FixedColourTable table{};
  for (int bg = 0; bg < 16; ++bg) {
    const int background = kNearest[bg];
    std::array<bool, 256> reads{};
    for (int index = 16; index < 256; ++index)
      reads[index] = ContrastOfLuminances(luminance[index], luminance[background]) >= kLegibleContrast;
    for (int fg = 0; fg < 16; ++fg) {
      table[bg][fg] = kNearest[fg];
      if (fg == bg || reads[kNearest[fg]]) continue;
      const std::uint32_t wanted = MadeLegible(kVgaPalette[fg], rgb[background]);
      table[bg][fg] = static_cast<std::uint8_t>(NearestFixedColour(wanted, [&](int index) { return reads[index]; }));
    }
  }
  return table;
}

constexpr FixedColourTable kLegibleForegrounds = LegibleForegrounds();

}  // namespace

FixedColours FixedColoursOf(std::uint8_t ch, int fg, int bg) {
  return {ShowsAsText(ch) ? kLegibleForegrounds[bg & 15][fg & 15] : kNearest[fg & 15], kNearest[bg & 15]};
}
