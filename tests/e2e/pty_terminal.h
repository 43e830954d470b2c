#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/records.h"

// The real program in a pseudo-terminal, read through a real terminal
// emulator (libvterm). A test types what a terminal would send and reads the
// emulator's screen back as PC characters and colour numbers.

// What terminals send for the keys the program knows.
namespace term_keys {
inline constexpr const char* kEnter = "\r";
inline constexpr const char* kEsc = "\x1b";
inline constexpr const char* kUp = "\x1b[A";
inline constexpr const char* kDown = "\x1b[B";
inline constexpr const char* kRight = "\x1b[C";
inline constexpr const char* kLeft = "\x1b[D";
inline constexpr const char* kHome = "\x1b[H";
inline constexpr const char* kEnd = "\x1b[F";
inline constexpr const char* kPageUp = "\x1b[5~";
inline constexpr const char* kPageDown = "\x1b[6~";
inline constexpr const char* kInsert = "\x1b[2~";
inline constexpr const char* kDelete = "\x1b[3~";
inline constexpr const char* kBackspace = "\x7f";
inline constexpr const char* kTab = "\t";
inline constexpr const char* kF1 = "\x1bOP";
inline constexpr const char* kF10 = "\x1b[21~";
inline constexpr const char* kCtrlF10 = "\x1b[21;5~";
inline constexpr const char* kAltR = "\x1br";
inline constexpr const char* kAltO = "\x1bo";
}  // namespace term_keys

// A program that runs the executable inside itself, as a multiplexer does.
struct Wrapper {
  // Its command line; the executable's path is added last.
  std::vector<std::string> command{};
  // The command that ends it with all it started (a multiplexer's server
  // outlives its client), run when the terminal is closed.
  std::string end{};
};
// A socket or session name of this test program's own, told apart by `tag`.
std::string MultiplexerName(const std::string& tag);
// A tmux server of its own on socket `name`, its session "tolvera".
Wrapper InTmux(const std::string& name);
// GNU screen, session `name`, with `screenrc` in place of the user's; its
// window runs `shell` with the executable's path as the last argument.
Wrapper InGnuScreen(const std::string& name, const std::filesystem::path& screenrc,
                    const std::vector<std::string>& shell = {});

struct TerminalOptions {
  std::filesystem::path directory;  // the program's working directory
  int rows = 25;
  int columns = 80;
  bool trueColor = false;  // COLORTERM=truecolor
  std::filesystem::path executable = TOLVERA_EXECUTABLE;
  // Its command-line arguments.
  std::vector<std::string> arguments{};
  std::string term = "xterm-256color";
  Wrapper wrapper{};
  // Resizes the window on xterm's request (ESC [ 8 ; rows ; columns t), as
  // xterm and GNOME Terminal do; libvterm alone ignores it, as tmux does.
  bool followSizeRequests = false;
  // The emulator reads UTF-8; otherwise single bytes (libvterm shows
  // nothing of them above 127 but the line-drawing set).
  bool utf8 = true;
  // The size of a cell in pixels the window tells (TIOCGWINSZ's pixel
  // fields), or none.
  int cellWidth = 0;
  int cellHeight = 0;
  // Extra environment of the program (LANG, TERM and the others above are
  // set first).
  std::vector<std::pair<std::string, std::string>> environment{};
};

// One cell as the emulator shows it: the PC character and colour numbers
// (-1 for a colour the PC does not have, or for a foreground that stands
// for more than one).
struct ScreenCell {
  std::uint8_t ch = ' ';
  int fg = 7;
  int bg = 0;
  // The PC colours the foreground may stand for, one bit each: in 256
  // colours a character made legible on its background can look like
  // another colour made legible there.
  std::uint16_t fgColours = 1 << 7;
  bool bold = false;
  bool reverse = false;
  bool ForegroundMayBe(int colour) const { return colour >= 0 && (fgColours >> colour & 1); }
};

// The terminal modes the program leaves behind.
struct TerminalModes {
  bool cursorVisible = true;
  bool alternateScreen = false;
  int mouse = 0;  // 0: no mouse reports
};

class PtyTerminal {
 public:
  // A generous wait: a test fails when it runs out, it is not a time limit.
  static constexpr std::chrono::milliseconds kPatience{15000};

