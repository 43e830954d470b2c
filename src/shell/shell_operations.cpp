/*
 * Ends the program by exception and runs the manual as an external command.
 */
#include "shell/shell_operations.h"

#include "pc/pc.h"

void QuitProgram(Pc& pc) {
  pc.screen.Clear();
  pc.mouse->Hide();
  throw ProgramExit{};
}

void RunOnlineManual(Pc& pc) { pc.shell->Run("manual.com", pc.disk.CurrentDirectory().string()); }
