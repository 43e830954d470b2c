#pragma once
#include <chrono>

#include "platform/devices.h"
#include "platform/frame_writer.h"
#include "platform/terminal_device.h"
#include "platform/terminal_view.h"

// Shows the video memory on the terminal: the difference to the last frame
// sent, in one write.
class TerminalDisplay : public Display {
 public:
  explicit TerminalDisplay(TerminalDevice& device) : device_(device) {}
  void Present(const TextScreen& screen) override;
  void AnimationFrame(const TextScreen& screen) override;

 private:
  // Sends `next` if it differs from what the terminal shows; true if so.
  bool Send(const Frame& next);
  bool Show(const TextScreen& screen);
  void AskForRows(int rows);

  TerminalDevice& device_;
  Frame shown_;
  Pen pen_;
  ViewState view_;
  int rowsAskedFor_ = 0;
  std::chrono::milliseconds lastAnimationFrame_{0};
};
