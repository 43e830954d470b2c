#pragma once
#include <array>
#include <cstdint>

// The sixteen colours of the PC's text and graphics screens, by number.
// clang-format off
enum class Colour : std::uint8_t {
  kBlack,    kBlue,      kGreen,      kCyan,      kRed,      kMagenta,      kBrown,  kLightGrey,
  kDarkGrey, kLightBlue, kLightGreen, kLightCyan, kLightRed, kLightMagenta, kYellow, kWhite,
};
// clang-format on

// The colour of a number 0 to 15 (a pie wedge's month, a stored choice).
inline constexpr Colour ColourNumbered(int number) {
  return static_cast<Colour>(number & 15);
}
inline constexpr int NumberOf(Colour colour) {
  return static_cast<int>(colour);
}

// The VGA palette, 0xRRGGBB by colour number.
inline constexpr std::uint32_t kVgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The red, green and blue of a 0xRRGGBB colour, in that order.
inline constexpr std::array<std::uint8_t, 3> RgbParts(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

// How far apart two 0xRRGGBB colours lie: the square of their distance.
constexpr long SquaredDistance(std::uint32_t a, std::uint32_t b) {
  long sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const long d = static_cast<long>(a >> shift & 0xFF) - static_cast<long>(b >> shift & 0xFF);
    sum += d * d;
  }
  return sum;
}
