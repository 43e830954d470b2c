#pragma once
#include "pc/devices.h"
#include "terminal/terminal_device.h"

// Runs a command line through /bin/sh in the Pc's current directory, with
// the terminal handed over for the run; the screen is painted again after.
class TerminalShell : public Shell {
 public:
  explicit TerminalShell(TerminalDevice& device) : device_(device) {}
  int Run(const std::string& commandLine, const std::string& directory) override;

 private:
  TerminalDevice& device_;
};

// Starts /bin/sh -c `commandLine` in `directory` and waits for it: the exit
// status, or 128 + the signal that ended it.
int RunShellCommand(const std::string& commandLine, const std::string& directory);
