#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <stdexcept>

namespace {
struct OwnDirectory {
  std::filesystem::path path;
  OwnDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvera-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    path = pattern;
  }
  ~OwnDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
};
}  // namespace

const std::filesystem::path& FuzzDirectory() {
  static const OwnDirectory directory;
  return directory.path;
}

std::string Shown(std::string_view bytes) {
  std::string shown;
  for (const unsigned char byte : bytes) {
    if (byte >= ' ' && byte <= '~' && byte != '\\') {
      shown += static_cast<char>(byte);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    }
  }
  return shown;
}
