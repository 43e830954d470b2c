#pragma once
#include "data/layouts.h"
#include "pc/devices.h"

// The shell's one state for the whole run. The settings are reread on every
// pass of the main loop; an open menu's fields start over when it opens.
struct ShellState {
  ConfigRecord config;  // record 1 of config.dat; all zero until one was read
  Key key;              // last key or pseudo-key, upper-cased; "\r" for a mouse pick
  int selection = 1;    // highlighted entry of the open menu, 1..n
  int highlightRow = 7;
  int mouseButtons = 0;
  int mouseColumn = 0;
  int mouseRow = 0;
};

// Thrown by QuitProgram; main catches it so that the terminal is given back
// by the destructors on the way out.
struct ProgramExit {};
