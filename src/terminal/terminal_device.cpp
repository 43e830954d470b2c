#include "terminal/terminal_device.h"

#include <langinfo.h>
#include <ncurses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <stdexcept>
#include <utility>

#include "pc/text_screen.h"
#include "terminal/glyph_set.h"
#include "terminal/job_control.h"
#include "terminal/terminal_entry.h"
#include "terminal/terminal_view.h"

namespace {

using namespace std::chrono_literals;

// As long as common programs wait for the rest of a key's sequence: an
// arrow key cut up by a slow link still arrives whole.
constexpr auto kEscapeDelay = 100ms;
// How often GNU screen is sent a DSR through DCS passthrough, whose answer
// makes it flush an ESC it holds back.
constexpr auto kScreenNudge = 100ms;
// A terminal the database does not know (Debian 12 has no entry for kitty,
// foot, Ghostty or WezTerm) speaks xterm's language.
constexpr const char* kFallbackEntry = "xterm-256color";
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";
// Ctrl-L, as in other full-screen programs; the PC program has no use for it.
const Key kRedrawKey(1, '\x0c');

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

// A capability without its delays ($<2>), which only ncurses' own output
// would honour.
std::string Padless(const char* name) {
  std::string value = Capability(name);
  for (std::size_t at; (at = value.find("$<")) != std::string::npos;) {
    const std::size_t end = value.find('>', at);
    value.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
  }
  return value;
}

// A character in the locale's encoding, empty when it has none.
std::string InLocale(char32_t glyph) {
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state);
  return length == static_cast<std::size_t>(-1) ? std::string() : std::string(bytes, length);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The window as the kernel has it; nothing when it does not know.
std::optional<winsize> KernelWindow() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return size;
}

TerminalSize WindowSize() {
  const auto window = KernelWindow();
  if (!window) return {LINES, COLS};
  return {window->ws_row, window->ws_col};
}

// What the program's thread lets in only while it waits, and what the job
// control's thread takes.
sigset_t HeldSignals() {
  sigset_t set = JobControl::Signals();
  sigaddset(&set, SIGWINCH);
  return set;
}

// Raw mode as ncurses sets it, but with the terminal's suspend character
// (Ctrl-Z unless the operator's stty says otherwise) stopping the program
// as in any other: Ctrl-C and Ctrl-\ stay keys of the program.
void LetSuspendCharacterStop() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_lflag |= ISIG;
  modes.c_cc[VINTR] = _POSIX_VDISABLE;
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
}

}  // namespace

