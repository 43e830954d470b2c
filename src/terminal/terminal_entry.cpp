#include "terminal/terminal_entry.h"

// term.h defines macros such as "lines" and "columns", so it stays in here.
#include <curses.h>
#include <term.h>

bool HasTerminalEntry(const char* name, int fd) {
  int error = 0;
  if (setupterm(name, fd, &error) != OK) return false;
  del_curterm(cur_term);
  return true;
}
