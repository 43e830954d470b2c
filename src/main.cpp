#include <cstdio>
#include <exception>

#include "shell/shell_operations.h"
#include "shell/start_up.h"
#include "terminal/terminal.h"

// The session is a local of the try block, so the terminal is given back
// before a fatal error's line is printed.
int main() {
  try {
    TerminalSession session;
    StartUp(session.Machine());
  } catch (const ProgramExit&) {
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
