// How the program answers in a terminal: the real binary in a
// pseudo-terminal driven by a driver that timestamps what it types and what
// comes back.
//  - idle on the main screen: wake-ups a second (voluntary context switches
//    of all its threads, from /proc) and CPU;
//  - from a key to the first byte on the terminal (median, 90th percentile)
//    for a highlight move and a key in a field, against the same for `cat`
//    in raw mode, the floor of any program reading a pty (ESC's delay is
//    bench_escape_delay's);
//  - bytes sent for start-up, a menu opening, a highlight move, a key in a
//    field and a return to the main screen.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_files.h"
#include "pty_child.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// User plus system CPU seconds of a process so far.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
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

// Voluntary context switches of every thread of a process: each is one
// sleep the thread woke from.
long long Wakeups(pid_t pid) {
  long long total = 0;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream in(task.path() / "status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stoll(line.substr(line.find(':') + 1));
  }
  return total;
}

class Driver {
 public:
  Driver(const fs::path& directory, std::vector<std::string> command)
      : child_(directory, std::move(command), 25, {"LANG=C.UTF-8", "LC_ALL", "COLORTERM"}) {}
  pid_t Pid() const { return child_.Pid(); }

  void Type(const std::string& bytes) { (void)!write(child_.Master(), bytes.data(), bytes.size()); }

  // Reads for `wait`; answers the device attributes and status requests as
  // a terminal without pixel graphics does.
  std::size_t Read(std::chrono::milliseconds wait) {
    pollfd output{child_.Master(), POLLIN, 0};
    if (poll(&output, 1, static_cast<int>(wait.count())) <= 0) return 0;
    char buffer[65536];
    const ssize_t n = read(child_.Master(), buffer, sizeof buffer);
    if (n <= 0) return 0;
    const std::string bytes(buffer, static_cast<std::size_t>(n));
    if (bytes.find("\x1b[c") != std::string::npos) Type("\x1b[?62;22c");
    if (bytes.find("\x1b[5n") != std::string::npos) Type("\x1b[0n");
    seen_ += bytes;
    total_ += bytes.size();
    return bytes.size();
  }
  // Reads until nothing has come for `quiet`; the bytes that came.
  std::size_t Settle(std::chrono::milliseconds quiet = 400ms) {
    std::size_t total = 0;
    for (;;) {
      const std::size_t n = Read(quiet);
      if (n == 0) return total;
      total += n;
    }
  }
  bool WaitFor(const std::string& text, std::chrono::seconds patience = 20s) {
    const auto end = Clock::now() + patience;
    while (Clock::now() < end) {
      if (seen_.find(text) != std::string::npos) return true;
      Read(50ms);
    }
    return false;
  }
  // Types `key` and waits for the first byte that answers it.
  Clock::duration Answer(const std::string& key) {
    Settle(60ms);
    const auto typed = Clock::now();
    Type(key);
    pollfd output{child_.Master(), POLLIN, 0};
    if (poll(&output, 1, 2000) <= 0) return 2s;
    const auto answered = Clock::now();
    Read(0ms);
    return answered - typed;
  }
  void Forget() { seen_.clear(); }
  bool Seen(const std::string& text) const { return seen_.find(text) != std::string::npos; }
  std::size_t Total() const { return total_; }

 private:
  bench::PtyChild child_;
  std::string seen_;
  std::size_t total_ = 0;
};

struct Spread {
  double median = 0, p90 = 0;
};

Spread SpreadOf(std::vector<Clock::duration> samples) {
  std::sort(samples.begin(), samples.end());
  return {Ms(samples[samples.size() / 2]), Ms(samples[samples.size() * 9 / 10])};
}

}  // namespace

