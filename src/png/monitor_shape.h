#pragma once
#include <cstdint>
#include <vector>

#include "pc/graphics_screen.h"

// The 640 by 350 graphics screen filled a 4:3 monitor, its pixels taller
// than wide, and the charts are drawn for that (the pie's vertical radius is
// the shorter). A picture of it for square pixels is 640 by 480.
inline constexpr int kMonitorWidth = 640;
inline constexpr int kMonitorHeight = 480;

// The screen at 640 by 480 in RGB, three bytes a pixel, row by row. Each
// column's 350 rows are spread over 480 by area: a row of the picture is
// the mean of the screen rows it covers, each by how much of it it covers,
// so flat colours stay exact and the letters' strokes keep their weight.
std::vector<std::uint8_t> MonitorShapeRgb(const GraphicsScreen& screen);
