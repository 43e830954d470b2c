/*
 * Treats record numbers as a ring: with 5 records, 6 becomes 1 and 0 becomes 5.
 */
#include "screens/browser_state.h"

int WrappedRecord(int record, int count) {
  if (record > count) return 1;
  if (record < 1) return count;
  return record;
}

void MoveByLastKey(BrowserState& state) {
  if (state.lastKey == "N") state.current = WrappedRecord(state.current + 1, state.count);
  if (state.lastKey == "P") state.current = WrappedRecord(state.current - 1, state.count);
}
