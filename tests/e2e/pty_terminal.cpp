/*
 * Starts the program on a pseudo-terminal and turns what it writes into a screen that tests can
 * query. Bytes read from the master side are kept in full for Output() and queued for libvterm,
 * which is fed up to one frame end at a time. Program output moves on only inside the waits, Pump
 * and the calls built on them; a look at the screen between these shows what was fed last. Rows
 * and columns are 1-based for callers and 0-based in libvterm. The functions at the end prepare
 * directories, settings and locales for the program.
 */
#include "e2e/pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <thread>
#include <utility>

#include "data/layouts.h"
#include "pc/cp437.h"
#include "support/test_support.h"
#include "terminal/frame_writer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Goes on after a partial write: if 4 of 10 bytes are taken, the next turn sends the other 6. An
// interrupted call is repeated; any other failure drops the rest without a report.
void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// The PC colour each fixed colour 16 to 255 stands for as a background, or
// -1. Worked out once: a search per cell made every look at the screen slow
// enough for the test to fall behind the program it watches.
constexpr auto kPcFromXterm256 = [] {
  std::array<int, 256> pc{};
  pc.fill(-1);
  // Counts down so that where several PC colours share one fixed colour, the lowest number is
  // written last and stays.
  for (int colour = 15; colour >= 0; --colour) pc[Xterm256FromPc(colour)] = colour;
  return pc;
}();

// The PC colours a character's fixed foreground colour may stand for on a
// PC background: those the frame writer sends as it.
std::uint16_t PcForegrounds(std::uint8_t ch, int index, int bg) {
  // Bit n stands for PC colour n, so if colours 1 and 9 are both sent as this index the result is
  // 0x0202. No match gives 0.
  std::uint16_t colours = 0;
  for (int pc = 0; pc < 16; ++pc)
    if (FixedColoursOf(ch, pc, bg).fg == index) colours |= static_cast<std::uint16_t>(1 << pc);
  return colours;
}

// Defaults are tested first because libvterm marks them by a flag beside an ordinary colour value:
// light grey, 7, for the foreground and black, 0, for the background. The result is -1 when no PC
// colour fits.
int PcColour(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return foreground ? 7 : 0;
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    const int index = colour.indexed.idx;
    if (index > 15) return kPcFromXterm256[index];
    // ANSI and PC number the eight base colours differently, while bit 8 means bright in both.
    // Bright red is index 9: its low bits, 1, are ANSI red, which is PC colour 4, and with the 8
    // put back the result is 12.
    for (int pc = 0; pc < 8; ++pc)
      if (kAnsiFromPc[pc] == (index & 7)) return pc | (index & 8);
    return -1;
  }
  // Only an exact palette entry counts; a colour one step off gives -1.
  const std::uint32_t rgb = (colour.rgb.red << 16) | (colour.rgb.green << 8) | colour.rgb.blue;
  for (int pc = 0; pc < 16; ++pc)
    if (kVgaPalette[pc] == rgb) return pc;
  return -1;
}

// `user` is the terminal's `modes_`, handed over in the constructor. Returning 1 tells libvterm
// that the property was accepted.
int TrackModes(VTermProp property, VTermValue* value, void* user) {
  auto& modes = *static_cast<TerminalModes*>(user);
  if (property == VTERM_PROP_CURSORVISIBLE) modes.cursorVisible = value->boolean;
  if (property == VTERM_PROP_ALTSCREEN) modes.alternateScreen = value->boolean;
  if (property == VTERM_PROP_MOUSE) modes.mouse = value->number;
  return 1;
}

}  // namespace

// The process id keeps test programs running side by side apart, and the tag does so within one of
// them.
std::string MultiplexerName(const std::string& tag) {
  return "tolvera-test-" + std::to_string(getpid()) + "-" + tag;
}

// The private socket and the empty configuration keep the user's own tmux out of it; kill-server
// then ends just the server on that socket.
Wrapper InTmux(const std::string& name) {
  return {{"tmux", "-L", name, "-f", "/dev/null", "new-session", "-s", "tolvera"}, "tmux -L " + name + " kill-server"};
}

// The shell words go last because the constructor appends the executable and its arguments to this
// command.
Wrapper InGnuScreen(const std::string& name, const fs::path& screenrc, const std::vector<std::string>& shell) {
  Wrapper screen{{"screen", "-q", "-S", name, "-c", screenrc.string()}, "screen -S " + name + " -X quit"};
  screen.command.insert(screen.command.end(), shell.begin(), shell.end());
  return screen;
}

