/*
 * Builds a Pc whose keyboard, mouse, shell and display share one terminal device, and takes it
 * down before that device is closed.
 */
#include "terminal/terminal.h"

#include "terminal/terminal_clock.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_printer.h"
#include "terminal/terminal_shell.h"

TerminalSession::TerminalSession() : device_(std::make_unique<TerminalDevice>()), pc_(std::make_unique<Pc>()) {
  Pc& pc = *pc_;
  pc.keyboard = std::make_unique<TerminalKeyboard>(*device_);
  pc.mouse = std::make_unique<TerminalMouse>(*device_);
  pc.clock = std::make_unique<SystemClock>();
  pc.printer = std::make_unique<SpoolerPrinter>(pc.disk.CurrentDirectory() / "printer.txt");
  pc.shell = std::make_unique<TerminalShell>(*device_);
  pc.display = std::make_unique<TerminalDisplay>(*device_, pc);
}

TerminalSession::~TerminalSession() {
  // Left to member destruction, the Pc and its parts would still be alive when Close hands the
  // terminal back.
  pc_.reset();
  device_->Close();
}
