#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/directory_index.h"
#include "pc/disk_watcher.h"

class Disk;

// DOS names are the same whatever the case of their letters.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The entry `name` of `directory` whatever the case of its letters: the exact
// name when it is there, else the first entry that differs from it only in
// case; nothing when there is none (or the directory cannot be read).
enum class EntryKind { kAny, kRegularFile };
std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& directory, std::string_view name,
                                                      EntryKind kind);

// An exclusive advisory lock (flock) on a file or directory, held until the
// guard goes. Other programs that file into the same place take it too.
class FileLock {
 public:
  FileLock() = default;
  explicit FileLock(int fd) : fd_(fd) {}
  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Waits until the lock on `path` is ours; throws std::system_error when the
// path cannot be opened.
FileLock LockExclusive(const std::filesystem::path& path);

// Who owns a file and who may use it: what a file that replaces it must keep
// for the programs that write it, such as a mail server delivering as its own
// user.
struct FileOwnership {
  unsigned owner = 0;
  unsigned group = 0;
  unsigned mode = 0;  // the permission bits
  bool operator==(const FileOwnership&) const = default;
};

// An open file: buffered random access. Reads and writes are by byte offset;
// whole records and lines are built on top (data/).
class DiskFile {
 public:
  DiskFile(Disk& disk, int fd, std::string name);
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;
  ~DiskFile() noexcept(false);

  std::int64_t Size();
  // Reads up to `count` bytes at `offset`; returns how many were there.
  std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t count);
  void WriteAt(std::int64_t offset, std::string_view bytes);
  void Append(std::string_view bytes);
  // Appends the whole of `source` in one operation, as one write of it
  // would be, without holding it in memory.
  void AppendCopyOf(DiskFile& source);
  // Flushes, then fsync: the data is durable once this returns.
  void Sync();
  // Cuts the file to its first `size` bytes.
  void Truncate(std::int64_t size);
  void Close();
  // Gives the file that owner, group and mode as far as the process may set
  // them: the owner only as root, the group only one the process is in.
  void TakeOwnership(const FileOwnership& ownership);
  const std::string& Name() const { return name_; }

 private:
  void FlushWrites();
  // One write of the bytes at `offset`, counted as one operation.
  void WriteOut(std::int64_t offset, std::string_view bytes);
  void Fill(std::int64_t offset, std::size_t count);
  std::size_t ReadDirect(std::int64_t offset, char* buffer, std::size_t count);
  std::pair<dev_t, ino_t> Identity();
  // fstat, which also tells the identity.
  struct stat Status();
  // Another open file of the same disk file is about to change it.
  void ForgetWhatWasRead();

  friend class Disk;
  Disk& disk_;
  int fd_;
  std::string name_;
  std::int64_t size_ = -1;  // known length, pending writes included
  std::optional<std::pair<dev_t, ino_t>> identity_;  // device and inode, once fstat told them
  // Read window.
  std::vector<char> readBuffer_;
  std::int64_t readStart_ = 0;
  bool filled_ = false;
  // One run of pending contiguous writes.
  std::string pending_;
  std::int64_t pendingStart_ = 0;
};

// The disk the DOS way: backslash or slash separators, a drive letter that
// means the root, and case-insensitive lookup component by component. A file
// that does not exist yet keeps the spelling the program gave it.
class Disk {
 public:
  explicit Disk(std::filesystem::path currentDirectory = std::filesystem::current_path());
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;

  const std::filesystem::path& CurrentDirectory() const { return current_; }
  std::filesystem::path Resolve(std::string_view dosName) const { return Find(dosName).path; }

  bool Exists(std::string_view dosName) const;
  bool DirectoryExists(std::string_view dosName) const;
  std::int64_t Length(std::string_view dosName);
  // The owner, group and mode of a file; nothing when it does not exist.
  std::optional<FileOwnership> OwnershipOf(std::string_view dosName) const;

