#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "pc/graphics_screen.h"
#include "terminal/frame_writer.h"

// How the graphics screen reaches a terminal: as an image (the kitty
// graphics protocol or sixels) where the terminal draws them, else in text
// cells: block symbols for the picture and characters for its texts.
enum class PictureMode { kSymbols, kSixels, kKitty };

// The mode for a terminal: what the terminal database knows of `term`
// (its TERM name), else whether the terminal's device attributes offer
// sixels; `askAttributes` is called only when the database does not tell.
PictureMode ChoosePictureMode(std::string_view term, const std::function<std::string()>& askAttributes);
// A primary device attributes reply ("ESC [ ? 62 ; 4 c") lists sixels as 4.
bool OffersSixels(std::string_view reply);

// The rows a picture in symbols is spread over at most: 10 pixel rows a
// text row, so that texts drawn 10 pixels apart each get a row of their own.
inline constexpr int kSymbolRows = 35;

// The graphics screen as 80 columns by `rows` text cells: block symbols for
// the picture, and every text drawn on it as characters in the cells it
// stands in, so that labels read as text. Where texts would meet in one
// row, the later ones move down (or, at the bottom, the earlier ones up)
// as few rows as they must.
Frame SymbolFrame(const GraphicsScreen& screen, int rows);

struct PictureTarget {
  PictureMode mode = PictureMode::kSixels;
  bool trueColor = false;
  // The text cells the picture may cover from the top left.
  int columns = 80;
  int rows = 25;
  // The size of one cell in pixels; where the terminal does not tell, that
  // of a common terminal font, twice as tall as wide.
  int cellWidth = 8;
  int cellHeight = 16;
};

struct CellArea {
  int columns = 0;
  int rows = 0;
};
// The cells an image covers: the largest area of whole cells of the
// monitor's 4:3 shape within the target's (all its columns or all its rows,
// the other rounded to the nearest cell), so that the pie is round there
// too. The text screen keeps its cells; the rest of them stay blank.
CellArea ImageCells(const PictureTarget& target);

// The bytes that draw the whole graphics screen as an image over its
// ImageCells, starting at the top-left cell. Kitty terminals get the
// picture as the PNG of the chart's copy (640 by 480) and scale it to the
// cells; sixels are drawn at the cells' size in pixels.
std::string PictureBytes(const GraphicsScreen& screen, const PictureTarget& target);
// The bytes that take an image away again (the terminal shows text
// afterwards, to be painted anew).
std::string RemovePictureBytes(PictureMode mode);
