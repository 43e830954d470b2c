/*
 * Passes the shell's mouse calls to the device and copies a single reading into the ShellState
 * fields.
 */
#include "pc/pc.h"
#include "shell/shell.h"

void MouseReset(Pc& pc) { pc.mouse->Reset(); }
void MouseShow(Pc& pc) { pc.mouse->Show(); }
void MouseHide(Pc& pc) { pc.mouse->Hide(); }

void MouseRead(Pc& pc, ShellState& state) {
  const MouseState mouse = ReadMouse(pc);
  state.mouseButtons = mouse.buttons;
  state.mouseColumn = mouse.column;
  state.mouseRow = mouse.row;
}
