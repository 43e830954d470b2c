#include "terminal/terminal_graphics.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "pc/cp437.h"
#include "pc/vga_palette.h"
#include "png/graphics_png.h"
#include "png/monitor_shape.h"
#include "terminal/contrast.h"

namespace {

constexpr const char* kDeleteKittyImages = "\x1b_Ga=d,q=2\x1b\\";
constexpr int kWidth = GraphicsScreen::kWidth;
constexpr int kHeight = GraphicsScreen::kHeight;
constexpr int kColumns = kWidth / GraphicsScreen::kCellWidth;
// Texts at one height this few columns apart or closer belong together
// (the letters under the bars, a label and its number).
constexpr int kLineGap = 8;

// What the terminal database says of a TERM name alone.
ChafaTermInfo* TermInfoFor(std::string_view term) {
  std::string variable = "TERM=" + std::string(term);
  gchar* environment[] = {variable.data(), nullptr};
  return chafa_term_db_detect(chafa_term_db_get_default(), environment);
}

// The picture's colours for libchafa, one RGB triple a pixel.
std::vector<std::uint8_t> Rgb(const std::vector<std::uint8_t>& pixels) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(pixels.size() * 3);
  for (const std::uint8_t colour : pixels) {
    const auto parts = RgbParts(kVgaPalette[colour & 15]);
    rgb.insert(rgb.end(), parts.begin(), parts.end());
  }
  return rgb;
}

// The PC colour nearest to a colour libchafa mixed.
int NearestColour(gint rgb) {
  if (rgb < 0) return 0;
  int best = 0;
  long bestDistance = -1;
  for (int colour = 0; colour < 16; ++colour) {
    const long distance = SquaredDistance(static_cast<std::uint32_t>(rgb), kVgaPalette[colour]);
    if (bestDistance < 0 || distance < bestDistance) {
      best = colour;
      bestDistance = distance;
    }
  }
  return best;
}

// How far apart two PC colours stand for the eye.
constexpr double Contrast(int a, int b) {
  return ContrastRatio(kVgaPalette[a], kVgaPalette[b]);
}

int FloorDivide(int value, int by) {
  return value >= 0 ? value / by : -((-value + by - 1) / by);
}

// The 80 columns of 8 pixels by `rows` rows the 350 pixel rows are spread over.
struct Grid {
  int rows;
  int Top(int row) const { return row * kHeight / rows; }
  int RowOf(int y) const { return std::clamp(FloorDivide(y * rows, kHeight), 0, rows - 1); }
};

// One character of a text: where it was drawn and whether any pixel of its
// pattern still shows its colour (a later drawing may have covered it).
struct TextCharacter {
  int x, y;
  std::uint8_t ch;
  int colour;
};

template <typename Visit>
void ForEachPatternPixel(const TextCharacter& c, Visit visit) {
  const auto& pattern = CharacterPattern(c.ch);
  for (int row = 0; row < 8; ++row) {
    for (int bit = 0; bit < 8; ++bit) {
      if (pattern[row] & (0x80 >> bit)) visit(c.x + bit, c.y + row);
    }
  }
}

// A text laid onto the grid: its row, and the cells of its characters from
// the first to the last that is not blank.
struct PlacedText {
  const GraphicsScreen::Text* text;
  int row;
  int column;       // of the text's first character
  int first, last;  // the cells it covers
};

