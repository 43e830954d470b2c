#pragma once
// What the fuzz targets share: a check that stops the run the way libFuzzer
// notices, and a reader that takes a fuzz input apart.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The entry libFuzzer calls, once per input; the replay program calls it too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A broken promise of the code under test: printed, then a crash for
// libFuzzer (and a failed replay for CTest).
#define FUZZ_CHECK(condition, what)                                                                         \
  do {                                                                                                      \
    if (!(condition)) {                                                                                     \
      std::fprintf(stderr, "%s:%d: %s\n  %s\n", __FILE__, __LINE__, #condition, std::string(what).c_str()); \
      std::abort();                                                                                         \
    }                                                                                                       \
  } while (false)

// Reads a fuzz input front to back; past its end everything is zero or empty.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
  unsigned Byte() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<unsigned char>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }
  // Up to `count` bytes.
  std::string_view Take(std::size_t count) {
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }
  // Up to the next `separator` (dropped), or all that is left.
  std::string_view Until(char separator) {
    const std::size_t at = rest_.find(separator);
    const std::string_view taken = rest_.substr(0, at);
    rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
    return taken;
  }
  std::string_view Rest() { return Take(rest_.size()); }
  bool Empty() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// A directory of this process's own for targets that work on files; removed
// when the process ends.
const std::filesystem::path& FuzzDirectory();

// A file's bytes, empty when it is missing; and a file written whole.
std::string ReadWholeFile(const std::filesystem::path& file);
void WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

// The lines of a text file as the program reads them, the model the targets
// check against: a line ends at a CR, an LF right after it belongs to the
// line end, and a last line without its CR counts when it holds anything.
std::vector<std::string> CrLines(std::string_view bytes);

// Bytes shown in a failure message: printable ASCII as it is, the rest as \xNN.
std::string Shown(std::string_view bytes);
