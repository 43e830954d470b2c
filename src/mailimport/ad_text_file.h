#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"

inline constexpr std::size_t kWrapWidth = 80;

// Breaks a text into lines of at most `width` characters at blanks. A run of
// more than `width` characters without a blank is cut at `width`. Every line
// is kept: the text file holds the whole text, however long.
std::vector<std::string> WrapText(std::string_view text, std::size_t width);

// CRC-16 with polynomial 8005h, initial value 0, no reflection, no final xor.
std::uint16_t NameChecksum(std::string_view text);

// Writes the lines to a new file "AD<checksum of the name><random digit>.TXT"
// in the current directory, counting the number up past names already taken,
// and returns its name; no lines give no file and an empty name.
std::string WriteAdTextFile(Pc& pc, const std::vector<std::string>& lines, std::string_view adName30);

// Writes the lines to "AD<number>.TXT", or the first name after it that is
// free, and returns the name. Past AD999999 the count goes on from AD0, so a
// name never outgrows eight characters and no file is ever overwritten.
std::string CreateAdTextFile(Disk& disk, const std::vector<std::string>& lines, long number);
