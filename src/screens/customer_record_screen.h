#pragma once
#include "screens/browser_state.h"

struct Pc;

// The whole customer record on the 50-row screen. Browse mode draws it and
// returns at once (the caller draws the bar under it). Edit mode lets the
// operator edit the fields, writes the record back when they are saved, and
// returns with the screen back at 25 rows.
void CustomerRecordScreen(Pc& pc, int recordNumber, ScreenMode mode);
