#include "mailbridge/folder_filing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "mailbridge/folder_entry.h"
#include "pc/disk.h"

namespace fs = std::filesystem;

namespace {
[[noreturn]] void Fail(const fs::path& path) { throw std::system_error(errno, std::generic_category(), path.string()); }

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteAll(int fd, std::string_view bytes, const fs::path& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(path);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TouchFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail(path);
  ::close(fd);
}

bool Seen(const std::string& name) {
  const auto info = name.find(":2,");
  return info != std::string::npos && name.find('S', info + 3) != std::string::npos;
}
}  // namespace

void FileIntoFolder(const fs::path& mailDirectory, std::string_view entries) {
  const FileLock lock = LockExclusive(mailDirectory);
  TouchFile(mailDirectory / "tolvera.pmi");
  const fs::path messages = mailDirectory / "tolvera.pmm";
  const int fd = ::open(messages.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail(messages);
  struct stat before {};
  try {
    if (::fstat(fd, &before) != 0) Fail(messages);
    WriteAll(fd, entries, messages);
    if (::fsync(fd) != 0) Fail(messages);
  } catch (...) {
    if (::ftruncate(fd, before.st_size) == 0) ::fsync(fd);
    ::close(fd);
    throw;
  }
  ::close(fd);
}

std::string SeenName(const std::string& name) {
  const auto info = name.find(":2,");
  std::string flags = info == std::string::npos ? "" : name.substr(info + 3);
  if (flags.find('S') == std::string::npos) flags += 'S';
  std::sort(flags.begin(), flags.end());
  return name.substr(0, info) + ":2," + flags;
}

int FileMaildir(const fs::path& maildir, const fs::path& mailDirectory) {
  std::vector<fs::path> waiting;
  for (const char* sub : {"new", "cur"}) {
    for (const auto& entry : fs::directory_iterator(maildir / sub)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with('.') || !entry.is_regular_file() || Seen(name)) continue;
      waiting.push_back(entry.path());
    }
  }
  std::sort(waiting.begin(), waiting.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  for (const fs::path& message : waiting) {
    FileIntoFolder(mailDirectory, FolderEntry(ReadWhole(message)));
    fs::rename(message, maildir / "cur" / SeenName(message.filename().string()));
  }
  return static_cast<int>(waiting.size());
}

std::vector<std::string> SplitMbox(std::string_view bytes) {
  std::vector<std::string> messages;
  bool afterEmpty = true;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t next = bytes.find('\n', i);
    next = next == std::string_view::npos ? bytes.size() : next + 1;
    std::string_view line = bytes.substr(i, next - i);
    i = next;
    const bool empty = line == "\n" || line == "\r\n";
    if (afterEmpty && line.starts_with("From ")) {
      // The empty line before the envelope separates; it is not the message's.
      if (!messages.empty()) {
        std::string& last = messages.back();
        if (last.ends_with("\r\n")) last.resize(last.size() - 2);
        else if (last.ends_with('\n')) last.pop_back();
      }
      messages.emplace_back();
    } else if (!messages.empty()) {
      const std::size_t quotes = line.find_first_not_of('>');
      if (quotes != 0 && quotes != std::string_view::npos && line.substr(quotes).starts_with("From ")) line.remove_prefix(1);
      messages.back() += line;
    }
    afterEmpty = empty;
  }
  return messages;
}

int FileMbox(const fs::path& mbox, const fs::path& mailDirectory) {
  const std::vector<std::string> messages = SplitMbox(ReadWhole(mbox));
  std::string entries;
  for (const std::string& message : messages) entries += FolderEntry(message);
  if (!entries.empty()) FileIntoFolder(mailDirectory, entries);
  return static_cast<int>(messages.size());
}
