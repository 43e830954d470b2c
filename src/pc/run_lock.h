#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string_view>

// One copy of the program runs in a data directory at a time: the copy that
// runs holds an exclusive lock (flock) on the directory's lock file for its
// whole run, its process id written in the file for a copy turned away.
inline constexpr std::string_view kRunLockFile = "tolvera.lck";

class RunLock {
 public:
  RunLock() = default;
  RunLock(RunLock&& other) noexcept;
  RunLock& operator=(RunLock&& other) noexcept;
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  // Empties the file and drops the lock.
  ~RunLock() { Release(); }
  bool Held() const { return fd_ >= 0; }
  // Without the lock: the process that holds it, 0 when it did not say
  // (it is just starting, or ended without a word).
  pid_t Holder() const { return holder_; }

 private:
  void Release();
  friend RunLock TakeRunLock(const std::filesystem::path& directory);
  int fd_ = -1;
  pid_t holder_ = 0;
};

// Takes the lock of the data directory `directory` without waiting; when
// another process holds it, the answer is not Held and names the holder.
// Throws std::system_error when the lock file cannot be opened or made.
RunLock TakeRunLock(const std::filesystem::path& directory);
