#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Pc;

// A 25 x 80 text-screen picture: 2000 cells, character then attribute.
using ScreenImage = std::array<std::uint8_t, 4000>;

// Reads a memory-image file: byte FDh, segment and offset (ignored), data
// length, data. A missing file or one without FDh ends the program.
// Data shorter than 4000 bytes leaves the rest of the picture zero. The
// operator's own picture in the data directory comes first, then the
// installation's default of that name.
ScreenImage LoadScreenImage(Pc& pc, std::string_view name);
// The file bytes of a memory-image file holding `image`, as saved from B800:0000.
std::string EncodeScreenImage(const ScreenImage& image);
