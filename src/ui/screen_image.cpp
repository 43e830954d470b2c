/*
 * Converts between a memory-image file and a 4000-byte screen picture. Loading takes the raw bytes
 * from the first place that has the file, checks the marker byte, then copies as much as the
 * header's length, the bytes read and the picture's size allow. Encoding puts the same seven-byte
 * header in front of the cells.
 */
#include "ui/screen_image.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "pc/dos_error.h"
#include "pc/pc.h"

namespace {
// The header and as much data as the loader's buffer holds (4001 bytes;
// only the first 4000 are shown).
constexpr std::size_t kHeader = 7;
constexpr std::size_t kLongest = kHeader + 4001;

// The first bytes of the picture `name`: the data directory's, else the
// installation's; nothing when neither has one.
std::optional<std::string> PictureBytes(Pc& pc, std::string_view name) {
  std::string bytes(kLongest, '\0');
  if (const auto file = pc.disk.OpenReadIfExists(name)) {
    bytes.resize(file->ReadAt(0, bytes.data(), bytes.size()));
    return bytes;
  }
  for (const std::filesystem::path& directory : pc.installation.pictureDirectories) {
    std::ifstream in(directory / std::string(name), std::ios::binary);
    // A directory whose file does not open is passed over; the first that opens is used, even if
    // its contents are refused later.
    if (!in) continue;
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
  }
  return std::nullopt;
}
}  // namespace

ScreenImage LoadScreenImage(Pc& pc, std::string_view name) {
  auto bytes = PictureBytes(pc, name);
  if (!bytes) throw DosError("File not found", std::string(name));
  if (bytes->empty() || static_cast<unsigned char>((*bytes)[0]) != 0xFD) {
    throw DosError("Bad file mode", std::string(name));
  }
  // A file cut off inside the header is padded with zeros, so that bytes 5 and 6 can be read and
  // substr does not throw.
  if (bytes->size() < kHeader) bytes->resize(kHeader, '\0');
  // Low byte first: A0h, 0Fh gives 0FA0h, which is 4000.
  const std::size_t length = static_cast<unsigned char>((*bytes)[5]) | (static_cast<unsigned char>((*bytes)[6]) << 8);
  const std::string_view data = std::string_view(*bytes).substr(kHeader, std::min<std::size_t>(length, 4001));
  ScreenImage image{};
  std::copy_n(data.begin(), std::min<std::size_t>(data.size(), image.size()), image.begin());
  return image;
}

std::string EncodeScreenImage(const ScreenImage& image) {
  std::string bytes = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\xA0', '\x0F'};
  bytes.append(reinterpret_cast<const char*>(image.data()), image.size());
  return bytes;
}
