#include "mailbridge/folder_filing.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "data/mail_client_files.h"
#include "mailbridge/folder_entry.h"
#include "mailbridge/mbox_splitter.h"
#include "pc/dos_error.h"

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kPiece = std::size_t{64} << 10;

std::string In(const fs::path& directory, std::string_view name) {
  return (directory / name).string();
}

bool Seen(const std::string& name) {
  const auto info = name.find(":2,");
  // Only the flags after ":2," count: an "S" earlier in the name does not make a message seen.
  return info != std::string::npos && name.find('S', info + 3) != std::string::npos;
}

// Reads the file to its end in pieces.
void ReadAll(DiskFile& file, const std::function<void(std::string_view)>& piece) {
  std::string buffer(kPiece, '\0');
  for (std::int64_t at = 0;;) {
    const std::size_t got = file.ReadAt(at, buffer.data(), buffer.size());
    if (got == 0) return;
    piece(std::string_view(buffer.data(), got));
    at += static_cast<std::int64_t>(got);
  }
}

// Where the folder's last whole message ends: behind its byte 26, or behind
// the folder's first line when no message is there.
std::int64_t EndOfLastMessage(DiskFile& messages) {
  std::string block(kPiece, '\0');
  for (std::int64_t end = messages.Size(); end > 0;) {
    const std::int64_t start = std::max<std::int64_t>(0, end - static_cast<std::int64_t>(kPiece));
    const std::size_t got = messages.ReadAt(start, block.data(), static_cast<std::size_t>(end - start));
    const std::size_t last = std::string_view(block.data(), got).rfind(kFolderMessageEnd);
    if (last != std::string_view::npos) return start + static_cast<std::int64_t>(last) + 1;
    end = start;
  }
  const std::size_t header = kFolderNameField + 2;
  std::string first(header, '\0');
  first.resize(messages.ReadAt(0, first.data(), header));
  return first.size() == header && first.starts_with(kFolderName) && first.ends_with("\r\n") ? header : 0;
}

// A crash mid-append leaves a partial message after the last complete one;
// it is truncated so that the next message does not run into it.
void CutUnfinishedMessage(DiskFile& messages) {
  const std::int64_t size = messages.Size();
  char last = kFolderMessageEnd;
  if (size == 0 || (messages.ReadAt(size - 1, &last, 1) == 1 && last == kFolderMessageEnd)) return;
  const std::int64_t end = EndOfLastMessage(messages);
  if (end == size) return;
  messages.Truncate(end);
  messages.Sync();
}

// Appends what `write` produces to the folder, all or nothing.
void AppendToFolder(Disk& disk, const fs::path& mailDirectory, const std::function<void(DiskFile& folder)>& write) {
  const FileLock lock = disk.LockExclusive(mailDirectory.string());
  const std::string index = In(mailDirectory, kFolderIndexFile);
  const std::string messageFile = In(mailDirectory, kFolderMessageFile);
  const bool made = !disk.Exists(index) || !disk.Exists(messageFile);
  disk.OpenAppend(index)->Close();
  const auto messages = disk.OpenAppend(messageFile);
  CutUnfinishedMessage(*messages);
  const std::int64_t before = messages->Size();
  try {
    write(*messages);
    messages->Sync();
    // A folder created here: fsync its directory so the new names are durable.
    if (made) disk.SyncDirectoryOf(messageFile);
  } catch (...) {
    // Roll back by truncating to the old size, as far as the disk still
    // accepts writes.
    try {
      messages->Truncate(before);
      messages->Sync();
    } catch (...) {
    }
    throw;
  }
  // Already fsynced: a failing close loses nothing, so its error is ignored.
  try {
    messages->Close();
  } catch (const MachineStopped&) {
    throw;
  } catch (const DosError&) {
  }
}

// Where a message or the entries made of it wait, so that a large message
// is never held in memory.
std::unique_ptr<DiskFile> Spool(Disk& disk, const fs::path& mailDirectory) {
  return disk.CreateUnnamed(mailDirectory.string());
}

// The entries go in as one operation: a kill leaves them whole or not there.
void FileSpooled(Disk& disk, const fs::path& mailDirectory, DiskFile& entries) {
  AppendToFolder(disk, mailDirectory, [&](DiskFile& folder) { folder.AppendCopyOf(entries); });
}

// Adds the entry of the message in `message` to `entries`; false when it
// carries no submission.
bool AddEntry(DiskFile& message, DiskFile& entries) {
  return WriteFolderEntry(MimeMessage::OfFile(message), [&](std::string_view bytes) { entries.Append(bytes); });
}

