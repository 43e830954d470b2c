#pragma once
#include <string>

#include "pc/graphics_screen.h"

// The graphics screen as a PNG of its monitor's shape, 640 by 480 in RGB
// (MonitorShapeRgb): the palette's colours, mixed where a row of the
// picture straddles two of the screen's.
std::string GraphicsPng(const GraphicsScreen& screen);
