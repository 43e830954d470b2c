#pragma once
#include <optional>

#include "shell/operations.h"
#include "shell/shell_state.h"

struct Pc;

// Program entry: the start-up sequence, then the main loop, which ends only
// through QuitProgram (ProgramExit).
[[noreturn]] void StartUp(Pc& pc);
[[noreturn]] void StartUp(Pc& pc, const OperationTable& operations);
[[noreturn]] void MainLoop(Pc& pc, ShellState& state, const OperationTable& operations);

// Runs pull-down menu `menu` (0 Configure .. 4 Help). Returns the menu to open
// next, or nothing to go back to the top of the main loop.
std::optional<int> OpenMenu(Pc& pc, ShellState& state, const OperationTable& operations, int menu);

void ShowStatusBar(Pc& pc);
void NumLockWarning(Pc& pc);
void WaitKeySpinner(Pc& pc);
// Waits `ticks` timer ticks or until a key, which is lost.
void ShortPause(Pc& pc, int ticks);

void MouseReset(Pc& pc);
void MouseShow(Pc& pc);
void MouseHide(Pc& pc);
void MouseRead(Pc& pc, ShellState& state);

[[noreturn]] void QuitProgram(Pc& pc);
void RunOnlineManual(Pc& pc);
