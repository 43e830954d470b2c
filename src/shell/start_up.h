#pragma once
#include "shell/operations.h"

struct Pc;

// Program entry: the start-up sequence, then the main loop, which ends only
// through QuitProgram (ProgramExit).
[[noreturn]] void StartUp(Pc& pc);
[[noreturn]] void StartUp(Pc& pc, const OperationTable& operations);
