#pragma once
// A program in a pseudo-terminal of 80 columns, for the benchmarks that
// drive the real program: started in a directory with TERM=xterm-256color,
// ended with SIGTERM when the object goes.
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

class PtyChild {
 public:
  // `environment` is applied in the child in order: "NAME=value" sets a
  // variable, "NAME" removes it.
  PtyChild(const std::filesystem::path& directory, std::vector<std::string> command, unsigned short rows,
           const std::vector<std::string>& environment) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(directory.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      for (const std::string& change : environment) {
        const std::size_t equals = change.find('=');
        if (equals == std::string::npos) {
          unsetenv(change.c_str());
        } else {
          setenv(change.substr(0, equals).c_str(), change.c_str() + equals + 1, 1);
        }
      }
      std::vector<char*> arguments;
      for (std::string& argument : command) arguments.push_back(argument.data());
      arguments.push_back(nullptr);
      execvp(arguments[0], arguments.data());
      _exit(127);
    }
  }
  ~PtyChild() {
    // A failed forkpty leaves -1, which kill would take for every process.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  pid_t Pid() const { return pid_; }
  int Master() const { return master_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
};

}  // namespace bench