// Texts go to the row of their patterns' middle; those drawn at one height
// close beside each other make one line and stay together. A line that shares columns with one
// drawn higher up (or would touch it, and read as one with it) must stand
// below it: it moves down as far as needed, and where the rows run out the
// lines above move up.
std::vector<PlacedText> PlaceTexts(const std::vector<GraphicsScreen::Text>& texts, const Grid& grid) {
  std::vector<PlacedText> placed;
  for (const auto& text : texts) {
    const std::size_t a = text.text.find_first_not_of(' ');
    if (a == std::string::npos) continue;
    const std::size_t b = text.text.find_last_not_of(' ');
    const int column = FloorDivide(text.x + GraphicsScreen::kCellWidth / 2, GraphicsScreen::kCellWidth);
    const int first = column + static_cast<int>(a), last = column + static_cast<int>(b);
    if (last < 0 || first >= kColumns) continue;
    placed.push_back({&text, 0, column, first, last});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const PlacedText& p, const PlacedText& q) {
    return p.text->y != q.text->y ? p.text->y < q.text->y : p.first < q.first;
  });
  struct Line {
    int y, row, last;
    std::vector<PlacedText*> texts;
  };
  std::vector<Line> lines;
  for (PlacedText& text : placed) {
    const bool sameLine =
        !lines.empty() && lines.back().y == text.text->y && text.first - lines.back().last <= kLineGap;
    if (!sameLine) lines.push_back({text.text->y, grid.RowOf(text.text->y + 4), text.last, {}});
    lines.back().last = std::max(lines.back().last, text.last);
    lines.back().texts.push_back(&text);
  }
  const auto above = [](const Line& upper, const Line& lower) {
    for (const PlacedText* p : upper.texts)
      for (const PlacedText* q : lower.texts)
        if (p->first <= q->last + 1 && q->first <= p->last + 1) return true;
    return false;
  };
  for (std::size_t j = 0; j < lines.size(); ++j) {
    for (std::size_t i = 0; i < j; ++i)
      if (above(lines[i], lines[j])) lines[j].row = std::max(lines[j].row, lines[i].row + 1);
  }
  for (std::size_t j = lines.size(); j-- > 0;) {
    lines[j].row = std::min(lines[j].row, grid.rows - 1);
    for (std::size_t i = j + 1; i < lines.size(); ++i)
      if (above(lines[j], lines[i])) lines[j].row = std::min(lines[j].row, lines[i].row - 1);
    lines[j].row = std::max(lines[j].row, 0);
  }
  for (const Line& line : lines)
    for (PlacedText* text : line.texts) text->row = line.row;
  // Where texts still meet, the one drawn later is on top, as in the pixels.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const PlacedText& p, const PlacedText& q) { return p.text < q.text; });
  return placed;
}

// An RGB picture, three bytes a pixel, row by row.
struct RgbPicture {
  const std::vector<std::uint8_t>& rgb;
  int width;
  int height;
};

// How libchafa is to lay a picture onto text cells.
struct CanvasShape {
  int columns = 0;
  int rows = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  ChafaCanvasMode canvasMode = CHAFA_CANVAS_MODE_TRUECOLOR;
  ChafaPixelMode pixelMode = CHAFA_PIXEL_MODE_SYMBOLS;
  const ChafaSymbolMap* symbols = nullptr;  // libchafa's own choice when none
};

// A libchafa canvas of that shape with the picture drawn over all of it.
ChafaCanvas* DrawnCanvas(const RgbPicture& picture, const CanvasShape& shape) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, shape.columns, shape.rows);
  chafa_canvas_config_set_cell_geometry(config, shape.cellWidth, shape.cellHeight);
  chafa_canvas_config_set_canvas_mode(config, shape.canvasMode);
  chafa_canvas_config_set_pixel_mode(config, shape.pixelMode);
  // Sixteen flat colours need no dithering.
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  if (shape.symbols != nullptr) chafa_canvas_config_set_symbol_map(config, shape.symbols);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, picture.rgb.data(), picture.width, picture.height,
                               picture.width * 3);
  chafa_canvas_config_unref(config);
  return canvas;
}

// libchafa with the symbols every terminal font and the PC's own
// character set have: the full and the half blocks. (Line symbols stand
// only in a cell's middle: thin lines elsewhere came out as odd corners.)
ChafaCanvas* SymbolCanvas(const std::vector<std::uint8_t>& pixels, int rows) {
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  for (const gunichar symbol : {0x20u, 0x2588u, 0x2580u, 0x2584u, 0x258Cu, 0x2590u})
    chafa_symbol_map_add_by_range(symbols, symbol, symbol);
  ChafaCanvas* canvas = DrawnCanvas({Rgb(pixels), kWidth, kHeight}, {.columns = kColumns,
                                                                     .rows = rows,
                                                                     .cellWidth = GraphicsScreen::kCellWidth,
                                                                     .cellHeight = std::max(1, kHeight / rows),
                                                                     .symbols = symbols});
  chafa_symbol_map_unref(symbols);
  return canvas;
}

