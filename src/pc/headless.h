#pragma once
#include <deque>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/fault_injector.h"
#include "pc/pc.h"

// The test machine: the same screen and disk, with scripted keyboard and
// mouse, a virtual clock, and a printer and shell that record what they get.

// Thrown when the program polls for input after the script has run out, so a
// test fails at once instead of spinning.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("the key script ran out while the program waited for input") {}
};

class HeadlessClock : public Clock {
 public:
  DateTime Now() override;
  void Sleep(std::chrono::milliseconds duration) override { elapsedMs_ += duration.count(); }
  void Set(const DateTime& time) {
    start_ = time;
    elapsedMs_ = 0;
  }
  void Advance(std::chrono::milliseconds duration) { elapsedMs_ += duration.count(); }

 private:
  DateTime start_{2026, 12, 22, 10, 0, 0, 0};
  long long elapsedMs_ = 0;
};

class HeadlessKeyboard : public Keyboard {
 public:
  explicit HeadlessKeyboard(HeadlessClock& clock) : clock_(clock) {}
  Key Poll() override;
  // Nothing arrives while the program waits: the time passes, a bounded
  // wait whole, an open one a nap of 10 ms.
  void AwaitInput(std::chrono::milliseconds longest) override;
  bool NumLock() override { return numLock; }
  void Queue(Key key) { keys_.push_back(std::move(key)); }
  bool Empty() const { return keys_.empty(); }
  std::size_t Pending() const { return keys_.size(); }
  bool numLock = false;
  // Empty polls allowed in a row before the script counts as exhausted.
  int patience = 20000;

 private:
  HeadlessClock& clock_;
  std::deque<Key> keys_;
  int emptyPolls_ = 0;
};

class HeadlessMouse : public Mouse {
 public:
  void Reset() override { ++resets; }
  void Show() override { ++shows; }
  void Hide() override { ++hides; }
  MouseState Read() override;
  // Each queued state is read once; after that the last one stands with no
  // button pressed.
  void Queue(MouseState state) { states_.push_back(state); }
  int resets = 0;
  int shows = 0;
  int hides = 0;

 private:
  std::deque<MouseState> states_;
  MouseState last_{};
};

class RecordingPrinter : public Printer {
 public:
  void Send(const std::string& bytes) override { printed += bytes; }
  std::string printed;
};

// Records each command line it is given; every program is found but those
// named in `missing`.
class RecordingShell : public Shell {
 public:
  CommandOutcome Run(const OutsideCommand& command, const std::filesystem::path&) override {
    commands.push_back(CommandLineOf(command));
    return {.found = !missing.contains(command.program)};
  }
  std::vector<std::string> commands;
  std::set<std::string> missing;
};

class NullDisplay : public Display {
 public:
  void Present(const TextScreen&) override { ++presents; }
  void AnimationFrame(const TextScreen&) override { ++frames; }
  void Beep() override { ++beeps; }
  long presents = 0;
  long frames = 0;
  long beeps = 0;
};

// A Pc whose parts a test can reach.
struct HeadlessPc {
  explicit HeadlessPc(const std::filesystem::path& directory);
  Pc pc;
  HeadlessClock& clock;
  HeadlessKeyboard& keyboard;
  HeadlessMouse& mouse;
  RecordingPrinter& printer;
  RecordingShell& shell;
  NullDisplay& display;
  // The disk's faults, for the tests that cut a run short.
  FaultInjector faults{pc.disk};

  // Key script helpers: plain characters, and extended keys by scan code.
  void Type(std::string_view text);
  void Press(int scanCode);  // "\0" + code
};
