/*
 * Resolves DOS names to paths component by component, whatever their letter case, and does
 * buffered reads, batched writes and directory operations on what it finds. A name goes through
 * Find and FindIn, which use the directory index, and then to an open, rename or unlink; an open
 * yields a DiskFile that keeps one read window and one run of pending writes. Reads, writes, opens
 * and renames first pass Admit, which raises a failure left over from a closing and lets the
 * watcher refuse the operation. Open files are registered in the Disk, so that a change flushed
 * through one makes the others on the same inode read afresh. The Disk must therefore outlive its
 * files.
 */
#include "pc/disk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>
#include <utility>

#include "pc/dos_error.h"

namespace fs = std::filesystem;

namespace {
// Also the size from which ReadAt bypasses the window and reads into the caller's buffer.
constexpr std::size_t kReadWindow = 64 * 1024;
// Lower limit of a file's first window: a first read of 100 bytes fetches 4096, one of 10000
// fetches 10000.
constexpr std::size_t kFirstWindow = 4 * 1024;
// Pending bytes that trigger a flush, and the chunk size of AppendCopyOf.
constexpr std::size_t kWriteBatch = 256 * 1024;

// The descriptor holding the lock, or -1 with errno set.
int OpenLocked(const fs::path& path) {
  // Read access is enough for flock and works for directories too. O_CLOEXEC matters because the
  // lock belongs to the open file description: a program started from here would otherwise inherit
  // it and keep the lock held.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    // close may overwrite errno, and the callers build their error from it.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}
}  // namespace

// The unsigned char parameters are needed because tolower is undefined for negative values, which
// bytes above 127 would be as plain char.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

std::optional<fs::path> FindIgnoringCase(const fs::path& directory, std::string_view name, EntryKind kind) {
  std::error_code error;
  const fs::path exact = directory / std::string(name);
  // With kRegularFile a directory of the exact spelling does not end the search: beside a
  // directory "mail", a file "MAIL" is still found by the loop below.
  if (kind == EntryKind::kAny ? fs::exists(exact, error) : fs::is_regular_file(exact, error)) return exact;
  for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
    // The type is tested before the name, so a directory whose name matches is passed over and the
    // search goes on.
    if (kind == EntryKind::kRegularFile && !entry->is_regular_file(error)) continue;
    if (SameIgnoringCase(entry->path().filename().string(), name)) return entry->path();
  }
  return std::nullopt;
}

// --- FileLock ---------------------------------------------------------------

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  // Without this test a self-assignment would close the descriptor and lose the lock. Otherwise
  // the lock held so far is dropped before the other one is taken over.
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

// Closing the descriptor drops the lock.
void FileLock::Release() {
  // fd_ becomes -1 in the same step, so a second Release, or the destructor after it, does
  // nothing.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

FileLock LockExclusive(const fs::path& path) {
  const int fd = OpenLocked(path);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), path.string());
  return FileLock(fd);
}

// --- DiskFile ---------------------------------------------------------------

DiskFile::DiskFile(Disk& disk, int fd, std::string name) : disk_(disk), fd_(fd), name_(std::move(name)) {
  // A file without a descriptor is not registered, so Changing does not ask it for an identity
  // that fstat could not give. Close takes the pointer out again.
  if (fd_ >= 0) disk_.open_.push_back(this);
}

DiskFile::~DiskFile() noexcept(false) {
  // A file usually goes through a unique_ptr, whose destructor must not
  // throw; a failure of the closing writes is raised by the next operation
  // instead, unless an error is already on its way.
  try {
    Close();
  } catch (...) {
    if (std::uncaught_exceptions() == 0) disk_.deferred_ = std::current_exception();
  }
}

// The length is asked of the system once and then kept up to date by the writing methods; -1 means
// unknown and leads to a new fstat.
std::int64_t DiskFile::Size() {
  if (size_ < 0) {
    // Opened after an injected failure: there is no file behind it.
    if (fd_ < 0 && disk_.Stopped()) return size_ = 0;
    size_ = Status().st_size;
  }
  return size_;
}

// The pair stays the same while the descriptor is open, so one fstat per file is enough.
std::pair<dev_t, ino_t> DiskFile::Identity() {
  if (!identity_) Status();
  return *identity_;
}

