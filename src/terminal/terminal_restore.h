#pragma once
#include <termios.h>

#include <string>

// Gives the terminal back as it was found when the process ends some other
// way than through the session's destructor: a fatal signal (Ctrl-C from
// outside, SIGTERM, a crash) or exit() called from deep inside the program.
// Only one is active at a time.
class TerminalGuard {
 public:
  // `original` are the terminal's modes as found, `restoreBytes` undo every
  // mode the session set; `closeNormally` runs at exit() while the session
  // is still open.
  TerminalGuard(int fd, const termios& original, std::string restoreBytes, void (*closeNormally)(void*),
                void* context);
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // While a child program owns the terminal, Ctrl-C is its business.
  void IgnoreInterrupts();
  void CatchInterrupts();
};
