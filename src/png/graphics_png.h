#pragma once
#include <string>

#include "pc/graphics_screen.h"

// The graphics screen as a 16-colour PNG in the EGA palette.
std::string GraphicsPng(const GraphicsScreen& screen);
