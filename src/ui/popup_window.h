#pragma once
#include <string_view>

struct Pc;

// A framed, blank-filled window drawn over the screen in one call; see the
// argument corrections in popup_window.cpp.
void PopUpWindow(Pc& pc, double top, double left, double bottom, double right, int foreground, int background,
                 int layout, int borderStyle, int shadow, int explodeMode, std::string_view title);
// Writes `text` centred between columns left and right on `row`, in the
// current colours; nothing when it does not fit.
void CenterText(Pc& pc, std::string_view text, int row, int left, int right);