PtyTerminal::PtyTerminal(const TerminalOptions& options)
    : rows_(options.rows),
      columns_(options.columns),
      cellWidth_(options.cellWidth),
      cellHeight_(options.cellHeight),
      wrapperEnd_(options.wrapper.end),
      followSizeRequests_(options.followSizeRequests) {
  // The size goes in with the fork, so the program finds the right window at its first look.
  // WindowSize() reads members that the initialiser list has already set.
  winsize size = WindowSize();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // From here to execvp this is the child. It leaves by _exit, as a plain exit would run the
    // test program's own exit handlers and flush its copied buffers a second time.
    if (chdir(options.directory.c_str()) != 0) _exit(126);
    setenv("TERM", options.term.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    // LC_ALL would override the LANG just set.
    unsetenv("LC_ALL");
    // The test's own multiplexer, if it runs in one, is not the program's.
    for (const char* name : {"TMUX", "TMUX_PANE", "STY", "WINDOW"}) unsetenv(name);
    if (options.trueColor) {
      setenv("COLORTERM", "truecolor", 1);
    } else {
      unsetenv("COLORTERM");
    }
    // Comes after the settings above so that a test can replace them, LANG for example.
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<std::string> command = options.wrapper.command;
    command.push_back(options.executable.string());
    command.insert(command.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> arguments;
    // The pointers lead into the strings of `command`, which must not change before execvp. The
    // null pointer after them ends the list.
    for (std::string& argument : command) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    _exit(127);
  }
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, options.utf8 ? 1 : 0);
  vterm_output_set_callback(
      vterm_,
      [](const char* bytes, std::size_t length, void* self) { static_cast<PtyTerminal*>(self)->Answer(bytes, length); },
      this);
  screen_ = vterm_obtain_screen(vterm_);
  // Static because libvterm keeps the pointer and not a copy of the table; the same holds for the
  // parser callbacks below.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = TrackModes;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, &modes_);
  // xterm's resize request (ESC [ 8 ; rows ; columns t), which libvterm
  // itself leaves alone.
  static const VTermParserCallbacks unrecognised = [] {
    VTermParserCallbacks c{};
    c.csi = [](const char* leader, const long args[], int count, const char* intermed, char command, void* self) {
      // ESC [ 8 ; 50 ; 132 t, for example, is stored as 50 rows and 132 columns. It is only noted
      // here; FeedOneFrame() does the resizing.
      if (!leader && !intermed && command == 't' && count == 3 && CSI_ARG(args[0]) == 8)
        static_cast<PtyTerminal*>(self)->sizesRequested_.emplace_back(CSI_ARG(args[1]), CSI_ARG(args[2]));
      return 1;
    };
    return c;
  }();
  vterm_screen_set_unrecognised_fallbacks(screen_, &unrecognised, this);
  // Gives the emulator a second buffer, so that leaving the alternate screen brings the main one
  // back.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

// A wrapper is ended first, since its server may outlive the child. The child then gets SIGTERM
// and three seconds, during which WaitForExit() keeps reading, so that it is not stuck on a full
// terminal; after that comes SIGKILL and a blocking waitpid to reap it. The descriptor and the
// emulator go last because that reading uses both.
PtyTerminal::~PtyTerminal() {
  if (!wrapperEnd_.empty()) {
    const int status = std::system((wrapperEnd_ + " >/dev/null 2>&1").c_str());
    (void)status;  // it may have ended by itself already
  }
  if (!CheckExited()) {
    kill(pid_, SIGTERM);
    if (!WaitForExit(std::chrono::milliseconds(3000))) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  close(master_);
  vterm_free(vterm_);
}

void PtyTerminal::Type(std::string_view bytes) {
  WriteAll(master_, bytes.data(), bytes.size());
}

// libvterm calls this while it is being fed. On a slow link the answer is held until the typed
// bytes are through.
void PtyTerminal::Answer(const char* bytes, std::size_t length) {
  if (slowLink_) {
    heldAnswers_.append(bytes, length);
  } else {
    WriteAll(master_, bytes, length);
  }
}

void PtyTerminal::TypeOverSlowLink(std::string_view bytes, std::chrono::milliseconds gap) {
  slowLink_ = true;
  for (const char byte : bytes) {
    Type(std::string_view(&byte, 1));
    Pump(gap);
  }
  // The flag is cleared before the held answers are sent, so later ones go out directly; the
  // exchange leaves the buffer empty for the next call.
  slowLink_ = false;
  Type(std::exchange(heldAnswers_, {}));
}

// The report puts the column first: Click(5, 10) sends 10;5, with M for the press and m for the
// release.
void PtyTerminal::Click(int row, int column) {
  const std::string at = std::to_string(column) + ";" + std::to_string(row);
  Type("\x1b[<0;" + at + "M");
  Type("\x1b[<0;" + at + "m");
}

winsize PtyTerminal::WindowSize() const {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  // With no cell size given the pixel fields are 0; 80 columns of 8 pixels give 640.
  size.ws_xpixel = static_cast<unsigned short>(columns_ * cellWidth_);
  size.ws_ypixel = static_cast<unsigned short>(rows_ * cellHeight_);
  return size;
}

// The kernel's size and the emulator's must change together, or the program would draw for a
// window other than the one shown. Setting the former also signals the program with SIGWINCH.
void PtyTerminal::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  const winsize size = WindowSize();
  ioctl(master_, TIOCSWINSZ, &size);
  vterm_set_size(vterm_, rows, columns);
}

// Goes straight to the emulator, so the program does not learn of it and Output() does not contain
// it.
void PtyTerminal::Scribble(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

// A frame ends with the 8-byte sequence that closes a synchronized update. If it starts at offset
// 100, 108 bytes are fed and the rest stays for the next call; without one everything is fed and
// the result is false.
bool PtyTerminal::FeedOneFrame() {
  static constexpr std::string_view kFrameEnd = "\x1b[?2026l";
  const std::size_t end = unread_.find(kFrameEnd);
  const std::size_t take = end == std::string::npos ? unread_.size() : end + kFrameEnd.size();
  // Remembers how many requests came earlier, so that only those from this feed are followed, and
  // only once the parser has returned.
  const std::size_t requested = sizesRequested_.size();
  vterm_input_write(vterm_, unread_.data(), take);
  if (followSizeRequests_) {
    for (std::size_t i = requested; i < sizesRequested_.size(); ++i)
      Resize(sizesRequested_[i].first, sizesRequested_[i].second);
  }
  unread_.erase(0, take);
  return end != std::string::npos;
}

std::pair<int, int> PtyTerminal::CursorPosition() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return {position.row + 1, position.col + 1};
}

bool PtyTerminal::ReadOutput(std::chrono::milliseconds wait) {
  // A whole frame left from an earlier read is used up before the terminal is asked for more.
  if (!unread_.empty() && FeedOneFrame()) return true;
  pollfd output{master_, POLLIN, 0};
  int timeout = static_cast<int>(wait.count());
  char buffer[8192];
  while (poll(&output, 1, timeout) > 0) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO: the program has gone and closed its side
    unread_.append(buffer, static_cast<std::size_t>(n));
    output_.append(buffer, static_cast<std::size_t>(n));
    if (FeedOneFrame()) return true;
    // Only the first poll may wait; the later ones just collect what is already there.
    timeout = 0;
  }
  return false;
}

