/*
 * Draws bevelled boxes and input slots out of PC line and block characters. The style picks a row
 * of a look table, the look names tones, and Pick turns each tone into a colour of the caller's
 * palette. Both drawing functions write straight to the screen and leave its current colours
 * changed. Light on one pair of edges and shade on the other is what makes a shape look raised or
 * sunken.
 */
#include "ui/boxer.h"

#include <string>

#include "pc/pc.h"

namespace {

// Nine characters: top-left, top, top-right, right, bottom-right, bottom,
// bottom-left, left, fill.
struct BorderSet {
  unsigned char topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left, fill;
};

constexpr BorderSet kDoubleSingle{0xC9, 0xCD, 0xB8, 0xB3, 0xD9, 0xC4, 0xD3, 0xBA, ' '};
constexpr BorderSet kBlock{0xDB, 0xDF, 0xDC, 0xDB, 0xDB, 0xDC, 0xDF, 0xDB, ' '};
constexpr BorderSet kSingle{0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, ' '};

// Which of the colours a style uses.
enum Tone { kLight, kShade, kDark, kBackground, kBlack };

// `topLeft` also colours the bottom-left corner, and `bottomRight` the top-right one.
struct BoxLook {
  const BorderSet* set;
  Tone topLeft;
  Tone bottomRight;
};

// In the order of BoxStyle; an unknown style is drawn plain.
constexpr BoxLook kBoxLooks[] = {
    {&kSingle, kDark, kDark},  {&kDoubleSingle, kLight, kDark}, {&kDoubleSingle, kDark, kLight},
    {&kBlock, kLight, kShade}, {&kBlock, kShade, kLight},
};

struct SlotLook {
  Tone leftEdge;
  Tone fill;
  Tone rightEdge;
};

// In the order of SlotStyle; an unknown style is drawn black.
constexpr SlotLook kSlotLooks[] = {
    {kBlack, kBlack, kBlack}, {kLight, kBackground, kShade}, {kShade, kBackground, kLight},
    {kLight, kDark, kShade},  {kShade, kDark, kLight},
};

// Serves both style enums, whose tables have five rows each. Values outside 1 to 4 become 0, so a
// style cast from a stray number such as 7 takes the first row and never reads past the table.
template <typename Style>
int StyleIndex(Style style) {
  const int index = static_cast<int>(style);
  return index >= 1 && index <= 4 ? index : 0;
}

Colour Pick(const BevelColours& colours, Tone which) {
  switch (which) {
    case kLight:
      return colours.light;
    case kShade:
      return colours.shade;
    case kDark:
      return colours.dark;
    case kBackground:
      return colours.background;
    case kBlack:
      return Colour::kBlack;
  }
  // Reached only by a value that is none of the enumerators.
  return Colour::kBlack;
}

void PutChar(Pc& pc, int row, int column, unsigned char ch) {
  pc.screen.WriteAt(row, column, std::string(1, static_cast<char>(ch)));
}

}  // namespace

void DrawBox(Pc& pc, BoxArea area, BoxStyle style, BevelColours colours) {
  const auto [top, left, bottom, right] = area;
  const BoxLook& chosen = kBoxLooks[StyleIndex(style)];
  const BorderSet& set = *chosen.set;
  const Colour background = colours.background;
  TextScreen& screen = pc.screen;

  // The first pass draws the top and left edges with the two left corners, the second the rest, so
  // the colours change only once for the border.
  screen.SetColors(Pick(colours, chosen.topLeft), background);
  PutChar(pc, top, left, set.topLeft);
  for (int k = left + 1; k <= right - 1; ++k) PutChar(pc, top, k, set.top);
  for (int r = top + 1; r <= bottom - 1; ++r) PutChar(pc, r, left, set.left);
  PutChar(pc, bottom, left, set.bottomLeft);

  screen.SetColors(Pick(colours, chosen.bottomRight), background);
  PutChar(pc, top, right, set.topRight);
  for (int r = top + 1; r <= bottom - 1; ++r) PutChar(pc, r, right, set.right);
  PutChar(pc, bottom, right, set.bottomRight);
  for (int k = left + 1; k <= right - 1; ++k) PutChar(pc, bottom, k, set.bottom);

  // Set before the width check, so the screen is left in the same colours whether or not the box
  // has an inside.
  screen.SetColors(Pick(colours, chosen.topLeft), background);
  const int width = right - left - 1;
  // A negative width would become a huge string length when cast. Edges at 5 and 75 leave 69
  // columns inside.
  if (width <= 0) return;
  const std::string interior(static_cast<std::size_t>(width), static_cast<char>(set.fill));
  for (int r = top + 1; r <= bottom - 1; ++r) {
    screen.WriteAt(r, left + 1, interior);
  }
}

void DrawSlot(Pc& pc, BoxArea area, SlotStyle style, BevelColours colours) {
  const auto [top, left, bottom, right] = area;
  const SlotLook& chosen = kSlotLooks[StyleIndex(style)];
  const Colour background = colours.background;
  const Colour fill = Pick(colours, chosen.fill);
  // The middle is at least one column wide, so a slot takes at least three columns from `left`,
  // even when `right` lies closer. From 10 to 20 the middle is 9.
  const int n = right - left - 1 < 1 ? 1 : right - left - 1;
  const std::string blocks(static_cast<std::size_t>(n), static_cast<char>(0xDB));
  TextScreen& screen = pc.screen;
  for (int r = top; r <= bottom; ++r) {
    screen.Move(r, left);
    screen.SetColors(Pick(colours, chosen.leftEdge), fill);
    // The left half block shows the edge tone in its left half and the fill, as its background, in
    // the right half. The edge thus looks half a column thick and joins the middle without a gap;
    // 0xDE mirrors this on the right.
    screen.Write("\xDD");
    screen.SetColors(fill, background);
    // Full blocks show only their foreground, so the fill colour is set as foreground here.
    screen.Write(blocks);
    screen.SetColors(Pick(colours, chosen.rightEdge), fill);
    screen.Write("\xDE");
  }
}
