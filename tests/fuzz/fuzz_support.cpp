/*
 * Scratch files and byte-level text helpers for the fuzz targets; the only state kept between
 * calls is one temporary directory, made when first asked for.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <stdexcept>

namespace {
struct OwnDirectory {
  std::filesystem::path path;
  OwnDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvera-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's in place, so the path is copied only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    path = pattern;
  }
  ~OwnDirectory() {
    // With an error code a failed removal does not throw, which in a destructor would end the
    // process.
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
};
}  // namespace

const std::filesystem::path& FuzzDirectory() {
  static const OwnDirectory directory;
  return directory.path;
}

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::string bytes;
  FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
  std::fclose(in);
  return bytes;
}

void WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot write " + file.string());
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

std::vector<std::string> CrLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') {
      line += bytes[i];
      continue;
    }
    lines.push_back(line);
    line.clear();
    // "a\r\nb\r\rc" gives "a", "b", "" and "c"; an LF without a CR before it stays in its line.
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Shown(std::string_view bytes) {
  std::string shown;
  // Unsigned, so byte 0x80 prints as \x80 without sign extension; a backslash becomes \x5C, which
  // keeps it apart from an escape.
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
