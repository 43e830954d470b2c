#include "platform/terminal_display.h"

#include <cstring>
#include <thread>

using namespace std::chrono_literals;

namespace {
// Blinking characters change phase about four times a second.
constexpr auto kBlinkPhase = 250ms;
// One frame of an effect stays this long on the screen.
constexpr auto kAnimationFrame = 12ms;
}  // namespace

bool TerminalDisplay::Send(const Frame& next) {
  if (device_.TakeRepaint()) {
    shown_ = Frame{};
    pen_ = Pen{};
  }
  if (next == shown_) return false;
  FrameBytes out = WriteFrame(shown_, next, pen_, device_.Kind());
  device_.Write(out.bytes);
  shown_ = next;
  pen_ = out.pen;
  return true;
}

void TerminalDisplay::AskForRows(int rows) {
  // xterm's window-size request; terminals that ignore it get the
  // scrolling view instead.
  if (rowsAskedFor_ == rows || !device_.XtermLike()) return;
  rowsAskedFor_ = rows;
  device_.Write("\x1b[8;" + std::to_string(rows) + ";" + std::to_string(std::max(device_.Columns(), 80)) + "t");
}

void TerminalDisplay::Present(const TextScreen& screen) { Show(screen); }

bool TerminalDisplay::Show(const TextScreen& screen) {
  // Too small a terminal shows a request for a bigger one until it grows;
  // keys typed meanwhile stay queued.
  while (TerminalTooSmall(device_.Rows(), device_.Columns())) {
    Send(TooSmallFrame(device_.Rows(), device_.Columns()));
    device_.WaitForInput(200ms);
  }
  if (screen.Rows() > device_.Rows()) {
    AskForRows(screen.Rows());
  } else {
    rowsAskedFor_ = 0;  // the next tall mode asks again
  }
  const int viewRows = std::min(device_.Rows(), screen.Rows());
  view_.top = ScrollTop(view_.top, screen.FocusRow(), screen.Rows(), viewRows);
  view_.blinkVisible = (device_.Monotonic() / kBlinkPhase) % 2 == 0;
  device_.SetView(view_.top, screen.Rows());
  const Sources sources{screen.Rows(),          screen.CursorRow(), screen.CursorColumn(), screen.CursorStartLine(),
                        screen.CursorVisible(), view_,              device_.Rows()};
  // Polling loops present hundreds of times a second; mostly nothing changed.
  const std::size_t bytes = sizeof(Cell) * TextScreen::kColumns * TextScreen::kMaxRows;
  if (sources == sources_ && !device_.RepaintPending() && std::memcmp(screen.Cells().data(), cells_.data(), bytes) == 0)
    return false;
  sources_ = sources;
  cells_ = screen.Cells();
  return Send(ComposeFrame(screen, device_.Rows(), view_));
}

void TerminalDisplay::AnimationFrame(const TextScreen& screen) {
  if (!Show(screen)) return;  // nothing changed, nothing to watch
  const auto due = lastAnimationFrame_ + kAnimationFrame;
  const auto now = device_.Monotonic();
  if (now < due) std::this_thread::sleep_for(due - now);
  lastAnimationFrame_ = device_.Monotonic();
}
