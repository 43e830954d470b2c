#pragma once
#include <string_view>

#include "pc/vga_palette.h"

struct Pc;

// How separator lines divide the inside of a window.
enum class WindowLayout {
  kPlainBox,
  kHeadingAndFooting,
  kHeading,
  kFooting,
  kTwoColumns,
  kTwoPanes,  // one above the other
  kFourQuarters,
  kHeadingOverColumns,
  kColumnsOverFooting,
  kHeadingColumnsFooting,
};

enum class BorderStyle {
  kSingle,
  kDouble,
  kDoubleSides,         // single top and bottom
  kDoubleTopAndBottom,  // single sides
  kDoubleOutside,       // single inside lines
  kDoubleInside,        // single outside lines
};

// A solid shadow is drawn in full blocks of its colour; a grey one turns
// the cells it covers light grey on black; a dimmed one keeps their
// characters and darkens their colours.
enum class ShadowKind { kNone, kSolid, kGrey, kDimmed };

// Drawn at once, or grown from the middle: in steps in proportion to the
// window's shape, of three columns, or of one.
enum class ExplodeMode { kNone, kProportional, kStepsOfThree, kStepsOfOne };

struct Window {
  int top, left, bottom, right;
  Colour foreground, background;  // of the frame, the inside and the title
  WindowLayout layout = WindowLayout::kPlainBox;
  BorderStyle border = BorderStyle::kSingle;
  ShadowKind shadow = ShadowKind::kNone;
  Colour shadowColour = Colour::kDarkGrey;  // of a solid shadow
  ExplodeMode explode = ExplodeMode::kNone;
  std::string_view title = {};
};

// A framed, blank-filled window drawn over the screen in one call; see the
// corrections of out-of-range values in popup_window.cpp. Leaves the
// window's colours set.
void PopUpWindow(Pc& pc, Window window);
// Writes `text` centred between columns left and right on `row`, in the
// current colours; nothing when it does not fit.
void CenterText(Pc& pc, std::string_view text, int row, int left, int right);
