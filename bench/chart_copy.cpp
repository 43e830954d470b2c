// The time the operator waits for each Accounting chart's picture: its PNG
// copy (saved with every chart, and kitty's image) and its sixels in cells
// of 10 x 20 pixels, the median of 50 runs of each. The charts are drawn
// from the charts' database (bench_charts.h). The anchor is the least any
// program writing that copy must do: libpng compressing the same 640 x 480
// pixels, already at the monitor's shape, with the same settings.
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench_charts.h"
#include "png/graphics_png.h"
#include "png/monitor_shape.h"
#include "terminal/terminal_graphics.h"

using namespace bench;

namespace {

double MedianMilliseconds(const std::function<std::size_t()>& run) {
  std::vector<double> times;
  std::size_t made = 0;
  for (int i = 0; i < 50; ++i) {
    const auto start = std::chrono::steady_clock::now();
    made += run();
    times.push_back(Seconds(start) * 1000);
  }
  if (made == 0) std::printf("(nothing made)\n");
  return Median(times);
}

}  // namespace

int main() {
  ForEachChart("tolvera-chart-copy", [](const char* name, const GraphicsScreen& graphics) {
    const PictureTarget sixels{
        .mode = PictureMode::kSixels, .trueColor = true, .rows = 24, .cellWidth = 10, .cellHeight = 20};
    const std::vector<std::uint8_t> rgb = MonitorShapeRgb(graphics);
    const double copy = MedianMilliseconds([&] { return GraphicsPng(graphics).size(); });
    const double anchor = MedianMilliseconds([&] { return MonitorShapePng(rgb).size(); });
    std::printf("%s: PNG copy %.2f ms (%zu bytes), anchor %.2f ms (libpng alone), ratio %.2f; sixels %.2f ms\n", name,
                copy, GraphicsPng(graphics).size(), anchor, copy / anchor,
                MedianMilliseconds([&] { return PictureBytes(graphics, sixels).size(); }));
  });
  return 0;
}
