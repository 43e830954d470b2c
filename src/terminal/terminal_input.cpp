/*
 * Asks the terminal on standard input for its Num Lock flag by ioctl.
 */
#include "terminal/terminal_input.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

bool TerminalKeyboard::NumLock() {
  char flags = 0;
  if (ioctl(STDIN_FILENO, KDGKBLED, &flags) != 0) return false;
  return (flags & LED_NUM) != 0;
}
