#include "pc/directory_index.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr std::uint32_t kEntryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::uint32_t kSelfChanges = IN_DELETE_SELF | IN_MOVE_SELF;
// Any of these leaves an index that may no longer match its directory.
constexpr std::uint32_t kIndexLost = kSelfChanges | IN_IGNORED | IN_UNMOUNT | IN_Q_OVERFLOW;

// File systems whose change notices show every change: network and FUSE
// file systems can change on another machine or in another process without
// a notice here, and are listed per name instead.
bool NoticesAreComplete(const fs::path& directory) {
  struct statfs info {};
  if (statfs(directory.c_str(), &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0xF2F52010:  // f2fs
    case 0x794C7630:  // overlayfs
    case 0x2FC12FC1:  // zfs
    case 0x3153464A:  // jfs
    case 0x52654973:  // reiserfs
    case 0xCA451A4E:  // bcachefs
      return true;
    default:
      return false;
  }
}

// True when the path names the directory without a symbolic link or a
// "." or ".." in it: only then do the notices of its directories cover every
// way its meaning can change.
bool IsCanonical(const fs::path& directory) {
  std::unique_ptr<char, decltype(&free)> real(realpath(directory.c_str(), nullptr), &free);
  return real && directory.native() == real.get();
}

DirectoryEntry::Kind KindOfType(unsigned char type) {
  if (type == DT_REG) return DirectoryEntry::Kind::File;
  if (type == DT_DIR) return DirectoryEntry::Kind::Directory;
  return DirectoryEntry::Kind::Unknown;  // a link, a device, or a file system that does not say
}

using Entries = std::unordered_multimap<std::string, DirectoryEntry>;

Entries::iterator Spelled(Entries& entries, const std::string& folded, std::string_view name) {
  const auto [from, to] = entries.equal_range(folded);
  const auto same = std::find_if(from, to, [&](const auto& entry) { return entry.second.name == name; });
  return same == to ? entries.end() : same;
}

void Insert(Entries& entries, DirectoryEntry entry) {
  std::string folded = FoldedName(entry.name);
  const auto same = Spelled(entries, folded, entry.name);
  if (same == entries.end()) {
    entries.emplace(std::move(folded), std::move(entry));
  } else {
    same->second.kind = entry.kind;
  }
}
}  // namespace

std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& ch : folded) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return folded;
}

DirectoryIndex::~DirectoryIndex() { Forget(); }

void DirectoryIndex::Forget() {
  if (notices_ >= 0) ::close(notices_);
  notices_ = -1;
  directories_.clear();
}

bool DirectoryIndex::Watch(const fs::path& directory, std::uint32_t mask, int& watch) {
  watch = inotify_add_watch(notices_, directory.c_str(), mask | IN_ONLYDIR | IN_MASK_ADD);
  return watch >= 0;
}

bool DirectoryIndex::Add(const fs::path& directory) {
  if (!IsCanonical(directory) || !NoticesAreComplete(directory)) return false;
  if (notices_ < 0) notices_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notices_ < 0) return false;
  // The inotify watch is added before the listing, so a change that races
  // the listing also arrives as an event that settles it.
  Directory indexed;
  if (!Watch(directory, kEntryChanges | kSelfChanges, indexed.watch)) return false;
  for (fs::path above = directory.parent_path(), below = directory; above != below;
       below = above, above = above.parent_path()) {
    int ignored = -1;
    if (!Watch(above, kSelfChanges, ignored)) return false;
  }

  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return false;
  std::vector<DirectoryEntry> listed;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") listed.push_back({std::string(name), KindOfType(entry->d_type)});
  }
  closedir(listing);
  // A listing names each entry once.
  indexed.entries.reserve(listed.size());
  for (DirectoryEntry& entry : listed) indexed.entries.emplace(FoldedName(entry.name), std::move(entry));
  const std::string key = directory.native();
  directories_.insert_or_assign(key, std::move(indexed));
  ApplyNotices();
  return directories_.contains(key);
}

DirectoryIndex::Lookup DirectoryIndex::Find(const fs::path& directory, std::string_view name) {
  if (!directories_.contains(directory.native())) return {};
  ApplyNotices();
  const auto found = directories_.find(directory.native());
  if (found == directories_.end()) return {};
  Entries& entries = found->second.entries;
  const std::string folded = FoldedName(name);
  const auto exact = Spelled(entries, folded, name);
  if (exact != entries.end()) return {Answer::Found, exact->second};
  const auto other = entries.find(folded);
  if (other == entries.end()) return {Answer::Missing, {}};
  return {Answer::Found, other->second};
}

void DirectoryIndex::ApplyNotices() {
  alignas(inotify_event) char buffer[16 * 1024];
  while (notices_ >= 0) {
    const ssize_t got = ::read(notices_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;  // EAGAIN: every notice so far is in
    // The read left room for an event with the longest name, so the inotify
    // queue is drained.
    const bool drained = sizeof buffer - static_cast<std::size_t>(got) >= sizeof(inotify_event) + NAME_MAX + 1;
    for (ssize_t at = 0; at < got;) {
      const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
      if (notice->mask & kIndexLost) {
        Forget();
        return;
      }
      if (!(notice->mask & kEntryChanges) || notice->len == 0) continue;
      const std::string name = notice->name;
      for (auto& [path, indexed] : directories_) {
        if (indexed.watch != notice->wd) continue;
        if (notice->mask & (IN_CREATE | IN_MOVED_TO)) {
          // A notice does not tell a file from a link to one: the kind is
          // asked again when it matters.
          const auto kind = (notice->mask & IN_ISDIR) ? DirectoryEntry::Kind::Directory : DirectoryEntry::Kind::Unknown;
          Insert(indexed.entries, DirectoryEntry{name, kind});
        } else if (const auto gone = Spelled(indexed.entries, FoldedName(name), name); gone != indexed.entries.end()) {
          indexed.entries.erase(gone);
        }
      }
    }
    if (drained) return;
  }
}
