#pragma once

struct Pc;

// Prints every row of the text screen in its current mode, each ended by
// CR LF, then a form feed on its own.
void PrintScreen(Pc& pc);
