#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/help_notices.h"
#include "shell/operations.h"
#include "ui/popup_window.h"

// What a menu entry does, in order, when it is picked.
struct EntryStep {
  enum Kind { kNotice, kClearScreen, kBlackOnBlack, kRun } kind;
  Notice notice = Notice::kStart;
  Operation operation = Operation::kQuitProgram;
};

struct MenuEntry {
  std::string_view text;  // blanks included: they make the highlight bar
  std::vector<EntryStep> steps;
};

struct ColumnRange {
  int from, to;
  bool Contains(int column) const { return column >= from && column <= to; }
};

struct MenuDef {
  std::string_view title;
  char hotLetter;
  ColumnRange titleColumns;  // on rows 2 to 4 of the menu bar
  int top, left, bottom, right;
  ShadowKind shadow;
  int entryColumn;
  ColumnRange mouseColumns;
  std::vector<MenuEntry> entries;  // entry n sits on row 6 + n

  int EntryRow(int n) const { return 6 + n; }
  int EntryCount() const { return static_cast<int>(entries.size()); }
};

// Configure, Web Maintenance, Import / Export, Accounting, Help.
const std::array<MenuDef, 5>& Menus();

// The menu whose title region holds the position, if any.
std::optional<int> MenuAtTitle(int column, int row);
// The menu of a hot letter key ("C", "W", "I", "A", "H").
std::optional<int> MenuOfHotLetter(std::string_view key);
