// How long a lone ESC takes to close a menu, against an arrow key moving
// its highlight: the real program in a pseudo-terminal, directly and inside
// tmux and GNU screen (when installed), twenty presses of each. The time is
// from writing the key to the first byte of the program's answer.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_files.h"
#include "data/layouts.h"
#include "pty_child.h"

namespace fs = std::filesystem;
using namespace bench;
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

namespace {

constexpr int kPresses = 20;

class Session {
 public:
  // `end` ends the multiplexer's server, which outlives its client.
  // A multiplexer's status line leaves 25 of the 26 rows.
  Session(const fs::path& directory, std::vector<std::string> command, std::string end)
      : end_(std::move(end)), child_(directory, std::move(command), 26, {"TMUX", "TMUX_PANE", "STY"}) {}
  ~Session() {
    if (!end_.empty() && std::system((end_ + " >/dev/null 2>&1").c_str()) != 0)
      std::printf("note: %s failed\n", end_.c_str());
  }

  bool Started() const { return child_.Pid() > 0; }
  void Type(const std::string& bytes) {
    if (write(child_.Master(), bytes.data(), bytes.size()) < 0) std::perror("write");
  }
  // Reads until `text` was seen (or the time is up); true if it was.
  bool WaitFor(const std::string& text, std::chrono::milliseconds patience) {
    const auto end = Clock::now() + patience;
    while (Clock::now() < end) {
      if (seen_.find(text) != std::string::npos) return true;
      Read(50);
    }
    return seen_.find(text) != std::string::npos;
  }
  // Reads until nothing has come for `quiet` (for five seconds at most).
  void Settle(std::chrono::milliseconds quiet) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end && Read(static_cast<int>(quiet.count()))) {
    }
    seen_.clear();
  }
  // Milliseconds from now until the next output byte.
  double TimeToAnswer(const std::string& key) {
    const auto start = Clock::now();
    Type(key);
    if (!Read(5000)) return -1;
    return Ms(Clock::now() - start).count();
  }

 private:
  // True when something besides status requests came within `timeout`.
  // Those are answered, as a terminal does (GNU screen passes on the
  // program's requests when its mouse is on).
  bool Read(int timeout) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeout);
    for (;;) {
      const int left =
          static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
      pollfd output{child_.Master(), POLLIN, 0};
      if (poll(&output, 1, std::max(left, 0)) <= 0) return false;
      char buffer[8192];
      const ssize_t n = read(child_.Master(), buffer, sizeof buffer);
      if (n <= 0) return false;
      std::string bytes(buffer, static_cast<std::size_t>(n));
      for (std::size_t at; (at = bytes.find("\x1b[5n")) != std::string::npos;) {
        bytes.erase(at, 4);
        Type("\x1b[0n");
      }
      if (!bytes.empty()) {
        seen_ += bytes;
        return true;
      }
    }
  }

  std::string end_;
  PtyChild child_;
  std::string seen_;
};

void Report(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  if (times.empty() || times.front() < 0) {
    std::printf("  %-28s no answer\n", what);
    return;
  }
  std::printf("  %-28s median %6.1f ms   min %6.1f   max %6.1f\n", what, times[times.size() / 2], times.front(),
              times.back());
}

void Measure(const char* name, const fs::path& directory, const std::vector<std::string>& command,
             const std::string& end = {}) {
  Session session(directory, command, end);
  if (!session.Started() || !session.WaitFor("Highlited Letters", std::chrono::seconds(15))) {
    std::printf("%s: the main screen did not come\n", name);
    return;
  }
  session.Settle(std::chrono::milliseconds(700));
  std::vector<double> esc, down;
  for (int i = 0; i < kPresses; ++i) {
    session.Type("c");
    if (!session.WaitFor("General Settings", std::chrono::seconds(5))) break;
    session.Settle(std::chrono::milliseconds(400));
    down.push_back(session.TimeToAnswer("\x1b[B"));
    session.Settle(std::chrono::milliseconds(400));
    esc.push_back(session.TimeToAnswer("\x1b"));
    session.Settle(std::chrono::milliseconds(700));
  }
  std::printf("%s\n", name);
  Report("Down, highlight moves:", down);
  Report("ESC, menu closes:", esc);
}

bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::optional<fs::path> pictures = BuiltPictures();
  if (!pictures) return 0;
  const fs::path base = ScratchDirectory("tolvera-escape");
  const auto demo = [&](const char* name, bool useMouse) {
    const fs::path directory = base / name;
    fs::create_directories(directory);
    for (const char* picture : {"main.bin", "data.bin"}) fs::copy_file(*pictures / picture, directory / picture);
    ConfigRecord config;
    config.bytes.fill(' ');
    config.SetText(ConfigRecord::UseMouse, useMouse ? "Y" : "N");
    config.SetText(ConfigRecord::OnlineHelp, "N");
    WriteBytes(directory / kConfigFile, config.View());
    return directory;
  };
  const std::string program = TOLVERA_EXECUTABLE;
  Measure("directly in the terminal", demo("direct", false), {program});
  if (Installed("tmux")) {
    WriteBytes(base / "tmux-default.conf", "");
    WriteBytes(base / "tmux-quick.conf", "set -sg escape-time 10\n");
    for (const char* conf : {"default", "quick"}) {
      const std::string socket = "tolvera-bench-" + std::to_string(getpid()) + conf;
      Measure(conf == std::string("quick") ? "in tmux, escape-time 10" : "in tmux, escape-time as it comes (500)",
              demo(conf, false),
              {"tmux", "-L", socket, "-f", (base / ("tmux-" + std::string(conf) + ".conf")).string(), "new-session",
               program},
              "tmux -L " + socket + " kill-server");
    }
  }
  if (Installed("screen")) {
    WriteBytes(base / "screenrc", "");
    for (const bool mouse : {false, true}) {
      const std::string session = "tolvera-bench-" + std::to_string(getpid()) + (mouse ? "m" : "");
      Measure(mouse ? "in GNU screen, mouse on" : "in GNU screen, no mouse", demo(mouse ? "screen2" : "screen1", mouse),
              {"screen", "-q", "-S", session, "-c", (base / "screenrc").string(), program},
              "screen -S " + session + " -X quit");
    }
  }
  fs::remove_all(base);
  return 0;
}
