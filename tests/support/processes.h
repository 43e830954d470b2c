#pragma once
// Other programs run from the tests: shell lines run to their end, and
// servers kept running in the background while a test needs them.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A path or any other word in single quotes for a shell line.
std::string ShellQuoted(const std::filesystem::path& word);

// A shell line run to its end: its exit status and what it wrote on
// standard output and error.
struct Ran {
  int status;
  std::string output;
};
Ran RunShell(const std::string& command);

// Checks `done` until it holds, for at most `limit`; whether it held.
bool WaitUntil(std::chrono::seconds limit, const std::function<bool()>& done);

// A program started in the background, its standard output and error in a
// file; stopped (SIGTERM, then SIGKILL) when it goes.
class Background {
 public:
  Background(const std::vector<std::string>& command, const std::filesystem::path& output);
  ~Background();
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
  // Waits until the output holds `text`; false when it does not come
  // within `limit` or the program ends first.
  bool WaitFor(const std::string& text, std::chrono::seconds limit) const;
  std::string Output() const;

 private:
  pid_t pid_ = -1;
  std::filesystem::path output_;
};
