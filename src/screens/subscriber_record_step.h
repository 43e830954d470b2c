#pragma once
#include "data/layouts.h"
#include "screens/browser_state.h"

struct Pc;

// Shows `record` (the current subscription, already read from `file`), takes
// one choice from the subscriber bar and carries it out through the open
// file: Next and Previous move (wrapping), Delete stores "DEL" as the
// address, prinT prints the screen. Sets the last key.
void SubscriberRecordStep(Pc& pc, BrowserState& state, RecordFile& file, const SubscriberRecord& record);
