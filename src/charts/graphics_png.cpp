/*
 * Writes the screen's pixels as colour indices into a PNG, with the palette repacked for libpng.
 */
#include "charts/graphics_png.h"

#include <png.h>

#include <array>
#include <cstring>

#include "pc/vga_palette.h"

bool SaveGraphicsPng(const GraphicsScreen& screen, const std::filesystem::path& file) {
  std::array<png_byte, 16 * 3> colours{};
  // Red sits in bits 16 to 23 of a palette value, green in 8 to 15, blue in 0 to 7; the casts drop
  // higher bits.
  for (int i = 0; i < 16; ++i) {
    colours[i * 3] = static_cast<png_byte>(kVgaPalette[i] >> 16);
    colours[i * 3 + 1] = static_cast<png_byte>(kVgaPalette[i] >> 8);
    colours[i * 3 + 2] = static_cast<png_byte>(kVgaPalette[i]);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = GraphicsScreen::kWidth;
  image.height = GraphicsScreen::kHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  // The zero stride means packed rows, one index byte per pixel.
  const bool written =
      png_image_write_to_file(&image, file.c_str(), 0, screen.Pixels().data(), 0, colours.data()) != 0;
  png_image_free(&image);
  return written;
}
