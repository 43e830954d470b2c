/*
 * Sends page lines through AsciiPageLine into a file, moving each one because the vector is the
 * function's own copy.
 */
#include "web/page_file.h"

void WritePageLines(LineWriter& page, std::vector<std::string> lines, PageText text) {
  for (std::string& line : lines) page.Write(AsciiPageLine(std::move(line), text));
}

void AppendPageLines(Disk& disk, std::string_view page, std::vector<std::string> lines, PageText text) {
  LineWriter writer(disk, page);
  WritePageLines(writer, std::move(lines), text);
  writer.Close();
}
