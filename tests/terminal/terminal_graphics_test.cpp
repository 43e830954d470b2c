#include "terminal/terminal_graphics.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "png/graphics_png.h"

namespace {

struct ModeCase {
  std::string term;
  std::string reply;  // to the device attributes question
  PictureMode expected;
  bool asks;
};

TEST(TerminalGraphicsTest, ModeComesFromTheDatabaseElseFromTheTerminalsAnswer) {
  const ModeCase cases[] = {
      {"xterm-kitty", "", PictureMode::kKitty, false},
      {"foot", "", PictureMode::kSixels, false},
      {"xterm-256color", "\x1b[?64;1;2;4;6;9;15;18;21;22c", PictureMode::kSixels, true},
      {"xterm-256color", "\x1b[?1;2c", PictureMode::kSymbols, true},
      {"tmux-256color", "\x1b[?62;14;22c", PictureMode::kSymbols, true},
      {"linux", "", PictureMode::kSymbols, true},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.term + " " + (c.reply.empty() ? "" : c.reply.substr(1)));
    int asked = 0;
    EXPECT_EQ(ChoosePictureMode(c.term, [&] {
                ++asked;
                return c.reply;
              }),
              c.expected);
    EXPECT_EQ(asked, c.asks ? 1 : 0);
  }
}

TEST(TerminalGraphicsTest, SixelsAreTheParameterFourOfTheReply) {
  EXPECT_TRUE(OffersSixels("\x1b[?4c"));
  EXPECT_TRUE(OffersSixels("typed\x1b[?62;4c"));
  EXPECT_FALSE(OffersSixels("\x1b[?14;24c"));
  EXPECT_FALSE(OffersSixels("\x1b[?62;4"));  // not finished
  EXPECT_FALSE(OffersSixels("\x1b[62;4c"));
  EXPECT_FALSE(OffersSixels(""));
}

// The characters of a frame's row from a column on.
std::string RowText(const Frame& frame, int row, int column, std::size_t length) {
  std::string text;
  for (std::size_t k = 0; k < length; ++k) text += static_cast<char>(frame.At(row, column + static_cast<int>(k)).ch);
  return text;
}

// Where the frame shows `text`: its 1-based row and column, or 0 and 0.
std::pair<int, int> Find(const Frame& frame, const std::string& text) {
  for (int row = 1; row <= frame.rows; ++row) {
    const std::string line = RowText(frame, row, 1, static_cast<std::size_t>(frame.columns));
    if (const auto at = line.find(text); at != std::string::npos) return {row, static_cast<int>(at) + 1};
  }
  return {0, 0};
}

// Labels drawn 10 pixels apart, as the charts draw their lists.
GraphicsScreen Labels(int count) {
  GraphicsScreen screen;
  for (int k = 0; k < count; ++k)
    screen.DrawText(10, 180 + 10 * k, "Label " + std::string(1, 'A' + k), Colour::kLightGrey);
  return screen;
}

// In 35 rows every text drawn on the 10-pixel pitch of the charts gets a
// row of its own, in the column it was drawn in, in its colour.
TEST(TerminalGraphicsTest, SymbolTextsStandInTheirCellsAsCharacters) {
  GraphicsScreen screen = Labels(15);
  screen.DrawText(215, 330, "Press any key to continue...", Colour::kLightRed);
  screen.WriteCell(1, 1, " 27 ", Colour::kRed);
  const Frame frame = SymbolFrame(screen, kSymbolRows);
  ASSERT_EQ(frame.rows, 35);
  ASSERT_EQ(frame.columns, 80);
  for (int k = 0; k < 15; ++k) {
    const std::string label = "Label " + std::string(1, 'A' + k);
    EXPECT_EQ(Find(frame, label), std::make_pair(19 + k, 2)) << label;
    EXPECT_EQ(frame.At(19 + k, 2).fg, 7);
    EXPECT_EQ(frame.At(19 + k, 2).bg, 0);
  }
  EXPECT_EQ(Find(frame, "Press any key to continue..."), std::make_pair(34, 28));
  EXPECT_EQ(frame.At(34, 28).fg, 12);
  EXPECT_EQ(Find(frame, "27"), std::make_pair(1, 2));
  EXPECT_FALSE(frame.cursorVisible);
}

