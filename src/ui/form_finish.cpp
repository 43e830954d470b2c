/*
 * Closes a form in one of two ways, each showing a one-word window and pausing, and then resets
 * the screen whichever way was taken.
 */
#include "ui/form_finish.h"

#include <string_view>

#include "pc/pc.h"
#include "ui/popup_window.h"

namespace {

// A one-word window: the word in its own colour on the window's background.
void ShowWord(Pc& pc, const Window& window, int wordColour, std::string_view word) {
  PopUpWindow(pc, window);
  // Has to follow PopUpWindow, which leaves the window's own foreground set; SAVING would
  // otherwise appear in 10 instead of 15.
  pc.screen.SetColors(wordColour, window.background);
  pc.screen.WriteAt(window.top + 1, window.left + 1, word);
}

}  // namespace

void FinishForm(Pc& pc, EditOutcome outcome, const std::function<void()>& save) {
  if (outcome == EditOutcome::Saved) {
    // The inside is 44 - 37 - 1 = 6 columns wide, exactly the length of SAVING.
    ShowWord(pc,
             {.top = 19,
              .left = 37,
              .bottom = 21,
              .right = 44,
              .foreground = 10,
              .background = 2,
              .shadow = ShadowKind::kGrey,
              .explode = ExplodeMode::kStepsOfThree},
             15, "SAVING");
    PauseSeconds(pc, 1);
    // Runs before the screen is cleared, so the window is not wiped until the work is done.
    save();
  } else {
    ShowWord(pc,
             {.top = 19,
              .left = 35,
              .bottom = 21,
              .right = 44,
              .foreground = 12,
              .background = 4,
              .shadow = ShadowKind::kGrey,
              .explode = ExplodeMode::kStepsOfThree},
             12, "ABORTING");
    PauseSeconds(pc, 2);
  }
  pc.screen.SetColors(15, 0);
  pc.screen.Clear();
  pc.screen.SetMode(25);
}
