// The time the operator waits for each Accounting chart's picture: its PNG
// copy (saved with every chart, and kitty's image) and its sixels in cells
// of 10 x 20 pixels, the median of 50 runs of each. The charts are drawn
// from the charts' database (bench_charts.h). The anchor is the least any
// program writing that copy must do: libpng compressing the same 640 x 480
// pixels, already at the monitor's shape, with the same settings.
#include <png.h>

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

// The PNG of ready RGB pixels; its size.
std::size_t EncodedSize(const std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kMonitorWidth;
  image.height = kMonitorHeight;
  image.format = PNG_FORMAT_RGB;
  image.flags = PNG_IMAGE_FLAG_FAST;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
  std::vector<std::uint8_t> bytes(size);
  png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr);
  png_image_free(&image);
  return size;
}

}  // namespace

int main() {
  ForEachChart("tolvera-chart-copy", [](const char* name, const GraphicsScreen& graphics) {
    const PictureTarget sixels{
        .mode = PictureMode::kSixels, .trueColor = true, .rows = 24, .cellWidth = 10, .cellHeight = 20};
    const std::vector<std::uint8_t> rgb = MonitorShapeRgb(graphics);
    const double copy = MedianMilliseconds([&] { return GraphicsPng(graphics).size(); });
    const double anchor = MedianMilliseconds([&] { return EncodedSize(rgb); });
    std::printf("%s: PNG copy %.2f ms (%zu bytes), anchor %.2f ms (libpng alone), ratio %.2f; sixels %.2f ms\n", name,
                copy, GraphicsPng(graphics).size(), anchor, copy / anchor,
                MedianMilliseconds([&] { return PictureBytes(graphics, sixels).size(); }));
  });
  return 0;
}
