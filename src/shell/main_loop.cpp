#include "shell/main_loop.h"

#include "data/layouts.h"
#include "data/text_rules.h"
#include "pc/pc.h"
#include "shell/main_screen.h"
#include "shell/menu_engine.h"
#include "shell/menus.h"

namespace {

// Only the hot letters and left clicks on the titles do anything here; any
// other key redraws the main screen.
std::optional<int> TopLevelPoll(Pc& pc) {
  for (;;) {
    const Key key = Upper(PollKey(pc));
    const MouseState mouse = ReadMouse(pc);
    if (mouse.buttons == 1) {
      if (auto menu = MenuAtTitle(mouse.column, mouse.row)) return menu;
    }
    if (!key.empty()) return MenuOfHotLetter(key);
  }
}

}  // namespace

void MainLoop(Pc& pc, const OperationTable& operations) {
  ConfigRecord config;  // record 1 of config.dat; all zero until one was read
  for (;;) {
    pc.screen.Clear();
    // Without a config.dat the settings stay as they were.
    if (pc.disk.Exists(kConfigFile)) config = ReadConfig(pc.disk);
    DrawMainScreen(pc, config);
    std::optional<int> menu = TopLevelPoll(pc);
    while (menu) menu = OpenMenu(pc, config, operations, *menu);
  }
}
