#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// An unnamed file in a directory, gone when closed: where a message or the
// entries made of it wait, so that a large message is never held in memory.
// Failures throw std::system_error.
class SpoolFile {
 public:
  explicit SpoolFile(const std::filesystem::path& directory);
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;
  ~SpoolFile();

  void Write(std::string_view bytes);
  // Writes what is buffered and goes back to the start, for reading.
  int Rewind();
  // Empties the file for the next use.
  void Clear();
  bool Empty() const { return size_ == 0; }

 private:
  void Flush();

  int fd_ = -1;
  std::filesystem::path directory_;
  std::string buffer_;
  long long size_ = 0;
};

// Writes all of `bytes`, retrying short writes; throws naming `what`.
void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& what);
