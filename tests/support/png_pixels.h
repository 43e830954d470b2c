#pragma once
// A PNG read back through libpng, for tests of the pictures the program
// makes (the test programs that include this link libpng through the png
// layer).
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct PngPixels {
  bool valid = false;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // three bytes a pixel, row by row

  // 0xRRGGBB.
  std::uint32_t At(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  }
};

inline PngPixels DecodedPng(const std::string& bytes) {
  PngPixels pixels;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return pixels;
  image.format = PNG_FORMAT_RGB;
  pixels.rgb.resize(PNG_IMAGE_SIZE(image));
  pixels.valid = png_image_finish_read(&image, nullptr, pixels.rgb.data(), 0, nullptr) != 0;
  pixels.width = static_cast<int>(image.width);
  pixels.height = static_cast<int>(image.height);
  png_image_free(&image);
  return pixels;
}
