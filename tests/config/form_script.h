#pragma once
#include <functional>
#include <string>
#include <vector>

#include "pc/headless.h"

// Types one text per field, each followed by ENTER (which saves on the last).
inline void TypeFields(HeadlessPc& machine, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) machine.Type(text + "\r");
}

// Runs an editor; false when it was still waiting for keys when the script
// ran out, so the test can look at the form as it stands.
inline bool RunsToItsEnd(HeadlessPc& machine, const std::function<void(Pc&)>& editor) {
  // Enough for the two-second message pause, which polls every 10 ms.
  machine.keyboard.patience = 1000;
  try {
    editor(machine.pc);
    return true;
  } catch (const ScriptExhausted&) {
    return false;
  }
}
