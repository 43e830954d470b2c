/*
 * Runs shell lines to their end through a pipe, and starts background programs whose output goes
 * to a file that the parent polls. WaitUntil is the shared polling loop: WaitFor looks for text
 * with it, and the destructor gives SIGTERM ten seconds to work. The process id must stay unreaped
 * until the destructor, so WaitFor just peeks at the child's state.
 */
#include "support/processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "support/test_support.h"

extern char** environ;

namespace fs = std::filesystem;

std::string ShellQuoted(const fs::path& word) {
  std::string quoted = "'";
  for (const char ch : word.string()) {
    // Nothing can be escaped within single quotes, so the quotes are closed, an escaped quote is
    // added and they open again: it's becomes 'it'\''s'.
    if (ch == '\'') {
      quoted += "'\\''";
    } else {
      quoted += ch;
    }
  }
  return quoted + "'";
}

Ran RunShell(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, "cannot start /bin/sh"};
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  // A shell ended by a signal has no exit status and gives -1, as a failed popen does.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

bool WaitUntil(std::chrono::seconds limit, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

Background::Background(const std::vector<std::string>& command, const fs::path& output) : output_(output) {
  // The file must exist before the spawn, which opens it without O_CREAT; emptying it also keeps
  // WaitFor from finding text of an earlier run.
  WriteFileBytes(output_, "");
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_.c_str(), O_WRONLY | O_APPEND, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // No search of PATH here: argv[0] has to be a path to the program.
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Background::~Background() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  if (!WaitUntil(std::chrono::seconds(10), [&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; })) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
}

std::string Background::Output() const {
  return ReadFileBytes(output_);
}

bool Background::WaitFor(const std::string& text, std::chrono::seconds limit) const {
  const auto ended = [&] {
    // Looked at, not reaped: the destructor still owns the process.
    siginfo_t info{};
    return pid_ <= 0 ||
           (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_);
  };
  WaitUntil(limit, [&] { return ended() || Output().find(text) != std::string::npos; });
  // Read once more, because a program may write the text and end between two polls, and ended()
  // then stops the loop without a look at the output.
  return Output().find(text) != std::string::npos;
}
