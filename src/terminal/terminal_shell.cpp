/*
 * Runs a command in a forked child and turns its end into one number; the device is suspended
 * before the fork and resumed after the wait.
 */
#include "terminal/terminal_shell.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "pc/command_lookup.h"

int RunShellCommand(const std::string& commandLine, const std::string& directory) {
  const std::string resolved = ResolveCommandLine(commandLine, directory);
  const pid_t child = fork();
  if (child < 0) return 127;
  if (child == 0) {
    // An ignored signal stays ignored across exec, so the default is put back for Ctrl-C to reach
    // the command.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    // The program takes resizes only while it waits; the command always.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (chdir(directory.c_str()) != 0) _exit(127);
    execl("/bin/sh", "sh", "-c", resolved.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  // A child ended by SIGTERM (15) gives 143. A failed fork, chdir or exec gives 127.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

int TerminalShell::Run(const std::string& commandLine, const std::string& directory) {
  device_.Suspend();
  const int status = RunShellCommand(commandLine, directory);
  device_.Resume();
  return status;
}
