#pragma once
#include <memory>

#include "pc/pc.h"

class TerminalDevice;

// The real machine: the terminal through ncursesw, the system clock, the
// spooler and /bin/sh. The terminal is given back as it was found when the
// session ends, on a fatal error, on Ctrl-C and on SIGTERM.
class TerminalSession {
 public:
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  Pc& Machine() { return *pc_; }

 private:
  std::unique_ptr<TerminalDevice> device_;  // outlives the parts that use it
  std::unique_ptr<Pc> pc_;
};
