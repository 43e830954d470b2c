#pragma once
#include "pc/devices.h"
#include "terminal/terminal_device.h"

class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(TerminalDevice& device) : device_(device) {}
  Key Poll() override { return device_.TakeKey(); }
  void AwaitInput(std::chrono::milliseconds longest) override {
    if (!device_.InputWaiting()) device_.WaitForInput(longest);
  }
  // Known only on a Linux console; elsewhere it reads as off.
  bool NumLock() override;

 private:
  TerminalDevice& device_;
};

// The terminal shows its own pointer, so show and hide change nothing on
// the screen. The terminal reports the mouse from the first reset on: a
// program that never uses the mouse leaves the terminal's own selection
// and, in GNU screen, its ESC alone.
class TerminalMouse : public Mouse {
 public:
  explicit TerminalMouse(TerminalDevice& device) : device_(device) {}
  void Reset() override {
    device_.EnableMouse();
    device_.TakeMouse();
  }
  void Show() override {}
  void Hide() override {}
  MouseState Read() override { return device_.TakeMouse(); }

 private:
  TerminalDevice& device_;
};
