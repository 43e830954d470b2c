#pragma once

struct Pc;

// Rebuilds the published pages in the current directory: one page per
// category with validated ads, the index page tolvera.htm and, as the
// settings ask, the search pages find.htm and morph.htm.
void MakeClassifiedPages(Pc& pc);
