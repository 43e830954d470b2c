#include "mailbridge/transfer_encoding.h"

#include <array>

namespace {
constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kHex = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsBlank(c)) {
      // Blanks at a line end were added on the way; they are not the text's.
      std::size_t end = i;
      while (end < text.size() && IsBlank(text[end])) ++end;
      if (end == text.size() || text[end] == '\r' || text[end] == '\n') {
        i = end - 1;
        continue;
      }
    }
    if (c != '=') {
      out += c;
      continue;
    }
    // A soft break: "=" with only blanks up to the line end.
    std::size_t end = i + 1;
    while (end < text.size() && IsBlank(text[end])) ++end;
    if (end == text.size()) return out;
    if (text[end] == '\r' || text[end] == '\n') {
      if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
      i = end;
      continue;
    }
    if (i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
      continue;
    }
    out += c;
  }
  return out;
}

std::string DecodeBase64(std::string_view text) {
  std::array<int, 256> value{};
  value.fill(-1);
  for (std::size_t k = 0; k < kBase64.size(); ++k) value[static_cast<unsigned char>(kBase64[k])] = static_cast<int>(k);
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    const int v = value[static_cast<unsigned char>(c)];
    if (v < 0) continue;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

std::string EncodeBase64(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    unsigned chunk = 0;
    for (std::size_t k = 0; k < 3; ++k) chunk = (chunk << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(chunk >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

std::string EncodeQuotedPrintable(std::string_view text) {
  std::string out;
  std::size_t lineStart = 0;
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::size_t width = 0;
    for (std::size_t i = lineStart; i < lineEnd; ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      const bool last = i + 1 == lineEnd;
      std::string piece;
      if ((byte >= 33 && byte <= 126 && byte != '=') || (IsBlank(text[i]) && !last)) {
        piece = text[i];
      } else {
        piece = {'=', kHex[byte >> 4], kHex[byte & 15]};
      }
      // Room is kept for the "=" of a soft break, unless the line ends here.
      if (width + piece.size() > (last ? 76u : 75u)) {
        out += "=\n";
        width = 0;
      }
      out += piece;
      width += piece.size();
    }
    if (lineEnd == text.size()) break;
    out += '\n';
    lineStart = lineEnd + 1;
  }
  return out;
}