TerminalDevice::TerminalDevice() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw std::runtime_error("this program runs in a terminal");
  tcgetattr(STDIN_FILENO, &original_);
  // Only character classification follows the locale: keys arrive in its
  // encoding, numbers are still written the one way.
  std::setlocale(LC_CTYPE, "");
  termName_ = Environment("TERM");
  output_ = fdopen(dup(STDOUT_FILENO), "w");
  const bool useFallbackEntry =
      !termName_.empty() && termName_ != "dumb" && !HasTerminalEntry(nullptr, fileno(output_));
  screen_ = newterm(useFallbackEntry ? kFallbackEntry : nullptr, output_, stdin);
  if (screen_ == nullptr) {
    std::fclose(output_);
    throw std::runtime_error("unknown terminal type; set TERM");
  }
  set_term(screen_);
  if (Capability("cup").empty()) {
    // A terminal that cannot place the cursor (TERM=dumb, an editor's shell
    // buffer) cannot show a screen at all.
    delscreen(screen_);
    screen_ = nullptr;
    std::fclose(output_);
    tcsetattr(STDIN_FILENO, TCSANOW, &original_);
    throw std::runtime_error("this program needs a full-screen terminal, and TERM=" + termName_ +
                             " cannot place the cursor: run it in a terminal emulator such as xterm, or set TERM to "
                             "the terminal's type");
  }

  xtermLike_ = termName_ != "linux" && termName_.rfind("vt", 0) != 0;
  const std::string colorTerm = Environment("COLORTERM");
  kind_.trueColor = colorTerm == "truecolor" || colorTerm == "24bit" || Flag("RGB") || Flag("Tc");
  kind_.synchronizedUpdate = xtermLike_;
  kind_.cursorShapes = xtermLike_;
  const int colours = tigetnum("colors");
  kind_.colours = colours >= 256 ? 256 : colours >= 16 ? 16 : colours >= 8 ? 8 : 0;
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") {
    kind_.glyphs = std::make_shared<const GlyphSet>(MakeGlyphSet(
        InLocale, {.pairs = Capability("acsc"), .enter = Padless("smacs"), .leave = Padless("rmacs")}));
    // Terminals that switch with SO and SI are told which set SO means.
    enterCharacterSets_ = Padless("enacs");
  }
  mouseReports_ = xtermLike_ || !Capability("kmous").empty();
  gnuScreen_ = Environment("TMUX").empty() && (!Environment("STY").empty() || termName_.rfind("screen", 0) == 0);

  // A resize is let in only while the program waits for input (ppoll), so
  // that none slips in between a look at the size and the wait.
  const sigset_t held = HeldSignals();
  pthread_sigmask(SIG_BLOCK, &held, nullptr);

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  LetSuspendCharacterStop();
  def_prog_mode();
  tcgetattr(STDIN_FILENO, &programModes_);
  // The keypad's transmit mode, so that keys send what the database says;
  // the bytes are read and decoded here, never by ncurses.
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  leaveok(stdscr, TRUE);
  decoder_ = KeyDecoder(DecoderSettings());
  size_ = WindowSize();
  // ncurses paints its empty screen once; from then on only our writer
  // draws, and stdscr is never touched again.
  WithOutput([] { refresh(); });
  EnterProgramModes();

  // A fatal signal may come in the middle of a synchronized frame.
  std::string restore = std::string(kind_.synchronizedUpdate ? "\x1b[?2026l" : "") + LeaveModesBytes() +
                        "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l" + LeaveScreenBytes();
  guard_ = std::make_unique<TerminalGuard>(
      STDIN_FILENO, original_, restore, [](void* self) { static_cast<TerminalDevice*>(self)->Close(); }, this);
  jobControl_ = std::make_unique<JobControl>(
      JobControl::Steps{.beforeStop = [this] { LeaveForStop(); }, .afterContinue = [this] { ComeBack(); }});
}

KeyDecoderSettings TerminalDevice::DecoderSettings() const {
  KeyDecoderSettings settings;
  settings.escapeDelay = kEscapeDelay;
  // Every key string of the terminal's entry, for the few that the xterm
  // grammar does not cover.
  for (int code = KEY_MIN; code < KEY_MAX + 1024; ++code) {
    char* bound = keybound(code, 0);
    if (bound == nullptr) continue;
    const std::string sequence = bound;
    std::free(bound);
    const char* name = keyname(code);
    Key key = PcKeyForTerminalKey(code, name ? name : "");
    if (sequence.size() > 1 && sequence[0] == '\x1b' && !key.empty()) settings.terminalKeys.emplace_back(sequence, key);
  }
  settings.utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  for (int byte = 128; byte < 256; ++byte) {
    const wint_t wide = btowc(byte);
    settings.highBytes[byte - 128] = wide == WEOF ? 0 : static_cast<char32_t>(wide);
  }
  return settings;
}

TerminalDevice::~TerminalDevice() { Close(); }

std::string TerminalDevice::ProgramModeBytes() const {
  // Auto-wrap off: writing the last cell of the last row never scrolls.
  return Capability("smkx") + "\x1b[?7l" + (mouseOn_ ? kMouseOn : "") + enterCharacterSets_;
}

void TerminalDevice::EnterProgramModes() {
  Write(ProgramModeBytes());
  repaint_ = true;
}

void TerminalDevice::Redraw() {
  // Whatever another program wrote over the screen may have changed the
  // modes too.
  EnterProgramModes();
  TellRepaint();
}

