#pragma once
#include <functional>

#include "ui/field_editor.h"

struct Pc;

// How a form screen ends. Saved: a SAVING window, a second's pause, then
// `save`. Aborted: an ABORTING window and two seconds' pause. A key ends
// either pause. Then the screen is cleared white on black, back on 25 rows.
void FinishForm(Pc& pc, EditOutcome outcome, const std::function<void()>& save);
