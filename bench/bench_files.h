#pragma once
// What the benchmarks share: a scratch directory, the built screen pictures,
// whole files, numbered names, timing.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// A fresh directory named after `name` in the temporary directory; the
// benchmark ends with status 1 when none can be made.
inline std::filesystem::path ScratchDirectory(std::string_view name) {
  std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
  if (!::mkdtemp(pattern.data())) std::exit(1);
  return pattern;
}

// The build's screen pictures (main.bin, data.bin), or nothing, said on
// stdout, when they are not built.
inline std::optional<std::filesystem::path> BuiltPictures() {
  const std::filesystem::path pictures = std::filesystem::path(TOLVERA_BINARY_DIR) / "assets";
  if (std::filesystem::exists(pictures / "main.bin")) return pictures;
  std::printf("skipped: %s not built (build the pictures target)\n", (pictures / "main.bin").c_str());
  return std::nullopt;
}

// Read in one piece: a stream read by the character is slow in a build
// with the sanitizers.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::error_code error;
  std::string bytes(std::filesystem::file_size(path, error), '\0');
  if (error) return {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {};
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
  return bytes;
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// "AD" 100001 ".TXT" gives AD100001.TXT (built without operator+ chains,
// which GCC 12 warns about).
inline std::string Numbered(std::string_view stem, long n, std::string_view extension) {
  std::string name(stem);
  name += std::to_string(n);
  name += extension;
  return name;
}

// One sequential read of a whole file with plain read calls, the floor of
// any pass over it; false when it came out short.
inline bool ReadWholeFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::vector<char> bytes(static_cast<std::size_t>(std::filesystem::file_size(path)));
  std::size_t got = 0;
  while (fd >= 0 && got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (fd >= 0) ::close(fd);
  return got == bytes.size();
}

// One sync of the file system that holds `dir`; the benchmark ends with
// status 1 when it fails.
inline void SyncFileSystem(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) std::exit(1);
  ::close(fd);
}

inline double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace bench
