/*
 * Turns text into forms a page can hold: entities for markup, backslash escapes for script
 * strings, and plain ASCII for a finished line. The two escaping functions work on single values
 * before they go into a template, while AsciiPageLine takes a whole line and leaves quotes and "<"
 * alone, so it cannot stand in for them.
 */
#include "web/html_escape.h"

#include <algorithm>
#include <cstdio>

#include "pc/cp437.h"

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '&':
        out += "&amp;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

std::string ScriptEscaped(std::string_view text, char quote) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    if (ch == '\\' || ch == quote) {
      out += '\\';
      out += ch;
    } else if (ch == '<') {
      out += "\\x3C";
    } else {
      out += ch;
    }
  }
  return out;
}

std::string AsciiPageLine(std::string line, PageText text) {
  const auto control = [](char ch) { return static_cast<unsigned char>(ch) < 0x20; };
  std::replace_if(line.begin(), line.end(), control, ' ');
  const auto high = [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; };
  if (std::none_of(line.begin(), line.end(), high)) return line;
  std::string out;
  out.reserve(line.size() + 16);
  for (const char ch : line) {
    if (!high(ch)) {
      out += ch;
      continue;
    }
    const auto codePoint = static_cast<unsigned>(kCp437[static_cast<unsigned char>(ch)]);
    char reference[12];
    std::snprintf(reference, sizeof reference, text == PageText::kHtml ? "&#%u;" : "\\u%04X", codePoint);
    out += reference;
  }
  return out;
}
