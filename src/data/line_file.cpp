#include "data/line_file.h"

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

LineReader::LineReader(Disk& disk, std::string_view name) : file_(disk.OpenRead(name)) {}

bool LineReader::Fill() {
  buffer_.erase(0, position_);
  position_ = 0;
  const std::size_t had = buffer_.size();
  buffer_.resize(had + kChunk);
  const std::size_t got = file_->ReadAt(offset_, buffer_.data() + had, kChunk);
  buffer_.resize(had + got);
  offset_ += static_cast<std::int64_t>(got);
  return got > 0;
}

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
    if (position_ >= buffer_.size()) Fill();
    if (position_ < buffer_.size() && buffer_[position_] == '\n') ++position_;
    return true;
  }
}

LineWriter::LineWriter(Disk& disk, std::string_view name) : file_(disk.OpenAppend(name)) {}

void LineWriter::Write(std::string_view line) {
  std::string bytes(line);
  bytes += "\r\n";
  file_->Append(bytes);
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

std::vector<std::string> ReadLines(Disk& disk, std::string_view name) {
  std::vector<std::string> lines;
  if (!disk.Exists(name)) return lines;
  LineReader reader(disk, name);
  std::string line;
  while (reader.Next(line)) lines.push_back(line);
  return lines;
}
