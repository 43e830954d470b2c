/*
 * Checks code page 437 in both directions, from bytes to UTF-8 glyphs and back, and the conversion
 * of whole printed texts.
 */
#include "pc/cp437.h"

#include <gtest/gtest.h>

#include <set>

TEST(Cp437, EveryByteHasItsOwnGlyph) {
  const std::set<char32_t> distinct(kCp437.begin(), kCp437.end());
  EXPECT_EQ(distinct.size(), 256u);
  // Byte 0 is left out of the round trip: it shows as a blank, so its text cannot lead back to it.
  for (int byte = 1; byte < 256; ++byte) {
    const std::string utf8 = GlyphUtf8(static_cast<unsigned char>(byte));
    EXPECT_EQ(Utf8ToCp437(utf8), std::string(1, static_cast<char>(byte))) << "byte " << byte;
  }
}

TEST(Cp437, KnownGlyphs) {
  const struct {
    unsigned char byte;
    const char* utf8;
  } cases[] = {{0, " "},          {1, "\u263A"}, {16, "\u25BA"}, {65, "A"},     {127, "\u2302"},
               {0x82, "\u00E9"},  {0xB0, "\u2591"}, {0xC4, "\u2500"}, {0xC9, "\u2554"}, {0xDB, "\u2588"},
               {0xE1, "\u00DF"},  {0xFF, "\u00A0"}};
  for (const auto& c : cases) EXPECT_EQ(GlyphUtf8(c.byte), c.utf8) << int(c.byte);
}

TEST(Cp437, PrintedTextKeepsLineControls) {
  // Carriage return, line feed, tab and form feed pass through, while byte 1 becomes its glyph.
  EXPECT_EQ(Cp437TextToUtf8("\xC9\xCD\xBB\r\n\x01\tA\f"), "\u2554\u2550\u2557\r\n\u263A\tA\f");
}
