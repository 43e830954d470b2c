#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/disk.h"

// Text files of lines. A line ends at CR; an LF directly after the CR belongs
// to the line end. Lines are written with CR LF.

class LineReader {
 public:
  LineReader(Disk& disk, std::string_view name);  // the file must exist
  explicit LineReader(std::unique_ptr<DiskFile> file);
  // The next line; false at the end of the file.
  bool Next(std::string& line);

 private:
  bool Fill();
  std::unique_ptr<DiskFile> file_;
  std::string buffer_;
  std::size_t position_ = 0;
  std::int64_t offset_ = 0;
};

class LineWriter {
 public:
  // Appends to the file, creating it when missing.
  LineWriter(Disk& disk, std::string_view name);
  void Write(std::string_view line);  // the line and CR LF
  void WriteRaw(std::string_view bytes);
  // Appends the whole of `source` in one operation (DiskFile::AppendCopyOf).
  void WriteCopyOf(DiskFile& source) { file_->AppendCopyOf(source); }
  // Flushes and fsyncs what was written.
  void Sync() { file_->Sync(); }
  void Close() { file_->Close(); }

 private:
  std::unique_ptr<DiskFile> file_;
};

void AppendLine(Disk& disk, std::string_view name, std::string_view line);
void AppendLines(Disk& disk, std::string_view name, const std::vector<std::string>& lines);
// Every line of a file; a missing file has none.
std::vector<std::string> ReadLines(Disk& disk, std::string_view name);
// The same, or nothing when the file is not there.
std::optional<std::vector<std::string>> ReadLinesIfExists(Disk& disk, std::string_view name);
