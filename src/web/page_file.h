#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/line_file.h"
#include "pc/disk.h"
#include "web/html_escape.h"

// Writes lines to an open page, each made plain ASCII by AsciiPageLine.
void WritePageLines(LineWriter& page, std::vector<std::string> lines, PageText text = PageText::kHtml);
