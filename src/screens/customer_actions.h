#pragma once
#include "screens/browser_state.h"

struct Pc;

// Takes one choice from the customer bar under the shown record and carries
// it out: Next and Previous move the current record (wrapping), Delete and
// Validate rewrite the record in place, prinT prints the screen. Sets the
// last key; Quit is left to the caller.
void CustomerRecordActions(Pc& pc, BrowserState& state);
