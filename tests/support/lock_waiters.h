#pragma once
// Lets a test know that a thread or process is stopped at a lock, so that it
// can hold work at a chosen point instead of guessing how long it takes.
#include <filesystem>

// How many wait to take the flock(2) lock on `path` (Linux: as /proc/locks
// shows it).
int LockWaiters(const std::filesystem::path& path);
// Whether someone does.
inline bool LockAwaited(const std::filesystem::path& path) {
  return LockWaiters(path) > 0;
}
