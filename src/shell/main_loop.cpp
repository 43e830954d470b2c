#include "data/layouts.h"
#include "data/text_rules.h"
#include "pc/pc.h"
#include "shell/help_notices.h"
#include "shell/menus.h"
#include "shell/shell.h"
#include "ui/popup_window.h"
#include "ui/screen_effects.h"

namespace {

// Record 1 of config.dat when there is one; without it the settings stay as
// they were.
void RereadSettings(Pc& pc, ShellState& state) {
  if (pc.disk.Exists(kConfigFile)) state.config = ReadConfig(pc.disk);
}

void DrawMainScreen(Pc& pc, ShellState& state) {
  pc.screen.Clear();
  RereadSettings(pc, state);
  SetTextMode(pc, 25);
  if (FlagOn(state.config.Text(ConfigRecord::UseMouse))) {
    MouseReset(pc);
    MouseShow(pc);
  }
  ShowHelpNotice(pc, state.config, Notice::kStart);
  ShowScreenImage(pc, "main.bin");
  ShowStatusBar(pc);
  pc.screen.SetColors(15, 0);
  state.key.clear();
}

// Only the hot letters and left clicks on the titles do anything here; any
// other key redraws the main screen.
std::optional<int> TopLevelPoll(Pc& pc, ShellState& state) {
  for (;;) {
    if (!state.key.empty()) return std::nullopt;
    state.key = Upper(PollKey(pc));
    MouseRead(pc, state);
    if (state.mouseButtons == 1) {
      if (auto menu = MenuAtTitle(state.mouseColumn, state.mouseRow)) state.key = Menus()[*menu].hotLetter;
    }
    if (auto menu = MenuOfHotLetter(state.key)) return menu;
  }
}

}  // namespace

void MainLoop(Pc& pc, ShellState& state, const OperationTable& operations) {
  for (;;) {
    DrawMainScreen(pc, state);
    std::optional<int> menu = TopLevelPoll(pc, state);
    while (menu) menu = OpenMenu(pc, state, operations, *menu);
  }
}

void ShowStatusBar(Pc& pc) {
  PopUpWindow(pc, 22, 1, 24, 80, 9, 1, 2, 1, -1, 2, "");
  pc.screen.SetColors(15, 1);
  pc.screen.Move(23, 2);
  pc.screen.WriteLine("Use Mouse & Click Left Button - UP/Down Arrow Keys & Enter - Highlited Letters");
}
