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

// Which of the three colours a style uses.
enum Colour { kE1, kE2, kE3, kBackground, kBlack };

struct BoxStyle {
  const BorderSet* set;
  Colour topLeft;
  Colour bottomRight;
};

constexpr BoxStyle kBoxStyles[] = {
    {&kSingle, kE3, kE3},  // any style outside 1-4
    {&kDoubleSingle, kE1, kE3},
    {&kDoubleSingle, kE3, kE1},
    {&kBlock, kE1, kE2},
    {&kBlock, kE2, kE1},
};

struct SlotStyle {
  Colour leftEdge;
  Colour fill;
  Colour rightEdge;
};

constexpr SlotStyle kSlotStyles[] = {
    {kBlack, kBlack, kBlack},  // any style outside 1-4
    {kE1, kBackground, kE2},
    {kE2, kBackground, kE1},
    {kE1, kE3, kE2},
    {kE2, kE3, kE1},
};

int StyleIndex(int style) { return style >= 1 && style <= 4 ? style : 0; }

struct Colours {
  int background, e1, e2, e3;
  int operator[](Colour which) const {
    switch (which) {
      case kE1: return e1;
      case kE2: return e2;
      case kE3: return e3;
      case kBackground: return background;
      case kBlack: return 0;
    }
    return 0;
  }
};

void PutChar(Pc& pc, int row, int column, unsigned char ch) {
  pc.screen.WriteAt(row, column, std::string(1, static_cast<char>(ch)));
}

}  // namespace

void DrawBox(Pc& pc, int top, int left, int bottom, int right, int style, int background, int e1, int e2, int e3) {
  const BoxStyle& chosen = kBoxStyles[StyleIndex(style)];
  const BorderSet& set = *chosen.set;
  const Colours colours{background, e1, e2, e3};
  TextScreen& screen = pc.screen;

  screen.SetColors(colours[chosen.topLeft], background);
  PutChar(pc, top, left, set.topLeft);
  for (int k = left + 1; k <= right - 1; ++k) PutChar(pc, top, k, set.top);
  for (int r = top + 1; r <= bottom - 1; ++r) PutChar(pc, r, left, set.left);
  PutChar(pc, bottom, left, set.bottomLeft);

  screen.SetColors(colours[chosen.bottomRight], background);
  PutChar(pc, top, right, set.topRight);
  for (int r = top + 1; r <= bottom - 1; ++r) PutChar(pc, r, right, set.right);
  PutChar(pc, bottom, right, set.bottomRight);
  for (int k = left + 1; k <= right - 1; ++k) PutChar(pc, bottom, k, set.bottom);

  screen.SetColors(colours[chosen.topLeft], background);
  const int width = right - left - 1;
  if (width <= 0) return;
  const std::string interior(static_cast<std::size_t>(width), static_cast<char>(set.fill));
  for (int r = top + 1; r <= bottom - 1; ++r) {
    screen.WriteAt(r, left + 1, interior);
  }
}

void DrawSlot(Pc& pc, int top, int left, int bottom, int right, int style, int background, int e1, int e2, int e3) {
  const SlotStyle& chosen = kSlotStyles[StyleIndex(style)];
  const Colours colours{background, e1, e2, e3};
  const int fill = colours[chosen.fill];
  const int n = right - left - 1 < 1 ? 1 : right - left - 1;
  const std::string blocks(static_cast<std::size_t>(n), static_cast<char>(0xDB));
  TextScreen& screen = pc.screen;
  for (int r = top; r <= bottom; ++r) {
    screen.Move(r, left);
    screen.SetColors(colours[chosen.leftEdge], fill);
    screen.Write("\xDD");
    screen.SetColors(fill, background);
    screen.Write(blocks);
    screen.SetColors(colours[chosen.rightEdge], fill);
    screen.Write("\xDE");
  }
}
