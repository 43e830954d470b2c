#pragma once
#include <stdexcept>
#include <string>

// A failure the program does not handle itself: it ends the program with one
// line in the words DOS used ("File not found: main.bin").
// The file is named with one kind of separator, the first one its name
// uses: a mail directory typed as /home/op/pmail and a file name joined to
// it with "\" read as one path.
class DosError : public std::runtime_error {
 public:
  DosError(std::string word, const std::string& file)
      : std::runtime_error(Message(word, SeparatedAlike(file))), word_(std::move(word)), file_(SeparatedAlike(file)) {}
  const std::string& Word() const { return word_; }
  const std::string& File() const { return file_; }

 private:
  static std::string SeparatedAlike(const std::string& file);
  static std::string Message(const std::string& word, const std::string& file);
  std::string word_;
  std::string file_;
};

// The failure that ends the machine's run, as a kill or a power cut does: a
// test's fault model throws it, and nothing more reaches the disk after it,
// so whatever catches it can finish nothing.
class MachineStopped : public DosError {
 public:
  using DosError::DosError;
};

// Maps an errno value to the DOS words; `parentMissing` tells ENOENT on a
// directory ("Path not found") from ENOENT on the file itself.
std::string DosWordForErrno(int error, bool parentMissing = false);
[[noreturn]] void ThrowDosError(int error, const std::string& file, bool parentMissing = false);
