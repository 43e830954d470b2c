// How much CPU the program uses while it sits on the main screen waiting
// for the operator: the real binary in a pseudo-terminal, ten seconds idle.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// User plus system CPU seconds of a process so far.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command name, which is in parentheses and may hold blanks.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::stoll(field);
    if (index == 15) {
      stime = std::stoll(field);
      break;
    }
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Reads the program's output for a while; true once `text` was seen.
bool Drain(int master, std::chrono::milliseconds duration, std::string& seen, const std::string& text) {
  const auto end = Clock::now() + duration;
  char buffer[8192];
  while (Clock::now() < end) {
    pollfd output{master, POLLIN, 0};
    if (poll(&output, 1, 50) <= 0) continue;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
    if (!text.empty() && seen.find(text) != std::string::npos) return true;
  }
  return text.empty();
}

}  // namespace

int main() {
  const fs::path pictures = fs::path(TOLVERA_BINARY_DIR) / "assets";
  if (!fs::exists(pictures / "main.bin")) {
    std::printf("skipped: %s not built (build the pictures target)\n", (pictures / "main.bin").c_str());
    return 0;
  }
  std::string pattern = (fs::temp_directory_path() / "tolvera-idle-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path demo = pattern;
  for (const char* name : {"main.bin", "data.bin"})
    if (fs::exists(pictures / name)) fs::copy_file(pictures / name, demo / name);

  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return 1;
  if (pid == 0) {
    if (chdir(demo.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    execl(TOLVERA_EXECUTABLE, TOLVERA_EXECUTABLE, static_cast<char*>(nullptr));
    _exit(127);
  }

  std::string output;
  if (!Drain(master, std::chrono::seconds(15), output, "Highlited Letters"))
    std::printf("note: the status bar was not seen; measuring anyway\n");
  Drain(master, std::chrono::seconds(1), output, "");

  const double before = CpuSeconds(pid);
  const auto start = Clock::now();
  Drain(master, std::chrono::seconds(10), output, "");
  const double used = CpuSeconds(pid) - before;
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();

  std::printf("idle on the main screen: %.3f CPU seconds in %.1f s, %.2f%% of one core (goal: under 1%%)\n", used,
              wall, 100.0 * used / wall);

  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(master);
  fs::remove_all(demo);
  return 0;
}
