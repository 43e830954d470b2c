#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/scan_codes.h"

// The parts of the PC that differ between the real terminal and the headless
// test machine. Each backend provides all of them.

// A key as the program sees it: empty, one character, or "\0" + scan code
// (pc/scan_codes.h names them).
using Key = std::string;

inline Key ExtendedKey(int scanCode) { return Key(1, '\0') + static_cast<char>(scanCode); }

// A wait for input without a limit.
inline constexpr std::chrono::milliseconds kUntilInput = std::chrono::milliseconds::max();

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Returns at once: empty when no key is waiting.
  virtual Key Poll() = 0;
  // Sleeps until a key or a mouse event may be waiting, at most `longest`
  // (kUntilInput: no limit); returns at once when one already is.
  virtual void AwaitInput(std::chrono::milliseconds longest) = 0;
  virtual bool NumLock() = 0;
};

struct MouseState {
  int buttons = 0;  // bit 0 left, bit 1 right
  int column = 1;   // 1-based text column
  int row = 1;      // 1-based text row
};

class Mouse {
 public:
  virtual ~Mouse() = default;
  virtual void Reset() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // A click pressed and released since the last read is still reported once.
  virtual MouseState Read() = 0;
};

struct DateTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
  // An idle wait; the headless clock only advances its time.
  virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // CP437 bytes, sent as they are (rows, line ends, form feeds).
  virtual void Send(const std::string& bytes) = 0;
  // The program waits for the operator: whatever was sent since the last
  // form feed is a whole print-out now.
  virtual void EndJob() {}
};

// A program outside the PC's own, run directly (no shell between, so no
// text of its can change what runs): `program` is looked up on PATH alone, so
// a file of that name in the data directory runs only where PATH names that
// directory.
struct OutsideCommand {
  enum class Terminal {
    kApart,       // input and output on /dev/null: nothing it writes lands on the screen
    kHandedOver,  // the terminal is its own for the run (a viewer such as man)
  };
  std::string program;
  std::vector<std::string> arguments{};
  Terminal terminal = Terminal::kApart;
};

// The program and its arguments as one line, for records and logs.
std::string CommandLineOf(const OutsideCommand& command);

struct CommandOutcome {
  bool found = false;  // false: there was nothing to run
  int status = 0;      // its exit status, or 128 + the signal that ended it
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the command in `directory` and waits for its end.
  virtual CommandOutcome Run(const OutsideCommand& command, const std::filesystem::path& directory) = 0;
};

class TextScreen;
class GraphicsScreen;

class Display {
 public:
  virtual ~Display() = default;
  // Shows the video memory as it stands now.
  virtual void Present(const TextScreen& screen) = 0;
  // One frame of an animation: present it and pace it so a person sees it.
  virtual void AnimationFrame(const TextScreen& screen) = 0;
  // Shows the graphics screen while it is the one switched on; a display
  // without pixels ignores it.
  virtual void PresentGraphics(const GraphicsScreen&) {}
  // The speaker's short tone (BEL) for a refused key.
  virtual void Beep() {}
};
