#pragma once
#include "pc/vga_palette.h"

struct Pc;

// Bevelled frames and input slots of the form screens.

// A rectangle of the screen, corners included.
struct BoxArea {
  int top, left, bottom, right;
};

// The background, and the light, shade and dark colours of the edges.
struct BevelColours {
  Colour background, light, shade, dark;
};

// The form screens' palette: light grey, lit in white, shaded in dark grey
// and black.
inline constexpr BevelColours kFormColours{
    .background = Colour::kLightGrey, .light = Colour::kWhite, .shade = Colour::kDarkGrey, .dark = Colour::kBlack};

// Raised boxes light their top and left edges and darken the bottom and
// right ones (in dark for lines, in shade for blocks); sunken boxes the
// reverse. Lines are double on the top and left, single on the right and
// bottom. A plain box is one single line, all in dark.
enum class BoxStyle { kPlainLine, kRaisedLines, kSunkenLines, kRaisedBlocks, kSunkenBlocks };

// A slot lit on the left has a light left edge and a shaded right one; lit
// on the right, the reverse. It is filled with the background, or with the
// dark colour. A black slot is black all over.
enum class SlotStyle { kBlack, kLitLeft, kLitRight, kLitLeftOnDark, kLitRightOnDark };

// The border, and the inside cleared to the background.
void DrawBox(Pc& pc, BoxArea area, BoxStyle style, BevelColours colours);
// One slot row for each screen row of the area.
void DrawSlot(Pc& pc, BoxArea area, SlotStyle style, BevelColours colours);
