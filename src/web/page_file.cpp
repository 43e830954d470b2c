/*
 * Writes the lines in order, moving each string along instead of copying it.
 */
#include "web/page_file.h"

void WritePageLines(LineWriter& page, std::vector<std::string> lines, PageText text) {
  for (std::string& line : lines) page.Write(AsciiPageLine(std::move(line), text));
}