// With fewer rows than texts need, the texts keep their order, one to a
// row, and none is lost; texts side by side stay on one row.
TEST(TerminalGraphicsTest, SymbolTextsThatWouldMeetMoveApart) {
  for (const int rows : {25, 24, 20}) {
    GraphicsScreen screen = Labels(12);
    for (int k = 0; k < 12; ++k) screen.DrawText(105, 180 + 10 * k, " " + std::to_string(k + 1), Colour::kLightGreen);
    const Frame frame = SymbolFrame(screen, rows);
    int last = 0;
    for (int k = 0; k < 12; ++k) {
      const std::string line = "Label " + std::string(1, 'A' + k) + std::string(6, ' ') + std::to_string(k + 1);
      const auto [row, column] = Find(frame, line);
      EXPECT_GT(row, last) << rows << ": " << line;
      EXPECT_EQ(column, 2) << rows << ": " << line;
      last = row;
    }
  }
}

// The picture itself keeps its shapes and colours: a bar is cells of its
// colour; letters on it stay on it where they read, on black where not.
TEST(TerminalGraphicsTest, SymbolPictureKeepsBarsAndLettersReadOnThem) {
  GraphicsScreen screen;
  for (int y = 40; y < 300; ++y) screen.Line(80, y, 159, y, Colour::kLightGreen);  // a bar of ten columns
  screen.DrawText(88, 150, "AB", Colour::kBlue);                                   // dark blue reads on light green
  screen.DrawText(120, 200, "CD", Colour::kWhite);                                 // white does not
  const Frame frame = SymbolFrame(screen, kSymbolRows);
  for (int row = 5; row <= 29; ++row) {
    for (int column = 11; column <= 20; ++column) {
      const Glyph& glyph = frame.At(row, column);
      if (glyph.ch == 'A' || glyph.ch == 'B' || glyph.ch == 'C' || glyph.ch == 'D') continue;
      EXPECT_EQ(glyph.bg, 10) << row << "," << column;
    }
  }
  EXPECT_EQ(frame.At(2, 12).bg, 0);  // above the bar
  EXPECT_EQ(Find(frame, "AB"), std::make_pair(16, 12));
  EXPECT_EQ(frame.At(16, 12).bg, 10);
  EXPECT_EQ(Find(frame, "CD"), std::make_pair(21, 16));
  EXPECT_EQ(frame.At(21, 16).bg, 0);
  EXPECT_EQ(frame.At(21, 16).fg, 15);
}

// A text painted over later is gone from the picture, and from the cells.
TEST(TerminalGraphicsTest, SymbolTextsCoveredByLaterDrawingAreNotShown) {
  GraphicsScreen screen;
  screen.Rectangle(0, 0, 639, 349, Colour::kLightGrey);
  screen.DrawText(100, 100, "gone", Colour::kYellow);
  screen.FloodFill(300, 300, Colour::kDarkGrey, Colour::kLightGrey);  // over the letters too
  screen.DrawText(100, 200, "kept", Colour::kYellow);
  const Frame frame = SymbolFrame(screen, kSymbolRows);
  EXPECT_EQ(Find(frame, "gone").first, 0);
  EXPECT_EQ(Find(frame, "kept"), std::make_pair(21, 14));
  EXPECT_EQ(frame.At(21, 14).bg, 8);
}

std::string Base64Decoded(const std::string& text) {
  gsize length = 0;
  guchar* bytes = g_base64_decode(text.c_str(), &length);
  std::string decoded(reinterpret_cast<const char*>(bytes), length);
  g_free(bytes);
  return decoded;
}

