#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

// How the PC's characters are written to a terminal whose locale is not
// UTF-8: in the locale's own encoding where it has the character, else in
// the terminal's line-drawing set (lines, corners, shades and a few signs),
// else as the nearest ASCII character.
struct GlyphSet {
  std::array<std::string, 256> text;
  std::array<bool, 256> lineDrawing{};  // `text` is in the line-drawing set
  std::string enterLineDrawing;         // terminfo smacs
  std::string leaveLineDrawing;         // rmacs
};

struct LineDrawing {
  std::string pairs;  // terminfo acsc: a VT100 line-drawing letter, then the terminal's
  std::string enter;  // smacs
  std::string leave;  // rmacs
};

// `inLocale` gives a character's bytes in the locale, empty when it has
// none.
GlyphSet MakeGlyphSet(const std::function<std::string(char32_t)>& inLocale, const LineDrawing& lineDrawing);
