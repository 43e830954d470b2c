#pragma once
#include <optional>

#include "shell/operations.h"

struct ConfigRecord;
struct Pc;

// Runs pull-down menu `menu` (0 Configure .. 4 Help). Returns the menu to open
// next, or nothing to go back to the top of the main loop.
std::optional<int> OpenMenu(Pc& pc, const ConfigRecord& config, const OperationTable& operations, int menu);

// Waits `ticks` timer ticks or until a key, which is lost.
void ShortPause(Pc& pc, int ticks);
