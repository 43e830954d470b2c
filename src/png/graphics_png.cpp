/*
 * Encodes the graphics screen in memory as a colour-mapped PNG: the pixels serve as indexes into a
 * 16-entry table built from kVgaPalette. libpng is run twice, once to learn the size and once to
 * fill the string.
 */
#include "png/graphics_png.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "pc/vga_palette.h"

std::string GraphicsPng(const GraphicsScreen& screen) {
  std::array<png_byte, 16 * 3> colours{};
  for (int i = 0; i < 16; ++i) {
    const auto parts = RgbParts(kVgaPalette[i]);
    // Three bytes per colour: colour 6 fills bytes 18 to 20.
    std::copy(parts.begin(), parts.end(), colours.begin() + i * 3);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = GraphicsScreen::kWidth;
  image.height = GraphicsScreen::kHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  png_alloc_size_t size = 0;
  auto write = [&](void* memory) {
    // A row stride of 0 tells libpng that the rows are packed without gaps.
    return png_image_write_to_memory(&image, memory, &size, 0, screen.Pixels().data(), 0, colours.data()) != 0;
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
  // The second call sets size to the bytes really written, so the string is cut to that.
  bytes.resize(size);
  return bytes;
}
