#include "mailimport/scan_passes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/submission_markers.h"
#include "mailimport/progress_screen.h"

namespace {
constexpr std::size_t kLongestMarker = kSubscriptionMarker.size();
static_assert(kSmallestScanBlock > 2 * kLongestMarker);

bool IsMarkerAt(std::string_view rest) {
  return rest.starts_with(kAdMarker) || rest.starts_with(kSubscriptionMarker) || rest.starts_with(kInformationMarker);
}

// The first marker that starts in [from, limit) of data[0, size), or limit.
std::size_t NextMarker(const char* data, std::size_t from, std::size_t limit, std::size_t size) {
  while (from < limit) {
    const void* hit = memmem(data + from, size - from, kMarkerStem.data(), kMarkerStem.size());
    if (hit == nullptr) return limit;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    if (at >= limit) return limit;
    if (IsMarkerAt(std::string_view(data + at, size - at))) return at;
    from = at + 1;
  }
  return limit;
}

// Every LF and every byte 26 becomes a CR, sixteen bytes at a time (the
// compiler's vector types, SSE2 on x86-64): the folder can hold hundreds of
// megabytes.
void LineEndsToCr(char* bytes, std::size_t count) {
  using Bytes16 = signed char __attribute__((vector_size(16)));
  const Bytes16 none{};
  const Bytes16 lf = none + '\n', eof = none + '\x1A', cr = none + '\r';
  std::size_t k = 0;
  for (; k + sizeof(Bytes16) <= count; k += sizeof(Bytes16)) {
    Bytes16 chunk;
    std::memcpy(&chunk, bytes + k, sizeof chunk);
    const Bytes16 ends = (chunk == lf) | (chunk == eof);  // all ones where it is one
    chunk = (chunk & ~ends) | (cr & ends);
    std::memcpy(bytes + k, &chunk, sizeof chunk);
  }
  for (; k < count; ++k) {
    if (bytes[k] == '\n' || bytes[k] == '\x1A') bytes[k] = '\r';
  }
}

// Streams the lines of a file with CR line ends and writes out those that hold
// a marker. Only the current block is in memory; a kept line that began in an
// earlier block is read back from the file.
class LineSelector {
 public:
  LineSelector(DiskFile& in, DiskFile& out, std::size_t blockSize)
      : in_(in), out_(out), blockSize_(std::max(blockSize, kSmallestScanBlock)) {}

  void Run() {
    const std::int64_t size = in_.Size();
    std::string block(blockSize_, '\0');
    while (base_ < size) {
      const std::size_t got = in_.ReadAt(base_, block.data(), block.size());
      if (got == 0) break;
      // A marker that starts near the end of the block is judged in the next
      // one, which starts where this one stops counting.
      std::size_t limit = got;
      if (base_ + static_cast<std::int64_t>(got) < size && got > kLongestMarker) limit = got - (kLongestMarker - 1);
      Scan(block.data(), limit, got);
      base_ += static_cast<std::int64_t>(limit);
    }
    if (marked_) Keep(lineStart_, base_, nullptr);
  }

 private:
  void Scan(const char* data, std::size_t limit, std::size_t size) {
    std::size_t i = 0;
    while (i < limit) {
      const std::size_t marker = NextMarker(data, i, limit, size);
      if (marked_) {
        const void* cr = std::memchr(data + i, '\r', marker - i);
        if (cr != nullptr) {
          const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
          Keep(lineStart_, base_ + static_cast<std::int64_t>(end), data);
          marked_ = false;
          lineStart_ = base_ + static_cast<std::int64_t>(end) + 1;
          i = end + 1;
        }
      }
      if (!marked_ && i < marker) {
        const void* cr = memrchr(data + i, '\r', marker - i);
        if (cr != nullptr) lineStart_ = base_ + (static_cast<const char*>(cr) - data) + 1;
      }
      if (marker >= limit) return;
      marked_ = true;
      i = marker + 1;
    }
  }

  // Writes bytes [from, to) of the input as one line. `data` is the current
  // block (starting at base_), or null when the line must be read back whole.
  void Keep(std::int64_t from, std::int64_t to, const char* data) {
    // The LF that follows a CR belongs to that line end.
    if (from > 0 && from < to && ByteAt(from, data) == '\n') ++from;
    std::string piece;
    for (std::int64_t at = from; at < to;) {
      const std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(to - at, blockSize_));
      if (data != nullptr && at >= base_) {
        out_.Append(std::string_view(data + (at - base_), count));
      } else {
        piece.resize(count);
        piece.resize(in_.ReadAt(at, piece.data(), count));
        if (piece.empty()) break;
        out_.Append(piece);
      }
      at += static_cast<std::int64_t>(count);
    }
    out_.Append("\r\n");
  }

  char ByteAt(std::int64_t at, const char* data) {
    if (data != nullptr && at >= base_) return data[at - base_];
    char byte = 0;
    in_.ReadAt(at, &byte, 1);
    return byte;
  }

  DiskFile& in_;
  DiskFile& out_;
  std::size_t blockSize_;
  std::int64_t base_ = 0;
  std::int64_t lineStart_ = 0;
  bool marked_ = false;
};
}  // namespace

void CopyFolderToPass1(Pc& pc, std::string_view messageFile, std::int64_t size, ProgressBar& bar,
                       std::size_t blockSize) {
  auto in = pc.disk.OpenRead(messageFile);
  auto out = pc.disk.OpenAppend(kPass1);
  std::string block(std::max(blockSize, kSmallestScanBlock), '\0');
  bool copying = false;
  for (std::int64_t position = 0; position < size;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(size - position, block.size()));
    const std::size_t got = in->ReadAt(position, block.data(), want);
    if (got == 0) break;
    std::size_t from = got;
    if (!copying) {
      if (const void* open = std::memchr(block.data(), '<', got)) {
        copying = true;
        from = static_cast<std::size_t>(static_cast<const char*>(open) - block.data());
        out->Append("\n\r\n");
      }
    } else {
      from = 0;
    }
    LineEndsToCr(block.data() + from, got - from);
    if (from < got) out->Append(std::string_view(block.data() + from, got - from));
    position += static_cast<std::int64_t>(got);
    bar.Advance(pc, position);
  }
  out->Close();
  in->Close();
}

void SelectSubmissionLines(Disk& disk, std::string_view from, std::string_view to, std::size_t blockSize) {
  auto in = disk.OpenRead(from);
  auto out = disk.OpenAppend(to);
  LineSelector(*in, *out, blockSize).Run();
  out->Close();
  in->Close();
}