std::string KittyBytes(const GraphicsScreen& screen, const PictureTarget& target) {
  const CellArea cells = ImageCells(target);
  const std::string png = GraphicsPng(screen);
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size());
  const std::string data = encoded;
  g_free(encoded);
  // The protocol takes the data in pieces of at most 4096 bytes.
  constexpr std::size_t kPiece = 4096;
  std::string out = "\x1b_Ga=T,f=100,q=2,C=1,c=" + std::to_string(cells.columns) + ",r=" + std::to_string(cells.rows);
  for (std::size_t at = 0; at < data.size(); at += kPiece) {
    if (at > 0) out += "\x1b_G";
    out += (at > 0 ? "m=" : ",m=") + std::string(at + kPiece < data.size() ? "1" : "0") + ";" +
           data.substr(at, kPiece) + "\x1b\\";
  }
  return out;
}

}  // namespace

bool OffersSixels(std::string_view reply) {
  const std::size_t start = reply.find("\x1b[?");
  if (start == std::string_view::npos) return false;
  const std::size_t end = reply.find('c', start);
  if (end == std::string_view::npos) return false;
  std::string_view parameters = reply.substr(start + 3, end - start - 3);
  while (!parameters.empty()) {
    const std::size_t semicolon = parameters.find(';');
    if (parameters.substr(0, semicolon) == "4") return true;
    if (semicolon == std::string_view::npos) break;
    parameters.remove_prefix(semicolon + 1);
  }
  return false;
}

PictureMode ChoosePictureMode(std::string_view term, const std::function<std::string()>& askAttributes) {
  ChafaTermInfo* info = TermInfoFor(term);
  const bool kitty = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
  const bool sixels = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS);
  chafa_term_info_unref(info);
  if (kitty) return PictureMode::kKitty;
  if (sixels || OffersSixels(askAttributes())) return PictureMode::kSixels;
  return PictureMode::kSymbols;
}

Frame SymbolFrame(const GraphicsScreen& screen, int rows) {
  const Grid grid{std::clamp(rows, 1, kHeight)};
  const std::vector<PlacedText> texts = PlaceTexts(screen.Texts(), grid);

  // The pixels the texts' patterns set, as long as they show its colour.
  std::vector<bool> textPixel(screen.Pixels().size(), false);
  for (const auto& text : screen.Texts()) {
    for (std::size_t k = 0; k < text.text.size(); ++k) {
      const TextCharacter c{text.x + 8 * static_cast<int>(k), text.y, static_cast<std::uint8_t>(text.text[k]),
                            text.colour};
      ForEachPatternPixel(c, [&](int x, int y) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight && screen.Pixel(x, y) == c.colour)
          textPixel[y * kWidth + x] = true;
      });
    }
  }
  // What lies under the texts: each cell's commonest colour besides them.
  std::vector<int> background(static_cast<std::size_t>(kColumns * grid.rows), 0);
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      std::array<int, 16> counts{};
      for (int y = grid.Top(row); y < grid.Top(row + 1); ++y) {
        for (int x = column * 8; x < column * 8 + 8; ++x)
          if (!textPixel[y * kWidth + x]) ++counts[screen.Pixel(x, y)];
      }
      background[row * kColumns + column] =
          static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    }
  }
  // The picture without the texts' pixels, which would only be noise in symbols.
  std::vector<std::uint8_t> picture = screen.Pixels();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (textPixel[y * kWidth + x])
        picture[y * kWidth + x] = static_cast<std::uint8_t>(background[grid.RowOf(y) * kColumns + x / 8]);
    }
  }

  Frame frame(grid.rows, kColumns);
  ChafaCanvas* canvas = SymbolCanvas(picture, grid.rows);
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      gint fg = 0, bg = 0;
      chafa_canvas_get_colors_at(canvas, column, row, &fg, &bg);
      const int symbol = Cp437FromUnicode(chafa_canvas_get_char_at(canvas, column, row));
      Glyph& glyph = frame.At(row + 1, column + 1);
      glyph = {static_cast<std::uint8_t>(symbol > 0 ? symbol : ' '), static_cast<std::uint8_t>(NearestColour(fg)),
               static_cast<std::uint8_t>(NearestColour(bg))};
      // A full block is a blank in its colour; a blank needs no foreground.
      if (glyph.ch == 219) glyph = {' ', glyph.fg, glyph.fg};
      if (glyph.ch == ' ' || glyph.fg == glyph.bg) glyph = {' ', glyph.bg, glyph.bg};
    }
  }
  chafa_canvas_unref(canvas);

  std::vector<bool> lettered(frame.cells.size(), false);
  for (const PlacedText& placed : texts) {
    const std::string& text = placed.text->text;
    for (int column = std::max(placed.first, 0); column <= std::min(placed.last, kColumns - 1); ++column) {
      const std::size_t k = static_cast<std::size_t>(column - placed.column);
      const auto ch = static_cast<std::uint8_t>(text[k]);
      const std::size_t cell = static_cast<std::size_t>(placed.row * kColumns + column);
      if (ch == ' ') {
        if (lettered[cell]) continue;  // a blank inside a text never hides another's letter
      } else {
        bool shows = false;
        ForEachPatternPixel({placed.text->x + 8 * static_cast<int>(k), placed.text->y, ch, placed.text->colour},
                            [&](int x, int y) { shows = shows || screen.Pixel(x, y) == placed.text->colour; });
        if (!shows) continue;
        lettered[cell] = true;
      }
      // Letters stand on the picture's colour there, or on black, the PC's
      // own text background, where that colour would swallow them.
      int bg = background[cell];
      if (bg != 0 && Contrast(bg, placed.text->colour) < 3) bg = 0;
      frame.cells[cell] = {ch, static_cast<std::uint8_t>(placed.text->colour), static_cast<std::uint8_t>(bg)};
    }
  }
  return frame;
}

