#pragma once
#include <string>
#include <string_view>

struct Pc;

// Writes text on the graphics screen with its top-left corner at pixel
// (x, y): each character from its 8 by 8 pattern in `colour`, its blank
// pixels left as they are, the next one 8 pixels further right.
void DrawGraphicText(Pc& pc, int x, int y, std::string_view text, int colour);

// A single-precision value in its shortest decimal form, as many as seven
// significant digits, no blank and no zero before the point: .75, 12.75, 8.
std::string SingleText(float value);
// The same as a number is written on the charts: a blank before it when
// it is not negative (" 5").
std::string SingleNumberText(float value);
