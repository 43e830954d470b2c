#pragma once
#include <string>
#include <string_view>

struct Pc;

// Writes `prompt` at (row, column) in the current colours and reads a line
// typed after it: each character is echoed, Backspace erases the last one,
// ENTER ends the line (not part of it). Nothing is taken beyond `lastColumn`,
// so the typing stays inside its window. The cursor stays visible at the
// input position while the line is read and is hidden when it ends.
std::string ReadPromptLine(Pc& pc, int row, int column, std::string_view prompt, int lastColumn);
