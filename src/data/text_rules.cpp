/*
 * Trims, changes case and fits text to a width, byte by byte and without regard to the locale.
 * Only the blank is trimmed, so tabs and zero bytes stay, and only the letters A to Z change case.
 */
#include "data/text_rules.h"

std::string TrimRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

std::string TrimLeft(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return std::string(text.substr(start));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& ch : result) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return result;
}

std::string Lower(std::string_view text) {
  std::string result(text);
  for (char& ch : result) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return result;
}

std::string UpperTrimmed(std::string_view text) { return Upper(TrimRight(text)); }

std::string Fit(std::string_view text, std::size_t width) {
  // For width 4, "AB" gets two blanks and "ABCDE" becomes "ABCD".
  std::string result(text.substr(0, std::min(width, text.size())));
  result.resize(width, ' ');
  return result;
}

// Only the first character counts: "yes" is on, " Y" with its leading blank is off.
bool FlagOn(std::string_view flag) { return !flag.empty() && (flag[0] == 'Y' || flag[0] == 'y'); }
