#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "data/text_rules.h"
#include "pc/disk.h"

// A fixed-width field of a record: bytes, not text with meaning.
struct Field {
  std::size_t offset;
  std::size_t width;
};

template <std::size_t L>
struct FixedRecord {
  static constexpr std::size_t kLength = L;
  // A record never written holds zero bytes.
  std::array<char, L> bytes{};

  // All `width` characters, padding included.
  std::string Text(Field field) const { return std::string(bytes.data() + field.offset, field.width); }
  // Stores `value` cut or blank-padded to the field's width.
  void SetText(Field field, std::string_view value) {
    const std::string fitted = Fit(value, field.width);
    std::memcpy(bytes.data() + field.offset, fitted.data(), field.width);
  }
  std::string Trimmed(Field field) const { return TrimRight(Text(field)); }
  std::string UpperTrimmedText(Field field) const { return UpperTrimmed(Text(field)); }
  // A 32-bit signed integer, least significant byte first.
  std::int32_t Int32(Field field) const {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[field.offset + i]);
    return static_cast<std::int32_t>(value);
  }
  void SetInt32(Field field, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
      bytes[field.offset + i] = static_cast<char>(bits & 0xFF);
      bits >>= 8;
    }
  }
  std::string_view View() const { return std::string_view(bytes.data(), L); }
};

// True when the fields lie end to end from offset 0 and cover exactly `length`.
template <std::size_t N>
constexpr bool CoversExactly(const std::array<Field, N>& fields, std::size_t length) {
  std::size_t next = 0;
  for (const Field& field : fields) {
    if (field.offset != next) return false;
    next += field.width;
  }
  return next == length;
}

// What a record file is opened for. A file that is only read is opened for
// reading, so that a read-only settings or data file can still be read.
enum class OpenFor { Writing, Reading };

// Records laid end to end, numbered from 1. Opening a missing file creates
// it empty, whatever it is opened for.
class RecordFile {
 public:
  RecordFile(Disk& disk, std::string_view name, std::size_t recordLength, OpenFor use = OpenFor::Writing);

  // length / L rounded to the nearest whole number, an exact half to even.
  long Count();
  // Record n; bytes past the end of the file read as zero bytes.
  std::string ReadBytes(long n);
  // The same into `buffer`, which holds RecordLength() bytes.
  void ReadInto(long n, char* buffer);
  // Record n, for n from 1 to count + 1.
  void WriteBytes(long n, std::string_view bytes);

  template <typename Record>
  Record ReadAs(long n) {
    Record record;
    if (Record::kLength == length_) {
      ReadInto(n, record.bytes.data());
    } else {
      const std::string bytes = ReadBytes(n);
      std::memcpy(record.bytes.data(), bytes.data(), std::min(bytes.size(), Record::kLength));
    }
    return record;
  }
  template <std::size_t L>
  void Write(long n, const FixedRecord<L>& record) {
    WriteBytes(n, record.View());
  }

  // Flushes and fsyncs what was written.
  void Sync() { file_->Sync(); }
  void Close() { file_->Close(); }
  std::int64_t LengthInBytes() { return file_->Size(); }
  std::size_t RecordLength() const { return length_; }

 private:
  std::unique_ptr<DiskFile> file_;
  std::size_t length_;
};

// Record count of a length in bytes by the rounding rule.
long RecordCountOf(std::int64_t bytes, std::size_t recordLength);
