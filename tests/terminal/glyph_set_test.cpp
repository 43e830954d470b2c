/*
 * Checks which bytes MakeGlyphSet picks to show a CP437 character. Each case passes a function
 * standing for the locale, which returns an empty string for what it cannot encode, and the
 * terminal's line-drawing table. Together the cases fix the order of preference: the locale's own
 * character, then line drawing, then an ASCII likeness.
 */
#include "terminal/glyph_set.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Latin-1 has the accented letters but no box lines.
std::string Latin1(char32_t glyph) { return glyph < 256 ? std::string(1, static_cast<char>(glyph)) : ""; }
// Even 'A' gets an empty answer here, yet a case below expects "A", so ASCII must not depend on
// this function.
std::string Ascii(char32_t) { return ""; }

const LineDrawing kXterm{"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B"};
// The pair 00, the full block, is in this table but not in kXterm, so 0xDB gives '0' here and '#'
// there.
const LineDrawing kLinux{"++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x0e", "\x0f"};

TEST(GlyphSet, WhatTheLocaleHasThenLineDrawingThenAscii) {
  const struct {
    const char* name;
    GlyphSet set;
    unsigned char byte;
    std::string text;
    bool lineDrawing;
  } cases[] = {
      {"ASCII as it is", MakeGlyphSet(Ascii, kXterm), 'A', "A", false},
      {"byte 0 is a blank", MakeGlyphSet(Ascii, kXterm), 0, " ", false},
      {"e acute in Latin-1", MakeGlyphSet(Latin1, kXterm), 0x82, "\xe9", false},
      {"e acute in ASCII", MakeGlyphSet(Ascii, kXterm), 0x82, "?", false},
      {"a single corner", MakeGlyphSet(Latin1, kXterm), 0xDA, "l", true},
      {"a double corner as a single one", MakeGlyphSet(Latin1, kXterm), 0xC9, "l", true},
      {"a double line", MakeGlyphSet(Latin1, kXterm), 0xCD, "q", true},
      {"a shade", MakeGlyphSet(Ascii, kXterm), 0xB1, "a", true},
      {"a full block where the set has one", MakeGlyphSet(Ascii, kLinux), 0xDB, "0", true},
      {"a full block where it has none", MakeGlyphSet(Ascii, kXterm), 0xDB, "#", false},
      {"a half block is a blank", MakeGlyphSet(Ascii, kXterm), 0xDC, " ", false},
      {"no line-drawing set: ASCII lines", MakeGlyphSet(Ascii, {}), 0xC4, "-", false},
      {"no line-drawing set: corners", MakeGlyphSet(Ascii, {}), 0xBF, "+", false},
      {"the degree sign the locale has", MakeGlyphSet(Latin1, kXterm), 0xF8, "\xb0", false},
      {"the degree sign it lacks", MakeGlyphSet(Ascii, kXterm), 0xF8, "f", true},
      {"a heart", MakeGlyphSet(Latin1, kXterm), 3, "*", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.set.text[c.byte], c.text) << c.name;
    EXPECT_EQ(c.set.lineDrawing[c.byte], c.lineDrawing) << c.name;
  }
  EXPECT_EQ(MakeGlyphSet(Ascii, kLinux).enterLineDrawing, "\x0e");
}

}  // namespace
