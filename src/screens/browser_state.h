#pragma once
#include <string>

enum class ScreenMode { Browse, Edit };

// What a browser keeps while the operator steps through a file. The record
// count is taken once when the browser starts.
struct BrowserState {
  int current = 1;
  int count = 0;
  std::string lastKey;  // upper-cased key of the last bar choice
};

// Record numbers wrap around the file in both directions.
int WrappedRecord(int record, int count);
// Next ("N") and Previous ("P") move the current record; other keys do not.
void MoveByLastKey(BrowserState& state);