  explicit PtyTerminal(const TerminalOptions& options);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  void Type(std::string_view bytes);
  // Sends `bytes` one at a time, `gap` apart, as a slow link delivers what
  // the terminal sent at once: the terminal's answers to the program's
  // requests meanwhile come only after them, as they would on the link.
  void TypeOverSlowLink(std::string_view bytes, std::chrono::milliseconds gap);
  // A left click, pressed and released, at a 1-based cell (SGR mouse).
  void Click(int row, int column);
  void Resize(int rows, int columns);
  // Writes `bytes` onto the emulator's screen as another program would.
  void Scribble(std::string_view bytes);

  // True once `text` (PC characters) is somewhere on the screen.
  bool WaitForText(std::string_view text, std::chrono::milliseconds patience = kPatience);
  // True once `text` stands at the given row and column.
  bool WaitForTextAt(int row, int column, std::string_view text, std::chrono::milliseconds patience = kPatience);
  // True once `text` is nowhere on the screen.
  bool WaitForTextGone(std::string_view text, std::chrono::milliseconds patience = kPatience);
  bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience = kPatience);
  // Reads output for a while: for checking that something does not happen.
  void Pump(std::chrono::milliseconds duration);

  const TerminalModes& Modes() const { return modes_; }
  // Every byte the program has sent, as it came.
  const std::string& Output() const { return output_; }
  // The window sizes the program asked for, in order.
  const std::vector<std::pair<int, int>>& SizesRequested() const { return sizesRequested_; }
  // The emulator's cursor, 1-based.
  std::pair<int, int> CursorPosition() const;
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  ScreenCell Cell(int row, int column) const;
  // The first row that shows `text`, or 0.
  int RowShowing(std::string_view text) const;
  // A row's characters, or part of it.
  std::string RowText(int row, int fromColumn = 1, int toColumn = 0) const;
  // The whole screen as lines of PC characters.
  std::string ScreenText() const;
  // The same in UTF-8, for failure messages.
  std::string ScreenUtf8() const;
  // Every cell's character and colours, for comparing whole screens.
  std::string ScreenCells() const;

  // The exit status (128 + signal when one ended it), or nothing if the
  // program still runs when the patience is spent.
  std::optional<int> WaitForExit(std::chrono::milliseconds patience = kPatience);
  pid_t Pid() const { return pid_; }

 private:
  // Feeds the output that arrives within `wait` to the emulator, stopping
  // after each whole frame so that a waiting test sees every screen the
  // program showed, even one that lasted a moment.
  // True when it stopped at the end of a frame, so more may be waiting.
  bool ReadOutput(std::chrono::milliseconds wait);
  // Feeds `unread_` up to the end of its first frame; true if one ended.
  bool FeedOneFrame();
  bool CheckExited();
  // The emulator's answer to a request of the program.
  void Answer(const char* bytes, std::size_t length);

  // The window's size as the kernel tells it, pixels too.
  struct winsize WindowSize() const;

  int rows_;
  int columns_;
  int cellWidth_;
  int cellHeight_;
  std::string wrapperEnd_;
  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  TerminalModes modes_;
  struct VTerm* vterm_ = nullptr;
  struct VTermScreen* screen_ = nullptr;
  std::string unread_;
  bool slowLink_ = false;
  std::string heldAnswers_;
  std::string output_;
  bool followSizeRequests_;
  std::vector<std::pair<int, int>> sizesRequested_;
};

// A working directory for the program with the default screen pictures
// (built into <build>/assets), and settings or categories when asked for.
struct DemoFiles {
  bool pictures = true;
  std::optional<std::string> config{};      // config.dat bytes
  std::optional<std::string> categories{};  // class.dat bytes
};
void PrepareDemoDirectory(const std::filesystem::path& directory, const DemoFiles& files = {});
std::filesystem::path BuiltPicture(const std::string& name);
// The environment of a program in a Latin-1 locale, which localedef makes
// in `locales` (a new directory); nothing when localedef fails.
std::optional<std::vector<std::pair<std::string, std::string>>> Latin1Locale(const std::filesystem::path& locales);
// Today by the clock the program reads.
JulianDay LocalToday();
// config.dat with the two flags the shell reads, and `more` settings.
std::string DemoConfig(bool useMouse, bool onlineHelp, const FieldValues& more = {});