void TerminalDevice::OnRepaint(std::function<void()> listener) {
  std::lock_guard lock(listenerMutex_);
  repaintListener_ = std::move(listener);
}

void TerminalDevice::TellRepaint() {
  std::lock_guard lock(listenerMutex_);
  if (repaintListener_) repaintListener_();
}

void TerminalDevice::LeaveForStop() {
  std::lock_guard lock(outputMutex_);
  // While a command has the terminal it is the command's business.
  if (!writing_) return;
  Send(std::string(kind_.synchronizedUpdate ? "\x1b[?2026l" : "") + LeaveModesBytes() + LeaveScreenBytes());
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  writing_ = false;
  stopped_ = true;
}

void TerminalDevice::ComeBack() {
  {
    std::lock_guard lock(outputMutex_);
    // Stopped from outside (SIGSTOP) the terminal was not handed back, but
    // the shell may have set its own modes and drawn over the screen.
    if (!std::exchange(stopped_, false) && !writing_) return;
    writing_ = true;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes_);
    Send(Capability("smcup") + ProgramModeBytes());
    repaint_ = true;
  }
  TellRepaint();
}

void TerminalDevice::EnableMouse() {
  if (mouseOn_ || !mouseReports_) return;
  mouseOn_ = true;
  Write(kMouseOn);
}

std::string TerminalDevice::LeaveScreenBytes() const {
  // Cleared with the cursor at the top before the alternate screen is
  // left: where there is none (the Linux console, VT220s, GNU screen with
  // altscreen off) the prompt then comes at the top of an empty screen,
  // not under the last picture.
  return "\x1b[H\x1b[2J" + Capability("rmkx") + Capability("rmcup");
}

std::string TerminalDevice::LeaveModesBytes() const {
  return std::string("\x1b[0m\x1b[?25h\x1b[?7h") + (kind_.cursorShapes ? "\x1b[0 q" : "") + (mouseOn_ ? kMouseOff : "");
}

void TerminalDevice::Close() {
  if (screen_ == nullptr) return;
  jobControl_.reset();
  guard_.reset();
  // Not endwin, which would first move the cursor to the bottom row.
  WithOutput([&] {
    Send(LeaveModesBytes() + LeaveScreenBytes());
    reset_shell_mode();
    writing_ = false;
  });
  delscreen(screen_);
  screen_ = nullptr;
  std::fclose(output_);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &original_);
  const sigset_t held = HeldSignals();
  pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

TerminalSize TerminalDevice::Size() const {
  return WindowSize();
}

void TerminalDevice::CheckSize() {
  const TerminalSize size = WindowSize();
  if (size == size_) return;
  size_ = size;
  resize_term(size.rows, size.columns);
  repaint_ = true;
}

std::chrono::milliseconds TerminalDevice::Monotonic() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
}

void TerminalDevice::Write(const std::string& bytes) {
  std::lock_guard lock(outputMutex_);
  Send(bytes);
}

void TerminalDevice::Send(const std::string& bytes) {
  if (!writing_) return;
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
  CheckSize();
  for (;;) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0 || !(input.revents & POLLIN)) break;
    char bytes[512];
    const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n <= 0) break;
    decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)), Monotonic());
  }
  // A DSR (ESC [ 5 n) is answered after everything the terminal sent
  // before, however slow the link: once the answer follows a lone ESC, the
  // ESC was the Esc key itself, without waiting out the escape delay.
  if (!decoder_.LoneEscapePending()) {
    escapeAsked_ = false;
  } else if (!escapeAsked_) {
    escapeAsked_ = true;
    Write("\x1b[5n");
  }
  while (const auto event = decoder_.TakeMouse()) OnMouse(*event);
  if (gnuScreen_ && mouseOn_ && Monotonic() - lastNudge_ >= kScreenNudge) {
    lastNudge_ = Monotonic();
    Write("\x1bP\x1b[5n\x1b\\");  // passed on to the terminal outside, whose answer is dropped here
  }
}

