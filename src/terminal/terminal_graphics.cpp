#include "terminal/terminal_graphics.h"

#include <chafa.h>

#include <vector>

#include "terminal/frame_writer.h"

namespace {

constexpr const char* kDeleteKittyImages = "\x1b_Ga=d\x1b\\";

// What the terminal database says of a TERM name alone.
ChafaTermInfo* TermInfoFor(std::string_view term) {
  std::string variable = "TERM=" + std::string(term);
  gchar* environment[] = {variable.data(), nullptr};
  return chafa_term_db_detect(chafa_term_db_get_default(), environment);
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

std::string PictureBytes(const GraphicsScreen& screen, const PictureTarget& target) {
  std::vector<guint8> rgb;
  rgb.reserve(screen.Pixels().size() * 3);
  for (const std::uint8_t colour : screen.Pixels()) {
    const std::uint32_t value = kVgaPalette[colour & 15];
    rgb.push_back(static_cast<guint8>(value >> 16));
    rgb.push_back(static_cast<guint8>(value >> 8));
    rgb.push_back(static_cast<guint8>(value));
  }

  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, target.columns, target.rows);
  chafa_canvas_config_set_cell_geometry(config, target.cellWidth, target.cellHeight);
  chafa_canvas_config_set_canvas_mode(
      config, target.trueColor ? CHAFA_CANVAS_MODE_TRUECOLOR : CHAFA_CANVAS_MODE_INDEXED_256);
  // Sixteen flat colours need no dithering.
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  ChafaSymbolMap* symbols = nullptr;
  switch (target.mode) {
    case PictureMode::kKitty:
      chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_KITTY);
      break;
    case PictureMode::kSixels:
      chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
      break;
    case PictureMode::kSymbols:
      chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
      symbols = chafa_symbol_map_new();
      chafa_symbol_map_add_by_tags(
          symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER | CHAFA_SYMBOL_TAG_SPACE));
      chafa_canvas_config_set_symbol_map(config, symbols);
      break;
  }
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), GraphicsScreen::kWidth, GraphicsScreen::kHeight,
                               GraphicsScreen::kWidth * 3);
  // Every sequence chafa may print, whatever this terminal's entry holds:
  // the mode was chosen for it already.
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  GString* printed = chafa_canvas_print(canvas, info);
  const std::string picture(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  if (symbols != nullptr) chafa_symbol_map_unref(symbols);
  chafa_canvas_config_unref(config);

  std::string out = "\x1b[0m";
  if (target.mode == PictureMode::kKitty) out += kDeleteKittyImages;
  if (target.mode != PictureMode::kSymbols) return out + "\x1b[H" + picture + "\x1b[0m";
  // Each row of symbols goes to its own row: line ends are not relied on.
  int row = 1;
  std::size_t begin = 0;
  while (begin <= picture.size() && row <= target.rows) {
    std::size_t end = picture.find('\n', begin);
    if (end == std::string::npos) end = picture.size();
    out += "\x1b[" + std::to_string(row) + "H" + picture.substr(begin, end - begin);
    begin = end + 1;
    ++row;
  }
  return out + "\x1b[0m";
}

std::string RemovePictureBytes(PictureMode mode) {
  // Kitty keeps images apart from the text; deleting them is asked for.
  // Sixels are part of the cells and go with the clearing.
  return std::string(mode == PictureMode::kKitty ? kDeleteKittyImages : "") + "\x1b[0m\x1b[2J";
}