bool FileMessageFile(Disk& disk, DiskFile& message, const fs::path& mailDirectory) {
  const auto entries = Spool(disk, mailDirectory);
  if (!AddEntry(message, *entries)) return false;
  FileSpooled(disk, mailDirectory, *entries);
  return true;
}

// Standard input, a pipe: no file of the disk.
void ReadStream(int fd, const std::function<void(std::string_view)>& piece) {
  std::vector<char> buffer(kPiece);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n == 0) return;
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowDosError(errno, "standard input");
    }
    piece(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
}

// Files the message read from `fd` to its end (a pipe will do). False when
// it carries no submission and nothing was filed.
bool FileMessageStream(Disk& disk, int fd, const fs::path& mailDirectory) {
  const auto message = Spool(disk, mailDirectory);
  ReadStream(fd, [&](std::string_view piece) { message->Append(piece); });
  return FileMessageFile(disk, *message, mailDirectory);
}
}  // namespace

void FileIntoFolder(Disk& disk, const fs::path& mailDirectory, std::string_view entries) {
  AppendToFolder(disk, mailDirectory, [&](DiskFile& folder) { folder.Append(entries); });
}

int DeliverFromPipe(Disk& disk, int fd, const fs::path& mailDirectory, MailLog& log) {
  try {
    const bool filed = FileMessageStream(disk, fd, mailDirectory);
    log.Line(filed ? MailLog::Level::kDone : MailLog::Level::kProblem,
             filed ? "filed a message into " + Printable(mailDirectory.string())
                   : "the message carries no submission; not filed");
    return 0;
  } catch (const std::exception& error) {
    log.Line(MailLog::Level::kProblem, error.what());
    return kTryAgainLater;
  }
}

long FileHeldSubmissions(Disk& disk, const fs::path& held, const fs::path& mailDirectory) {
  long lines = 0;
  const auto entry = Spool(disk, mailDirectory);
  entry->Append(BridgeFiledMarkLine() + "\r\nSubject: held submissions filed again\r\n\r\n");
  ReadAll(*disk.OpenRead(held.string()), [&](std::string_view piece) {
    lines += static_cast<long>(std::count(piece.begin(), piece.end(), '\n'));
    entry->Append(piece);
  });
  entry->Append(std::string_view(&kFolderMessageEnd, 1));
  FileSpooled(disk, mailDirectory, *entry);
  disk.Rename(held.string(), held.string() + ".filed");
  return lines;
}

std::string SeenName(const std::string& name) {
  const auto info = name.find(":2,");
  std::string flags = info == std::string::npos ? "" : name.substr(info + 3);
  if (flags.find('S') == std::string::npos) flags += 'S';
  // Maildir flags stand in ASCII order: "1.host:2,RF" becomes "1.host:2,FRS", and a bare "1.host"
  // becomes "1.host:2,S".
  std::sort(flags.begin(), flags.end());
  return name.substr(0, info) + ":2," + flags;
}

FilingCount FileMaildir(Disk& disk, const fs::path& maildir, const fs::path& mailDirectory) {
  FilingCount count;
  std::vector<fs::path> waiting;
  for (const char* sub : {"new", "cur"}) {
    const std::string directory = (maildir / sub).string();
    if (!disk.DirectoryExists(directory)) ThrowDosError(ENOENT, directory, true);
    for (const std::string& name : disk.ListFiles(directory)) {
      if (name.starts_with('.')) continue;
      if (Seen(name)) {
        ++count.seen;
      } else {
        waiting.push_back(maildir / sub / name);
      }
    }
  }
  std::sort(waiting.begin(), waiting.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  for (const fs::path& path : waiting) {
    const bool filed = FileMessageFile(disk, *disk.OpenRead(path.string()), mailDirectory);
    ++(filed ? count.filed : count.withoutSubmission);
    disk.Rename(path.string(), In(maildir / "cur", SeenName(path.filename().string())));
  }
  return count;
}

FilingCount FileMbox(Disk& disk, const fs::path& mbox, const fs::path& mailDirectory) {
  const auto source = disk.OpenRead(mbox.string());
  FilingCount count;
  const auto message = Spool(disk, mailDirectory);
  const auto entries = Spool(disk, mailDirectory);
  MboxSplitter splitter([&](std::string_view bytes) { message->Append(bytes); },
                        [&] {
                          ++(AddEntry(*message, *entries) ? count.filed : count.withoutSubmission);
                          message->Truncate(0);
                        });
  ReadAll(*source, [&](std::string_view piece) { splitter.Feed(piece); });
  splitter.Finish();
  if (entries->Size() > 0) FileSpooled(disk, mailDirectory, *entries);
  return count;
}
