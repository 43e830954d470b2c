#include "ui/popup_window.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "pc/pc.h"

// Out-of-range values are corrected, never reported: rows and columns below
// 1 (bottom and right below 2) are raised, a foreground outside 0-15 becomes
// 7, a background outside 0-7 becomes 0, an unknown layout, border style or
// explode mode becomes the first one, an unknown shadow or a solid shadow
// colour outside 0-15 becomes none. A title that does not fit between the
// corners with its brackets is dropped.

namespace {

using Byte = unsigned char;

struct BorderChars {
  Byte topLeft, topRight, bottomLeft, bottomRight;
  Byte vertical, horizontal;
  Byte leftTee, rightTee, topTee, bottomTee, cross;
  Byte innerVertical, innerHorizontal, innerDown, innerUp;
  Byte titleLeft, titleRight;
};

// Code page 437 characters of the six styles.
constexpr std::array<BorderChars, 6> kBorderStyles{{
    // single
    {218, 191, 192, 217, 179, 196, 195, 180, 194, 193, 197, 179, 196, 194, 193, 180, 195},
    // double
    {201, 187, 200, 188, 186, 205, 204, 185, 203, 202, 206, 186, 205, 203, 202, 181, 198},
    // double sides, single top and bottom
    {214, 183, 211, 189, 186, 196, 199, 182, 210, 208, 215, 186, 196, 210, 208, 180, 195},
    // single sides, double top and bottom
    {213, 184, 212, 190, 179, 205, 198, 181, 209, 207, 216, 179, 205, 209, 207, 181, 198},
    // double outside, single inside
    {201, 187, 200, 188, 186, 205, 199, 182, 209, 207, 197, 179, 196, 194, 193, 181, 198},
    // single outside, double inside
    {218, 191, 192, 217, 179, 196, 198, 181, 210, 208, 206, 186, 205, 203, 202, 180, 195},
}};

enum class RowKind {
  kTop,
  kPlain,
  kSeparator,
  kBottom,
  kSplitTop,
  kSplitPlain,
  kSplitSeparator,
  kSplitBottom,
  kOpeningSeparator,
  kClosingSeparator,
};

// A row of the window counted from the top (1, 2, 3), from the bottom
// (N - offset) or from the middle (N / 2 + offset).
enum class Anchor { kTop, kBottom, kHalf };
struct RowRef {
  Anchor anchor;
  int offset;
};
struct RowRange {
  RowRef from;
  RowRef to;
  RowKind kind;
};

constexpr RowRef T(int n) { return {Anchor::kTop, n}; }
constexpr RowRef B(int n) { return {Anchor::kBottom, n}; }
constexpr RowRef H(int n) { return {Anchor::kHalf, n}; }

using K = RowKind;
// Rows are assigned in order; where a short window makes two ranges meet on
// one row, the later one stands.
const std::array<std::vector<RowRange>, 10> kLayouts{{
    // plain box
    {{T(1), T(1), K::kTop}, {T(2), B(1), K::kPlain}, {B(0), B(0), K::kBottom}},
    // heading line and footing line
    {{T(1), T(1), K::kTop},
     {T(2), T(2), K::kPlain},
     {T(3), T(3), K::kSeparator},
     {T(4), B(3), K::kPlain},
     {B(2), B(2), K::kSeparator},
     {B(1), B(1), K::kPlain},
     {B(0), B(0), K::kBottom}},
    // heading line
    {{T(1), T(1), K::kTop},
     {T(2), T(2), K::kPlain},
     {T(3), T(3), K::kSeparator},
     {T(4), B(1), K::kPlain},
     {B(0), B(0), K::kBottom}},
    // footing line
    {{T(1), T(1), K::kTop},
     {T(2), B(3), K::kPlain},
     {B(2), B(2), K::kSeparator},
     {B(1), B(1), K::kPlain},
     {B(0), B(0), K::kBottom}},
    // two columns
    {{T(1), T(1), K::kSplitTop}, {T(2), B(1), K::kSplitPlain}, {B(0), B(0), K::kSplitBottom}},
    // two panes, one above the other
    {{T(1), T(1), K::kTop},
     {T(2), H(0), K::kPlain},
     {H(1), H(1), K::kSeparator},
     {H(2), B(1), K::kPlain},
     {B(0), B(0), K::kBottom}},
    // four quarters
    {{T(1), T(1), K::kSplitTop},
     {T(2), H(0), K::kSplitPlain},
     {H(1), H(1), K::kSplitSeparator},
     {H(2), B(1), K::kSplitPlain},
     {B(0), B(0), K::kSplitBottom}},
    // heading over two columns
    {{T(1), T(1), K::kTop},
     {T(2), T(2), K::kPlain},
     {T(3), T(3), K::kOpeningSeparator},
     {T(4), B(1), K::kSplitPlain},
     {B(0), B(0), K::kSplitBottom}},
    // two columns over a footing
    {{T(1), T(1), K::kSplitTop},
     {T(2), B(3), K::kSplitPlain},
     {B(2), B(2), K::kClosingSeparator},
     {B(1), B(1), K::kPlain},
     {B(0), B(0), K::kBottom}},
    // heading, two columns, footing
    {{T(1), T(1), K::kTop},
     {T(2), T(2), K::kPlain},
     {T(3), T(3), K::kOpeningSeparator},
     {T(4), B(3), K::kSplitPlain},
     {B(2), B(2), K::kClosingSeparator},
     {B(1), B(1), K::kPlain},
     {B(0), B(0), K::kBottom}},
}};

int RowNumber(RowRef ref, int rows) {
  switch (ref.anchor) {
    case Anchor::kTop: return ref.offset;
    case Anchor::kBottom: return rows - ref.offset;
    case Anchor::kHalf: return rows / 2 + ref.offset;
  }
  return 0;
}

std::vector<RowKind> RowKinds(WindowLayout layout, int rows) {
  std::vector<RowKind> kinds(rows, RowKind::kPlain);
  for (const RowRange& range : kLayouts[static_cast<int>(layout)]) {
    const int from = std::max(1, RowNumber(range.from, rows));
    const int to = std::min(rows, RowNumber(range.to, rows));
    for (int row = from; row <= to; ++row) kinds[row - 1] = range.kind;
  }
  return kinds;
}

std::string Line(Byte left, Byte fill, int width, Byte right) {
  std::string text(1, static_cast<char>(left));
  text.append(std::max(0, width), static_cast<char>(fill));
  text += static_cast<char>(right);
  return text;
}

// left, a x fill, divider, b x fill, right
std::string SplitLine(Byte left, Byte fill, Byte divider, Byte right, int width) {
  const int a = width % 2 ? (width - 1) / 2 : width / 2;
  const int b = width % 2 ? (width - 1) / 2 : width / 2 - 1;
  std::string text = Line(left, fill, a, divider);
  text.append(std::max(0, b), static_cast<char>(fill));
  text += static_cast<char>(right);
  return text;
}

std::string RowText(RowKind kind, const BorderChars& s, int width) {
  switch (kind) {
    case K::kTop: return Line(s.topLeft, s.horizontal, width, s.topRight);
    case K::kPlain: return Line(s.vertical, ' ', width, s.vertical);
    case K::kSeparator: return Line(s.leftTee, s.innerHorizontal, width, s.rightTee);
    case K::kBottom: return Line(s.bottomLeft, s.horizontal, width, s.bottomRight);
    case K::kSplitTop: return SplitLine(s.topLeft, s.horizontal, s.topTee, s.topRight, width);
    case K::kSplitPlain: return SplitLine(s.vertical, ' ', s.innerVertical, s.vertical, width);
    case K::kSplitSeparator: return SplitLine(s.leftTee, s.innerHorizontal, s.cross, s.rightTee, width);
    case K::kSplitBottom: return SplitLine(s.bottomLeft, s.horizontal, s.bottomTee, s.bottomRight, width);
    case K::kOpeningSeparator: return SplitLine(s.leftTee, s.innerHorizontal, s.innerDown, s.rightTee, width);
    case K::kClosingSeparator: return SplitLine(s.leftTee, s.innerHorizontal, s.innerUp, s.rightTee, width);
  }
  return {};
}

void PlainBox(Pc& pc, const BorderChars& s, int top, int left, int bottom, int right) {
  const int width = right - left - 1;
  pc.screen.WriteAt(top, left, Line(s.topLeft, s.horizontal, width, s.topRight));
  for (int row = top + 1; row < bottom; ++row) pc.screen.WriteAt(row, left, Line(s.vertical, ' ', width, s.vertical));
  pc.screen.WriteAt(bottom, left, Line(s.bottomLeft, s.horizontal, width, s.bottomRight));
}

// Grows the frame from the centre of the window, `step` columns and one row
// on each side per frame.
void Explode(Pc& pc, const BorderChars& s, int r1, int c1, int r2, int c2, int step) {
  int left = c1 + (c2 - c1) / 2;
  int right = left;
  int top = r1 + (r2 - r1) / 2;
  int bottom = top;
  while (left > c1 + 1 || top > r1 + 1) {
    if (left > c1) left -= step;
    if (right < c2) right += step;
    if (top > r1) --top;
    if (bottom < r2) ++bottom;
    if (left < c1) {
      left = c1;
      right = c2;
    }
    if (top < r1) {
      top = r1;
      bottom = r2;
    }
    PlainBox(pc, s, top, left, bottom, right);
    AnimationFrame(pc);
  }
}

int ExplodeStep(ExplodeMode mode, int r1, int c1, int r2, int c2) {
  switch (mode) {
    // A step of 0 would never finish; callers keep it at least 1.
    case ExplodeMode::kProportional:
      return std::max(1, r2 > r1 ? (c2 - c1) / (r2 - r1) : c2 - c1);
    case ExplodeMode::kStepsOfThree:
      return 3;
    case ExplodeMode::kStepsOfOne:
      return 1;
    case ExplodeMode::kNone:
      break;
  }
  return 0;
}

int AttributeOffset(int row, int column) { return (row - 1) * 160 + (column - 1) * 2 + 1; }

void SolidShadow(Pc& pc, Colour colour, int r1, int c1, int r2, int c2) {
  const char block = static_cast<char>(219);
  pc.screen.SetColors(colour, Colour::kBlack);
  for (int row = r1 + 1; row <= r2 + 1; ++row) pc.screen.WriteAt(row, c2 + 1, std::string(2, block));
  pc.screen.WriteAt(r2 + 1, c1 + 2, std::string(c2 - c1, block));
}

// The shadow's cells: the two columns right of the window down to `lastSideRow`,
// and the row below it.
template <typename Change>
void ForShadowCells(int lastSideRow, int r1, int c1, int r2, int c2, Change change) {
  for (int row = r1 + 1; row <= lastSideRow; ++row) {
    change(row, c2 + 1);
    change(row, c2 + 2);
  }
  for (int column = c1 + 2; column <= c2 + 2; ++column) change(r2 + 1, column);
}

void GreyShadow(Pc& pc, int r1, int c1, int r2, int c2) {
  ForShadowCells(r2 + 1, r1, c1, r2, c2,
                 [&](int row, int column) { pc.screen.Poke(AttributeOffset(row, column), 7); });
}

// Keeps the characters, drops the background and the brightness, keeps blink.
void DimmedShadow(Pc& pc, int r1, int c1, int r2, int c2) {
  ForShadowCells(r2, r1, c1, r2, c2, [&](int row, int column) {
    int f = CellForeground(pc.screen, row, column);
    if (f > 7) f = f >= 16 ? (f % 8) + 128 : f % 8;
    pc.screen.Poke(AttributeOffset(row, column), static_cast<std::uint8_t>(f));
  });
}

template <typename Enum>
bool Within(Enum value, Enum first, Enum last) {
  return static_cast<int>(value) >= static_cast<int>(first) && static_cast<int>(value) <= static_cast<int>(last);
}

Window Corrected(Window w) {
  w.top = std::max(1, w.top);
  w.left = std::max(1, w.left);
  w.bottom = std::max(2, w.bottom);
  w.right = std::max(2, w.right);
  if (!Within(w.foreground, Colour::kBlack, Colour::kWhite)) w.foreground = Colour::kLightGrey;
  if (!Within(w.background, Colour::kBlack, Colour::kLightGrey)) w.background = Colour::kBlack;
  if (!Within(w.layout, WindowLayout::kPlainBox, WindowLayout::kHeadingColumnsFooting))
    w.layout = WindowLayout::kPlainBox;
  if (!Within(w.border, BorderStyle::kSingle, BorderStyle::kDoubleInside)) w.border = BorderStyle::kSingle;
  if (!Within(w.shadow, ShadowKind::kNone, ShadowKind::kDimmed) ||
      (w.shadow == ShadowKind::kSolid && !Within(w.shadowColour, Colour::kBlack, Colour::kWhite))) {
    w.shadow = ShadowKind::kNone;
  }
  if (!Within(w.explode, ExplodeMode::kNone, ExplodeMode::kStepsOfOne)) w.explode = ExplodeMode::kNone;
  if (w.right - w.left - 4 < static_cast<int>(w.title.size())) w.title = {};
  return w;
}

}  // namespace

