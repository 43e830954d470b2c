#include "terminal/terminal_display.h"

#include <signal.h>

#include <cstring>

using namespace std::chrono_literals;

namespace {
// Blinking characters change phase about four times a second.
constexpr auto kBlinkPhase = 250ms;
// One frame of an effect stays this long on the screen.
constexpr auto kAnimationFrame = 12ms;
// A change is sent this long after it began, so that what is written
// together goes out together: well within a frame of a monitor.
constexpr auto kSettle = 10ms;
// How often a window too small to work in is looked at again.
constexpr auto kSizeLook = 250ms;

// xterm's request to resize the window to a number of text rows and columns.
std::string WindowSizeRequest(int rows, int columns) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}
}  // namespace

TerminalDisplay::TerminalDisplay(TerminalDevice& device, Pc& pc) : device_(device), pc_(pc), changes_(pc.changes) {
  // Chosen now, while this thread may still read the terminal's answer,
  // so that a chart comes up as it is drawn.
  pictureMode_ = ChoosePictureMode(device_.TermName(), [&] { return device_.AskDeviceAttributes(300ms); });
  // Signals are the program's thread's business: it waits for resizes.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  presenter_ = std::thread([this] { PresentLoop(); });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  // Back from a stop, the screen is sent whole even while the program
  // waits for a key and presents nothing.
  device_.OnRepaint([this] { changes_.Note(); });
}

TerminalDisplay::~TerminalDisplay() {
  device_.OnRepaint(nullptr);
  stopping_ = true;
  changes_.Note();
  presenter_.join();
  const TerminalSize size = device_.Size();
  if (windowRows_.found > 0 && size.rows != windowRows_.found)
    device_.Write(WindowSizeRequest(windowRows_.found, size.columns));
}

void TerminalDisplay::PresentLoop() {
  std::uint64_t seen = changes_.Count();
  for (;;) {
    auto until = ScreenChanges::TimePoint::max();
    {
      std::lock_guard lock(mutex_);
      const auto now = std::chrono::steady_clock::now();
      if (blinking_) until = now + (kBlinkPhase - device_.Monotonic() % kBlinkPhase);
      // No resize wakes this thread: while the window is too small it looks
      // again now and then, so the screen comes back during long work too.
      if (tooSmall_) until = std::min(until, now + kSizeLook);
    }
    changes_.WaitPast(seen, until);
    if (stopping_) return;
    std::this_thread::sleep_for(kSettle);
    // Read before the copy: a change made while this one is sent is sent
    // in the next round. The stop is looked at after the read: a stop noted
    // before it is seen here, and one noted after it ends the next wait.
    seen = changes_.Count();
    if (stopping_) return;
    std::lock_guard lock(mutex_);
    if (pc_.graphicsShown) {
      ShowGraphics(pc_.graphics);
    } else {
      ShowText(pc_.screen, false);
    }
  }
}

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

bool TerminalDisplay::ShowTooSmall(const TerminalSize& terminal) {
  tooSmall_ = true;
  return Send(TooSmallFrame(terminal.rows, terminal.columns));
}

void TerminalDisplay::WantRows(int rows, const TerminalSize& terminal) {
  // Terminals that ignore the request get the scrolling view instead.
  if (!device_.XtermLike()) return;
  if (const auto ask = RowsToAskFor(windowRows_, rows, terminal.rows))
    device_.Write(WindowSizeRequest(*ask, std::max(terminal.columns, TextScreen::kColumns)));
}

void TerminalDisplay::Present(const TextScreen& screen) {
  WaitWhileTooSmall();
  std::lock_guard lock(mutex_);
  ShowText(screen, true);
}

void TerminalDisplay::WaitWhileTooSmall() {
  for (;;) {
    const TerminalSize terminal = device_.Size();
    if (!TerminalTooSmall(terminal.rows, terminal.columns)) return;
    {
      std::lock_guard lock(mutex_);
      ShowTooSmall(terminal);
      pictureShown_ = false;
    }
    device_.WaitForInput(kUntilInput);
  }
}

