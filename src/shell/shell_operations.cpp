#include "shell/shell_operations.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "shell/outside_command.h"

void QuitProgram(Pc& pc) {
  pc.screen.Clear();
  pc.mouse->Hide();
  throw ProgramExit{};
}

void RunOnlineManual(Pc& pc) {
  constexpr auto kTerminal = OutsideCommand::Terminal::kHandedOver;
  if (RunOutsideCommand(pc, {.program = "manual.com", .terminal = kTerminal}).found) return;
  // Without an online manual of the operator's, the program's own manual
  // page: the installation's, else wherever man finds it.
  const std::optional<std::filesystem::path>& page = pc.installation.manualPage;
  RunOutsideCommand(
      pc, {.program = "man",
           .arguments = page ? std::vector<std::string>{"-l", page->string()} : std::vector<std::string>{"tolvera"},
           .terminal = kTerminal});
}
