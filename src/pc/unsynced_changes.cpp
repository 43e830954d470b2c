/*
 * Keeps in memory what would survive a power cut and writes it back on Restore. A path leads to a
 * file id in names_ and the id to bytes in contents_, so syncing a directory and syncing a file
 * update separate halves; live_ ties the inodes now on disk to those ids.
 */
#include "pc/unsynced_changes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {
std::string BytesOf(int fd) {
  std::string bytes;
  char block[64 * 1024];
  for (off_t at = 0;;) {
    // pread leaves the descriptor's own offset alone, so the program's reads and writes are not
    // disturbed.
    const ssize_t n = ::pread(fd, block, sizeof block, at);
    if (n <= 0) break;
    bytes.append(block, static_cast<std::size_t>(n));
    at += n;
  }
  return bytes;
}

std::string BytesOf(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string bytes = BytesOf(fd);
  ::close(fd);
  return bytes;
}
}  // namespace

std::optional<UnsyncedChanges::FileId> UnsyncedChanges::FileAt(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  const auto [at, added] = live_.try_emplace(info.st_ino, next_);
  if (added) {
    // A file that was there before: its bytes are taken as durable.
    ++next_;
    contents_[at->second] = BytesOf(path);
  }
  return at->second;
}

UnsyncedChanges::FileId UnsyncedChanges::IdOf(int fd) {
  struct stat info {};
  ::fstat(fd, &info);
  const auto [at, added] = live_.try_emplace(info.st_ino, next_);
  if (added) ++next_;
  return at->second;
}

void UnsyncedChanges::Touch(const fs::path& path) {
  // Only the first touch counts: a later one would record unsynced changes as durable.
  if (!names_.contains(path)) names_[path] = FileAt(path);
}

void UnsyncedChanges::Created(int fd) {
  struct stat info {};
  ::fstat(fd, &info);
  // Overwrites the entry of a deleted file whose inode was reused; that file's bytes stay under
  // its old id for Restore.
  live_[info.st_ino] = next_;
  contents_[next_++] = "";
}

void UnsyncedChanges::ContentSynced(int fd) {
  // A file opened only for reading has nothing unsynced.
  if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) return;
  contents_[IdOf(fd)] = BytesOf(fd);
}

void UnsyncedChanges::DirectorySynced(const fs::path& directory) {
  for (auto& [path, file] : names_) {
    // Only the binding changes: a new file not yet fsynced itself comes back empty.
    if (path.parent_path() == directory) file = FileAt(path);
  }
}

void UnsyncedChanges::EverythingSynced() {
  for (auto& [path, file] : names_) {
    file = FileAt(path);
    if (file) contents_[*file] = BytesOf(path);
  }
}

void UnsyncedChanges::Restore() const {
  for (const auto& [path, file] : names_) {
    std::error_code error;
    const auto bytes = file ? contents_.find(*file) : contents_.end();
    // No durable file had this name, as with the target of an unsynced rename to a new name.
    if (bytes == contents_.end()) {
      fs::remove(path, error);
      continue;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes->second;
  }
}
