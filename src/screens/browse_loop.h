#pragma once
#include <functional>

#include "screens/browser_state.h"

// Shows, one at a time, the records for which `qualifies` holds, starting at
// state.current (which qualifies), until the last key is "Q". A record that
// does not qualify is passed over in the direction of the last move; when a
// Delete or Validate made the shown record stop qualifying there is no
// direction, and the browse moves forward. When no record qualifies any more
// the browse ends as if Quit had been chosen.
void BrowseQualifying(BrowserState& state, const std::function<bool(int record)>& qualifies,
                      const std::function<void(BrowserState&)>& showAndChoose);

// The first record from 1 to count for which `qualifies` holds; 0 when none.
int FirstQualifying(int count, const std::function<bool(int record)>& qualifies);
