#include "charts/graphic_text.h"

#include <cstdio>

#include "pc/pc.h"

void DrawGraphicText(Pc& pc, int x, int y, std::string_view text, int colour) {
  pc.graphics.DrawText(x, y, text, colour);
}

std::string SingleText(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  std::string text = buffer;
  const bool negative = text[0] == '-';
  const std::size_t digits = negative ? 1 : 0;
  if (text.compare(digits, 2, "0.") == 0) text.erase(digits, 1);
  return text;
}

std::string SingleNumberText(float value) { return value < 0 ? SingleText(value) : " " + SingleText(value); }
