#pragma once
#include <algorithm>
#include <array>
#include <cstdint>

// How far apart two colours stand for the eye: WCAG's contrast ratio of
// their relative luminances, 1 to 21. Usable in constant expressions, so
// that colour tables are worked out by the compiler.

// x to the power 1/5, 0 <= x <= 1, by Newton's method from above.
constexpr double FifthRoot(double x) {
  if (x <= 0) return 0;
  double root = 1;
  for (int step = 0; step < 100; ++step) {
    const double square = root * root;
    const double next = root - (square * square * root - x) / (5 * square * square);
    if (next >= root) break;
    root = next;
  }
  return root;
}

// An sRGB channel, 0 to 255, as linear light, 0 to 1.
constexpr double LinearLight(int channel) {
  const double value = channel / 255.0;
  if (value <= 0.04045) return value / 12.92;
  const double base = (value + 0.055) / 1.055;
  return base * base * FifthRoot(base * base);  // base to the power 2.4
}

// LinearLight of every channel value: a luminance is then three look-ups,
// few enough steps for the compiler to work out whole tables of colours.
inline constexpr auto kLinearLight = [] {
  std::array<double, 256> linear{};
  for (int channel = 0; channel < 256; ++channel) linear[channel] = LinearLight(channel);
  return linear;
}();

constexpr double RelativeLuminance(std::uint32_t rgb) {
  return 0.2126 * kLinearLight[rgb >> 16 & 0xFF] + 0.7152 * kLinearLight[rgb >> 8 & 0xFF] +
         0.0722 * kLinearLight[rgb & 0xFF];
}

constexpr double ContrastOfLuminances(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

constexpr double ContrastRatio(std::uint32_t a, std::uint32_t b) {
  return ContrastOfLuminances(RelativeLuminance(a), RelativeLuminance(b));
}
