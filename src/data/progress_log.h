#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/disk.h"

// A write-ahead log of work done in steps that must each happen once (records
// appended, messages queued): every step is appended and fsynced before the
// work goes on, so that a run interrupted anywhere resumes after its last
// logged step.
// An entry is one line of words separated by blanks.
class ProgressLog {
 public:
  // Opens the log, creating it when missing (and fsyncing its directory so
  // the new name is durable). A torn last line from a crash is truncated.
  ProgressLog(Disk& disk, std::string name);
  // The words of the first and of the last entry; none in a new log.
  const std::vector<std::string>& First() const { return first_; }
  const std::vector<std::string>& Last() const { return last_; }
  // Appends the entry; it is fsynced when this returns.
  void Note(const std::vector<std::string>& words);
  // Deletes the log: the work is done.
  void Finish();

 private:
  // The first entry of a log whose first `whole` bytes are complete lines.
  std::vector<std::string> FirstEntry(std::int64_t whole) const;

  Disk& disk_;
  std::string name_;
  std::unique_ptr<DiskFile> file_;
  std::vector<std::string> first_;
  std::vector<std::string> last_;
};

// The words of a line, split at blanks.
std::vector<std::string> Words(std::string_view line);

// Any text as one word of an entry, and back: "%", blanks and control bytes
// are written "%XX", so that a path with blanks stays one word.
std::string AsWord(std::string_view text);
std::string FromWord(std::string_view word);
