#pragma once
#include <filesystem>

#include "pc/graphics_screen.h"

// Saves the graphics screen as a 16-colour PNG in the EGA palette. Returns
// false when the file cannot be written; nothing is thrown.
bool SaveGraphicsPng(const GraphicsScreen& screen, const std::filesystem::path& file);
