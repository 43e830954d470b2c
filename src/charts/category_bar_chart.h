#pragma once

struct Pc;

// The number of ads per category of class.dat as bars on the graphics
// screen, with a lettered legend; waits for a key and returns to the 80 by
// 25 text screen. Shows nothing when config.dat or class.dat is missing.
// A copy of the chart is saved as barchart.png.
void ShowCategoryBarChart(Pc& pc);
