/*
 * Turns bytes into ASCII for mail, either three at a time into four base64 digits or line by line
 * as quoted-printable. The base64 text comes out as one unbroken line.
 */
#include "mailbridge/transfer_encoding.h"

#include <algorithm>

namespace {
constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kHex = "0123456789ABCDEF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    unsigned chunk = 0;
    for (std::size_t k = 0; k < 3; ++k) chunk = (chunk << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
    // n bytes fill n + 1 digits and "=" pads the rest: "A" becomes 410000h and then "QQ==".
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(chunk >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

std::string EncodeQuotedPrintable(std::string_view text) {
  std::string out;
  std::size_t lineStart = 0;
  // A text ending in LF has an empty last line, which ends the loop without adding another LF.
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::size_t width = 0;
    for (std::size_t i = lineStart; i < lineEnd; ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      const bool last = i + 1 == lineEnd;
      std::string piece;
      // A blank at the end of a line could be lost on the way, so "a " becomes "a=20".
      if ((byte >= 33 && byte <= 126 && byte != '=') || (IsBlank(text[i]) && !last)) {
        piece = text[i];
      } else {
        piece = {'=', kHex[byte >> 4], kHex[byte & 15]};
      }
      // Room is kept for the "=" of a soft break, unless the line ends here.
      if (width + piece.size() > (last ? 76u : 75u)) {
        // Pieces are added whole, so a soft break never splits an escape.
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
