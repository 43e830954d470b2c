#include "ui/button_bar.h"

#include <cctype>

#include "pc/pc.h"

namespace {

using namespace std::chrono_literals;

constexpr char kLowerHalfBlock = '\xDC';  // 220
constexpr char kUpperHalfBlock = '\xDF';  // 223

void WriteAt(Pc& pc, int row, int column, int foreground, int background, std::string_view text) {
  pc.screen.SetColors(foreground, background);
  pc.screen.WriteAt(row, column, text);
}

std::string_view HotChar(std::string_view label, int hotPosition) {
  if (hotPosition < 1 || hotPosition > static_cast<int>(label.size())) return {};
  return label.substr(static_cast<std::size_t>(hotPosition - 1), 1);
}

void DrawRaised(Pc& pc, std::string_view label, int row, int column, int textColor, int plateColor, int shadowColor,
                int hotColor, int hotPosition) {
  const int n = static_cast<int>(label.size());
  WriteAt(pc, row, column, textColor, plateColor, label);
  WriteAt(pc, row, column + hotPosition - 1, hotColor, plateColor, HotChar(label, hotPosition));
  WriteAt(pc, row, column + n, shadowColor, 0, std::string(1, kLowerHalfBlock));
  WriteAt(pc, row + 1, column + 1, shadowColor, 0, std::string(label.size(), kUpperHalfBlock));
}

// Clock time, not key presses, ends the pause of a pressed button.
void HalfSecondPause(Pc& pc) {
  const double start = SecondsSinceMidnight(pc.clock->Now());
  for (;;) {
    double elapsed = SecondsSinceMidnight(pc.clock->Now()) - start;
    if (elapsed < 0) elapsed += 86400.0;  // across midnight
    if (elapsed > 0.5) return;
    Present(pc);
    pc.clock->Sleep(10ms);
  }
}

char ButtonKey(const Button& button) {
  const std::string_view hot = HotChar(button.label, button.hotPosition);
  return hot.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(hot[0])));
}

void DrawPressed(Pc& pc, const ButtonBar& bar, const Button& button) {
  DrawButton(pc, button.label, bar.row, button.column, bar.textColor, bar.plateColor, bar.shadowColor,
             bar.surroundColor, bar.hotColor, button.hotPosition, 1);
}

}  // namespace

void DrawButton(Pc& pc, std::string_view label, int row, int column, int textColor, int plateColor, int shadowColor,
                int surroundColor, int hotColor, int hotPosition, int state) {
  if (state == 0) {
    DrawRaised(pc, label, row, column, textColor, plateColor, shadowColor, hotColor, hotPosition);
  } else if (state == 1) {
    DrawRaised(pc, label, row, column, surroundColor, surroundColor, surroundColor, surroundColor, hotPosition);
    WriteAt(pc, row, column + 1, textColor, plateColor, label);
    WriteAt(pc, row, column + hotPosition, hotColor, plateColor, HotChar(label, hotPosition));
    HalfSecondPause(pc);
  }
}

std::string ButtonBarChoice(Pc& pc, const ButtonBar& bar) {
  for (const Button& button : bar.buttons) {
    DrawButton(pc, button.label, bar.row, button.column, bar.textColor, bar.plateColor, bar.shadowColor,
               bar.surroundColor, bar.hotColor, button.hotPosition, 0);
  }
  const Key key = WaitKey(pc);
  // Cursor and function keys deliver no character of their own.
  if (key.empty() || key[0] == '\0') return "";
  const char choice = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  if (choice != bar.quitKey) {
    for (const Button& button : bar.buttons) {
      if (ButtonKey(button) == choice) {
        DrawPressed(pc, bar, button);
        break;
      }
    }
  }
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

ButtonBar CustomerBar() {
  return ButtonBar{46, 0, 7, 0, 0, 15,
                   {{" Next ", 9}, {" Delete ", 18}, {" Validate ", 29}, {" Previous ", 42}, {" Quit ", 55},
                    {" prinT ", 64, 6}}};
}

ButtonBar SubscriberBar() {
  return ButtonBar{20, 0, 7, 8, 8, 15,
                   {{" Next ", 15}, {" Delete ", 24}, {" Previous ", 35}, {" Quit ", 48}, {" prinT ", 57, 6}}};
}
