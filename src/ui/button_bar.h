#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pc/vga_palette.h"

struct Pc;

struct Button {
  std::string label;
  int column;
  int hotPosition = 2;
};

// The shadow's background is always black; a pressed button is painted out
// in the surround colour first.
struct ButtonColours {
  Colour text, plate, shadow, surround, hot;
};

struct ButtonBar {
  int row;
  ButtonColours colours;
  std::vector<Button> buttons;
  char quitKey = 'Q';
};

// A pressed button sits one column to the right, without its shadow, and
// returns after half a second. An unknown state draws nothing.
enum class ButtonState { kRaised, kPressed };
void DrawButton(Pc& pc, const Button& button, int row, const ButtonColours& colours, ButtonState state);
// Draws the bar raised, waits for one key and returns it upper-cased; a
// button's key other than Quit is drawn pressed first. Keys without a
// character of their own return "".
std::string ButtonBarChoice(Pc& pc, const ButtonBar& bar);
// The Quit button pressed at its own place, when a screen is left.
void DrawQuitPressed(Pc& pc, const ButtonBar& bar);

ButtonBar CustomerBar();    // row 46 of the 50-row customer screens
ButtonBar SubscriberBar();  // row 20 of the 25-row subscriber screens
