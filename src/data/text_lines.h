#pragma once
#include <string>
#include <string_view>
#include <vector>

// Texts held whole, cut into lines. (Files read line by line: line_file.h.)

// The lines of `text` without their ends (CR LF, LF or CR). A line end at
// the very end starts no further, empty line.
std::vector<std::string> SplitLines(std::string_view text);

// The same where only CR LF ends a line: a lone CR or LF stays in its line.
std::vector<std::string> SplitCrLfLines(std::string_view text);
