#pragma once
#include <string_view>

struct Pc;

// What a window about a fault that stopped an operation says, row by row.
struct FaultWindow {
  std::string_view title;
  std::string_view problem;
  std::string_view detail;  // a path or an error; a long one shows its end, where it differs
  std::string_view outcome;
  std::string_view remedy;
};

// The window over a cleared screen; it waits for a key.
void ShowFaultWindow(Pc& pc, const FaultWindow& fault);
