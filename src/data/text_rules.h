#pragma once
#include <string>
#include <string_view>

// Comparisons remove trailing blanks first; states, flags and category names
// are also upper-cased.
std::string TrimRight(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string Trim(std::string_view text);
std::string Upper(std::string_view text);
std::string Lower(std::string_view text);
std::string UpperTrimmed(std::string_view text);
// Cut to `width` or padded with blanks to it.
std::string Fit(std::string_view text, std::size_t width);
// A flag is on when its upper-cased character is "Y".
bool FlagOn(std::string_view flag);
