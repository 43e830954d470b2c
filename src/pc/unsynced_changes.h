#pragma once
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

// What a power cut takes back: only a file's bytes as of its last fsync and
// a directory's entries as of its last fsync are durable. The fault injector
// keeps one while a power cut is armed, and tells it of every change before
// it is made and of every sync after it is made.
class UnsyncedChanges {
 public:
  // Before the program first changes the file at `path` (creates, truncates,
  // writes, deletes or renames it): what is there now is taken as durable.
  void Touch(const std::filesystem::path& path);
  // A file was created: its bytes are durable only from its first fsync on.
  void Created(int fd);
  // The file was fsynced.
  void ContentSynced(int fd);
  // `directory` was fsynced: its entries are durable.
  void DirectorySynced(const std::filesystem::path& directory);
  // syncfs: every file and directory entry is durable.
  void EverythingSynced();
  // Leaves every changed path the way a power cut would.
  void Restore() const;

 private:
  // Files get ids of their own, not inode numbers: an inode freed by a
  // deletion is reused for the next new file.
  using FileId = long;
  std::optional<FileId> FileAt(const std::filesystem::path& path);
  FileId IdOf(int fd);

  // The durable binding of each changed path: the file it names, or none.
  std::map<std::filesystem::path, std::optional<FileId>> names_;
  // The durable bytes of each file met.
  std::map<FileId, std::string> contents_;
  std::map<ino_t, FileId> live_;
  FileId next_ = 0;
};
