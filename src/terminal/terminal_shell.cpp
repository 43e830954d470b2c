/*
 * Finds an outside program, runs it as a child process and blocks until it ends. A command that
 * takes over the terminal has the device suspended before the fork and resumed after the wait. The
 * child puts its signals, descriptors and directory in order before it becomes the program.
 */
#include "terminal/terminal_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "pc/command_lookup.h"

int RunProgram(const std::filesystem::path& program, const OutsideCommand& command,
               const std::filesystem::path& directory) {
  std::vector<std::string> words = command.arguments;
  words.insert(words.begin(), command.program);
  std::vector<char*> argv;
  // The pointers lead into the strings of `words`, which must stay unchanged until execv has read
  // them.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const bool apart = command.terminal == OutsideCommand::Terminal::kApart;
  const pid_t child = fork();
  if (child < 0) return 127;
  if (child == 0) {
    // A signal the parent ignores would stay ignored after execv.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    // The program takes resizes only while it waits; the command always.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (apart) {
      const int null = open("/dev/null", O_RDWR);
      for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(null, fd);
      setsid();
    }
    // Nothing of the program's own (the data directory's lock, the
    // terminal's second descriptor) goes with it.
    close_range(3, ~0U, 0);
    if (chdir(directory.c_str()) != 0) _exit(127);
    execv(program.c_str(), argv.data());
    // _exit skips the exit handlers inherited from the parent, which must not run in the child.
    _exit(127);
  }
  int status = 0;
  // A handled signal can interrupt the wait while the child still runs, so EINTR waits again.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  // A child ended by SIGTERM (15) gives 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

CommandOutcome TerminalShell::Run(const OutsideCommand& command, const std::filesystem::path& directory) {
  const auto program = FindCommand(command.program);
  if (!program) return {};
  const bool handedOver = command.terminal == OutsideCommand::Terminal::kHandedOver;
  if (handedOver) device_.Suspend();
  const int status = RunProgram(*program, command, directory);
  if (handedOver) device_.Resume();
  return {.found = true, .status = status};
}
