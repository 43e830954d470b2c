/*
 * Finds a file's device and inode with stat, then counts the blocked flock requests for them in
 * /proc/locks; a file that cannot be examined counts as having none.
 */
#include "support/lock_waiters.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <string>

int LockWaiters(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  // A waiter's line: "1: -> FLOCK  ADVISORY  WRITE 1234 fe:00:10959700 0 EOF".
  char file[64];
  // The blanks at both ends keep inode 109 from matching inside 1097.
  std::snprintf(file, sizeof file, " %02x:%02x:%lu ", major(info.st_dev), minor(info.st_dev),
                static_cast<unsigned long>(info.st_ino));
  std::ifstream locks("/proc/locks");
  int waiters = 0;
  for (std::string line; std::getline(locks, line);) {
    waiters += line.find(" -> FLOCK ") != std::string::npos && line.find(file) != std::string::npos;
  }
  return waiters;
}
