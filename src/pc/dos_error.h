#pragma once
#include <stdexcept>
#include <string>

// A failure the program does not handle itself: it ends the program with one
// line in the words DOS used ("File not found: main.bin").
class DosError : public std::runtime_error {
 public:
  DosError(std::string word, std::string file)
      : std::runtime_error(Message(word, file)), word_(std::move(word)), file_(std::move(file)) {}
  const std::string& Word() const { return word_; }
  const std::string& File() const { return file_; }

 private:
  static std::string Message(const std::string& word, const std::string& file);
  std::string word_;
  std::string file_;
};

// Maps an errno value to the DOS words; `parentMissing` tells ENOENT on a
// directory ("Path not found") from ENOENT on the file itself.
std::string DosWordForErrno(int error, bool parentMissing = false);
[[noreturn]] void ThrowDosError(int error, const std::string& file, bool parentMissing = false);
