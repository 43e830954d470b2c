#include "mailimport/ad_text_file.h"

#include "data/text_rules.h"
#include "mailing/queued_message.h"
#include "pc/dos_error.h"

namespace {
// "AD" and at most six digits keep the name within eight characters.
constexpr long kLargestNumber = 999999;

// False when the name is taken.
bool WriteNewFile(Disk& disk, const std::string& name, const std::vector<std::string>& lines) {
  auto file = disk.CreateNew(name);
  if (!file) return false;
  WriteTextLines(*file, lines);
  file->Close();
  return true;
}
}  // namespace

std::vector<std::string> WrapText(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::string_view rest = text;
  while (rest.size() > width) {
    std::size_t cut;   // characters before the break
    std::size_t skip;  // the blank at the break, if any
    if (rest[width - 1] == ' ') {
      cut = width - 1, skip = 1;
    } else if (rest[width] == ' ') {
      cut = width, skip = 1;
    } else {
      const std::size_t blank = rest.substr(0, width - 1).rfind(' ');
      if (blank == std::string_view::npos) {
        cut = width, skip = 0;
      } else {
        cut = blank, skip = 1;
      }
    }
    lines.push_back(Trim(rest.substr(0, cut)));
    rest.remove_prefix(cut + skip);
  }
  lines.push_back(TrimLeft(rest));
  return lines;
}

std::uint16_t NameChecksum(std::string_view text) {
  std::uint16_t crc = 0;
  for (unsigned char byte : text) {
    crc ^= static_cast<std::uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x8005) : static_cast<std::uint16_t>(crc << 1);
    }
  }
  return crc;
}

std::string WriteAdTextFile(Pc& pc, const std::vector<std::string>& lines, std::string_view adName30) {
  if (lines.empty()) return {};
  Randomize(pc);
  const long digit = static_cast<long>(RandomUnit(pc) * 10);
  const std::uint16_t checksum = NameChecksum(adName30);
  // The name is the checksum's digits, then the random one: a checksum of 0
  // still stands as "0" in the first name tried.
  if (checksum == 0) {
    const std::string name = "AD0" + std::to_string(digit) + ".TXT";
    if (WriteNewFile(pc.disk, name, lines)) return name;
    return CreateAdTextFile(pc.disk, lines, digit + 1);
  }
  return CreateAdTextFile(pc.disk, lines, checksum * 10L + digit);
}

std::string CreateAdTextFile(Disk& disk, const std::vector<std::string>& lines, long number) {
  const long first = number;
  for (;;) {
    const std::string name = "AD" + std::to_string(number) + ".TXT";
    if (WriteNewFile(disk, name, lines)) return name;
    number = number >= kLargestNumber ? 0 : number + 1;
    if (number == first) throw DosError("Disk full", name);
  }
}
