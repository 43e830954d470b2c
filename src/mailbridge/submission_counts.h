#pragma once
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/disk.h"

// The submissions the receiver took from each address in the last hour, in a
// small file ("<seconds since 1970> <address>" a line) held under an
// exclusive lock while this object lives, so that receivers running at once
// count each other's. Failures throw DosError.
class SubmissionCounts {
 public:
  SubmissionCounts(Disk& disk, const std::filesystem::path& file);
  SubmissionCounts(const SubmissionCounts&) = delete;
  SubmissionCounts& operator=(const SubmissionCounts&) = delete;

  // How many came from `address` in the hour before `now`.
  int InLastHour(std::string_view address, std::time_t now) const;
  // Seconds until the first of them is an hour old.
  long long SecondsUntilFewer(std::string_view address, std::time_t now) const;
  // Notes one more and writes the file back without the entries older than
  // an hour, and at most kMostEntries of the newest, so it stays small.
  void Add(std::string_view address, std::time_t now);

  static constexpr std::size_t kMostEntries = 4096;
  static constexpr std::time_t kHour = 3600;

 private:
  struct Entry {
    std::time_t time;
    std::string address;
  };
  bool Recent(const Entry& entry, std::time_t now) const;

  std::unique_ptr<DiskFile> file_;
  FileLock lock_;
  std::vector<Entry> entries_;
};

// The name of the counts file, beside the folder or in the state directory.
inline constexpr const char* kSubmissionCountsFile = "receiver.counts";

// What is counted for a REMOTE_ADDR: an IPv4 address as it is, an IPv6
// address by the /64 network one household or host gets, anything else as
// "unknown" (so it cannot reach the file as more than a word).
std::string CountedAddress(std::string_view remoteAddress);
