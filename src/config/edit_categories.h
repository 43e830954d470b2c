#pragma once

struct Pc;

// The thirty category names of class.dat, stored as typed.
void EditCategories(Pc& pc);
