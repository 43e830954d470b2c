#include "shell/menu_engine.h"

#include "data/layouts.h"
#include "data/text_rules.h"
#include "pc/pc.h"
#include "shell/main_screen.h"
#include "shell/menus.h"
#include "ui/popup_window.h"

namespace {

const Key kEnter(1, '\r');
const Key kEscape(1, '\x1B');
const Key kDown = ExtendedKey(scan::kDown);
const Key kUp = ExtendedKey(scan::kUp);

void WriteEntry(Pc& pc, const MenuDef& menu, int n, bool highlighted) {
  pc.screen.SetColors(Colour::kWhite, highlighted ? Colour::kBlack : Colour::kLightGrey);
  pc.screen.WriteAt(menu.EntryRow(n), menu.entryColumn, menu.entries[n - 1].text);
}

// A left click on a title picks that menu (its hot letter); on an entry, it
// selects and starts the entry (ENTER).
std::optional<Key> TakeClick(const MenuDef& menu, const MouseState& mouse, int& selection) {
  if (mouse.buttons != 1) return std::nullopt;
  // Titles are tested before entries, and the letter returned here later passes through
  // MenuOfHotLetter like a typed one.
  if (auto other = MenuAtTitle(mouse.column, mouse.row)) return Key(1, Menus()[*other].hotLetter);
  for (int n = 1; n <= menu.EntryCount(); ++n) {
    if (mouse.row == menu.EntryRow(n) && menu.mouseColumns.Contains(mouse.column)) {
      selection = n;
      return kEnter;
    }
  }
  return std::nullopt;
}

// Moves the highlight one entry up or down, wrapping at either end.
void MoveHighlight(Pc& pc, const MenuDef& menu, int& selection, int by) {
  const int n = menu.EntryCount();
  WriteEntry(pc, menu, selection, false);
  // Adding n keeps the left side of % from going negative. With 5 entries, up from 1 gives (0 - 1
  // + 5) % 5 + 1 = 5, and down from 5 gives (4 + 1 + 5) % 5 + 1 = 1.
  selection = (selection - 1 + by + n) % n + 1;
  WriteEntry(pc, menu, selection, true);
}

// An entry with an empty operation slot goes straight back, none of its steps taken.
void RunEntry(Pc& pc, const ConfigRecord& config, const OperationTable& operations, const MenuEntry& entry) {
  for (const EntryStep& step : entry.steps) {
    if (step.kind == EntryStep::kRun && !Slot(operations, step.operation)) return;
  }
  for (const EntryStep& step : entry.steps) {
    switch (step.kind) {
      case EntryStep::kNotice: ShowHelpNotice(pc, config, step.notice); break;
      case EntryStep::kClearScreen: pc.screen.Clear(); break;
      case EntryStep::kBlackOnBlack:
        pc.screen.SetColors(Colour::kBlack, Colour::kBlack);
        break;
      case EntryStep::kRun: Slot(operations, step.operation)(pc); break;
    }
  }
}

}  // namespace

// Waits for the given number of clock ticks or until a key, which is used up by the wait; with 0
// ticks only a key ends it.
void ShortPause(Pc& pc, int ticks) {
  const std::uint32_t deadline = BiosTicks(pc) + static_cast<std::uint32_t>(ticks);
  for (;;) {
    // The clock must pass the deadline, not just reach it: 3 ticks begun at tick 100 set it to 103
    // and end at 104.
    if (BiosTicks(pc) > deadline && ticks != 0) return;
    // Nothing but a key or the next tick can end it.
    if (!PollKey(pc, ticks == 0 ? kUntilInput : UntilNextTick(pc)).empty()) return;
  }
}

std::optional<int> OpenMenu(Pc& pc, const ConfigRecord& config, const OperationTable& operations, int index) {
  const MenuDef& menu = Menus()[index];
  ShortPause(pc, 3);
  ShowStatusBar(pc);
  ShowMouseWhenUsed(pc, config);
  PopUpWindow(pc, {.top = menu.top,
                   .left = menu.left,
                   .bottom = menu.bottom,
                   .right = menu.right,
                   .foreground = Colour::kBlack,
                   .background = Colour::kLightGrey,
                   .shadow = menu.shadow,
                   .title = menu.title});
  for (int n = 1; n <= menu.EntryCount(); ++n) WriteEntry(pc, menu, n, n == 1);

  int selection = 1;  // the highlighted entry, 1..n
  Key key;
  for (;;) {
    if (auto clicked = TakeClick(menu, ReadMouse(pc), selection)) {
      key = *clicked;
      break;
    }
    key = Upper(PollKey(pc));
    if (key == kDown || key == kUp) {
      MoveHighlight(pc, menu, selection, key == kDown ? 1 : -1);
    } else if (!key.empty()) {
      break;
    }
  }

  if (auto other = MenuOfHotLetter(key)) {
    ShowMainPicture(pc);
    return other;
  }
  if (key == kEscape) {
    pc.screen.Clear();
    pc.screen.SetColors(Colour::kWhite, Colour::kBlack);
    return std::nullopt;
  }
  if (key != kEnter) return index;
  RunEntry(pc, config, operations, menu.entries[selection - 1]);
  return std::nullopt;
}
