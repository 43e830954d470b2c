#pragma once

struct Pc;

// Thrown by QuitProgram; main catches it so that the terminal is given back
// by the destructors on the way out.
struct ProgramExit {};

// The shell's own menu entries.
[[noreturn]] void QuitProgram(Pc& pc);
void RunOnlineManual(Pc& pc);
