#include "mailbridge/folder_filing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "data/mail_client_files.h"
#include "mailbridge/folder_entry.h"
#include "mailbridge/line_splitter.h"
#include "mailbridge/spool_file.h"
#include "pc/disk.h"

namespace fs = std::filesystem;

namespace {
[[noreturn]] void Fail(const fs::path& path) { throw std::system_error(errno, std::generic_category(), path.string()); }

void TouchFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail(path);
  ::close(fd);
}

// A file opened for reading, closed when the guard goes.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) Fail(path);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile() { ::close(fd_); }
  int Fd() const { return fd_; }

 private:
  const int fd_;
};

bool Seen(const std::string& name) {
  const auto info = name.find(":2,");
  return info != std::string::npos && name.find('S', info + 3) != std::string::npos;
}

// Reads `fd` to its end in pieces; throws naming `what`.
void ReadAll(int fd, const fs::path& what, const std::function<void(std::string_view)>& piece) {
  std::vector<char> buffer(65536);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n == 0) return;
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(what);
    }
    piece(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
}

// Appends what `write` produces to the folder, all or nothing.
void AppendToFolder(const fs::path& mailDirectory, const std::function<void(int fd, const fs::path& file)>& write) {
  const FileLock lock = LockExclusive(mailDirectory);
  TouchFile(mailDirectory / kFolderIndexFile);
  const fs::path messages = mailDirectory / kFolderMessageFile;
  const int fd = ::open(messages.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail(messages);
  struct stat before {};
  try {
    if (::fstat(fd, &before) != 0) Fail(messages);
    write(fd, messages);
    if (::fsync(fd) != 0) Fail(messages);
  } catch (...) {
    if (::ftruncate(fd, before.st_size) == 0) ::fsync(fd);
    ::close(fd);
    throw;
  }
  ::close(fd);
}

void FileSpooled(const fs::path& mailDirectory, SpoolFile& entries) {
  const int source = entries.Rewind();
  AppendToFolder(mailDirectory, [&](int fd, const fs::path& file) {
    ReadAll(source, mailDirectory, [&](std::string_view piece) { WriteAll(fd, piece, file); });
  });
}

// Adds the message's entry to `entries`; false when it carries no submission.
bool AddEntry(int messageFd, SpoolFile& entries) {
  return WriteFolderEntry(MimeMessage::OfFile(messageFd), [&](std::string_view bytes) { entries.Write(bytes); });
}
}  // namespace

void FileIntoFolder(const fs::path& mailDirectory, std::string_view entries) {
  AppendToFolder(mailDirectory, [&](int fd, const fs::path& file) { WriteAll(fd, entries, file); });
}

bool FileMessageFile(int fd, const fs::path& mailDirectory) {
  SpoolFile entries(mailDirectory);
  if (!AddEntry(fd, entries)) return false;
  FileSpooled(mailDirectory, entries);
  return true;
}

bool FileMessageStream(int fd, const fs::path& mailDirectory) {
  SpoolFile message(mailDirectory);
  ReadAll(fd, "standard input", [&](std::string_view piece) { message.Write(piece); });
  return FileMessageFile(message.Rewind(), mailDirectory);
}

long FileHeldSubmissions(const fs::path& held, const fs::path& mailDirectory) {
  long lines = 0;
  {
    const ReadOnlyFile source(held);
    AppendToFolder(mailDirectory, [&](int fd, const fs::path& file) {
      WriteAll(fd, std::string(kFiledMarkLine) + "\r\nSubject: held submissions filed again\r\n\r\n", file);
      ReadAll(source.Fd(), held, [&](std::string_view piece) {
        lines += static_cast<long>(std::count(piece.begin(), piece.end(), '\n'));
        WriteAll(fd, piece, file);
      });
      WriteAll(fd, "\x1A", file);
    });
  }
  fs::rename(held, held.string() + ".filed");
  return lines;
}

std::string SeenName(const std::string& name) {
  const auto info = name.find(":2,");
  std::string flags = info == std::string::npos ? "" : name.substr(info + 3);
  if (flags.find('S') == std::string::npos) flags += 'S';
  std::sort(flags.begin(), flags.end());
  return name.substr(0, info) + ":2," + flags;
}

FilingCount FileMaildir(const fs::path& maildir, const fs::path& mailDirectory) {
  FilingCount count;
  std::vector<fs::path> waiting;
  for (const char* sub : {"new", "cur"}) {
    for (const auto& entry : fs::directory_iterator(maildir / sub)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with('.') || !entry.is_regular_file()) continue;
      if (Seen(name)) {
        ++count.seen;
      } else {
        waiting.push_back(entry.path());
      }
    }
  }
  std::sort(waiting.begin(), waiting.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  for (const fs::path& message : waiting) {
    const bool filed = FileMessageFile(ReadOnlyFile(message).Fd(), mailDirectory);
    ++(filed ? count.filed : count.withoutSubmission);
    fs::rename(message, maildir / "cur" / SeenName(message.filename().string()));
  }
  return count;
}

void MboxSplitter::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::size_t taken = end == std::string_view::npos ? bytes.size() : end + 1;
    line_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    // A line without its end yet waits, unless it grew too long to be an
    // envelope or an empty line.
    if (end != std::string_view::npos || line_.size() >= kLongestLine) {
      Line(line_);
      line_.clear();
    }
  }
}

void MboxSplitter::Finish() {
  if (!line_.empty()) Line(line_);
  line_.clear();
  if (inMessage_) messageEnd_();
  inMessage_ = false;
}

void MboxSplitter::Line(std::string_view line) {
  const bool empty = line == "\n" || line == "\r\n";
  const bool envelope = afterEmpty_ && line.starts_with("From ");
  afterEmpty_ = empty;
  if (envelope) {
    // The empty line before the envelope separates; it is not the message's.
    heldEmptyLine_.clear();
    if (inMessage_) messageEnd_();
    inMessage_ = true;
    return;
  }
  if (!inMessage_) return;
  if (!heldEmptyLine_.empty()) {
    bytes_(heldEmptyLine_);
    heldEmptyLine_.clear();
  }
  if (empty) {
    heldEmptyLine_ = line;
    return;
  }
  const std::size_t quotes = line.find_first_not_of('>');
  if (quotes != 0 && quotes != std::string_view::npos && line.substr(quotes).starts_with("From ")) line.remove_prefix(1);
  bytes_(line);
}

FilingCount FileMbox(const fs::path& mbox, const fs::path& mailDirectory) {
  const ReadOnlyFile source(mbox);
  FilingCount count;
  SpoolFile message(mailDirectory);
  SpoolFile entries(mailDirectory);
  MboxSplitter splitter([&](std::string_view bytes) { message.Write(bytes); },
                        [&] {
                          ++(AddEntry(message.Rewind(), entries) ? count.filed : count.withoutSubmission);
                          message.Clear();
                        });
  ReadAll(source.Fd(), mbox, [&](std::string_view piece) { splitter.Feed(piece); });
  splitter.Finish();
  if (!entries.Empty()) FileSpooled(mailDirectory, entries);
  return count;
}
