#include "terminal/fixed_colours.h"

#include <array>

#include "terminal/contrast.h"

namespace {

constexpr std::uint32_t Packed(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 |
         static_cast<std::uint32_t>(blue);
}

// Luminances from a table of each channel value's linear light: worked out
// per colour, the table below would take the compiler too many steps.
class Luminances {
 public:
  constexpr Luminances() {
    for (int channel = 0; channel < 256; ++channel) linear_[channel] = LinearLight(channel);
  }
  constexpr double Of(std::uint32_t rgb) const {
    return 0.2126 * linear_[rgb >> 16 & 0xFF] + 0.7152 * linear_[rgb >> 8 & 0xFF] + 0.0722 * linear_[rgb & 0xFF];
  }
  constexpr bool Reads(std::uint32_t fg, std::uint32_t bg) const {
    return ContrastOfLuminances(Of(fg), Of(bg)) >= kLegibleContrast;
  }

 private:
  std::array<double, 256> linear_{};
};

// xterm.js's steps: a tenth of each channel taken away (toward black) or a
// tenth of what each lacks added (toward white), until the colour reads.
constexpr std::uint32_t Stepped(const Luminances& luminances, std::uint32_t fg, std::uint32_t bg, bool towardBlack) {
  int red = static_cast<int>(fg >> 16 & 0xFF), green = static_cast<int>(fg >> 8 & 0xFF),
      blue = static_cast<int>(fg & 0xFF);
  const auto step = [towardBlack](int& channel) {
    channel = towardBlack ? channel - (channel + 9) / 10 : channel + (255 - channel + 9) / 10;
  };
  while (!luminances.Reads(Packed(red, green, blue), bg) &&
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
constexpr std::uint32_t MadeLegible(const Luminances& luminances, std::uint32_t fg, std::uint32_t bg) {
  const bool darker = luminances.Of(fg) < luminances.Of(bg);
  const std::uint32_t first = Stepped(luminances, fg, bg, darker);
  if (luminances.Reads(first, bg)) return first;
  const std::uint32_t other = Stepped(luminances, fg, bg, !darker);
  const auto contrast = [&](std::uint32_t rgb) { return ContrastOfLuminances(luminances.Of(rgb), luminances.Of(bg)); };
  return contrast(first) > contrast(other) ? first : other;
}

// The foreground a character is sent in, by background and foreground.
using FixedColourTable = std::array<std::array<std::uint8_t, 16>, 16>;

constexpr auto kNearest = [] {
  std::array<std::uint8_t, 16> nearest{};
  for (int colour = 0; colour < 16; ++colour) nearest[colour] = static_cast<std::uint8_t>(Xterm256FromPc(colour));
  return nearest;
}();

constexpr FixedColourTable LegibleForegrounds() {
  const Luminances luminances;
  std::array<std::uint32_t, 256> rgb{};
  std::array<double, 256> luminance{};
  for (int index = 16; index < 256; ++index) {
    rgb[index] = Xterm256Rgb(index);
    luminance[index] = luminances.Of(rgb[index]);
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
      const std::uint32_t wanted = MadeLegible(luminances, kVgaPalette[fg], rgb[background]);
      int best = -1;
      long bestDistance = 0;
      for (int index = 16; index < 256; ++index) {
        if (!reads[index]) continue;
        const long distance = SquaredDistance(rgb[index], wanted);
        if (best < 0 || distance < bestDistance) {
          best = index;
          bestDistance = distance;
        }
      }
      table[bg][fg] = static_cast<std::uint8_t>(best);
    }
  }
  return table;
}

constexpr FixedColourTable kLegibleForegrounds = LegibleForegrounds();

}  // namespace

FixedColours FixedColoursOf(std::uint8_t ch, int fg, int bg) {
  return {ShowsAsText(ch) ? kLegibleForegrounds[bg & 15][fg & 15] : kNearest[fg & 15], kNearest[bg & 15]};
}
