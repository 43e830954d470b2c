#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include "pc/pc.h"
#include "terminal/frame_writer.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_graphics.h"
#include "terminal/terminal_view.h"

// Shows the video memory on the terminal the way a monitor does: a thread
// of its own sleeps until a screen of the Pc changes and then sends the
// difference to the last frame, in one write, whatever the program is doing
// meanwhile. The program's own presents (key polls, mouse reads, pauses,
// animation frames) are sent at once, and only they move the view of a tall
// screen to the row where input is awaited.
class TerminalDisplay : public Display {
 public:
  TerminalDisplay(TerminalDevice& device, Pc& pc);
  // Stops presenting; asks a terminal that was grown for a tall mode back
  // to its first size.
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void Beep() override { device_.Write("\a"); }
  void Present(const TextScreen& screen) override;
  void AnimationFrame(const TextScreen& screen) override;
  void PresentGraphics(const GraphicsScreen& screen) override;

 private:
  void PresentLoop();
  // The parts below run with mutex_ held.
  // Sends `next` if it differs from what the terminal shows; true if so.
  bool Send(const Frame& next);
  bool ShowText(const TextScreen& screen, bool followFocus);
  void ShowGraphics(const GraphicsScreen& screen);
  bool ShowTooSmall(const TerminalSize& terminal);
  // Asks an xterm-like terminal of that size to grow for `rows`, or back
  // (RowsToAskFor).
  void WantRows(int rows, const TerminalSize& terminal);
  // The graphics screen in text cells, through the same writer as the text.
  void ShowSymbols(const GraphicsScreen& screen, const TerminalSize& terminal);
  // Keeps the program waiting while the terminal is too small to work in;
  // keys typed meanwhile stay queued. Without mutex_.
  void WaitWhileTooSmall();

  // Everything a frame is made from besides the cells; the same again,
  // with the same cells, needs no new frame.
  struct Sources {
    int rows = 0, cursorRow = 0, cursorColumn = 0, cursorStart = 0;
    bool cursorVisible = false;
    ViewState view;
    int terminalRows = 0;
    bool operator==(const Sources&) const = default;
  };

  TerminalDevice& device_;
  const Pc& pc_;
  ScreenChanges& changes_;
  std::mutex mutex_;
  Sources sources_;
  std::array<Cell, TextScreen::kColumns * TextScreen::kMaxRows> cells_{};
  Frame shown_;
  Pen pen_;
  ViewState view_;
  ViewFollow follow_;
  unsigned keysSeen_ = 0;
  bool blinking_ = false;  // the frame shown has blinking characters
  bool tooSmall_ = false;  // the request for a bigger window is shown
  WindowRows windowRows_;
  std::chrono::milliseconds lastAnimationFrame_{0};
  // The graphics screen as last drawn; an unchanged one is not sent again.
  PictureMode pictureMode_;
  bool pictureShown_ = false;  // an image: it is taken away before text
  bool symbolsShown_ = false;
  std::uint64_t pictureVersion_ = 0;
  int pictureTerminalRows_ = 0;
  std::atomic<bool> stopping_ = false;
  std::thread presenter_;  // last: it starts once everything else is set
};
