/*
 * Walks the records as a ring, testing each one afresh on arrival, so changes made by
 * showAndChoose count at once.
 */
#include "screens/browse_loop.h"

void BrowseQualifying(BrowserState& state, const std::function<bool(int record)>& qualifies,
                      const std::function<void(BrowserState&)>& showAndChoose) {
  int passedOver = 0;
  for (;;) {
    if (qualifies(state.current)) {
      // A match restarts the count: with 3 records, only three misses in a row end the browse.
      passedOver = 0;
      showAndChoose(state);
      if (state.lastKey == "Q") return;
    } else {
      // Every record examined in a row without a match: none is left.
      if (++passedOver >= state.count) {
        state.lastKey = "Q";
        return;
      }
      state.current += state.lastKey == "P" ? -1 : 1;
    }
    state.current = WrappedRecord(state.current, state.count);
  }
}

int FirstQualifying(int count, const std::function<bool(int record)>& qualifies) {
  for (int record = 1; record <= count; ++record) {
    if (qualifies(record)) return record;
  }
  return 0;
}