CellArea ImageCells(const PictureTarget& target) {
  const long width = static_cast<long>(target.columns) * target.cellWidth;
  const long height = static_cast<long>(target.rows) * target.cellHeight;
  const auto nearest = [](long pixels, int cell, int most) {
    return static_cast<int>(std::clamp<long>((pixels + cell / 2) / cell, 1, most));
  };
  if (width * kMonitorHeight > height * kMonitorWidth)
    return {nearest(height * kMonitorWidth / kMonitorHeight, target.cellWidth, target.columns), target.rows};
  return {target.columns, nearest(width * kMonitorHeight / kMonitorWidth, target.cellHeight, target.rows)};
}

std::string PictureBytes(const GraphicsScreen& screen, const PictureTarget& target) {
  std::string out = "\x1b[0m";
  if (target.mode == PictureMode::kKitty) return out + kDeleteKittyImages + "\x1b[H" + KittyBytes(screen, target);

  const CellArea cells = ImageCells(target);
  ChafaCanvas* canvas =
      DrawnCanvas({MonitorShapeRgb(screen), kMonitorWidth, kMonitorHeight},
                  {.columns = cells.columns,
                   .rows = cells.rows,
                   .cellWidth = target.cellWidth,
                   .cellHeight = target.cellHeight,
                   .canvasMode = target.trueColor ? CHAFA_CANVAS_MODE_TRUECOLOR : CHAFA_CANVAS_MODE_INDEXED_256,
                   .pixelMode = CHAFA_PIXEL_MODE_SIXELS});
  // Every sequence chafa may print, whatever this terminal's entry holds:
  // the mode was chosen for it already.
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  GString* printed = chafa_canvas_print(canvas, info);
  out += "\x1b[H" + std::string(printed->str, printed->len) + "\x1b[0m";
  g_string_free(printed, TRUE);
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  return out;
}

std::string RemovePictureBytes(PictureMode mode) {
  // Kitty keeps images apart from the text; deleting them is asked for.
  // Sixels are part of the cells and go with the clearing.
  return std::string(mode == PictureMode::kKitty ? kDeleteKittyImages : "") + "\x1b[0m\x1b[2J";
}
