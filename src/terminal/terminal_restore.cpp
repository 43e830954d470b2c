/*
 * Puts the terminal back when a fatal signal or exit() ends the process while a guard lives. The
 * guard's constructor fills the static state and then installs the handlers. OnFatalSignal writes
 * the stored bytes and modes itself, while OnExit leaves the work to the owner's closeNormally.
 * The destructor disarms both paths by clearing active.
 */
#include "terminal/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A signal handler can reach only static storage, so this is the one place
// the terminal backend keeps state outside its objects.
struct Saved {
  bool active = false;
  int fd = -1;
  termios modes{};
  char bytes[512] = {};
  std::size_t length = 0;
  void (*closeNormally)(void*) = nullptr;
  void* context = nullptr;
  bool atExitRegistered = false;
};
Saved saved;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE};

void OnFatalSignal(int signalNumber) {
  if (saved.active) {
    // Cleared first, so that a second fatal signal arriving during the restore does not start it
    // again.
    saved.active = false;
    ssize_t ignored = write(saved.fd, saved.bytes, saved.length);
    (void)ignored;
    tcsetattr(saved.fd, TCSAFLUSH, &saved.modes);
  }
  signal(signalNumber, SIG_DFL);
  // The signal stays blocked while its handler runs, so this one is delivered on return and the
  // process still ends by the signal it received.
  raise(signalNumber);
}

void OnExit() {
  if (saved.active && saved.closeNormally) saved.closeNormally(saved.context);
}

void Handle(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

TerminalGuard::TerminalGuard(int fd, const termios& original, std::string restoreBytes,
                             void (*closeNormally)(void*), void* context) {
  saved.fd = fd;
  saved.modes = original;
  saved.length = std::min(restoreBytes.size(), sizeof saved.bytes);
  std::memcpy(saved.bytes, restoreBytes.data(), saved.length);
  saved.closeNormally = closeNormally;
  saved.context = context;
  saved.active = true;
  for (int signalNumber : kFatalSignals) Handle(signalNumber, OnFatalSignal);
  // A registration with atexit cannot be taken back, so one serves later guards too.
  if (!saved.atExitRegistered) saved.atExitRegistered = std::atexit(OnExit) == 0;
}

TerminalGuard::~TerminalGuard() {
  saved.active = false;
  for (int signalNumber : kFatalSignals) Handle(signalNumber, SIG_DFL);
}

void TerminalGuard::IgnoreInterrupts() {
  Handle(SIGINT, SIG_IGN);
  Handle(SIGQUIT, SIG_IGN);
}

void TerminalGuard::CatchInterrupts() {
  Handle(SIGINT, OnFatalSignal);
  Handle(SIGQUIT, OnFatalSignal);
}
