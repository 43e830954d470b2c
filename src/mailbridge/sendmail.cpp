#include "mailbridge/sendmail.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

extern char** environ;

int RunSendmail(const std::string& program, const std::vector<std::string>& recipients, const std::string& message,
                std::string& error) {
  // The message waits in an unnamed file rather than a pipe: sendmail may
  // stop reading early, and nothing then blocks or dies of a broken pipe.
  std::unique_ptr<FILE, int (*)(FILE*)> input(std::tmpfile(), std::fclose);
  if (!input || std::fwrite(message.data(), 1, message.size(), input.get()) != message.size() ||
      std::fflush(input.get()) != 0 || ::lseek(fileno(input.get()), 0, SEEK_SET) != 0) {
    error = std::string("cannot hold the message: ") + std::strerror(errno);
    return -1;
  }
  std::vector<std::string> arguments{program, "-i", "--"};
  arguments.insert(arguments.end(), recipients.begin(), recipients.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(input.get()), STDIN_FILENO);
  pid_t child = 0;
  const int started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) {
    error = "cannot run " + program + ": " + std::strerror(started);
    return -1;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      error = std::string("lost sendmail: ") + std::strerror(errno);
      return -1;
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  error = program + " ended by signal " + std::to_string(WTERMSIG(status));
  return -1;
}
