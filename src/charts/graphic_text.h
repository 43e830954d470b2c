#pragma once
#include <string>

// A single-precision value in its shortest decimal form, as many as seven
// significant digits, no blank and no zero before the point: .75, 12.75, 8.
std::string SingleText(float value);
// The same as a number is written on the charts: a blank before it when
// it is not negative (" 5").
std::string SingleNumberText(float value);
