#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "pc/graphics_screen.h"

// How the graphics screen reaches a terminal: as an image (the kitty
// graphics protocol or sixels) where the terminal draws them, else as
// Unicode block symbols in colour.
enum class PictureMode { kSymbols, kSixels, kKitty };

// The mode for a terminal: what the terminal database knows of `term`
// (its TERM name), else whether the terminal's device attributes offer
// sixels; `askAttributes` is called only when the database does not tell.
PictureMode ChoosePictureMode(std::string_view term, const std::function<std::string()>& askAttributes);
// A primary device attributes reply ("ESC [ ? 62 ; 4 c") lists sixels as 4.
bool OffersSixels(std::string_view reply);

struct PictureTarget {
  PictureMode mode = PictureMode::kSymbols;
  bool trueColor = false;
  // The text cells the picture covers from the top left.
  int columns = 80;
  int rows = 25;
  // The size of one cell in pixels, for the image modes.
  int cellWidth = 8;
  int cellHeight = 14;
};

// The bytes that draw the whole graphics screen over the target's cells,
// starting at the top-left cell.
std::string PictureBytes(const GraphicsScreen& screen, const PictureTarget& target);
// The bytes that take the picture away again (the terminal shows text
// afterwards, to be painted anew).
std::string RemovePictureBytes(PictureMode mode);
