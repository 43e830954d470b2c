/*
 * Reads and writes text files line by line. LineReader takes the file in chunks: Fill appends to a
 * buffer that Next consumes, with position_ marking the next unread byte of the buffer and offset_
 * that of the file. The free functions wrap a reader or writer for a single call.
 */
#include "data/line_file.h"

#include <algorithm>

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

LineReader::LineReader(Disk& disk, std::string_view name) : file_(disk.OpenRead(name)) {}

LineReader::LineReader(std::unique_ptr<DiskFile> file) : file_(std::move(file)) {}

bool LineReader::Fill() {
  // Drops the bytes already handed out, so the buffer does not grow with the file.
  buffer_.erase(0, position_);
  position_ = 0;
  // No more room than the rest of the file needs: most files are short.
  const std::int64_t left = file_->Size() - offset_;
  if (left <= 0) return false;
  const std::size_t chunk = static_cast<std::size_t>(std::min<std::int64_t>(left, kChunk));
  const std::size_t had = buffer_.size();
  buffer_.resize(had + chunk);
  const std::size_t got = file_->ReadAt(offset_, buffer_.data() + had, chunk);
  // A short read leaves unused room at the end, which must not be taken for text.
  buffer_.resize(had + got);
  offset_ += static_cast<std::int64_t>(got);
  return got > 0;
}

// Returns false when nothing is left. A last line without a CR still counts: "A", CR, LF, "B"
// gives A, then B, then false. A lone CR ends a line too, while a lone LF stays in the text.
bool LineReader::Next(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (position_ >= buffer_.size() && !Fill()) return any;
    const std::size_t cr = buffer_.find('\r', position_);
    if (cr == std::string::npos) {
      line.append(buffer_, position_, std::string::npos);
      position_ = buffer_.size();
      any = any || !line.empty();
      continue;
    }
    line.append(buffer_, position_, cr - position_);
    position_ = cr + 1;
    // The CR can be the last byte of a chunk; without this refill the LF would start the next
    // line.
    if (position_ >= buffer_.size()) Fill();
    if (position_ < buffer_.size() && buffer_[position_] == '\n') ++position_;
    return true;
  }
}

LineWriter::LineWriter(Disk& disk, std::string_view name) : file_(disk.OpenAppend(name)) {}

void LineWriter::Write(std::string_view line) {
  file_->Append(line);
  file_->Append("\r\n");
}

void LineWriter::WriteRaw(std::string_view bytes) { file_->Append(bytes); }

void AppendLine(Disk& disk, std::string_view name, std::string_view line) {
  LineWriter writer(disk, name);
  writer.Write(line);
  writer.Close();
}

void AppendLines(Disk& disk, std::string_view name, const std::vector<std::string>& lines) {
  LineWriter writer(disk, name);
  for (const std::string& line : lines) writer.Write(line);
  writer.Close();
}

// A missing file gives nullopt, an empty one an empty list.
std::optional<std::vector<std::string>> ReadLinesIfExists(Disk& disk, std::string_view name) {
  auto file = disk.OpenReadIfExists(name);
  if (!file) return std::nullopt;
  std::vector<std::string> lines;
  LineReader reader(std::move(file));
  std::string line;
  while (reader.Next(line)) lines.push_back(line);
  return lines;
}

// Makes a missing file look like an empty one, for callers that need no difference.
std::vector<std::string> ReadLines(Disk& disk, std::string_view name) {
  return ReadLinesIfExists(disk, name).value_or(std::vector<std::string>{});
}