std::pair<int, int> TerminalDevice::CellPixels() const {
  const auto window = KernelWindow();
  if (!window) return {0, 0};
  return {window->ws_xpixel / window->ws_col, window->ws_ypixel / window->ws_row};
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
  decoder_.Feed(received, Monotonic());
  return reply;
}

void TerminalDevice::WaitForInput(std::chrono::milliseconds timeout) {
  if (const auto deadline = decoder_.Deadline()) timeout = std::min(timeout, std::max(*deadline - Monotonic(), 0ms));
  if (gnuScreen_ && mouseOn_) timeout = std::min(timeout, kScreenNudge);
  timespec limit{};
  if (timeout != kUntilInput) {
    limit.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    limit.tv_nsec = static_cast<long>(timeout.count() % 1000) * 1000000L;
  }
  sigset_t during;
  pthread_sigmask(SIG_SETMASK, nullptr, &during);
  sigdelset(&during, SIGWINCH);
  pollfd input{STDIN_FILENO, POLLIN, 0};
  ppoll(&input, 1, timeout == kUntilInput ? nullptr : &limit, &during);
  lastRead_ = {};
  ReadInput();
}

void TerminalDevice::OnMouse(const MouseEvent& event) {
  mouseChanged_ = true;
  if (event.kind == MouseEvent::kWheelUp || event.kind == MouseEvent::kWheelDown) {
    wheel_ += event.kind == MouseEvent::kWheelUp ? -1 : 1;
    return;
  }
  mouse_.column = std::clamp(event.column, 1, TextScreen::kColumns);
  mouse_.row = std::clamp(event.row - 1 + viewTop_.load(), 1, screenRows_.load());
  // The PC's mouse has two buttons: left is 1, right is 2.
  const int bit = event.button == 0 ? 1 : event.button == 2 ? 2 : event.button == -1 ? 3 : 0;
  if (event.kind == MouseEvent::kPress) {
    held_ |= bit;
    clicked_ |= bit;
  } else {
    held_ &= ~bit;
  }
}

MouseState TerminalDevice::TakeMouse() {
  ReadInput();
  MouseState state = mouse_;
  state.buttons = held_ | clicked_;
  clicked_ = 0;
  mouseChanged_ = false;
  return state;
}

int TerminalDevice::TakeViewScroll(int pageRows) {
  ReadInput();
  const int rows = 3 * std::exchange(wheel_, 0) + std::exchange(scrollLines_, 0);
  // To an end: further than any screen is tall, the view stops there.
  return rows + pageRows * std::exchange(scrollPages_, 0) + TextScreen::kMaxRows * std::exchange(scrollEnds_, 0);
}

Key TerminalDevice::TakeKey() {
  for (;;) {
    ReadInput();
    const DecodedKey decoded = decoder_.Take(Monotonic());
    if (decoded.key == kRedrawKey && decoded.modifiers == 0) {
      Redraw();
      continue;
    }
    // The terminal's size is asked for a view key alone: TakeKey is polled.
    if (const ViewMove move = ViewMoveForKey(decoded); move != ViewMove::kNone && screenRows_ > Size().rows) {
      switch (move) {
        case ViewMove::kNone:
          break;
        case ViewMove::kRowUp:
          --scrollLines_;
          break;
        case ViewMove::kRowDown:
          ++scrollLines_;
          break;
        case ViewMove::kPageUp:
          --scrollPages_;
          break;
        case ViewMove::kPageDown:
          ++scrollPages_;
          break;
        case ViewMove::kTop:
          scrollEnds_ = -1;
          break;
        case ViewMove::kBottom:
          scrollEnds_ = 1;
          break;
      }
      continue;
    }
    if (!decoded.key.empty()) ++keysTaken_;
    return decoded.key;
  }
}

void TerminalDevice::Suspend() {
  Write(LeaveModesBytes());
  WithOutput([&] {
    endwin();
    writing_ = false;
  });
  guard_->IgnoreInterrupts();
}

void TerminalDevice::Resume() {
  guard_->CatchInterrupts();
  WithOutput([&] {
    writing_ = true;
    reset_prog_mode();
    refresh();
  });
  EnterProgramModes();
}
