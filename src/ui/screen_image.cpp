/*
 * Converts between a picture in memory and its file form, a header of seven bytes followed by the
 * cells.
 */
#include "ui/screen_image.h"

#include <algorithm>
#include <string>

#include "pc/dos_error.h"

ScreenImage LoadScreenImage(Disk& disk, std::string_view name) {
  if (!disk.Exists(name)) throw DosError("File not found", std::string(name));
  auto file = disk.OpenRead(name);
  char header[7] = {};
  // An empty file is refused here as well, because no first byte is read.
  if (file->ReadAt(0, header, sizeof header) < 1 || static_cast<unsigned char>(header[0]) != 0xFD) {
    throw DosError("Bad file mode", std::string(name));
  }
  // The low byte comes first: A0h, 0Fh gives 0FA0h, or 4000.
  const std::size_t length = static_cast<unsigned char>(header[5]) | (static_cast<unsigned char>(header[6]) << 8);
  // The loader's buffer holds 4001 bytes; only the first 4000 are shown.
  std::string data(std::min<std::size_t>(length, 4001), '\0');
  // Cuts the buffer to what was really read, so a length larger than the file adds nothing.
  data.resize(file->ReadAt(7, data.data(), data.size()));
  ScreenImage image{};
  std::copy_n(data.begin(), std::min<std::size_t>(data.size(), image.size()), image.begin());
  return image;
}

std::string EncodeScreenImage(const ScreenImage& image) {
  std::string bytes = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\xA0', '\x0F'};
  bytes.append(reinterpret_cast<const char*>(image.data()), image.size());
  return bytes;
}
