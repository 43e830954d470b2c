/*
 * Formats deleted ads as text blocks and appends them to the archive through one open file. Commit
 * syncs and closes that file, so it comes once, after the last Add.
 */
#include "maintenance/archive_log.h"

#include "data/numbers.h"

std::string ArchiveBlock(const CustomerRecord& record) {
  using R = CustomerRecord;
  const std::string lines[] = {
      std::string(76, '-'),
      "Name : " + record.Text(R::AdName),
      "Email : " + record.Text(R::Email),
      "Address :" + record.Text(R::Address),
      "City :" + record.Text(R::City),
      "State :" + record.Text(R::State),
      "Zip :" + record.Text(R::Zip),
      "Phone :" + record.Text(R::Phone),
      "Category :" + record.Text(R::Category),
      "Julian Date Deleted :" + NumberText(record.Int32(R::Entered)),
  };
  std::string block;
  for (const std::string& line : lines) block += line + "\r\n";
  return block;
}

ArchiveLogWriter::ArchiveLogWriter(Disk& disk) : file_(disk.OpenAppend(kArchiveLog)) {
  // A run cut short while appending can leave a torn last line; the next
  // block starts on a line of its own.
  const std::int64_t size = file_->Size();
  if (size == 0) return;
  char last = 0;
  // The last byte alone tells how the file ends: after CR only the LF is missing, after LF nothing
  // is, and after any other byte both are added. An empty file has no last byte and is left before
  // this read.
  file_->ReadAt(size - 1, &last, 1);
  if (last == '\r') {
    file_->Append("\n");
  } else if (last != '\n') {
    file_->Append("\r\n");
  }
}

void ArchiveLogWriter::Add(const CustomerRecord& record) { file_->Append(ArchiveBlock(record)); }

void ArchiveLogWriter::Commit() {
  file_->Sync();
  file_->Close();
}
