#pragma once
#include <filesystem>
#include <string>

#include "pc/text_screen.h"

// A fresh directory per test, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Makes a file read-only for the program while it lives, root included: root
// writes through file modes, so the immutable attribute is set as well.
class WriteProtection {
 public:
  explicit WriteProtection(std::filesystem::path path);
  ~WriteProtection();
  WriteProtection(const WriteProtection&) = delete;
  WriteProtection& operator=(const WriteProtection&) = delete;
  // False where the file system cannot keep the file from this process.
  bool Held() const;

 private:
  std::filesystem::path path_;
  bool immutable_ = false;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
// Copies a file or folder of tests/fixtures into a directory.
void CopyFixture(const std::string& fixture, const std::filesystem::path& to);
std::filesystem::path FixturePath(const std::string& name);
// `text` with every `from` in it made `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to);

// The screen as lines of text (CP437 bytes, rows 1..screen.Rows()), and one
// row's attributes in hex: a golden screen shows a difference at a glance.
std::string ScreenText(const TextScreen& screen);
std::string RowText(const TextScreen& screen, int row, int fromColumn = 1, int toColumn = 80);
std::string RowAttributesHex(const TextScreen& screen, int row);
