/*
 * Draws a row of push buttons with shadows and reads the operator's choice from one key.
 * ButtonBarChoice paints the bar raised, waits, and shows the matching button pressed before
 * returning the key. Quit is left out there, and the caller shows it through DrawQuitPressed when
 * the screen is really left. A button's key comes from its highlighted character, so label and hot
 * position decide both the look and the key.
 */
#include "ui/button_bar.h"

#include <cctype>

#include "pc/pc.h"

namespace {

constexpr char kLowerHalfBlock = '\xDC';  // 220
constexpr char kUpperHalfBlock = '\xDF';  // 223

void WriteAt(Pc& pc, int row, int column, Colour foreground, Colour background, std::string_view text) {
  pc.screen.SetColors(foreground, background);
  pc.screen.WriteAt(row, column, text);
}

// Positions count from 1: position 6 of " prinT " is the T. One outside the label gives an empty
// view, so nothing is highlighted and no key belongs to the button. The view points into the
// label, which must outlive it.
std::string_view HotChar(std::string_view label, int hotPosition) {
  if (hotPosition < 1 || hotPosition > static_cast<int>(label.size())) return {};
  return label.substr(static_cast<std::size_t>(hotPosition - 1), 1);
}

void DrawRaised(Pc& pc, const Button& button, int row, const ButtonColours& colours) {
  const std::string_view label = button.label;
  const int column = button.column;
  const int n = static_cast<int>(label.size());
  WriteAt(pc, row, column, colours.text, colours.plate, label);
  WriteAt(pc, row, column + button.hotPosition - 1, colours.hot, colours.plate, HotChar(label, button.hotPosition));
  // The shadow is half a row high: a lower half block right of the label, and upper half blocks
  // one row down and one column to the right. " Next " at column 9 covers 9 to 14, with its shadow
  // at 15 and, below, at 10 to 15.
  WriteAt(pc, row, column + n, colours.shadow, Colour::kBlack, std::string(1, kLowerHalfBlock));
  WriteAt(pc, row + 1, column + 1, colours.shadow, Colour::kBlack, std::string(label.size(), kUpperHalfBlock));
}

// Clock time, not key presses, ends the pause of a pressed button.
void HalfSecondPause(Pc& pc) {
  const double start = SecondsSinceMidnight(pc.clock->Now());
  for (;;) {
    double elapsed = SecondsSinceMidnight(pc.clock->Now()) - start;
    // From 86399.8 to 0.1 the difference is -86399.7, which becomes 0.3 seconds.
    if (elapsed < 0) elapsed += 86400.0;  // across midnight
    if (elapsed > 0.5) return;
    Present(pc);
    // The extra millisecond makes up for the cut-off fraction, so the loop cannot spin on sleeps
    // of zero length.
    pc.clock->Sleep(std::chrono::milliseconds(static_cast<long long>((0.5 - elapsed) * 1000.0) + 1));
  }
}

char ButtonKey(const Button& button) {
  const std::string_view hot = HotChar(button.label, button.hotPosition);
  return hot.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(hot[0])));
}

void DrawPressed(Pc& pc, const ButtonBar& bar, const Button& button) {
  DrawButton(pc, button, bar.row, bar.colours, ButtonState::kPressed);
}

}  // namespace

void DrawButton(Pc& pc, const Button& button, int row, const ButtonColours& colours, ButtonState state) {
  if (state == ButtonState::kRaised) {
    DrawRaised(pc, button, row, colours);
  } else if (state == ButtonState::kPressed) {
    const Colour surround = colours.surround;
    // Painting the raised button in the surround colour clears its first column, which the label,
    // moved one to the right, no longer covers.
    DrawRaised(pc, button, row, {surround, surround, surround, surround, surround});
    WriteAt(pc, row, button.column + 1, colours.text, colours.plate, button.label);
    // The label now starts at column + 1, so the hot character is at column + 1 + hotPosition - 1.
    WriteAt(pc, row, button.column + button.hotPosition, colours.hot, colours.plate,
            HotChar(button.label, button.hotPosition));
    HalfSecondPause(pc);
  }
}

std::string ButtonBarChoice(Pc& pc, const ButtonBar& bar) {
  for (const Button& button : bar.buttons) DrawButton(pc, button, bar.row, bar.colours, ButtonState::kRaised);
  const Key key = WaitKey(pc);
  // Cursor and function keys deliver no character of their own.
  if (key.empty() || key[0] == '\0') return "";
  // Through unsigned char, since toupper is undefined for negative values.
  const char choice = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  if (choice != bar.quitKey) {
    for (const Button& button : bar.buttons) {
      if (ButtonKey(button) == choice) {
        DrawPressed(pc, bar, button);
        break;
      }
    }
  }
  // A key that belongs to no button is returned as well; the caller decides what it means.
  return std::string(1, choice);
}

void DrawQuitPressed(Pc& pc, const ButtonBar& bar) {
  for (const Button& button : bar.buttons) {
    if (ButtonKey(button) == bar.quitKey) {
      DrawPressed(pc, bar, button);
      return;
    }
  }
}

// Buttons without a hot position use 2, the first letter after the blank. Print uses its T,
// because P already belongs to Previous. Three columns between labels leave room for the shadow,
// which also needs the row below the bar.
ButtonBar CustomerBar() {
  return {
      .row = 46,
      .colours = {.text = Colour::kBlack,
                  .plate = Colour::kLightGrey,
                  .shadow = Colour::kBlack,
                  .surround = Colour::kBlack,
                  .hot = Colour::kWhite},
      .buttons = {
          {" Next ", 9}, {" Delete ", 18}, {" Validate ", 29}, {" Previous ", 42}, {" Quit ", 55}, {" prinT ", 64, 6}}};
}

// Shadow and surround share one colour here, unlike the plate.
ButtonBar SubscriberBar() {
  return {.row = 20,
          .colours = {.text = Colour::kBlack,
                      .plate = Colour::kLightGrey,
                      .shadow = Colour::kDarkGrey,
                      .surround = Colour::kDarkGrey,
                      .hot = Colour::kWhite},
          .buttons = {{" Next ", 15}, {" Delete ", 24}, {" Previous ", 35}, {" Quit ", 48}, {" prinT ", 57, 6}}};
}