bool TerminalDisplay::ShowText(const TextScreen& live, bool followFocus) {
  const TextScreen screen = live.LockedCopy();
  symbolsShown_ = false;
  if (pictureShown_) {
    // Back from graphics: the text screen is painted anew.
    device_.Write(RemovePictureBytes(pictureMode_));
    pictureShown_ = false;
    shown_ = Frame{};
    pen_ = Pen{};
    sources_ = Sources{};
  }
  const TerminalSize terminal = device_.Size();
  const int terminalRows = terminal.rows;
  if (TerminalTooSmall(terminalRows, terminal.columns)) return ShowTooSmall(terminal);
  tooSmall_ = false;
  WantRows(screen.Rows(), terminal);
  const int viewRows = std::min(terminalRows, screen.Rows());
  if (followFocus) {
    // Only where the program awaits input does the view follow it.
    const unsigned keys = device_.KeysTaken();
    follow_ = NextView(follow_, {.focusRow = screen.FocusRow(),
                                 .cursorVisible = screen.CursorVisible(),
                                 .screenRows = screen.Rows(),
                                 .viewRows = viewRows,
                                 .scrollRows = device_.TakeViewScroll(viewRows),
                                 .keyTyped = keys != keysSeen_});
    keysSeen_ = keys;
  }
  follow_.top = std::clamp(follow_.top, 1, screen.Rows() - viewRows + 1);
  view_.top = follow_.top;
  view_.blinkVisible = (device_.Monotonic() / kBlinkPhase) % 2 == 0;
  device_.SetView(view_.top, screen.Rows());
  const Sources sources{screen.Rows(),          screen.CursorRow(), screen.CursorColumn(), screen.CursorStartLine(),
                        screen.CursorVisible(), view_,              terminalRows};
  const std::size_t bytes = sizeof(Cell) * TextScreen::kColumns * TextScreen::kMaxRows;
  if (sources == sources_ && !device_.RepaintPending() && std::memcmp(screen.Cells().data(), cells_.data(), bytes) == 0)
    return false;
  sources_ = sources;
  cells_ = screen.Cells();
  blinking_ = ShowsBlinking(screen, view_.top, viewRows);
  return Send(ComposeFrame(screen, terminalRows, view_));
}

void TerminalDisplay::AnimationFrame(const TextScreen& screen) {
  WaitWhileTooSmall();
  {
    std::lock_guard lock(mutex_);
    if (!ShowText(screen, false)) return;  // nothing changed, nothing to watch
  }
  const auto due = lastAnimationFrame_ + kAnimationFrame;
  const auto now = device_.Monotonic();
  if (now < due) std::this_thread::sleep_for(due - now);
  lastAnimationFrame_ = device_.Monotonic();
}

void TerminalDisplay::PresentGraphics(const GraphicsScreen& screen) {
  WaitWhileTooSmall();
  std::lock_guard lock(mutex_);
  ShowGraphics(screen);
}

void TerminalDisplay::ShowGraphics(const GraphicsScreen& live) {
  const TerminalSize terminal = device_.Size();
  const int terminalRows = terminal.rows;
  if (TerminalTooSmall(terminalRows, terminal.columns)) {
    ShowTooSmall(terminal);
    pictureShown_ = false;
    return;
  }
  tooSmall_ = false;
  if (pictureMode_ == PictureMode::kSymbols) {
    ShowSymbols(live, terminal);
    return;
  }
  const bool repaint = device_.TakeRepaint() || terminalRows != pictureTerminalRows_;
  if (pictureShown_ && !repaint && live.Version() == pictureVersion_) return;
  const GraphicsScreen screen = live.LockedCopy();
  PictureTarget target;
  target.mode = pictureMode_;
  target.trueColor = device_.Kind().trueColor;
  // An image that reaches the terminal's last row would scroll it.
  target.rows = std::min(target.rows, terminalRows - 1);
  const auto [width, height] = device_.CellPixels();
  if (width > 0 && height > 0) {
    target.cellWidth = width;
    target.cellHeight = height;
  }
  std::string bytes;
  if (!pictureShown_ || repaint) bytes = "\x1b[?25l" + RemovePictureBytes(target.mode);
  bytes += PictureBytes(screen, target);
  device_.Write(Synchronized(device_.Kind(), std::move(bytes)));
  pictureShown_ = true;
  pictureVersion_ = screen.Version();
  pictureTerminalRows_ = terminalRows;
  blinking_ = false;
}

void TerminalDisplay::ShowSymbols(const GraphicsScreen& live, const TerminalSize& terminal) {
  // Rows enough for every label of a chart, where the terminal can grow.
  WantRows(kSymbolRows, terminal);
  const int rows = std::min(terminal.rows, kSymbolRows);
  // The text screen is composed anew once it is back.
  sources_ = Sources{};
  blinking_ = false;
  if (symbolsShown_ && live.Version() == pictureVersion_ && rows == pictureTerminalRows_ && !device_.RepaintPending())
    return;
  const GraphicsScreen screen = live.LockedCopy();
  Send(SymbolFrame(screen, rows));
  symbolsShown_ = true;
  pictureVersion_ = screen.Version();
  pictureTerminalRows_ = rows;
}
