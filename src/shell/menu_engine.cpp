#include "data/text_rules.h"
#include "pc/pc.h"
#include "shell/menus.h"
#include "shell/shell.h"
#include "ui/popup_window.h"
#include "ui/screen_effects.h"

namespace {

const Key kEnter(1, '\r');
const Key kEscape(1, '\x1B');
const Key kDown = ExtendedKey(scan::kDown);
const Key kUp = ExtendedKey(scan::kUp);

void WriteEntry(Pc& pc, const MenuDef& menu, int n, int row, bool highlighted) {
  pc.screen.SetColors(15, highlighted ? 0 : 7);
  pc.screen.WriteAt(row, menu.entryColumn, menu.entries[n - 1].text);
}

// A left click on a title picks that menu; on an entry, starts it.
bool TakeClick(const MenuDef& menu, ShellState& state) {
  if (state.mouseButtons != 1) return false;
  state.key = kEnter;
  if (auto other = MenuAtTitle(state.mouseColumn, state.mouseRow)) {
    state.key = Menus()[*other].hotLetter;
    return true;
  }
  for (int n = 1; n <= menu.EntryCount(); ++n) {
    if (state.mouseRow == menu.EntryRow(n) && menu.mouseColumns.Contains(state.mouseColumn)) {
      state.selection = n;
      return true;
    }
  }
  return false;
}

void MoveHighlight(Pc& pc, const MenuDef& menu, ShellState& state, int by) {
  const int n = menu.EntryCount();
  state.selection += by;
  WriteEntry(pc, menu, state.highlightRow - 6, state.highlightRow, false);
  if (state.selection == n + 1) {
    state.highlightRow = 6;
    state.selection = 1;
  } else if (state.selection == 0) {
    state.highlightRow = 7 + n;
    state.selection = n;
  }
  state.highlightRow += by;
  WriteEntry(pc, menu, state.selection, state.highlightRow, true);
  state.key.clear();
}

// An entry with an empty operation slot goes straight back, none of its steps taken.
void RunEntry(Pc& pc, const ShellState& state, const OperationTable& operations, const MenuEntry& entry) {
  for (const EntryStep& step : entry.steps) {
    if (step.kind == EntryStep::kRun && !Slot(operations, step.operation)) return;
  }
  for (const EntryStep& step : entry.steps) {
    switch (step.kind) {
      case EntryStep::kNotice: ShowHelpNotice(pc, state.config, step.notice); break;
      case EntryStep::kClearScreen: pc.screen.Clear(); break;
      case EntryStep::kBlackOnBlack: pc.screen.SetColors(0, 0); break;
      case EntryStep::kRun: Slot(operations, step.operation)(pc); break;
    }
  }
}

}  // namespace

void ShortPause(Pc& pc, int ticks) {
  const std::uint32_t deadline = BiosTicks(pc) + static_cast<std::uint32_t>(ticks);
  for (;;) {
    if (BiosTicks(pc) > deadline && ticks != 0) return;
    if (!PollKey(pc).empty()) return;
  }
}

std::optional<int> OpenMenu(Pc& pc, ShellState& state, const OperationTable& operations, int index) {
  const MenuDef& menu = Menus()[index];
  ShortPause(pc, 3);
  ShowStatusBar(pc);
  if (FlagOn(state.config.Text(ConfigRecord::UseMouse))) {
    MouseReset(pc);
    MouseShow(pc);
  }
  state.selection = 1;
  PopUpWindow(pc, menu.top, menu.left, menu.bottom, menu.right, 0, 7, 0, 0, menu.shadow, 0, menu.title);
  for (int n = 1; n <= menu.EntryCount(); ++n) WriteEntry(pc, menu, n, menu.EntryRow(n), n == 1);
  state.highlightRow = 7;
  state.key.clear();

  while (state.key.empty()) {
    MouseRead(pc, state);
    if (TakeClick(menu, state)) break;
    state.key = Upper(PollKey(pc));
    if (state.key == kDown) MoveHighlight(pc, menu, state, 1);
    else if (state.key == kUp) MoveHighlight(pc, menu, state, -1);
  }

  if (auto other = MenuOfHotLetter(state.key)) {
    ShowScreenImage(pc, "main.bin");
    return other;
  }
  if (state.key == kEscape) {
    pc.screen.Clear();
    pc.screen.SetColors(15, 0);
    return std::nullopt;
  }
  if (state.key != kEnter) return index;
  RunEntry(pc, state, operations, menu.entries[state.selection - 1]);
  return std::nullopt;
}
