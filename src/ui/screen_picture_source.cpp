// A picture source has three sections, each opened by a line holding only
// its name, in this order:
//
//   palette   one colour key a line: a single character, blanks, then the
//             attribute in two hex digits ("M 70" is black on light grey),
//             then optionally a blank and a note; blank lines and lines
//             starting with '#' are skipped
//   text      exactly 25 lines, the screen's characters in UTF-8; the PC's
//             line-drawing and block characters are written as themselves
//             (─ │ ┌ ═ ║ ╔ █ ▓ ░ ...); a line shorter than 80 is padded
//             with blanks
//   colours   exactly 25 lines of 80 colour keys, one for each cell
//
// Nothing may follow the colour map but blank lines. Inside the drawing and
// the map every line counts, '#' included.
#include "ui/screen_picture_source.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/text_lines.h"
#include "pc/cp437.h"

namespace {

[[noreturn]] void Fail(std::size_t index, const std::string& what) {
  throw PictureSourceError("line " + std::to_string(index + 1) + ": " + what);
}

std::optional<int> HexValue(std::string_view digits) {
  if (digits.size() != 2) return std::nullopt;
  int value = 0;
  for (char ch : digits) {
    const char* hex = "0123456789ABCDEF";
    const char* at = std::find(hex, hex + 16, ch >= 'a' && ch <= 'f' ? ch - 'a' + 'A' : ch);
    if (at == hex + 16) return std::nullopt;
    value = value * 16 + static_cast<int>(at - hex);
  }
  return value;
}

bool Skippable(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos || line[0] == '#'; }

// The PC bytes of a drawing line; a character the PC cannot show is an error.
std::string DrawingLine(std::string_view line, std::size_t index) {
  std::string bytes = Utf8ToCp437(line);
  // Utf8ToCp437 maps a character without a CP437 glyph to '?', so an extra
  // '?' means one was lost.
  if (std::count(bytes.begin(), bytes.end(), '?') != std::count(line.begin(), line.end(), '?')) {
    Fail(index, "a character the PC cannot show");
  }
  if (bytes.size() > 80) Fail(index, "more than 80 characters");
  bytes.resize(80, ' ');
  return bytes;
}

}  // namespace

ScreenImage ParsePictureSource(std::string_view source) {
  const std::vector<std::string> lines = SplitLines(source);
  std::size_t i = 0;
  auto expectSection = [&](std::string_view name) {
    while (i < lines.size() && Skippable(lines[i])) ++i;
    if (i == lines.size() || lines[i] != name) Fail(std::min(i, lines.size()), "expected the section " + std::string(name));
    ++i;
  };

  expectSection("palette");
  std::array<std::optional<std::uint8_t>, 256> palette{};
  for (; i < lines.size() && lines[i] != "text"; ++i) {
    const std::string_view line = lines[i];
    if (Skippable(line)) continue;
    const std::size_t digits = line.find_first_not_of(" \t", 1);
    const bool noteOrEnd = digits != std::string_view::npos &&
                           (line.size() == digits + 2 || (line.size() > digits + 2 && line[digits + 2] == ' '));
    const auto value = digits == 1 || !noteOrEnd ? std::nullopt : HexValue(line.substr(digits, 2));
    if (!value) Fail(i, "a palette line is a key, blanks and two hex digits");
    palette[static_cast<unsigned char>(line[0])] = static_cast<std::uint8_t>(*value);
  }

  expectSection("text");
  if (i + 25 > lines.size()) Fail(lines.size(), "the drawing needs 25 lines");
  ScreenImage image{};
  for (int row = 0; row < 25; ++row, ++i) {
    const std::string bytes = DrawingLine(lines[i], i);
    for (int column = 0; column < 80; ++column) image[(row * 80 + column) * 2] = static_cast<std::uint8_t>(bytes[column]);
  }

  expectSection("colours");
  if (i + 25 > lines.size()) Fail(lines.size(), "the colour map needs 25 lines");
  for (int row = 0; row < 25; ++row, ++i) {
    const std::string_view line = lines[i];
    if (line.size() != 80) Fail(i, "a colour map line has 80 keys");
    for (int column = 0; column < 80; ++column) {
      const auto attribute = palette[static_cast<unsigned char>(line[column])];
      if (!attribute) Fail(i, std::string("the key '") + line[column] + "' is not in the palette");
      image[(row * 80 + column) * 2 + 1] = *attribute;
    }
  }
  for (; i < lines.size(); ++i) {
    if (lines[i].find_first_not_of(" \t") != std::string_view::npos) Fail(i, "text after the colour map");
  }
  return image;
}
