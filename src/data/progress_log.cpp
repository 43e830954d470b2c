/*
 * Keeps a file of entries, one line of words each, from which a restarted run learns the first and
 * last entry noted. The constructor reads those back and cuts off a torn end, Note adds an entry
 * and syncs it, and Finish removes the file. Words that may hold blanks or control bytes go
 * through AsWord before Note and FromWord after reading.
 */
#include "data/progress_log.h"

#include <algorithm>

namespace {
constexpr std::int64_t kTailWindow = 4096;

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += word;
  }
  return line;
}

constexpr std::string_view kHexDigits = "0123456789ABCDEF";
}  // namespace

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string_view::npos) {
    // The last word has no blank behind it; min then turns npos into the line's end.
    const std::size_t end = std::min(line.find(' ', at), line.size());
    words.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// Escapes blanks, control bytes, DEL and the percent sign itself, so "A B%" becomes "A%20B%25" and
// splits as one word.
std::string AsWord(std::string_view text) {
  std::string word;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > ' ' && byte != 0x7F && c != '%') {
      word += c;
      continue;
    }
    word += '%';
    word += kHexDigits[byte >> 4];
    word += kHexDigits[byte & 0xF];
  }
  return word;
}

std::string FromWord(std::string_view word) {
  std::string text;
  for (std::size_t at = 0; at < word.size(); ++at) {
    // A percent sign without two uppercase hex digits behind it is kept as an ordinary character.
    const bool escaped = word[at] == '%' && at + 2 < word.size();
    const std::size_t high = escaped ? kHexDigits.find(word[at + 1]) : std::string_view::npos;
    const std::size_t low = high != std::string_view::npos ? kHexDigits.find(word[at + 2]) : std::string_view::npos;
    if (low == std::string_view::npos) {
      text += word[at];
      continue;
    }
    text += static_cast<char>(high << 4 | low);
    at += 2;
  }
  return text;
}

ProgressLog::ProgressLog(Disk& disk, std::string name) : disk_(disk), name_(std::move(name)) {
  const bool existed = disk_.Exists(name_);
  file_ = disk_.OpenReadWrite(name_);
  if (!existed) {
    disk_.SyncDirectoryOf(name_);
    return;
  }
  // Entries are short: the last one is within the file's tail, unless the
  // tail is all torn bytes or one long line; then the window doubles.
  const std::int64_t size = file_->Size();
  for (std::int64_t window = kTailWindow;; window *= 2) {
    const std::int64_t from = std::max<std::int64_t>(0, size - window);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    tail.resize(file_->ReadAt(from, tail.data(), tail.size()));
    const std::size_t end = tail.rfind("\r\n");
    // `end` closes the last complete entry and `before` the one ahead of it. The test for 0 keeps
    // end - 1 from wrapping around.
    const std::size_t before = end == std::string::npos || end == 0 ? std::string::npos : tail.rfind("\r\n", end - 1);
    // The last entry's start is not in the window yet, so a larger one is read, at most back to
    // the file's start.
    if (before == std::string::npos && from > 0) continue;
    const std::int64_t whole = end == std::string::npos ? 0 : from + static_cast<std::int64_t>(end) + 2;
    // In "a 1", "b 2" and a torn "c", 10 of 11 bytes are whole. Dropping the "c" lets the next
    // entry start on its own line.
    if (whole < size) file_->Truncate(whole);
    if (end != std::string::npos) {
      const std::size_t first = before == std::string::npos ? 0 : before + 2;
      last_ = Words(std::string_view(tail).substr(first, end - first));
      first_ = before == std::string::npos ? last_ : FirstEntry(whole);
    }
    return;
  }
}

std::vector<std::string> ProgressLog::FirstEntry(std::int64_t whole) const {
  for (std::int64_t window = kTailWindow;; window *= 2) {
    std::string head(static_cast<std::size_t>(std::min(window, whole)), '\0');
    head.resize(file_->ReadAt(0, head.data(), head.size()));
    const std::size_t end = head.find("\r\n");
    // `whole` ends just behind a line end, so the search succeeds at the latest when the window
    // covers it.
    if (end != std::string::npos || static_cast<std::int64_t>(head.size()) >= whole) return Words(head.substr(0, end));
  }
}

void ProgressLog::Note(const std::vector<std::string>& words) {
  // The line end goes out last in the same append, marking the entry complete. The members change
  // only after the sync, so they never run ahead of the disk.
  file_->Append(Joined(words) + "\r\n");
  file_->Sync();
  if (first_.empty()) first_ = words;
  last_ = words;
}

void ProgressLog::Finish() {
  file_->Close();
  disk_.Delete(name_);
  // Makes the deletion durable, so that a finished log does not reappear after a crash and look
  // like interrupted work.
  disk_.SyncDirectoryOf(name_);
}