// An image takes the monitor's 4:3 shape in the cells it may cover, as
// far as whole cells go.
TEST(TerminalGraphicsTest, ImagesCoverTheLargestFourByThreeCells) {
  struct CellCase {
    int columns, rows, cellWidth, cellHeight;
    CellArea expected;
  };
  // clang-format off
  const CellCase cases[] = {
      {80, 24, 8, 16, {64, 24}},   // 512 x 384 pixels
      {80, 24, 10, 20, {64, 24}},  // 640 x 480
      {80, 25, 8, 16, {67, 25}},   // 536 x 400, the nearest to 533 x 400
      {80, 24, 7, 14, {64, 24}},   // 448 x 336
      {80, 60, 8, 16, {80, 30}},   // a tall window: all columns, 640 x 480
      {80, 25, 16, 16, {33, 25}},  // square cells
      {80, 24, 8, 6, {24, 24}},    // 192 x 144
      {80, 1, 8, 16, {3, 1}},      // 24 x 16, the nearest to 21 x 16
      {1, 25, 8, 16, {1, 1}},      // never less than a cell
  };
  // clang-format on
  for (const CellCase& c : cases) {
    const CellArea cells =
        ImageCells({.columns = c.columns, .rows = c.rows, .cellWidth = c.cellWidth, .cellHeight = c.cellHeight});
    EXPECT_EQ(std::make_pair(cells.columns, cells.rows), std::make_pair(c.expected.columns, c.expected.rows))
        << c.columns << " x " << c.rows << " cells of " << c.cellWidth << " x " << c.cellHeight;
  }
}

// Kitty gets the picture as PNG data in pieces of at most 4096 bytes,
// placed over the image's cells without moving the cursor or answering.
TEST(TerminalGraphicsTest, KittyGetsThePictureAsPng) {
  GraphicsScreen screen;
  screen.Rectangle(10, 10, 600, 300, Colour::kYellow);
  screen.FloodFill(300, 150, Colour::kMagenta, Colour::kYellow);
  PictureTarget target;
  target.mode = PictureMode::kKitty;
  target.rows = 24;
  const std::string bytes = PictureBytes(screen, target);
  // The image before is deleted first, then the new one placed at the top left.
  ASSERT_EQ(bytes.find("\x1b_Ga=d"), bytes.find("\x1b_G"));
  const std::size_t first = bytes.find("\x1b_Ga=T,");
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(bytes.find("\x1b[H"), first);
  const std::string keys = bytes.substr(first + 3, bytes.find(';', first) - first - 3);
  for (const char* key : {"f=100", "q=2", "C=1", "c=64", "r=24"})
    EXPECT_NE(("," + keys + ",").find(std::string(",") + key + ","), std::string::npos) << key;
  std::string data;
  bool more = true;
  for (std::size_t at = first; more;) {
    const std::size_t semicolon = bytes.find(';', at);
    const std::size_t end = bytes.find("\x1b\\", semicolon);
    ASSERT_NE(end, std::string::npos);
    more = bytes.substr(at, semicolon - at).find("m=1") != std::string::npos;
    EXPECT_LE(end - semicolon - 1, 4096u);
    data += bytes.substr(semicolon + 1, end - semicolon - 1);
    at = bytes.find("\x1b_G", end);
    ASSERT_TRUE(!more || at != std::string::npos);
  }
  EXPECT_EQ(Base64Decoded(data), GraphicsPng(screen));
  EXPECT_LT(bytes.size(), 20000u);
}

// Sixels are drawn at the pixel size of the image's cells: 64 x 24 cells of
// 10 x 20 pixels are the copy's 640 x 480 (sixel2png reads the images in the
// end-to-end tests).
TEST(TerminalGraphicsTest, SixelsAreOneImageFromTheTopLeft) {
  GraphicsScreen screen;
  screen.Rectangle(10, 10, 600, 300, Colour::kYellow);
  const PictureTarget target{.mode = PictureMode::kSixels, .rows = 24, .cellWidth = 10, .cellHeight = 20};
  const std::string bytes = PictureBytes(screen, target);
  const std::size_t start = bytes.find("\x1b[H\x1bP");
  ASSERT_NE(start, std::string::npos);
  EXPECT_NE(bytes.find("q\"1;1;640;480", start), std::string::npos) << bytes.substr(start, 40);
  EXPECT_NE(RemovePictureBytes(PictureMode::kKitty).find("\x1b_Ga=d"), std::string::npos);
  EXPECT_NE(RemovePictureBytes(PictureMode::kSixels).find("\x1b[2J"), std::string::npos);
}

}  // namespace
