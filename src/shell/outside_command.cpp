/*
 * Runs an outside program through the PC's shell, logs one line for either result and returns the
 * outcome unchanged, which lets RunOnlineManual fall back to man.
 */
#include "shell/outside_command.h"

#include <string>

#include "data/activity_log.h"
#include "pc/pc.h"

CommandOutcome RunOutsideCommand(Pc& pc, const OutsideCommand& command) {
  const CommandOutcome outcome = pc.shell->Run(command, pc.disk.CurrentDirectory());
  const std::string line = CommandLineOf(command);
  if (!outcome.found) {
    LogActivity(pc, "outside program", line + " not run: no " + command.program + " on PATH");
  } else {
    LogActivity(pc, "outside program", line + " ran, exit status " + std::to_string(outcome.status));
  }
  return outcome;
}
