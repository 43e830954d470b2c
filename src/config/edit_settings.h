#pragma once

struct Pc;

// The general settings form: config.dat record 1, stored in capitals.
void EditSettings(Pc& pc);
