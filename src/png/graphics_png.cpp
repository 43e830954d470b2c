#include "png/graphics_png.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

#include "png/monitor_shape.h"

std::string GraphicsPng(const GraphicsScreen& screen) {
  return MonitorShapePng(MonitorShapeRgb(screen));
}

std::string MonitorShapePng(const std::vector<std::uint8_t>& rgb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kMonitorWidth;
  image.height = kMonitorHeight;
  image.format = PNG_FORMAT_RGB;
  // Rows of flat colour compress well enough without filters, at a quarter
  // of the time of libpng's adaptive filtering (5 ms, not 20, for a chart).
  image.flags = PNG_IMAGE_FLAG_FAST;
  png_alloc_size_t size = 0;
  auto write = [&](void* memory) {
    return png_image_write_to_memory(&image, memory, &size, 0, rgb.data(), 0, nullptr) != 0;
  };
  std::string bytes;
  // The first call measures, the second writes.
  bool done = write(nullptr);
  if (done) {
    bytes.resize(size);
    done = write(bytes.data());
  }
  png_image_free(&image);
  // Only a fault of the library itself gets here: the image is always valid.
  if (!done) throw std::runtime_error(std::string("PNG: ") + image.message);
  bytes.resize(size);
  return bytes;
}
