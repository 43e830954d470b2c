/*
 * Escapes text for markup and for double-quoted script strings. Each function goes through its
 * input once and builds a new string, so the ampersand of an entity it adds is not escaped again.
 */
#include "web/html_text.h"

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      default: out += ch;
    }
  }
  return out;
}

std::string ScriptEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    if (ch == '\\' || ch == '"') {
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
