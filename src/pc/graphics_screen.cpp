/*
 * Draws shapes and text into an array of one byte per pixel. Lines, arcs and characters all end in
 * SetPixel, which does the clipping, while Clear and FloodFill write the array directly. Each
 * drawing method opens a ScreenEdit on the shared guard and may call others that open their own,
 * so edits nest within one thread. One drawing can raise the version many times.
 */
#include "pc/graphics_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

void GraphicsScreen::Clear() {
  const ScreenEdit edit(guard_);
  std::fill(pixels_.begin(), pixels_.end(), 0);
  texts_.clear();
  ++version_;
}

std::uint64_t GraphicsScreen::Version() const {
  std::lock_guard lock(guard_.Mutex());
  return version_;
}

GraphicsScreen GraphicsScreen::LockedCopy() const {
  std::lock_guard lock(guard_.Mutex());
  return *this;
}

int GraphicsScreen::Pixel(int x, int y) const {
  // Tested before indexing: x = 640 in row 0 would otherwise read the first pixel of row 1.
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return 0;
  return pixels_[y * kWidth + x];
}

void GraphicsScreen::SetPixel(int x, int y, Colour colour) {
  const ScreenEdit edit(guard_);
  // A clipped point leaves the version as it was.
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  pixels_[y * kWidth + x] = static_cast<std::uint8_t>(NumberOf(colour));
  ++version_;
}

void GraphicsScreen::Line(int x1, int y1, int x2, int y2, Colour colour) {
  const ScreenEdit edit(guard_);
  // Bresenham along the longer axis, always from its lower end, so that a
  // line and its reverse set the same pixels.
  const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  // Swapping the axes lets one loop serve steep lines too; the loop swaps them back when it sets
  // the pixel.
  if (steep) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = std::abs(y2 - y1);
  const int step = y2 >= y1 ? 1 : -1;
  // The sign of error tells when to change row; a tie at 0 stays. From (0,0) to (4,2) it starts at
  // 0 and the pixels are (0,0), (1,0), (2,1), (3,1), (4,2).
  int error = 2 * dy - dx;
  for (int x = x1, y = y1; x <= x2; ++x) {
    if (steep) {
      SetPixel(y, x, colour);
    } else {
      SetPixel(x, y, colour);
    }
    if (error > 0) {
      y += step;
      error -= 2 * dx;
    }
    error += 2 * dy;
  }
}

void GraphicsScreen::Rectangle(int x1, int y1, int x2, int y2, Colour colour) {
  const ScreenEdit edit(guard_);
  // The corners may come in any order, since Line sorts its own ends.
  Line(x1, y1, x2, y1, colour);
  Line(x1, y2, x2, y2, colour);
  Line(x1, y1, x1, y2, colour);
  Line(x2, y1, x2, y2, colour);
}

void GraphicsScreen::FloodFill(int x, int y, Colour colour, Colour border) {
  const ScreenEdit edit(guard_);
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight || Pixel(x, y) == NumberOf(border)) return;
  // Scan lines: each run of fillable pixels is filled at once and the rows
  // above and below are searched for runs not yet seen.
  std::vector<bool> seen(pixels_.size(), false);
  // Colour alone can't mark a pixel as done: a filled one still differs from the border and would
  // be queued forever. Callers check the bounds first.
  const auto open = [&](int px, int py) { return !seen[py * kWidth + px] && Pixel(px, py) != NumberOf(border); };
  std::vector<std::pair<int, int>> pending{{x, y}};
  while (!pending.empty()) {
    auto [px, py] = pending.back();
    pending.pop_back();
    // A run can be seeded from both above and below, so it may be filled by the time its second
    // seed comes up.
    if (!open(px, py)) continue;
    int left = px;
    while (left > 0 && open(left - 1, py)) --left;
    int right = px;
    while (right < kWidth - 1 && open(right + 1, py)) ++right;
    for (int i = left; i <= right; ++i) {
      seen[py * kWidth + i] = true;
      pixels_[py * kWidth + i] = static_cast<std::uint8_t>(NumberOf(colour));
    }
    for (const int ny : {py - 1, py + 1}) {
      if (ny < 0 || ny >= kHeight) continue;
      for (int i = left; i <= right; ++i) {
        // One seed per run of open pixels is enough.
        if (open(i, ny) && (i == left || !open(i - 1, ny))) pending.emplace_back(i, ny);
      }
    }
  }
  ++version_;
}

void GraphicsScreen::Arc(int centreX, int centreY, double radiusX, double radiusY, double start, double end,
                         Colour colour, bool radii) {
  const ScreenEdit edit(guard_);
  // The sine is subtracted because y grows downward: centre (100, 100), radius 10 and a quarter
  // turn give (100, 90).
  const auto point = [&](double angle) {
    return std::pair<int, int>{static_cast<int>(std::lround(centreX + radiusX * std::cos(angle))),
                               static_cast<int>(std::lround(centreY - radiusY * std::sin(angle)))};
  };
  // Steps short enough that neighbouring points are at most a pixel or two
  // apart; joining them with lines leaves no gap a fill could leak through.
  const double sweep = std::max(end - start, 0.0);
  // Each step moves at most about one pixel along the larger radius; a quarter turn at radius 10
  // takes 16 steps.
  const int steps = std::max(1, static_cast<int>(std::ceil(sweep * std::max(radiusX, radiusY))));
  auto last = point(start);
  SetPixel(last.first, last.second, colour);
  for (int i = 1; i <= steps; ++i) {
    // The last step uses `end` itself, so rounding in the division can't shift the end point.
    const auto next = point(i == steps ? end : start + sweep * i / steps);
    Line(last.first, last.second, next.first, next.second, colour);
    last = next;
  }
  if (radii) {
    const auto from = point(start);
    Line(centreX, centreY, from.first, from.second, colour);
    Line(centreX, centreY, last.first, last.second, colour);
  }
}

void GraphicsScreen::DrawCharacter(int x, int y, std::uint8_t ch, Colour colour) {
  const ScreenEdit edit(guard_);
  const auto& pattern = CharacterPattern(ch);
  for (int row = 0; row < 8; ++row) {
    for (int bit = 0; bit < 8; ++bit) {
      if (pattern[row] & (0x80 >> bit)) SetPixel(x + bit, y + row, colour);
    }
  }
}

void GraphicsScreen::WriteCell(int row, int column, std::string_view text, Colour colour) {
  const ScreenEdit edit(guard_);
  // The 8 by 8 patterns stand in the middle of the taller cells.
  constexpr int kTopMargin = (kCellHeight - 8) / 2;
  // Row 2, column 3 starts at pixel (16, 14), and its patterns at y = 17.
  const int left = (column - 1) * kCellWidth;
  const int y = (row - 1) * kCellHeight;
  // The cells are blackened first because DrawCharacter leaves unset bits alone, and old text
  // would show through.
  for (int py = y; py < y + kCellHeight; ++py) {
    for (int px = left; px < left + kCellWidth * static_cast<int>(text.size()); ++px) SetPixel(px, py, Colour::kBlack);
  }
  DrawText(left, y + kTopMargin, text, colour);
}

void GraphicsScreen::DrawText(int x, int y, std::string_view text, Colour colour) {
  const ScreenEdit edit(guard_);
  // Noted before the loop moves x, and in full even where the pixels are clipped.
  texts_.push_back({x, y, std::string(text), NumberOf(colour)});
  for (const char ch : text) {
    DrawCharacter(x, y, static_cast<std::uint8_t>(ch), colour);
    x += kCellWidth;
  }
  // Counts the new entry in texts_, which is a change even when the characters set no pixel.
  ++version_;
}
