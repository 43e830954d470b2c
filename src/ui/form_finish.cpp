/*
 * Closes a form screen by showing the outcome in a small window, pausing, saving if asked to and
 * resetting the display. Both outcomes share one drawing helper and one clean-up.
 */
#include "ui/form_finish.h"

#include <string_view>

#include "pc/pc.h"
#include "ui/popup_window.h"

namespace {

// A one-word window: the word in its own colour on the window's background.
void ShowWord(Pc& pc, const Window& window, Colour wordColour, std::string_view word) {
  PopUpWindow(pc, window);
  // PopUpWindow leaves the window's own colours set, so the word's colour has to be set after it.
  pc.screen.SetColors(wordColour, window.background);
  pc.screen.WriteAt(window.top + 1, window.left + 1, word);
}

}  // namespace

void FinishForm(Pc& pc, EditOutcome outcome, const std::function<void()>& save) {
  if (outcome == EditOutcome::Saved) {
    // Each window just holds its word: 44 - 37 - 1 = 6 columns inside for SAVING, 44 - 35 - 1 = 8
    // for ABORTING.
    ShowWord(pc,
             {.top = 19,
              .left = 37,
              .bottom = 21,
              .right = 44,
              .foreground = Colour::kLightGreen,
              .background = Colour::kGreen,
              .shadow = ShadowKind::kGrey,
              .explode = ExplodeMode::kStepsOfThree},
             Colour::kWhite, "SAVING");
    PauseSeconds(pc, 1);
    // Runs while the SAVING window is still up. `save` must hold a callable here; an aborted form
    // never calls it.
    save();
  } else {
    ShowWord(pc,
             {.top = 19,
              .left = 35,
              .bottom = 21,
              .right = 44,
              .foreground = Colour::kLightRed,
              .background = Colour::kRed,
              .shadow = ShadowKind::kGrey,
              .explode = ExplodeMode::kStepsOfThree},
             Colour::kLightRed, "ABORTING");
    PauseSeconds(pc, 2);
  }
  pc.screen.SetColors(Colour::kWhite, Colour::kBlack);
  pc.screen.Clear();
  pc.screen.SetMode(25);
}
