/*
 * Keeps the receiver's tally of submissions by address. The constructor opens and locks the file
 * and reads it into entries_; the queries work on that copy alone, and Add changes it and writes
 * it back. The lock lasts as long as the object, so checking the count and then adding to it on
 * one object is a single step to other receivers.
 */
#include "mailbridge/submission_counts.h"

#include <arpa/inet.h>

#include <algorithm>

namespace fs = std::filesystem;

std::string CountedAddress(std::string_view remoteAddress) {
  const std::string text(remoteAddress);
  unsigned char bytes[16];
  if (::inet_pton(AF_INET, text.c_str(), bytes) == 1) return text;
  if (::inet_pton(AF_INET6, text.c_str(), bytes) != 1) return "unknown";
  // Clearing the last eight bytes gives all addresses of one /64 network the same text, so they
  // share one count.
  std::fill(bytes + 8, bytes + 16, 0);
  char shown[INET6_ADDRSTRLEN];
  ::inet_ntop(AF_INET6, bytes, shown, sizeof shown);
  return std::string(shown) + "/64";
}

SubmissionCounts::SubmissionCounts(Disk& disk, const fs::path& file)
    : file_(disk.OpenReadWrite(file.string())), lock_(disk.LockExclusive(file.string())) {
  std::string bytes(static_cast<std::size_t>(file_->Size()), '\0');
  bytes.resize(file_->ReadAt(0, bytes.data(), bytes.size()));
  // A line that does not read (a write cut short) is left out.
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    const std::string_view line = std::string_view(bytes).substr(start, end - start);
    start = end + 1;
    const std::size_t blank = line.find(' ');
    // At most 18 digits are let through, which stoll can always hold in a long long.
    if (blank == 0 || blank == std::string_view::npos || blank > 18 || blank + 1 == line.size()) continue;
    const std::string_view seconds = line.substr(0, blank);
    if (!std::all_of(seconds.begin(), seconds.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    entries_.push_back(
        {static_cast<std::time_t>(std::stoll(std::string(seconds))), std::string(line.substr(blank + 1))});
  }
}

// A time ahead of the clock by more than an hour is taken as a clock set
// back, not as a submission that blocks for ever.
bool SubmissionCounts::Recent(const Entry& entry, std::time_t now) const {
  // With now at 10000, times from 6401 to 13600 count; an entry exactly an hour old does not.
  return entry.time > now - kHour && entry.time <= now + kHour;
}

int SubmissionCounts::InLastHour(std::string_view address, std::time_t now) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return entry.address == address && Recent(entry, now);
  }));
}

long long SubmissionCounts::SecondsUntilFewer(std::string_view address, std::time_t now) const {
  std::time_t oldest = now;
  for (const Entry& entry : entries_) {
    if (entry.address == address && Recent(entry, now)) oldest = std::min(oldest, entry.time);
  }
  // If the oldest is 7000 and now is 10000, the wait is 600 seconds. Without a recent entry it is
  // the full hour.
  return std::max<long long>(1, static_cast<long long>(oldest + kHour - now));
}

void SubmissionCounts::Add(std::string_view address, std::time_t now) {
  std::erase_if(entries_, [&](const Entry& entry) { return !Recent(entry, now); });
  entries_.push_back({now, std::string(address)});
  // New entries are appended, so the surplus is cut from the front, where the earliest noted ones
  // stand.
  if (entries_.size() > kMostEntries) entries_.erase(entries_.begin(), entries_.end() - kMostEntries);
  std::string bytes;
  for (const Entry& entry : entries_) bytes += std::to_string(entry.time) + " " + entry.address + "\n";
  file_->WriteAt(0, bytes);
  // Without this, a list shorter than the last one would leave old lines behind it.
  file_->Truncate(static_cast<std::int64_t>(bytes.size()));
}
