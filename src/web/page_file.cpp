#include "web/page_file.h"

#include "data/line_file.h"

void AppendPageLines(Disk& disk, std::string_view page, std::vector<std::string> lines, PageText text) {
  for (std::string& line : lines) line = AsciiPageLine(std::move(line), text);
  AppendLines(disk, page, lines);
}
