#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pc/graphics_screen.h"

// The graphics screen as a PNG of its monitor's shape, 640 by 480 in RGB
// (MonitorShapeRgb): the palette's colours, mixed where a row of the
// picture straddles two of the screen's.
std::string GraphicsPng(const GraphicsScreen& screen);

// A PNG of a 640 by 480 RGB picture at the monitor's shape (three bytes a
// pixel, row by row): what GraphicsPng writes once the screen is scaled.
std::string MonitorShapePng(const std::vector<std::uint8_t>& rgb);
