#pragma once
#include "shell/operations.h"

struct Pc;

// Draws the main screen and opens the menus its keys and clicks ask for, for
// ever; the settings are reread on every pass.
[[noreturn]] void MainLoop(Pc& pc, const OperationTable& operations);
