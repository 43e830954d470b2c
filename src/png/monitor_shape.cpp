#include "png/monitor_shape.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "pc/vga_palette.h"

namespace {

constexpr int kScreenRows = GraphicsScreen::kHeight;

// Where a row of the picture takes its colour from. In units of 1/480 of a
// screen row, picture row y covers [y * 350, (y + 1) * 350): never more than
// one screen row, so at most the two rows `first` and `first + 1`, with
// `weight` of the 350 units from the first.
struct RowSource {
  int first;
  int weight;
};

constexpr std::array<RowSource, kMonitorHeight> RowSources() {
  std::array<RowSource, kMonitorHeight> sources{};
  for (int y = 0; y < kMonitorHeight; ++y) {
    const int top = y * kScreenRows;
    const int first = top / kMonitorHeight;
    sources[y] = {first, std::min(kScreenRows, (first + 1) * kMonitorHeight - top)};
  }
  return sources;
}

constexpr std::array<RowSource, kMonitorHeight> kSources = RowSources();

}  // namespace

std::vector<std::uint8_t> MonitorShapeRgb(const GraphicsScreen& screen) {
  constexpr int kWidth = GraphicsScreen::kWidth;
  static_assert(kMonitorWidth == kWidth);
  const std::vector<std::uint8_t>& pixels = screen.Pixels();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kMonitorWidth) * kMonitorHeight * 3);
  std::uint8_t* out = rgb.data();
  for (const RowSource& source : kSources) {
    const std::uint8_t* upper = &pixels[static_cast<std::size_t>(source.first) * kWidth];
    // The last row of the picture ends with the screen's last row.
    const std::uint8_t* lower = source.weight < kScreenRows ? upper + kWidth : upper;
    const int lowerWeight = kScreenRows - source.weight;
    for (int x = 0; x < kWidth; ++x) {
      const auto a = RgbParts(kVgaPalette[upper[x] & 15]);
      const auto b = RgbParts(kVgaPalette[lower[x] & 15]);
      for (int c = 0; c < 3; ++c)
        *out++ = static_cast<std::uint8_t>((a[c] * source.weight + b[c] * lowerWeight + kScreenRows / 2) / kScreenRows);
    }
  }
  return rgb;
}
