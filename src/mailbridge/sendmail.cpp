/*
 * Stores the message in a temporary file, starts the program with that file as its standard input
 * and polls for its end. Past the deadline the program's process group is asked to stop, and
 * killed if it is still running five seconds later. The status stays -1, with the reason in
 * `error`, unless the program exits by itself in time.
 */
#include "mailbridge/sendmail.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

// Waits for the child until `deadline`; false when it is still running then.
bool WaitUntil(pid_t child, Clock::time_point deadline, int& status, std::string& error) {
  // waitpid has no time limit of its own, hence the polling every 10 milliseconds. The child is
  // looked at before the clock, so one that has already ended is reported even at the deadline.
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return true;
    // True is returned here as well: there is no child left to wait for, and the caller must not
    // go on to signal its number. The caller tells this case by the error text.
    if (done < 0 && errno != EINTR) {
      error = std::string("lost sendmail: ") + std::strerror(errno);
      status = -1;
      return true;
    }
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
}  // namespace

SendmailRun RunSendmail(const std::string& program, const std::vector<std::string>& recipients, const std::string& message,
                        int timeoutSeconds) {
  SendmailRun run;
  // The message waits in an unnamed file rather than a pipe: sendmail may
  // stop reading early, and nothing then blocks or dies of a broken pipe.
  std::unique_ptr<FILE, int (*)(FILE*)> input(std::tmpfile(), std::fclose);
  // The child reads the descriptor and not the FILE buffer, so the data must be flushed. It also
  // shares the file offset, which has to be back at 0.
  if (!input || std::fwrite(message.data(), 1, message.size(), input.get()) != message.size() ||
      std::fflush(input.get()) != 0 || ::lseek(fileno(input.get()), 0, SEEK_SET) != 0) {
    run.error = std::string("cannot hold the message: ") + std::strerror(errno);
    return run;
  }
  // With -i a line holding a single dot does not end the message, and after "--" an address
  // starting with "-" is not read as an option.
  std::vector<std::string> arguments{program, "-i", "--"};
  arguments.insert(arguments.end(), recipients.begin(), recipients.end());
  std::vector<char*> argv;
  // The pointers lead into `arguments`, which must not change until the program is started.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(input.get()), STDIN_FILENO);
  // A group of its own, so that a time-out stops what it started too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group numbered like the child, which is what kill(-child) relies on.
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t child = 0;
  // posix_spawn returns the error number itself, and it does not search PATH.
  const int started = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) {
    run.error = "cannot run " + program + ": " + std::strerror(started);
    return run;
  }
  int status = 0;
  if (!WaitUntil(child, Clock::now() + std::chrono::seconds(timeoutSeconds), status, run.error)) {
    ::kill(-child, SIGTERM);
    if (!WaitUntil(child, Clock::now() + std::chrono::seconds(5), status, run.error)) {
      ::kill(-child, SIGKILL);
      // SIGKILL cannot be ignored, so this waits without a limit and collects the child, leaving
      // no zombie.
      WaitUntil(child, Clock::time_point::max(), status, run.error);
    }
    run.timedOut = true;
    run.error = program + " did not finish within " + std::to_string(timeoutSeconds) + " seconds and was stopped";
    return run;
  }
  if (!run.error.empty()) return run;
  if (WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  } else {
    run.error = program + " ended by signal " + std::to_string(WTERMSIG(status));
  }
  return run;
}
