#pragma once

struct Pc;

// Writes inform.htm, the page on which a web user enters an ad; the settings
// decide which parts of the form it has.
void MakeInputForm(Pc& pc);