struct stat DiskFile::Status() {
  struct stat info {};
  if (fd_ < 0) ThrowDosError(EBADF, name_);
  if (fstat(fd_, &info) != 0) ThrowDosError(errno, name_);
  identity_ = {info.st_dev, info.st_ino};
  return info;
}

void DiskFile::ForgetWhatWasRead() {
  readBuffer_.clear();
  // Pending writes of its own may have made the file longer than it is yet.
  if (pending_.empty()) size_ = -1;
}

void DiskFile::Fill(std::int64_t offset, std::size_t count) {
  // The first read of a file reads little more than it asks for, as a
  // single record looked up alone; the next ones read whole windows, placed
  // before the request when the reading goes backwards.
  const std::size_t length = filled_ ? kReadWindow : std::clamp(count, kFirstWindow, kReadWindow);
  const bool backwards = !readBuffer_.empty() && offset < readStart_;
  const auto reach = static_cast<std::int64_t>(std::min(count, length));
  // Going backwards, the window ends where the request ends, so that the next lower records are
  // already in it. For 100 bytes at 100000 after a window further up, start is 100000 + 100 -
  // 65536 = 34564 and the window reaches 100100. Near the beginning of the file, start is held at
  // 0.
  const std::int64_t start =
      backwards ? std::max<std::int64_t>(0, offset + reach - static_cast<std::int64_t>(length)) : offset;
  filled_ = true;
  readBuffer_.resize(length);
  readStart_ = start;
  // Shrinks the window to what was read, since ReadAt takes the buffer's size as the window's end.
  // At the end of the file, or when the operation is refused, it is shorter or empty.
  readBuffer_.resize(ReadDirect(start, readBuffer_.data(), length));
}

