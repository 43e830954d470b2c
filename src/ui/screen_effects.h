#pragma once
#include <string_view>

struct Pc;

// Loads a screen picture and reveals it like blinds; leaves colours 0 on 0.
void ShowScreenImage(Pc& pc, std::string_view fileName);
// Fills the 25 x 80 screen with `fill` in the current colours, in the
// pattern of effect 1, 6, 7, 11, 15 or 17.
void WipeScreen(Pc& pc, int effect, std::string_view fill = " ");
// The text video memory segment: B800h, or B000h on a monochrome adapter.
unsigned VideoSegment(const Pc& pc);
