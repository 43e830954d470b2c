#include "mailimport/form_line.h"

#include <algorithm>

#include "data/text_rules.h"

namespace {
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Position just past the first occurrence of `key` that is followed by more
// text, or npos.
std::size_t AfterKey(std::string_view line, std::string_view key) {
  if (key.empty()) return std::string_view::npos;
  for (std::size_t at = line.find(key); at != std::string_view::npos; at = line.find(key, at + 1)) {
    // A key that ends the line is passed over, but one followed directly by "&" counts, so
    // "EMAIL=&CITY=X" gives an empty EMAIL.
    if (at + key.size() < line.size()) return at + key.size();
  }
  return std::string_view::npos;
}
}  // namespace

std::string DecodeFormLine(std::string_view line) {
  const std::string text = TrimRight(line);
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '+' || ch == '\x02') {
      decoded += ' ';
    } else if (ch == '%') {
      if (i + 1 >= text.size()) continue;
      // "%41" gives 4 * 16 + 1 = 65, an "A". A bad digit ends the number but is still consumed:
      // "%4G" gives byte 4 and the G is lost.
      const std::size_t taken = std::min<std::size_t>(2, text.size() - i - 1);
      int value = 0;
      for (std::size_t k = 1; k <= taken; ++k) {
        const int digit = HexDigit(text[i + k]);
        if (digit < 0) break;
        value = value * 16 + digit;
      }
      i += taken;
      if (value == 13 || value == 10 || value == 2) {
        decoded += ' ';
      } else if (value == '&') {
        decoded += kTypedAmpersand;
      } else if (value == '=') {
        decoded += kTypedEquals;
      } else if (value != 1) {
        decoded += static_cast<char>(value);
      }
    } else if (ch != '\x01') {
      decoded += ch;
    }
  }
  return decoded;
}

std::string FindFormValue(std::string_view line, std::string_view key) {
  const std::string text = TrimRight(line);
  const std::size_t start = AfterKey(text, key);
  if (start == std::string::npos) return {};
  const std::size_t end = text.find('&', start);
  std::string value = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // Only after the cut at "&", or a typed one would have ended the value early.
  std::replace(value.begin(), value.end(), kTypedAmpersand, '&');
  std::replace(value.begin(), value.end(), kTypedEquals, '=');
  return value;
}

bool IsSubmission(std::string_view line, std::string_view marker) {
  // The trimmed temporary lives until the comparison is done; only a position comes back from it.
  return AfterKey(TrimRight(line), marker) != std::string_view::npos;
}