// Loops because pread may return less than asked for. The result is below count only at the end of
// the file, or 0 when Admit refuses. The whole loop counts as one operation.
std::size_t DiskFile::ReadDirect(std::int64_t offset, char* buffer, std::size_t count) {
  std::size_t got = 0;
  if (!disk_.Admit(name_)) return 0;
  while (got < count) {
    const ssize_t n = pread(fd_, buffer + got, count - got, offset + static_cast<std::int64_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowDosError(errno, name_);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

std::size_t DiskFile::ReadAt(std::int64_t offset, char* buffer, std::size_t count) {
  // Pending bytes are not looked up in pending_ but written first, so that pread finds them.
  if (!pending_.empty()) FlushWrites();
  std::size_t done = 0;
  // Each round serves what the window holds and loads a new one where it ends. With a window of 0
  // to 4096 and a longer file, 200 bytes at 4000 take 96 from it; the second round is at 4096,
  // fills a window of 65536 from there and takes the other 104.
  while (done < count) {
    const std::int64_t at = offset + static_cast<std::int64_t>(done);
    const std::int64_t windowEnd = readStart_ + static_cast<std::int64_t>(readBuffer_.size());
    if (at < readStart_ || at >= windowEnd) {
      if (at >= Size()) break;
      // A read of a window or more, or of the whole rest of the file, goes
      // straight to the caller's buffer.
      const auto wanted = static_cast<std::int64_t>(count - done);
      const std::int64_t left = Size() - at;
      if (wanted >= static_cast<std::int64_t>(kReadWindow) || wanted >= left) {
        // The read window stays as it was, so a large read in between does not cost the small
        // reads their window.
        return done + ReadDirect(at, buffer + done, static_cast<std::size_t>(std::min(wanted, left)));
      }
      Fill(at, count - done);
      // Fill got nothing for this offset, because the file is shorter than known or the operation
      // was refused. Going on would loop for ever.
      if (at < readStart_ || at >= readStart_ + static_cast<std::int64_t>(readBuffer_.size())) break;
      continue;
    }
    const std::size_t take = std::min<std::size_t>(count - done, static_cast<std::size_t>(windowEnd - at));
    std::memcpy(buffer + done, readBuffer_.data() + (at - readStart_), take);
    done += take;
  }
  return done;
}

void DiskFile::WriteAt(std::int64_t offset, std::string_view bytes) {
  // Throws before anything is buffered, so a closed file does not collect bytes that could not be
  // written. After the watcher has stopped, the program may go on writing without an error here.
  if (fd_ < 0 && !disk_.Stopped()) ThrowDosError(EBADF, name_);
  // Keep the read window coherent with what is written.
  const std::int64_t windowEnd = readStart_ + static_cast<std::int64_t>(readBuffer_.size());
  const std::int64_t end = offset + static_cast<std::int64_t>(bytes.size());
  // Only the overlap is patched; the window does not grow. With a window of 0 to 4096, 10 bytes
  // written at 4090 change its last 6 bytes, and the other 4 are read from the disk when asked
  // for.
  const std::int64_t from = std::max(offset, readStart_);
  const std::int64_t to = std::min(end, windowEnd);
  if (from < to) std::memcpy(readBuffer_.data() + (from - readStart_), bytes.data() + (from - offset), static_cast<std::size_t>(to - from));

  // pending_ holds a single contiguous run. With 50 bytes pending from 1000, a write at 1050 is
  // appended, while one at 1049 or 2000 sends the run out first. This also keeps overlapping
  // writes in their order.
  if (!pending_.empty() && offset != pendingStart_ + static_cast<std::int64_t>(pending_.size())) FlushWrites();
  // Pending bytes count as part of the file at once, so two Appends in a row do not land on the
  // same offset.
  size_ = std::max(Size(), end);
  // A batch's worth or more goes out as it is, not through the buffer.
  if (pending_.empty() && bytes.size() >= kWriteBatch) {
    WriteOut(offset, bytes);
    return;
  }
  if (pending_.empty()) pendingStart_ = offset;
  pending_.append(bytes);
  if (pending_.size() >= kWriteBatch) FlushWrites();
}

void DiskFile::Append(std::string_view bytes) { WriteAt(Size(), bytes); }

void DiskFile::AppendCopyOf(DiskFile& source) {
  // The copy below reads and writes the descriptors directly, past both files' buffers. The
  // source's pending bytes must be on the disk to be copied, and this file's own must be there
  // before the copy that follows them.
  source.FlushWrites();
  FlushWrites();
  const std::int64_t at = Size();
  // Taken before the first write, so the copy ends there even if the source grows meanwhile.
  const std::int64_t length = source.Size();
  if (!disk_.Admit(name_)) return;
  disk_.Changing(*this);
  readBuffer_.clear();
  std::vector<char> buffer(std::min<std::int64_t>(length, kWriteBatch));
  for (std::int64_t done = 0; done < length;) {
    const ssize_t got = pread(source.fd_, buffer.data(), std::min<std::int64_t>(length - done, kWriteBatch), done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowDosError(errno, source.name_);
    if (got == 0) ThrowDosError(EIO, source.name_);  // shorter than it was
    // pwrite may take only part of a chunk; the inner loop writes the rest before the next chunk
    // is read over it.
    for (ssize_t put = 0; put < got;) {
      const ssize_t n = pwrite(fd_, buffer.data() + put, static_cast<std::size_t>(got - put), at + done + put);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ThrowDosError(errno, name_);
      put += n;
    }
    done += got;
    // The known length follows chunk by chunk: a source of 600 KiB adds 256, 256 and 88 KiB.
    size_ = at + done;
  }
}

void DiskFile::FlushWrites() {
  if (pending_.empty()) return;
  // The batch is written once and dropped even when the write throws, so a
  // failure is not retried; clear() keeps the capacity for the next batch.
  struct Clear {
    std::string& bytes;
    // Also runs when WriteOut returns without writing because Admit refused; the bytes are dropped
    // then too.
    ~Clear() { bytes.clear(); }
  } clear{pending_};
  WriteOut(pendingStart_, pending_);
}

void DiskFile::WriteOut(std::int64_t offset, std::string_view bytes) {
  if (!disk_.Admit(name_)) return;
  // The other open files are told when bytes go to the disk, not when WriteAt buffers them. What
  // one DiskFile has pending is not seen through another until it is flushed.
  disk_.Changing(*this);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A short write is continued where it stopped, with both the buffer position and the file
    // offset moved on by done.
    const ssize_t n = pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<std::int64_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowDosError(errno, name_);
    }
    done += static_cast<std::size_t>(n);
  }
}

void DiskFile::Sync() {
  // The flush and the sync are admitted separately, so a watcher may let the first through and
  // refuse the second.
  FlushWrites();
  if (!disk_.Admit(name_)) return;
  if (disk_.SyncsWait() && fsync(fd_) != 0) ThrowDosError(errno, name_);
  if (disk_.watcher_) disk_.watcher_->ContentSynced(fd_);
}

void DiskFile::Truncate(std::int64_t size) {
  // A batch flushed after the cut would make the file longer again: 100 bytes pending at 5000
  // would undo a cut to 1000.
  FlushWrites();
  if (!disk_.Admit(name_)) return;
  disk_.Changing(*this);
  if (::ftruncate(fd_, size) != 0) ThrowDosError(errno, name_);
  size_ = size;
  readBuffer_.clear();
}

// A second call does nothing, so the destructor may follow an explicit Close, even one that threw.
void DiskFile::Close() {
  if (fd_ < 0) return;
  // Taken out of the list first, so that no pointer to this file stays behind in the Disk if the
  // flush throws.
  std::erase(disk_.open_, this);
  try {
    // fd_ must still be set here, because WriteOut writes through it.
    FlushWrites();
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
  const int fd = fd_;
  fd_ = -1;
  const bool counted = disk_.Admit(name_);
  // An error of close itself is raised only when the watcher admitted the operation.
  if (::close(fd) != 0 && counted) ThrowDosError(errno, name_);
}

// Tries owner and group together, then the group alone; an owner of -1 tells fchown to leave the
// owner unchanged. Only the nine rwx bits of the mode are applied: 04755 becomes 0755. The watcher
// is not asked.
void DiskFile::TakeOwnership(const FileOwnership& ownership) {
  if (fd_ < 0) return;
  // Each part that is refused is left as the process made it.
  if (::fchown(fd_, ownership.owner, ownership.group) != 0) ::fchown(fd_, static_cast<uid_t>(-1), ownership.group);
  ::fchmod(fd_, ownership.mode & 0777);
}

// --- Disk -------------------------------------------------------------------

Disk::Disk(fs::path currentDirectory) : current_(std::move(currentDirectory)) {}

// Walks the name from left to right, taking for each part the spelling found on the disk.
// "C:\DATA\x" and "C:DATA\x" both start at the root, "DATA\x" starts at the current directory, and
// an empty name gives the current directory itself. Empty parts, as from doubled separators, are
// skipped.
Disk::Found Disk::Find(std::string_view dosName) const {
  std::string name(dosName);
  std::replace(name.begin(), name.end(), '\\', '/');
  Found found{current_, Found::Known::Nothing};
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
    name.erase(0, 2);
    found.path = "/";
  } else if (!name.empty() && name[0] == '/') {
    found.path = "/";
  }
  // Past a name that is not there, nothing is searched any more.
  bool searching = true;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    const std::string part = name.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Goes up by the text of the path, without asking the disk. What is known of the result goes
      // back to Nothing, so the callers ask the file system.
      found = {found.path.parent_path(), Found::Known::Nothing};
    } else if (searching) {
      found = FindIn(found.path, part);
      searching = found.known != Found::Known::Missing;
    } else {
      // The part keeps the spelling it was given, and a result that was Missing stays so for
      // everything below it.
      found.path /= part;
    }
  }
  return found;
}

