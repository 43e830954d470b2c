#include "pc/run_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {
// The process that holds the flock on `fd`'s file, as the kernel lists it
// in /proc/locks ("1: FLOCK  ADVISORY  WRITE 1234 fe:00:10959700 0 EOF"):
// known even before the holder wrote its number into the file.
pid_t HolderInKernel(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return 0;
  char file[64];
  std::snprintf(file, sizeof file, " %02x:%02x:%lu ", major(info.st_dev), minor(info.st_dev),
                static_cast<unsigned long>(info.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    const std::size_t at = line.find(" FLOCK ");
    if (at == std::string::npos || line.find(" -> ") != std::string::npos || line.find(file) == std::string::npos) {
      continue;
    }
    std::istringstream fields(line.substr(at));
    std::string kind, advisory, mode;
    long pid = 0;
    if (fields >> kind >> advisory >> mode >> pid && pid > 0) return static_cast<pid_t>(pid);
  }
  return 0;
}

// The process id at the start of the lock file, if that process is alive.
pid_t HolderNamedIn(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(text, text + n, pid);
  if (error != std::errc() || pid <= 0) return 0;
  return kill(pid, 0) == 0 || errno == EPERM ? pid : 0;
}
}  // namespace

RunLock::RunLock(RunLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), holder_(std::exchange(other.holder_, 0)) {}

RunLock& RunLock::operator=(RunLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    holder_ = std::exchange(other.holder_, 0);
  }
  return *this;
}

void RunLock::Release() {
  if (fd_ < 0) return;
  // A process id left behind would name a process that is gone.
  const int ignored = ftruncate(fd_, 0);
  (void)ignored;
  close(std::exchange(fd_, -1));
}

RunLock TakeRunLock(const fs::path& directory) {
  const fs::path path = directory / std::string(kRunLockFile);
  // Not passed on to the programs the program starts.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), path.string());
  RunLock lock;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error != EWOULDBLOCK) {
      close(fd);
      throw std::system_error(error, std::generic_category(), path.string());
    }
    lock.holder_ = HolderInKernel(fd);
    if (lock.holder_ == 0) lock.holder_ = HolderNamedIn(fd);
    close(fd);
    return lock;
  }
  lock.fd_ = fd;
  // Written over the old contents and then cut to length, so that a reader
  // in between still finds a whole number at the start.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()) ||
      ftruncate(fd, static_cast<off_t>(pid.size())) != 0) {
    throw std::system_error(errno, std::generic_category(), path.string());
  }
  return lock;
}