bool PtyTerminal::CheckExited() {
  // A child can be reaped only once, so the status is kept; asking waitpid again would fail and
  // look like a program still running.
  if (status_) return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  // Follows the shell's way: an end by SIGTERM, signal 15, gives 143.
  status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return true;
}

// The condition is tested at least once, even with no patience, and each time after a read. The
// steady clock keeps the deadline free of changes to the system time.
bool PtyTerminal::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  for (;;) {
    ReadOutput(std::chrono::milliseconds(0));
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    ReadOutput(std::chrono::milliseconds(20));
  }
}

bool PtyTerminal::WaitForText(std::string_view text, std::chrono::milliseconds patience) {
  return WaitUntil([&] { return ScreenText().find(text) != std::string::npos; }, patience);
}

bool PtyTerminal::WaitForTextGone(std::string_view text, std::chrono::milliseconds patience) {
  return WaitUntil([&] { return ScreenText().find(text) == std::string::npos; }, patience);
}

bool PtyTerminal::WaitForTextAt(int row, int column, std::string_view text, std::chrono::milliseconds patience) {
  // One byte is one cell here, so 39 characters from column 23 end at column 61.
  const int last = column + static_cast<int>(text.size()) - 1;
  return WaitUntil([&] { return RowText(row, column, last) == text; }, patience);
}

void PtyTerminal::Pump(std::chrono::milliseconds duration) {
  const auto end = Clock::now() + duration;
  while (Clock::now() < end) ReadOutput(std::chrono::milliseconds(10));
}