int main() {
  const std::optional<fs::path> pictures = bench::BuiltPictures();
  if (!pictures) return 0;
  const fs::path demo = bench::ScratchDirectory("tolvera-response");
  for (const char* name : {"main.bin", "data.bin"}) fs::copy_file(*pictures / name, demo / name);
  constexpr int kPresses = 200;
  const std::string down = "\x1b[B", up = "\x1b[A";

  // The floor: a program that echoes each byte it reads.
  std::vector<Clock::duration> floor;
  {
    Driver cat(demo, {"sh", "-c", "stty raw -echo; exec cat"});
    cat.Settle(300ms);
    for (int i = 0; i < kPresses; ++i) floor.push_back(cat.Answer("x"));
  }
  const Spread floorSpread = SpreadOf(floor);

  Driver program(demo, {TOLVERA_EXECUTABLE});
  if (!program.WaitFor("Highlited Letters")) std::printf("note: the status bar was not seen; measuring anyway\n");
  program.Settle();
  const std::size_t startUp = program.Total();

  // Idle on the main screen.
  const long long wakeupsBefore = Wakeups(program.Pid());
  const double cpuBefore = CpuSeconds(program.Pid());
  const auto idleStart = Clock::now();
  while (Clock::now() - idleStart < 10s) program.Read(100ms);
  const double idleSeconds = std::chrono::duration<double>(Clock::now() - idleStart).count();
  const double wakeupsPerSecond = static_cast<double>(Wakeups(program.Pid()) - wakeupsBefore) / idleSeconds;
  const double cpuPercent = 100.0 * (CpuSeconds(program.Pid()) - cpuBefore) / idleSeconds;

  // The Accounting menu: opening it, moving its highlight, leaving it.
  program.Type("a");
  program.Settle();
  const std::size_t menuOpening = program.Total() - startUp;
  std::vector<Clock::duration> moves;
  std::size_t moveBytes = 0;
  for (int i = 0; i < kPresses; ++i) {
    program.Settle(60ms);
    const std::size_t before = program.Total();
    moves.push_back(program.Answer(i % 2 ? up : down));
    program.Settle(60ms);
    moveBytes += program.Total() - before;
  }
  const Spread moveSpread = SpreadOf(moves);
  program.Settle(100ms);
  const std::size_t inMenu = program.Total();
  program.Type("\x1b");
  program.Settle();
  const std::size_t backToMain = program.Total() - inMenu;

  // A key in a field: Configure, General Settings, then letters typed into
  // its first field and taken back.
  program.Forget();
  program.Type("c");
  program.Settle();
  program.Type(down);
  program.Settle(100ms);
  program.Type("\r");
  program.WaitFor("Pegasus");
  program.Settle();
  std::vector<Clock::duration> keys;
  std::size_t keyBytes = 0;
  const bool inForm = program.Seen("Pegasus");
  for (int i = 0; i < kPresses; ++i) {
    program.Settle(60ms);
    const std::size_t before = program.Total();
    keys.push_back(program.Answer(i % 2 ? "\x7f" : "x"));
    program.Settle(60ms);
    keyBytes += program.Total() - before;
  }
  const Spread keySpread = SpreadOf(keys);

  std::printf("idle on the main screen: %.1f wake-ups a second (goal: fewer than 10), %.3f%% of one core\n",
              wakeupsPerSecond, cpuPercent);
  std::printf("key to first byte, median / 90th percentile over %d keys:\n", kPresses);
  std::printf("  cat in raw mode (floor)   %6.3f / %6.3f ms\n", floorSpread.median, floorSpread.p90);
  std::printf("  highlight move            %6.3f / %6.3f ms, %.1fx the floor (goal: under 2 ms)\n", moveSpread.median,
              moveSpread.p90, moveSpread.median / floorSpread.median);
  std::printf("  key in a field            %6.3f / %6.3f ms, %.1fx the floor%s\n", keySpread.median, keySpread.p90,
              keySpread.median / floorSpread.median, inForm ? "" : " (the settings form was not seen)");
  std::printf("bytes sent: start-up %zu, menu opening %zu, highlight move %.0f, key in a field %.0f, "
              "return to the main screen %zu\n",
              startUp, menuOpening, static_cast<double>(moveBytes) / kPresses,
              static_cast<double>(keyBytes) / kPresses, backToMain);
  fs::remove_all(demo);
  return 0;
}
