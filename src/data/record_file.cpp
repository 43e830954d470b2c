/*
 * Reads and writes records by number, record n starting at byte (n - 1) * length. Reads never fail
 * for lying past the end but give zero bytes, while writes are held to the records there are and
 * the one after them.
 */
#include "data/record_file.h"

#include <cstring>

#include "pc/dos_error.h"

long RecordCountOf(std::int64_t bytes, std::size_t recordLength) {
  const auto length = static_cast<std::int64_t>(recordLength);
  std::int64_t count = bytes / length;
  const std::int64_t rest = bytes % length;
  // With a length of 100, 250 bytes count as 2 records and 350 as 4.
  if (2 * rest > length || (2 * rest == length && count % 2 == 1)) ++count;
  return static_cast<long>(count);
}

RecordFile::RecordFile(Disk& disk, std::string_view name, std::size_t recordLength, OpenFor use)
    : file_(use == OpenFor::Reading ? disk.OpenReadIfExists(name) : nullptr), length_(recordLength) {
  if (!file_) file_ = disk.OpenReadWrite(name);
}

long RecordFile::Count() { return RecordCountOf(file_->Size(), length_); }

std::string RecordFile::ReadBytes(long n) {
  std::string bytes(length_, '\0');
  ReadInto(n, bytes.data());
  return bytes;
}

void RecordFile::ReadInto(long n, char* buffer) {
  std::size_t got = 0;
  // A number below 1 reads nothing, so the whole buffer is zeroed below.
  if (n >= 1) got = file_->ReadAt(static_cast<std::int64_t>(n - 1) * static_cast<std::int64_t>(length_), buffer, length_);
  std::memset(buffer + got, 0, length_ - got);
}

void RecordFile::WriteBytes(long n, std::string_view bytes) {
  if (n < 1 || n > Count() + 1) throw DosError("Bad record number", file_->Name());
  std::string record(bytes.substr(0, std::min(bytes.size(), length_)));
  record.resize(length_, '\0');
  file_->WriteAt(static_cast<std::int64_t>(n - 1) * static_cast<std::int64_t>(length_), record);
}
