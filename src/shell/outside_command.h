#pragma once
#include "pc/devices.h"

struct Pc;

// Runs an outside program in the data directory and waits for it. What
// became of it (not found, or its exit status) goes to the activity log,
// never onto the screen.
CommandOutcome RunOutsideCommand(Pc& pc, const OutsideCommand& command);
