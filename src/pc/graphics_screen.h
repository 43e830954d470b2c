#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/screen_changes.h"
#include "pc/vga_palette.h"

// The PC's 640 by 350 16-colour graphics screen: a framebuffer of colour
// numbers with the drawing operations of the graphics adapter's BIOS and
// BASIC. Points outside the screen are clipped; coordinates are whole
// pixels, x to the right and y down from the top-left corner.
class GraphicsScreen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 350;
  // Text cells of the graphics text grid.
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 14;

  GraphicsScreen() : pixels_(kWidth * kHeight, 0) {}

  void Clear();
  // Colour 0 outside the screen.
  int Pixel(int x, int y) const;
  void SetPixel(int x, int y, Colour colour);
  // Both end points included; the same pixels whichever end comes first.
  void Line(int x1, int y1, int x2, int y2, Colour colour);
  // The outline of the rectangle with these opposite corners.
  void Rectangle(int x1, int y1, int x2, int y2, Colour colour);
  // Fills the pixels 4-connected to (x, y) that are not `border`; nothing
  // when (x, y) is off the screen or already the border colour.
  void FloodFill(int x, int y, Colour colour, Colour border);
  // The arc of an ellipse from angle `start` to `end` (radians, 0 pointing
  // right, counter-clockwise on the screen), with the radii to both ends
  // when `radii`. An arc of 2 pi or more is the whole ellipse.
  void Arc(int centreX, int centreY, double radiusX, double radiusY, double start, double end, Colour colour,
           bool radii);
  // One 8 by 8 character pattern with its top-left corner at (x, y); only
  // the pattern's set bits are drawn.
  void DrawCharacter(int x, int y, std::uint8_t ch, Colour colour);
  // Text at a 1-based cell of the 80 by 25 text grid, on colour 0 as the
  // BIOS writes it in graphics modes.
  void WriteCell(int row, int column, std::string_view text, Colour colour);
  // Text in character patterns with the first one's top-left corner at
  // (x, y), each next one 8 pixels further right.
  void DrawText(int x, int y, std::string_view text, Colour colour);

  // A text as it was drawn, kept beside the pixels for a display that
  // shows text better as characters than as pixels.
  struct Text {
    int x = 0;
    int y = 0;  // the top of the 8 by 8 patterns
    std::string text;
    int colour = 0;
    bool operator==(const Text&) const = default;
  };
  // Every text drawn since the screen was last cleared, in drawing order.
  const std::vector<Text>& Texts() const { return texts_; }

  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  // Grows with every change, so a display can tell that nothing changed
  // without comparing the pixels.
  std::uint64_t Version() const;

  // Every later change is noted there.
  void TellChangesTo(ScreenChanges* changes) { guard_.TellChangesTo(changes); }
  // A consistent copy, taken under the lock while another thread may draw.
  GraphicsScreen LockedCopy() const;

 private:
  std::vector<std::uint8_t> pixels_;  // row by row
  std::vector<Text> texts_;
  std::uint64_t version_ = 0;
  ScreenGuard guard_;
};

// The 8 by 8 pattern of a code page 437 character, top row first, the most
// significant bit leftmost; characters 128 to 255 have blank patterns.
const std::array<std::uint8_t, 8>& CharacterPattern(std::uint8_t ch);
