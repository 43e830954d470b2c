#pragma once
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

// What a power cut takes back: the disk keeps a file's bytes as of its last
// sync and a directory's names as of its last sync, whatever was written
// since. The fault injector keeps one while a power cut is armed, and tells
// it of every change before it is made and of every sync after it is made.
class UnsyncedChanges {
 public:
  // Before the program first changes the file at `path` (creates, truncates,
  // writes, deletes or renames it): what is there now is taken as lasting.
  void Touch(const std::filesystem::path& path);
  // A file was created: its bytes last only from its first sync on.
  void Created(int fd);
  // The file's bytes are on the disk itself.
  void ContentSynced(int fd);
  // The names in `directory` are on the disk itself.
  void DirectorySynced(const std::filesystem::path& directory);
  // Every file and name is on the disk itself.
  void EverythingSynced();
  // Leaves every changed path the way a power cut would.
  void Restore() const;

 private:
  // Files are told apart by numbers of their own: an inode number freed by a
  // deletion comes back for the next new file.
  using FileId = long;
  std::optional<FileId> FileAt(const std::filesystem::path& path);
  FileId IdOf(int fd);

  // The lasting binding of each changed path: the file it names, or none.
  std::map<std::filesystem::path, std::optional<FileId>> names_;
  // The lasting bytes of each file met.
  std::map<FileId, std::string> contents_;
  std::map<ino_t, FileId> live_;
  FileId next_ = 0;
};
