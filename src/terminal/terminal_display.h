#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "pc/devices.h"
#include "terminal/frame_writer.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_graphics.h"
#include "terminal/terminal_view.h"

// Shows the video memory on the terminal: the difference to the last frame
// sent, in one write.
class TerminalDisplay : public Display {
 public:
  explicit TerminalDisplay(TerminalDevice& device) : device_(device) {}
  // Asks a terminal that was grown for a tall mode back to its first size.
  ~TerminalDisplay() override;
  void Beep() override { device_.Write("\a"); }
  void Present(const TextScreen& screen) override;
  void AnimationFrame(const TextScreen& screen) override;
  void PresentGraphics(const GraphicsScreen& screen) override;

 private:
  // Sends `next` if it differs from what the terminal shows; true if so.
  bool Send(const Frame& next);
  bool Show(const TextScreen& screen);
  void AskForRows(int rows);
  void ShowTooSmall();
  // The graphics screen in text cells, through the same writer as the text.
  void ShowSymbols(const GraphicsScreen& screen);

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
  Sources sources_;
  std::array<Cell, TextScreen::kColumns * TextScreen::kMaxRows> cells_{};
  Frame shown_;
  Pen pen_;
  ViewState view_;
  int rowsAskedFor_ = 0;
  int rowsBeforeGrowing_ = 0;
  std::chrono::milliseconds lastAnimationFrame_{0};
  // The graphics screen as last drawn; an unchanged one is not sent again.
  std::optional<PictureMode> pictureMode_;
  bool pictureShown_ = false;  // an image: it is taken away before text
  bool symbolsShown_ = false;
  std::uint64_t pictureVersion_ = 0;
  int pictureTerminalRows_ = 0;
};
