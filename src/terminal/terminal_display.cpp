#include "terminal/terminal_display.h"

#include <cstring>
#include <thread>

using namespace std::chrono_literals;

namespace {
// Blinking characters change phase about four times a second.
constexpr auto kBlinkPhase = 250ms;
// One frame of an effect stays this long on the screen.
constexpr auto kAnimationFrame = 12ms;

// xterm's request to resize the window to a number of text rows and columns.
std::string WindowSizeRequest(int rows, int columns) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}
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

TerminalDisplay::~TerminalDisplay() {
  if (rowsBeforeGrowing_ > 0 && device_.Rows() != rowsBeforeGrowing_)
    device_.Write(WindowSizeRequest(rowsBeforeGrowing_, device_.Columns()));
}

void TerminalDisplay::AskForRows(int rows) {
  // Terminals that ignore the request get the scrolling view instead.
  if (rowsAskedFor_ == rows || !device_.XtermLike()) return;
  if (rowsBeforeGrowing_ == 0) rowsBeforeGrowing_ = device_.Rows();
  rowsAskedFor_ = rows;
  device_.Write(WindowSizeRequest(rows, std::max(device_.Columns(), 80)));
}

void TerminalDisplay::Present(const TextScreen& screen) { Show(screen); }

void TerminalDisplay::ShowTooSmall() {
  // Too small a terminal shows a request for a bigger one until it grows;
  // keys typed meanwhile stay queued.
  while (TerminalTooSmall(device_.Rows(), device_.Columns())) {
    Send(TooSmallFrame(device_.Rows(), device_.Columns()));
    device_.WaitForInput(200ms);
  }
}

bool TerminalDisplay::Show(const TextScreen& screen) {
  symbolsShown_ = false;
  if (pictureShown_) {
    // Back from graphics: the text screen is painted anew.
    device_.Write(RemovePictureBytes(*pictureMode_));
    pictureShown_ = false;
    shown_ = Frame{};
    pen_ = Pen{};
    sources_ = Sources{};
  }
  ShowTooSmall();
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

void TerminalDisplay::PresentGraphics(const GraphicsScreen& screen) {
  if (TerminalTooSmall(device_.Rows(), device_.Columns())) {
    ShowTooSmall();
    pictureShown_ = false;
  }
  if (!pictureMode_) {
    pictureMode_ = ChoosePictureMode(device_.TermName(), [&] { return device_.AskDeviceAttributes(300ms); });
  }
  if (*pictureMode_ == PictureMode::kSymbols) {
    ShowSymbols(screen);
    return;
  }
  const bool repaint = device_.TakeRepaint() || device_.Rows() != pictureTerminalRows_;
  if (pictureShown_ && !repaint && screen.Version() == pictureVersion_) return;
  PictureTarget target;
  target.mode = *pictureMode_;
  target.trueColor = device_.Kind().trueColor;
  // An image that reaches the terminal's last row would scroll it.
  target.rows = std::min(target.rows, device_.Rows() - 1);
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
  pictureTerminalRows_ = device_.Rows();
}

void TerminalDisplay::ShowSymbols(const GraphicsScreen& screen) {
  // Rows enough for every label of a chart, where the terminal can grow.
  if (device_.Rows() < kSymbolRows) AskForRows(kSymbolRows);
  const int rows = std::min(device_.Rows(), kSymbolRows);
  // The text screen is composed anew once it is back.
  sources_ = Sources{};
  if (symbolsShown_ && screen.Version() == pictureVersion_ && rows == pictureTerminalRows_ && !device_.RepaintPending())
    return;
  Send(SymbolFrame(screen, rows));
  symbolsShown_ = true;
  pictureVersion_ = screen.Version();
  pictureTerminalRows_ = rows;
}