// The exact spelling where it exists, else the first entry whose name
// differs from it only in letter case.
Disk::Found Disk::FindIn(const fs::path& directory, const std::string& part) const {
  using Known = Found::Known;
  // Although this method is const, it may fill the mutable index.
  DirectoryIndex::Lookup lookup = index_.Find(directory, part);
  if (lookup.answer == DirectoryIndex::Answer::NotIndexed) {
    std::error_code error;
    // While the directory is not indexed, a name spelled exactly as on the disk costs one status
    // call and no listing.
    const fs::file_status status = fs::status(directory / part, error);
    if (fs::exists(status)) {
      const Known kind = fs::is_regular_file(status) ? Known::File
                         : fs::is_directory(status)  ? Known::Directory
                                                     : Known::Nothing;
      return {directory / part, kind};
    }
    // Spelled otherwise than on the disk, or not there: the directory is
    // listed once into the index and looked up there from now on.
    if (index_.Add(directory)) lookup = index_.Find(directory, part);
    if (lookup.answer == DirectoryIndex::Answer::NotIndexed) {
      // The directory cannot be followed by the index, so it is listed for this lookup alone.
      const auto listed = FindIgnoringCase(directory, part, EntryKind::kAny);
      return listed ? Found{*listed, Known::Nothing} : Found{directory / part, Known::Missing};
    }
  }
  if (lookup.answer == DirectoryIndex::Answer::Missing) return {directory / part, Known::Missing};
  // A kind the index does not know becomes Nothing, which makes IsFile and DirectoryExists ask the
  // file system.
  const Known kind = lookup.entry.kind == DirectoryEntry::Kind::File        ? Known::File
                     : lookup.entry.kind == DirectoryEntry::Kind::Directory ? Known::Directory
                                                                            : Known::Nothing;
  return {directory / lookup.entry.name, kind};
}

