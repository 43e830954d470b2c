#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "pc/disk.h"

// A mail message as GMime reads it. Its source (a file or bytes in memory)
// must be able to seek: the parts' content stays there and is decoded as it
// is read, so that a large message costs no more memory than a small one.
// GMime holds the header whole, so a header line longer than
// kLongestHeaderLine is cut short, and a header longer than kLongestHeader
// bytes or kMostHeaderLines lines is cut there (the lines after it go): the
// message is read, and filed, with the header so cut.
inline constexpr std::size_t kLongestHeader = std::size_t{1} << 20;
inline constexpr std::size_t kLongestHeaderLine = std::size_t{64} << 10;
inline constexpr std::size_t kMostHeaderLines = 4096;

// How a part's text is laid out: plain lines, format=flowed (RFC 3676, with
// or without delsp=yes) or HTML.
enum class TextKind { kPlain, kFlowed, kFlowedDeleteSpace, kHtml };

// A part with content of its own (no multipart, no attached message).
struct MimeLeaf {
  const void* part;  // the GMime part, kept alive by its message
  TextKind kind;
};

class MimeMessage {
 public:
  // Read from the file's start through the disk; the file stays the caller's,
  // open and unchanged, while the message is in use. A failed read throws
  // the disk's error (here or in the methods below).
  static MimeMessage OfFile(DiskFile& file);
  // The bytes must outlive the message.
  static MimeMessage OfBytes(std::string_view bytes);
  MimeMessage(MimeMessage&&) noexcept;
  MimeMessage& operator=(MimeMessage&&) noexcept;
  ~MimeMessage();

  // The message's bytes as they are read (an mbox envelope line left out, a
  // long header cut), from the start, in pieces, until `piece` returns false.
  void ReadRaw(const std::function<bool(std::string_view piece)>& piece) const;

  // The parts that may hold text, in the order they stand, those of attached
  // (forwarded) messages included. Pictures, sound and video are left out.
  std::vector<MimeLeaf> Leaves() const;

  // The content of a part with its transfer encoding undone, in pieces,
  // until `piece` returns false.
  void Decode(const MimeLeaf& leaf, const std::function<bool(std::string_view piece)>& piece) const;

 private:
  struct Parsed;
  explicit MimeMessage(std::unique_ptr<Parsed> parsed);
  void ThrowIfReadFailed() const;
  std::unique_ptr<Parsed> parsed_;
};
