/*
 * Gathers small writes in memory and passes them to a file without a name. The order of use is
 * Write, then Rewind, whose descriptor is read from, then Clear before the next round. The object
 * keeps ownership of that descriptor and closes it itself.
 */
#include "mailbridge/spool_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kBuffer = 65536;

[[noreturn]] void Fail(const fs::path& path) { throw std::system_error(errno, std::generic_category(), path.string()); }

int OpenUnnamed(const fs::path& directory) {
  int fd = ::open(directory.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
  // Only errors that point to missing O_TMPFILE support lead to the fallback. Others are returned
  // with errno intact, for Fail to report.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  // A file system without unnamed files: a named one, unlinked at once.
  std::string name = (directory / ".tolvera-mail.XXXXXX").string();
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}
}  // namespace

void WriteAll(int fd, std::string_view bytes, const fs::path& what) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(what);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

SpoolFile::SpoolFile(const fs::path& directory) : fd_(OpenUnnamed(directory)), directory_(directory) {
  if (fd_ < 0) Fail(directory);
}

SpoolFile::~SpoolFile() { ::close(fd_); }

void SpoolFile::Write(std::string_view bytes) {
  // Buffered bytes count too, so Empty() is right before anything reaches the file.
  size_ += static_cast<long long>(bytes.size());
  // The buffer goes out first, so that a large block written directly cannot overtake earlier
  // bytes. With 60000 bytes waiting, 10000 more cause a flush and are then buffered.
  if (buffer_.size() + bytes.size() > kBuffer) Flush();
  if (bytes.size() >= kBuffer) {
    WriteAll(fd_, bytes, directory_);
  } else {
    buffer_.append(bytes);
  }
}

void SpoolFile::Flush() {
  WriteAll(fd_, buffer_, directory_);
  buffer_.clear();
}

int SpoolFile::Rewind() {
  Flush();
  if (::lseek(fd_, 0, SEEK_SET) != 0) Fail(directory_);
  return fd_;
}

void SpoolFile::Clear() {
  buffer_.clear();
  size_ = 0;
  // Truncating does not move the offset; without the seek the next write would leave a gap of
  // zeros at the start.
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) Fail(directory_);
}
