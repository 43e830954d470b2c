#pragma once
#include <functional>

#include "screens/browser_state.h"

struct Pc;

// Asks for a record number and steps through every customer from there.
void BrowseCustomers(Pc& pc);
// Steps through the ads still waiting for the operator ("NO").
void BrowseUnvalidatedCustomers(Pc& pc);

// The customer browse itself, from state.current: each qualifying record on
// the record screen with the customer bar, until Quit; then back to 25 rows.
void BrowseCustomerRecords(Pc& pc, BrowserState& state, const std::function<bool(int record)>& qualifies);
