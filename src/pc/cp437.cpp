/*
 * Converts between one-byte CP437 text and UTF-8 through the table kCp437, which holds the code
 * point of each byte. Towards UTF-8 a byte indexes the table and AppendUtf8 encodes the result;
 * the other way, Utf8ToCp437 decodes a code point and Cp437FromUnicode searches the table for it.
 */
#include "pc/cp437.h"

#include <algorithm>

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 becomes C3 A9: its upper bits give 3, its lower six 0x29.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string GlyphUtf8(unsigned char byte) {
  std::string out;
  AppendUtf8(out, byte == 0 ? U' ' : kCp437[byte]);
  return out;
}

std::string Cp437TextToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char byte : bytes) {
    // These four keep their control meaning instead of becoming glyphs.
    if (byte == '\r' || byte == '\n' || byte == '\t' || byte == '\f') {
      out += static_cast<char>(byte);
    } else {
      out += GlyphUtf8(byte);
    }
  }
  return out;
}

int Cp437FromUnicode(char32_t codePoint) {
  const auto found = std::find(kCp437.begin(), kCp437.end(), codePoint);
  return found == kCp437.end() ? -1 : static_cast<int>(found - kCp437.begin());
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask drops the length marker of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    i += length;
    const int byte = Cp437FromUnicode(cp);
    out += static_cast<char>(byte < 0 ? '?' : byte);
  }
  return out;
}
