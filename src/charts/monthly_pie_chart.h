#pragma once

struct Pc;

// The ads of customer.dat by the month of their expiry date (Entered plus
// AdDays, whatever the year): a pie with a wedge per month, the newest ad's
// month pulled out, and lists of the number of ads and the money per month.
// Waits for a key and returns to the 80 by 25 text screen. A copy of the
// chart is saved as piechart.png.
void ShowMonthlyPieChart(Pc& pc);
