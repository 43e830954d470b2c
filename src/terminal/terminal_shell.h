#pragma once
#include "pc/devices.h"
#include "terminal/terminal_device.h"

// Runs outside programs in the data directory: one that uses the terminal
// gets it handed over for its run (the screen is painted again after), any
// other runs apart from it.
class TerminalShell : public Shell {
 public:
  explicit TerminalShell(TerminalDevice& device) : device_(device) {}
  CommandOutcome Run(const OutsideCommand& command, const std::filesystem::path& directory) override;

 private:
  TerminalDevice& device_;
};

// Starts `program` with `command`'s arguments in `directory` and waits for
// it: the exit status, or 128 + the signal that ended it. A program run
// apart from the terminal gets /dev/null for its input and output and a
// session of its own, so it cannot reach the terminal either.
int RunProgram(const std::filesystem::path& program, const OutsideCommand& command,
               const std::filesystem::path& directory);
