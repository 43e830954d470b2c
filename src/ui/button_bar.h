#pragma once
#include <string>
#include <string_view>
#include <vector>

struct Pc;

struct Button {
  std::string label;
  int column;
  int hotPosition = 2;
};

struct ButtonBar {
  int row;
  int textColor;
  int plateColor;
  int shadowColor;
  int surroundColor;
  int hotColor;
  std::vector<Button> buttons;
  char quitKey = 'Q';
};

// state 0 raised, 1 pressed (returns after half a second); others draw nothing.
void DrawButton(Pc& pc, std::string_view label, int row, int column, int textColor, int plateColor, int shadowColor,
                int surroundColor, int hotColor, int hotPosition, int state);
// Draws the bar raised, waits for one key and returns it upper-cased; a
// button's key other than Quit is drawn pressed first. Keys without a
// character of their own return "".
std::string ButtonBarChoice(Pc& pc, const ButtonBar& bar);
// The Quit button pressed at its own place, when a screen is left.
void DrawQuitPressed(Pc& pc, const ButtonBar& bar);

ButtonBar CustomerBar();    // row 46 of the 50-row customer screens
ButtonBar SubscriberBar();  // row 20 of the 25-row subscriber screens
