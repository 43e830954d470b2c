#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/line_file.h"
#include "pc/disk.h"
#include "web/html_text.h"

// Writes lines to an open page, each made plain ASCII by AsciiPageLine.
void WritePageLines(LineWriter& page, std::vector<std::string> lines, PageText text = PageText::kHtml);

// Appends lines to a page in one go (the file opened, written and closed),
// each made plain ASCII by AsciiPageLine.
void AppendPageLines(Disk& disk, std::string_view page, std::vector<std::string> lines,
                     PageText text = PageText::kHtml);
