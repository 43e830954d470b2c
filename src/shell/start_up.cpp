/*
 * Takes the program from launch to the main loop: an outside command, two screen wipes, a Num Lock
 * alert if the key is on, and the settings problems if there are some. Both waits for a key come
 * before MainLoop, which does not return; the run ends by the ProgramExit exception.
 */
#include "shell/start_up.h"

#include "pc/pc.h"
#include "shell/main_loop.h"
#include "shell/outside_command.h"
#include "shell/settings_problems.h"
#include "ui/popup_window.h"
#include "ui/screen_effects.h"

namespace {

void NumLockWarning(Pc& pc) {
  pc.screen.Clear();
  PopUpWindow(pc, {.top = 9,
                   .left = 20,
                   .bottom = 16,
                   .right = 64,
                   .foreground = Colour::kLightRed,
                   .background = Colour::kRed,
                   .shadow = ShadowKind::kSolid,
                   .title = "ALERT"});
  pc.screen.SetColors(Colour::kLightRed, Colour::kRed);
  const char* const lines[] = {
      "It Appears that Your Num Lock Key is",     "Depressed.  Remember that you must use ",
      "the ARROW KEYS to Navigate the Menu.",     "If you use the arrow keys on your KEYPAD",
      "to Navigate the Menu You Will Need to",    "    Turn the Num Lock Key OFF",
  };
  // The six lines fill rows 10 to 15, between the window's edges on rows 9 and 16.
  int row = 10;
  for (const char* line : lines) {
    pc.screen.Move(row++, 22);
    pc.screen.WriteLine(line);
  }
}

void WaitKeySpinner(Pc& pc) {
  pc.screen.SetColors(Colour::kYellow, Colour::kBlack);
  pc.screen.WriteAt(24, 28, "Press [ENTER] to Continue");
  pc.screen.SetForeground(Colour::kLightBlue);
  // The spinner turns on: the poll must not wait for a key.
  while (PollKey(pc, std::chrono::milliseconds(0)).empty()) {
    // All four frames are drawn between two polls, so a key press is noticed only when the round
    // is complete.
    for (const char* frame : {"|", "/", "-", "\\"}) {
      pc.screen.WriteAt(24, 1, frame);
      pc.screen.WriteAt(24, 80, frame);
      AnimationFrame(pc);
    }
  }
}

}  // namespace

// The temporary table lives until the inner call ends, so it stays valid for the whole main loop.
void StartUp(Pc& pc) { StartUp(pc, DefaultOperations()); }

void StartUp(Pc& pc, const OperationTable& operations) {
  // The outcome is not looked at: if the program is not found, that goes to the activity log and
  // start-up carries on.
  RunOutsideCommand(pc, {.program = "open.exe", .arguments = {"/fad", "/key", "/w5"}});
  pc.screen.SetColors(Colour::kWhite, Colour::kBlack);
  WipeScreen(pc, 7, " ");
  pc.screen.SetColors(Colour::kLightBlue, Colour::kBlack);
  WipeScreen(pc, 15, " ");
  if (pc.keyboard->NumLock()) {
    NumLockWarning(pc);
    WaitKeySpinner(pc);
  }
  ShowSettingsProblems(pc);
  MainLoop(pc, operations);
}
