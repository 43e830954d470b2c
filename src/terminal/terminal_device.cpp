#include "terminal/terminal_device.h"

#include <ncurses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <stdexcept>

#include "pc/text_screen.h"

namespace {

constexpr int kEscapeDelayMs = 25;

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

}  // namespace

TerminalDevice::TerminalDevice() : decoder_(std::chrono::milliseconds(kEscapeDelayMs)) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw std::runtime_error("this program runs in a terminal");
  tcgetattr(STDIN_FILENO, &original_);
  // Only character classification follows the locale: keys arrive as
  // UTF-8, numbers are still written the one way.
  std::setlocale(LC_CTYPE, "");
  output_ = fdopen(dup(STDOUT_FILENO), "w");
  screen_ = newterm(nullptr, output_, stdin);
  if (screen_ == nullptr) {
    std::fclose(output_);
    throw std::runtime_error("unknown terminal type; set TERM");
  }
  set_term(screen_);

  const char* term = std::getenv("TERM");
  termName_ = term ? term : "";
  xtermLike_ = termName_ != "linux" && termName_.rfind("vt", 0) != 0;
  const char* colorterm = std::getenv("COLORTERM");
  const std::string colorTerm = colorterm ? colorterm : "";
  kind_.trueColor = colorTerm == "truecolor" || colorTerm == "24bit" || Flag("RGB") || Flag("Tc");
  kind_.synchronizedUpdate = xtermLike_;
  kind_.cursorShapes = xtermLike_;

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  leaveok(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  mouseinterval(0);
  // ncurses paints its empty screen once; from then on only our writer
  // draws, and stdscr is never touched again.
  refresh();
  EnterProgramModes();

  std::string restore = LeaveModesBytes() + "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l" + Capability("rmkx") +
                        Capability("rmcup");
  guard_ = std::make_unique<TerminalGuard>(
      STDIN_FILENO, original_, restore, [](void* self) { static_cast<TerminalDevice*>(self)->Close(); }, this);
}

TerminalDevice::~TerminalDevice() { Close(); }

void TerminalDevice::EnterProgramModes() {
  mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED, nullptr);
  // Auto-wrap off: writing the last cell of the last row never scrolls.
  Write("\x1b[?7l");
  repaint_ = true;
}

std::string TerminalDevice::LeaveModesBytes() const {
  return std::string("\x1b[0m\x1b[?25h\x1b[?7h") + (kind_.cursorShapes ? "\x1b[0 q" : "");
}

void TerminalDevice::Close() {
  if (screen_ == nullptr) return;
  guard_.reset();
  Write(LeaveModesBytes());
  mousemask(0, nullptr);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  std::fclose(output_);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &original_);
}

int TerminalDevice::Rows() const { return LINES; }
int TerminalDevice::Columns() const { return COLS; }

std::chrono::milliseconds TerminalDevice::Monotonic() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
}

void TerminalDevice::Write(const std::string& bytes) {
  std::fflush(output_);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;  // the terminal is gone; nothing can be shown anyway
    }
    done += static_cast<std::size_t>(n);
  }
}

void TerminalDevice::ReadInput() {
  // A key poll and a mouse read come in pairs, hundreds of times a second;
  // one look at the terminal serves both.
  const auto lookedAt = std::chrono::steady_clock::now();
  if (lookedAt - lastRead_ < std::chrono::milliseconds(1)) return;
  lastRead_ = lookedAt;
  wint_t value = 0;
  for (;;) {
    const int result = wget_wch(stdscr, &value);
    if (result == ERR) break;
    const auto now = Monotonic();
    const int code = static_cast<int>(value);
    if (result == KEY_CODE_YES) {
      if (code == KEY_RESIZE) {
        // Let ncurses settle its own idea of the screen now, before ours
        // is painted again.
        refresh();
        repaint_ = true;
      } else if (code == KEY_MOUSE) {
        OnMouse();
      } else if (code > KEY_MAX) {
        const char* name = keyname(code);
        decoder_.Feed(RawKey{RawKey::kNamed, code, name ? name : ""}, now);
      } else {
        decoder_.Feed(RawKey{RawKey::kKeyCode, code, {}}, now);
      }
    } else {
      decoder_.Feed(RawKey{RawKey::kCharacter, code, {}}, now);
    }
  }
}

std::pair<int, int> TerminalDevice::CellPixels() const {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {0, 0};
  return {size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
}

std::string TerminalDevice::AskDeviceAttributes(std::chrono::milliseconds timeout) {
  Write("\x1b[c");
  // The reply comes on the input, perhaps among keys typed just then; it is
  // read here, before ncurses sees it, and the rest is handed back.
  std::string received;
  std::size_t start = std::string::npos, end = std::string::npos;
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    start = received.find("\x1b[?");
    if (start != std::string::npos) {
      end = received.find_first_not_of("0123456789;", start + 3);
      if (end != std::string::npos && received[end] == 'c') break;
      end = std::string::npos;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (left.count() <= 0 || poll(&input, 1, static_cast<int>(left.count())) <= 0) break;
    char bytes[256];
    const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n <= 0) break;
    received.append(bytes, static_cast<std::size_t>(n));
  }
  std::string reply;
  if (end != std::string::npos) {
    reply = received.substr(start, end + 1 - start);
    received.erase(start, end + 1 - start);
  }
  // ncurses hands pushed-back bytes out last in, first out.
  for (auto byte = received.rbegin(); byte != received.rend(); ++byte) ungetch(static_cast<unsigned char>(*byte));
  return reply;
}

void TerminalDevice::WaitForInput(std::chrono::milliseconds timeout) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  poll(&input, 1, static_cast<int>(timeout.count()));
  lastRead_ = {};
  ReadInput();
}

void TerminalDevice::OnMouse() {
  MEVENT event{};
  if (getmouse(&event) != OK) return;
  mouse_.column = std::clamp(event.x + 1, 1, TextScreen::kColumns);
  mouse_.row = std::clamp(event.y + viewTop_, 1, screenRows_);
  const auto bit = [&](mmask_t pressed, mmask_t released, int value) {
    if (event.bstate & pressed) {
      held_ |= value;
      clicked_ |= value;
    }
    // ncurses may pass on only the release of a quick click; it was a
    // press all the same.
    if (event.bstate & released) {
      if (!(held_ & value)) clicked_ |= value;
      held_ &= ~value;
    }
  };
  bit(BUTTON1_PRESSED, BUTTON1_RELEASED, 1);
  bit(BUTTON3_PRESSED, BUTTON3_RELEASED, 2);
}

Key TerminalDevice::TakeKey() {
  ReadInput();
  return decoder_.Take(Monotonic());
}

MouseState TerminalDevice::TakeMouse() {
  ReadInput();
  MouseState state = mouse_;
  state.buttons = held_ | clicked_;
  clicked_ = 0;
  return state;
}

bool TerminalDevice::TakeRepaint() {
  const bool repaint = repaint_;
  repaint_ = false;
  return repaint;
}

void TerminalDevice::Suspend() {
  Write(LeaveModesBytes());
  endwin();
  guard_->IgnoreInterrupts();
}

void TerminalDevice::Resume() {
  guard_->CatchInterrupts();
  reset_prog_mode();
  refresh();
  EnterProgramModes();
}