void PopUpWindow(Pc& pc, Window window) {
  const Window w = Corrected(window);
  const int r1 = w.top, c1 = w.left, r2 = w.bottom, c2 = w.right;
  const BorderChars& style = kBorderStyles[static_cast<int>(w.border)];
  const int rows = r2 - r1 + 1;
  const int width = c2 - c1 - 1;
  const std::vector<RowKind> kinds = RowKinds(w.layout, rows);

  pc.screen.SetColors(w.foreground, w.background);
  if (w.explode != ExplodeMode::kNone) Explode(pc, style, r1, c1, r2, c2, ExplodeStep(w.explode, r1, c1, r2, c2));
  for (int i = 0; i < rows; ++i) pc.screen.WriteAt(r1 + i, c1, RowText(kinds[i], style, width));

  switch (w.shadow) {
    case ShadowKind::kSolid:
      SolidShadow(pc, w.shadowColour, r1, c1, r2, c2);
      break;
    case ShadowKind::kGrey:
      GreyShadow(pc, r1, c1, r2, c2);
      break;
    case ShadowKind::kDimmed:
      DimmedShadow(pc, r1, c1, r2, c2);
      break;
    case ShadowKind::kNone:
      break;
  }

  pc.screen.SetColors(w.foreground, w.background);
  if (!w.title.empty()) {
    pc.screen.WriteAt(r1, c1 + 1,
                      static_cast<char>(style.titleLeft) + std::string(w.title) + static_cast<char>(style.titleRight));
  }
}

void CenterText(Pc& pc, std::string_view text, int row, int left, int right) {
  const int width = right - left;
  const int length = static_cast<int>(text.size());
  if (length > width) return;
  pc.screen.WriteAt(row, (width - length) / 2 + left + 1, text);
}