bool Disk::IsFile(const Found& found) {
  // Missing and Directory both give false here without a system call.
  if (found.known != Found::Known::Nothing) return found.known == Found::Known::File;
  std::error_code error;
  return fs::is_regular_file(found.path, error);
}

bool Disk::Exists(std::string_view dosName) const { return IsFile(Find(dosName)); }

bool Disk::DirectoryExists(std::string_view dosName) const {
  const Found found = Find(dosName);
  if (found.known != Found::Known::Nothing) return found.known == Found::Known::Directory;
  std::error_code error;
  return fs::is_directory(found.path, error);
}

std::int64_t Disk::Length(std::string_view dosName) {
  const fs::path path = Resolve(dosName);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) ThrowDosError(errno, std::string(dosName), !fs::exists(path.parent_path()));
  return info.st_size;
}

// The result holds twelve mode bits, including set-user-ID, set-group-ID and sticky.
std::optional<FileOwnership> Disk::OwnershipOf(std::string_view dosName) const {
  struct stat info {};
  if (::stat(Resolve(dosName).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileOwnership{info.st_uid, info.st_gid, info.st_mode & 07777};
}

std::unique_ptr<DiskFile> Disk::Open(std::string_view dosName, int flags) {
  return OpenResolved(Resolve(dosName), std::string(dosName), flags);
}

std::unique_ptr<DiskFile> Disk::OpenResolved(const fs::path& path, const std::string& name, int flags) {
  // A refused open still returns a DiskFile, without a descriptor, so callers need no null check
  // for this case; null is kept for the name that O_EXCL finds taken.
  if (!Admit(name)) return std::make_unique<DiskFile>(*this, -1, name);
  const bool changes = (flags & O_ACCMODE) != O_RDONLY;
  std::error_code error;
  // Must be asked before the open, since O_CREAT makes the file exist. The extra call is made only
  // for a watcher that keeps changes.
  const bool existed = KeepsChanges() && changes && fs::exists(path, error);
  // Comes before the open because O_TRUNC empties the file in that very call.
  if (changes) Touch(path);
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) {
    if ((flags & O_EXCL) && errno == EEXIST) return nullptr;
    ThrowDosError(errno, name, !fs::is_directory(path.parent_path(), error));
  }
  if (KeepsChanges() && changes && !existed) watcher_->Created(fd);
  auto file = std::make_unique<DiskFile>(*this, fd, name);
  // The open has emptied the file, so other open files of it must drop their windows and known
  // lengths. This needs the new descriptor, whose fstat tells which inode it is.
  if (flags & O_TRUNC) Changing(*file);
  return file;
}

// Compares device and inode instead of names, so files opened under different spellings or through
// hard links are matched as well.
void Disk::Changing(DiskFile& file) {
  for (DiskFile* other : open_) {
    if (other != &file && other->Identity() == file.Identity()) other->ForgetWhatWasRead();
  }
}

void Disk::Touch(const fs::path& path) {
  if (watcher_) watcher_->Touching(path);
}

// A failed sync is a failure like any other: what the directory's names
// were meant to hold may be gone. Only a file system that cannot sync a
// directory at all has nothing to lose.
void Disk::SyncDirectory(const fs::path& directory) {
  if (watcher_) watcher_->DirectorySynced(directory);
  if (!SyncsWait()) return;
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowDosError(errno, directory.string());
  const int result = ::fsync(fd);
  // Saved because close may change errno before it is looked at below.
  const int error = errno;
  ::close(fd);
  if (result != 0 && error != EINVAL && error != ENOTSUP) ThrowDosError(error, directory.string());
}

std::unique_ptr<DiskFile> Disk::OpenRead(std::string_view dosName) { return Open(dosName, O_RDONLY); }

std::unique_ptr<DiskFile> Disk::OpenReadIfExists(std::string_view dosName) {
  const Found found = Find(dosName);
  // Opens the path that was just found, so the name is looked up once for both the test and the
  // open.
  return IsFile(found) ? OpenResolved(found.path, std::string(dosName), O_RDONLY) : nullptr;
}
std::unique_ptr<DiskFile> Disk::OpenReadWrite(std::string_view dosName) { return Open(dosName, O_RDWR | O_CREAT); }
std::unique_ptr<DiskFile> Disk::Create(std::string_view dosName) { return Open(dosName, O_RDWR | O_CREAT | O_TRUNC); }
// O_APPEND is left out on purpose of the offsets: on Linux, pwrite on such a descriptor appends
// whatever offset it is given, which would break WriteAt. Appending is done by DiskFile::Append,
// which writes at Size().
std::unique_ptr<DiskFile> Disk::OpenAppend(std::string_view dosName) { return Open(dosName, O_RDWR | O_CREAT); }
std::unique_ptr<DiskFile> Disk::CreateNew(std::string_view dosName) { return Open(dosName, O_RDWR | O_CREAT | O_EXCL); }

std::unique_ptr<DiskFile> Disk::CreateUnnamed(std::string_view dosDirectory) {
  const std::string name(dosDirectory);
  if (!Admit(name)) return std::make_unique<DiskFile>(*this, -1, name);
  const fs::path directory = Resolve(dosDirectory);
  int fd = ::open(directory.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
  // These errors mean that unnamed files are not supported, by the file system or by the kernel,
  // which then sees an attempt to open a directory for writing (EISDIR). Other errors go straight
  // to the throw below.
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    std::string named = (directory / ".tolvera.XXXXXX").string();
    // mkostemp puts the chosen name into the string itself, and unlink then needs that name. The
    // open descriptor keeps the file alive without it.
    fd = ::mkostemp(named.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(named.c_str());
  }
  // ENOENT: the directory itself is missing.
  if (fd < 0) ThrowDosError(errno, name, true);
  return std::make_unique<DiskFile>(*this, fd, name);
}

void Disk::Delete(std::string_view dosName) { Unlink(Resolve(dosName), dosName); }

void Disk::DeleteFile(std::string_view dosName) {
  const Found found = Find(dosName);
  // For a missing name or a directory nothing is done and the watcher is not asked, whereas Delete
  // counts as an operation even when the file is missing.
  if (IsFile(found)) Unlink(found.path, dosName);
}

void Disk::Unlink(const fs::path& path, std::string_view dosName) {
  if (!Admit(std::string(dosName))) return;
  Touch(path);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowDosError(errno, std::string(dosName));
}

void Disk::Rename(std::string_view from, std::string_view to) {
  const fs::path source = Resolve(from);
  // An existing target is found in any case and keeps its spelling on the disk: renaming to
  // "NEW.DAT" where "new.dat" exists replaces "new.dat". Respell is there to change the spelling.
  const fs::path target = Resolve(to);
  if (!Admit(std::string(from))) return;
  Touch(source);
  Touch(target);
  if (::rename(source.c_str(), target.c_str()) != 0) ThrowDosError(errno, std::string(from));
  // The rename survives a power cut only once the directory is fsynced too.
  SyncDirectory(target.parent_path());
}

bool Disk::RenameNew(std::string_view from, std::string_view to, Lasting lasting) {
  const fs::path source = Resolve(from);
  const fs::path target = Resolve(to);
  // A refused rename reports success, since false would tell the caller that the name is taken.
  if (!Admit(std::string(from))) return true;
  Touch(source);
  Touch(target);
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    // The target was looked up in any case, so "new.dat" on the disk also makes a rename to
    // "NEW.DAT" return false.
    if (errno == EEXIST) return false;
    // A file system without RENAME_NOREPLACE: check, then rename. Not atomic,
    // but no other program creates names here.
    if (errno != EINVAL && errno != ENOSYS) ThrowDosError(errno, std::string(from));
    std::error_code error;
    if (fs::exists(target, error)) return false;
    if (::rename(source.c_str(), target.c_str()) != 0) ThrowDosError(errno, std::string(from));
  }
  if (lasting == Lasting::kAtOnce) SyncDirectory(target.parent_path());
  return true;
}

void Disk::Respell(std::string_view dosName) {
  const fs::path found = Resolve(dosName);
  std::string name(dosName);
  // The colon counts as a separator for names such as "C:file", which have no slash after the
  // drive.
  const std::size_t separator = name.find_last_of("\\/:");
  if (separator != std::string::npos) name.erase(0, separator + 1);
  const fs::path spelled = found.parent_path() / name;
  // Equal when the spelling is right already, and also when the file is missing, because Resolve
  // then returns the name as it was given.
  if (found == spelled) return;
  if (!Admit(std::string(dosName))) return;
  Touch(found);
  Touch(spelled);
  if (::rename(found.c_str(), spelled.c_str()) != 0) ThrowDosError(errno, std::string(dosName));
  SyncDirectory(spelled.parent_path());
}

void Disk::SyncDirectoryOf(std::string_view dosName) {
  const fs::path path = Resolve(dosName);
  if (!Admit(std::string(dosName))) return;
  SyncDirectory(path.parent_path());
}

void Disk::SyncFileSystemOf(std::string_view dosName) {
  const fs::path directory = Resolve(dosName).parent_path();
  if (!Admit(std::string(dosName))) return;
  // The watcher is told even when SyncsWait is false and the syncfs below is left out.
  if (watcher_) watcher_->EverythingSynced();
  if (!SyncsWait()) return;
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowDosError(errno, std::string(dosName));
  const int result = ::syncfs(fd);
  const int error = errno;
  ::close(fd);
  if (result != 0) ThrowDosError(error, std::string(dosName));
}

FileLock Disk::LockExclusive(std::string_view dosName) {
  // Returns a guard that holds nothing; Held() is false. Admit is not called here, so a deferred
  // closing failure waits for the next operation that calls it.
  if (Stopped()) return FileLock();
  const fs::path path = Resolve(dosName);
  const int fd = OpenLocked(path);
  if (fd < 0) {
    std::error_code error;
    ThrowDosError(errno, std::string(dosName), !fs::exists(path.parent_path(), error));
  }
  return FileLock(fd);
}

std::vector<std::string> Disk::List(std::string_view dosDirectory) const {
  std::vector<std::string> names;
  std::error_code error;
  // A directory that cannot be opened gives an empty list through the error code. The iterator
  // leaves out "." and "..".
  for (const auto& entry : fs::directory_iterator(Resolve(dosDirectory), error)) names.push_back(entry.path().filename().string());
  // The file system lists in no particular order. The sort is by byte value, so "Z" comes before
  // "a".
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Disk::ListFiles(std::string_view dosDirectory) const {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(Resolve(dosDirectory), error)) {
    std::error_code typeError;
    // An entry whose type cannot be told is left out without ending the listing. A symbolic link
    // to a regular file counts as one.
    if (entry.is_regular_file(typeError)) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool Disk::MakeDirectories(std::string_view dosName) {
  const fs::path path = Resolve(dosName);
  if (!Admit(std::string(dosName))) return true;
  std::error_code error;
  // Directories that exist already are no error, so the method also returns true when nothing had
  // to be made.
  fs::create_directories(path, error);
  if (error) {
    if (fs::exists(path) && !fs::is_directory(path)) return false;
    ThrowDosError(error.value(), std::string(dosName), true);
  }
  return true;
}

void Disk::RemoveDirectory(std::string_view dosName) {
  const fs::path path = Resolve(dosName);
  if (!Admit(std::string(dosName))) return;
  // A directory that still has entries raises an error, as rmdir refuses it.
  if (::rmdir(path.c_str()) != 0 && errno != ENOENT) ThrowDosError(errno, std::string(dosName));
}

// The pointer is not owned: the watcher must live until another one, or nullptr, is set.
void Disk::Watch(DiskWatcher* watcher) {
  watcher_ = watcher;
  deferred_ = nullptr;
}

bool Disk::Admit(const std::string& name) {
  // Cleared as it is thrown, so a closing failure is raised once. It comes before the watcher is
  // asked, so the operation it interrupts is not counted there.
  if (deferred_) std::rethrow_exception(std::exchange(deferred_, nullptr));
  return !watcher_ || watcher_->Admit(name);
}