ScreenCell PtyTerminal::Cell(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  ScreenCell result;
  // A cell never written to holds 0 and counts as a blank; a character outside the PC set becomes
  // '?'.
  const int byte = cell.chars[0] == 0 ? ' ' : Cp437FromUnicode(cell.chars[0]);
  result.ch = static_cast<std::uint8_t>(byte < 0 ? '?' : byte);
  result.bg = PcColour(cell.bg, false);
  // Above 15 the foreground depends on the character and its background, so both are worked out
  // before it.
  if (VTERM_COLOR_IS_INDEXED(&cell.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && cell.fg.indexed.idx > 15 &&
      result.bg >= 0) {
    result.fgColours = PcForegrounds(result.ch, cell.fg.indexed.idx, result.bg);
    // A single bit names the colour: 0x0010 gives 4. Several bits, or none, give -1, and
    // `fgColours` keeps the candidates.
    result.fg = std::popcount(result.fgColours) == 1 ? std::countr_zero(result.fgColours) : -1;
  } else {
    result.fg = PcColour(cell.fg, true);
    result.fgColours = result.fg >= 0 ? static_cast<std::uint16_t>(1 << result.fg) : 0;
  }
  result.bold = cell.attrs.bold;
  result.reverse = cell.attrs.reverse;
  return result;
}

std::string PtyTerminal::RowText(int row, int fromColumn, int toColumn) const {
  // 0 stands for the last column; columns beyond the edge are left out.
  if (toColumn == 0) toColumn = columns_;
  std::string text;
  for (int column = fromColumn; column <= toColumn && column <= columns_; ++column)
    text += static_cast<char>(Cell(row, column).ch);
  return text;
}

int PtyTerminal::RowShowing(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row)
    if (RowText(row).find(text) != std::string::npos) return row;
  return 0;
}

std::string PtyTerminal::ScreenText() const {
  std::string text;
  // The line break after each row keeps a search from matching across two rows.
  for (int row = 1; row <= rows_; ++row) text += RowText(row) + "\n";
  return text;
}

std::string PtyTerminal::ScreenUtf8() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) {
    for (unsigned char ch : RowText(row)) text += GlyphUtf8(ch);
    text += "\n";
  }
  return text;
}

std::string PtyTerminal::ScreenCells() const {
  std::string cells;
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      // Four bytes per cell, 8000 for 25 rows of 80. Bold is left out, and all foregrounds of -1
      // compare as equal.
      const ScreenCell cell = Cell(row, column);
      cells += static_cast<char>(cell.ch);
      cells += static_cast<char>(cell.fg) + std::string(1, static_cast<char>(cell.bg)) + (cell.reverse ? "r" : "-");
    }
  }
  return cells;
}

std::optional<int> PtyTerminal::WaitForExit(std::chrono::milliseconds patience) {
  if (!WaitUntil([&] { return CheckExited(); }, patience)) return std::nullopt;
  // Output written just before the end may still be waiting, so reading goes on until no further
  // whole frame comes.
  while (ReadOutput(std::chrono::milliseconds(50))) {
  }
  return status_;
}

fs::path BuiltPicture(const std::string& name) {
  return fs::path(TOLVERA_BINARY_DIR) / "assets" / name;
}

void PrepareDemoDirectory(const fs::path& directory, const DemoFiles& files) {
  if (files.pictures) {
    for (const char* picture : {"main.bin", "data.bin"})
      fs::copy_file(BuiltPicture(picture), directory / picture, fs::copy_options::overwrite_existing);
  }
  // The optional tells no file from an empty one: an empty string is still written.
  if (files.config) WriteFileBytes(directory / kConfigFile, *files.config);
  if (files.categories) WriteFileBytes(directory / kCategoryFile, *files.categories);
}

std::optional<std::vector<std::pair<std::string, std::string>>> Latin1Locale(const fs::path& locales) {
  fs::create_directory(locales);
  const std::string localedef =
      "localedef -i en_US -f ISO-8859-1 " + (locales / "en_US.ISO-8859-1").string() + " >/dev/null 2>&1";
  // The caller gets nothing if the locale cannot be built. Otherwise the pairs fit
  // TerminalOptions::environment, where LANG replaces the UTF-8 default.
  if (std::system(localedef.c_str()) != 0) return std::nullopt;
  return std::vector<std::pair<std::string, std::string>>{{"LOCPATH", locales.string()}, {"LANG", "en_US.ISO-8859-1"}};
}

JulianDay LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  return JulianDayOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string DemoConfig(bool useMouse, bool onlineHelp, const FieldValues& more) {
  const ConfigRecord flags =
      Config({{ConfigRecord::UseMouse, useMouse ? "Y" : "N"}, {ConfigRecord::OnlineHelp, onlineHelp ? "Y" : "N"}});
  return std::string(With(flags, more).View());
}