  std::unique_ptr<DiskFile> OpenRead(std::string_view dosName);       // must exist
  // Null when no file of that name is there (a directory is none).
  std::unique_ptr<DiskFile> OpenReadIfExists(std::string_view dosName);
  std::unique_ptr<DiskFile> OpenReadWrite(std::string_view dosName);  // created when missing
  std::unique_ptr<DiskFile> Create(std::string_view dosName);         // emptied or created
  std::unique_ptr<DiskFile> OpenAppend(std::string_view dosName);     // created when missing
  // Creates a file that must not exist yet; false when it does.
  std::unique_ptr<DiskFile> CreateNew(std::string_view dosName);
  // An unnamed file in the directory, gone once closed (O_TMPFILE, or a
  // named one removed at once where the file system has no unnamed files):
  // room for a large piece of work that no cut can leave behind.
  std::unique_ptr<DiskFile> CreateUnnamed(std::string_view dosDirectory);

  void Delete(std::string_view dosName);  // a missing file is not an error
  // The same, but only a file: a directory of that name stays.
  void DeleteFile(std::string_view dosName);
  // Atomic rename over `to`, then an fsync of the directory, so the rename is
  // durable once this returns.
  void Rename(std::string_view from, std::string_view to);
  // The same, but never replaces `to` (RENAME_NOREPLACE): false when it
  // exists. kWithNextSync skips the directory fsync, so many renames in one
  // directory become durable together through one later sync.
  enum class Lasting { kAtOnce, kWithNextSync };
  bool RenameNew(std::string_view from, std::string_view to, Lasting lasting = Lasting::kAtOnce);
  // Renames the file that `dosName` finds in any case to the exact spelling
  // of its last part, atomically ("TOLVERA.PMM" becomes "tolvera.pmm").
  void Respell(std::string_view dosName);
  // fsync of the directory of `dosName`: the files created, deleted or
  // renamed there become durable.
  void SyncDirectoryOf(std::string_view dosName);
  // syncfs of the file system that holds the directory of `dosName`: one
  // flush for many new files where an fsync of each would take long.
  void SyncFileSystemOf(std::string_view dosName);
  // Waits for the exclusive flock on a file or directory (see FileLock). Not
  // counted as a file operation, so a fault is never injected here.
  FileLock LockExclusive(std::string_view dosName);
  // Names of the entries of a directory.
  std::vector<std::string> List(std::string_view dosDirectory) const;
  // Names of its regular files, from the types the listing gives (no stat
  // of each name where the file system tells the type).
  std::vector<std::string> ListFiles(std::string_view dosDirectory) const;
  // Makes a directory and every missing one above it; false when the name is
  // taken by a file. One operation however many are made.
  bool MakeDirectories(std::string_view dosName);
  // Removes an empty directory; a missing one is not an error.
  void RemoveDirectory(std::string_view dosName);

  // Reports every operation to `watcher` from now on (nullptr: to none).
  // A deferred close failure is dropped, as after a restart.
  void Watch(DiskWatcher* watcher);

 private:
  // A resolved name, with what the directory index already knows of it.
  struct Found {
    enum class Known { Nothing, Missing, File, Directory };
    std::filesystem::path path;
    Known known = Known::Nothing;
  };
  Found Find(std::string_view dosName) const;
  static bool IsFile(const Found& found);
  void Unlink(const std::filesystem::path& path, std::string_view dosName);
  Found FindIn(const std::filesystem::path& directory, const std::string& part) const;
  std::unique_ptr<DiskFile> Open(std::string_view dosName, int flags);
  std::unique_ptr<DiskFile> OpenResolved(const std::filesystem::path& path, const std::string& name, int flags);
  // Every other open file of the same disk file reads it afresh, so that a
  // file kept open for a long loop sees what is written through another.
  void Changing(DiskFile& file);
  // Before a file operation: raises a failure a closing left unreported,
  // and asks the watcher. False when the operation must do nothing.
  bool Admit(const std::string& name);
  bool Stopped() const { return watcher_ && watcher_->Stopped(); }
  bool SyncsWait() const { return !watcher_ || watcher_->SyncsWait(); }
  bool KeepsChanges() const { return watcher_ && watcher_->KeepsChanges(); }
  // Tells the watcher what is about to change.
  void Touch(const std::filesystem::path& path);
  void SyncDirectory(const std::filesystem::path& directory);

  friend class DiskFile;
  std::filesystem::path current_;
  mutable DirectoryIndex index_;
  std::vector<DiskFile*> open_;
  std::exception_ptr deferred_;  // a closing failure not yet reported
  DiskWatcher* watcher_ = nullptr;
};
