#pragma once
#include "pc/pc.h"
#include "support/records.h"

// The two halves in the menu's order.
void RunMaintenance(Pc& pc);
