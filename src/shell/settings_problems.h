#pragma once

struct Pc;

// The lines of tolvera.conf that the program does not take, shown in a
// window that waits for a key; nothing when every line is understood.
void ShowSettingsProblems(Pc& pc);
