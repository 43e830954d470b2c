/*
 * Cuts a text into copies of its lines, with any of three line ends or with CR LF alone.
 */
#include "data/text_lines.h"

#include <algorithm>

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    const bool crLf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
    // "a", CR LF, LF, "b" gives "a", an empty line and "b". Without a line end, `end` is the
    // text's size and the step past it ends the loop.
    start = end + (crLf ? 2 : 1);
  }
  return lines;
}

std::vector<std::string> SplitCrLfLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string_view::npos; start = end + 2) {
    lines.emplace_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}
