/*
 * Opens a mail message from a disk file or from memory, has GMime parse it, and hands out its raw
 * bytes, its leaf parts and their decoded content. Both factories build a Parsed around the source
 * stream; the constructor then finds the message's start, cuts an oversized header and lays
 * messageSource over the source. ReadRaw reads that stream, while Leaves walks the parsed tree and
 * gives the pointers that Decode takes. A disk read that fails inside GMime looks like the end of
 * the data, so the error is kept in Parsed and thrown once GMime has returned.
 */
#include "mailbridge/mime_message.h"

#include <gmime/gmime.h>

#include <exception>
#include <mutex>
#include <string>

#include "mailbridge/disk_stream.h"

namespace {
// Deeper nesting than this is not followed (no mailer writes it).
constexpr int kDeepestPart = 32;

void InitGMime() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

template <typename T>
struct Unref {
  void operator()(T* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using Ref = std::unique_ptr<T, Unref<T>>;

// False only when `piece` asked to stop. A read error (n below 0) ends the loop like the end of
// the data and gives true, so a caller that must tell them apart calls ThrowIfReadFailed
// afterwards.
bool ReadStream(GMimeStream* stream, const std::function<bool(std::string_view)>& piece) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = g_mime_stream_read(stream, buffer, sizeof buffer);
    if (n <= 0) return true;
    if (!piece(std::string_view(buffer, static_cast<std::size_t>(n)))) return false;
  }
}

bool Hidden(GMimeObject* object) {
  GMimeContentType* type = g_mime_object_get_content_type(object);
  if (!type || !g_mime_content_type_get_media_type(type)) return false;
  const std::string media = g_mime_content_type_get_media_type(type);
  for (const char* binary : {"image", "audio", "video", "font", "model"}) {
    if (g_ascii_strcasecmp(media.c_str(), binary) == 0) return true;
  }
  return false;
}

bool ParameterIs(GMimeContentType* type, const char* name, const char* value) {
  const char* given = g_mime_content_type_get_parameter(type, name);
  return given && g_ascii_strcasecmp(given, value) == 0;
}

TextKind KindOf(GMimeContentType* type) {
  if (!type) return TextKind::kPlain;
  if (g_mime_content_type_is_type(type, "text", "html")) return TextKind::kHtml;
  // Flowed text is plain text only; a part with no type is plain text.
  if (!g_mime_content_type_is_type(type, "text", "plain") || !ParameterIs(type, "format", "flowed")) {
    return TextKind::kPlain;
  }
  return ParameterIs(type, "delsp", "yes") ? TextKind::kFlowedDeleteSpace : TextKind::kFlowed;
}

// Walks depth first, which keeps the leaves in message order. An attached message costs a level
// just as a multipart does; the top part has depth 0, so depth 32 is still read and depth 33 is
// dropped with all below it.
void CollectLeaves(GMimeObject* object, int depth, std::vector<MimeLeaf>& leaves) {
  if (!object || depth > kDeepestPart) return;
  if (GMIME_IS_MULTIPART(object)) {
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    const int count = g_mime_multipart_get_count(multipart);
    for (int i = 0; i < count; ++i) CollectLeaves(g_mime_multipart_get_part(multipart, i), depth + 1, leaves);
  } else if (GMIME_IS_MESSAGE_PART(object)) {
    GMimeMessage* message = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
    if (message) CollectLeaves(g_mime_message_get_mime_part(message), depth + 1, leaves);
  } else if (GMIME_IS_PART(object) && !Hidden(object)) {
    leaves.push_back({object, KindOf(g_mime_object_get_content_type(object))});
  }
}

// A stream of its own copy of the bytes.
GMimeStream* MemoryStream(std::string_view bytes) {
  GByteArray* array = g_byte_array_new();
  g_byte_array_append(array, reinterpret_cast<const guint8*>(bytes.data()), static_cast<guint>(bytes.size()));
  return g_mime_stream_mem_new_with_byte_array(array);
}

// Where the message proper starts: after an mbox envelope line "From ...".
gint64 MessageStart(GMimeStream* stream) {
  Ref<GMimeStream> whole(g_mime_stream_substream(stream, 0, -1));
  std::string start;
  gint64 offset = 0;
  bool envelope = false;
  ReadStream(whole.get(), [&](std::string_view piece) {
    start.append(piece);
    if (start.size() < 5) return true;
    envelope = start.starts_with("From ");
    if (!envelope) return false;
    const auto end = start.find('\n');
    // An envelope line that has not ended within 64 KiB is given up: offset stays 0 and the
    // message is read from its first byte.
    if (end == std::string::npos) return start.size() < 65536;
    offset = static_cast<gint64>(end + 1);
    return false;
  });
  return envelope ? offset : 0;
}

// The header from `start` on with its empty line, each line cut to
// kLongestHeaderLine and the whole to kLongestHeader bytes, and where the
// body starts.
struct CutHeader {
  std::string bytes;
  gint64 bodyStart = 0;
  bool cut = false;
};

CutHeader ReadHeader(GMimeStream* stream, gint64 start) {
  Ref<GMimeStream> rest(g_mime_stream_substream(stream, start, -1));
  CutHeader header;
  header.bodyStart = start;
  bool lineHasText = false;
  bool full = false;  // no line more is kept
  std::size_t lineLength = 0;
  std::size_t lines = 0;
  ReadStream(rest.get(), [&](std::string_view piece) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
      const char c = piece[i];
      if (c != '\n') {
        lineHasText = lineHasText || c != '\r';
        // Room stays for the line end and the empty line.
        if (!full && lineLength < kLongestHeaderLine && header.bytes.size() + 4 < kLongestHeader &&
            lines < kMostHeaderLines) {
          header.bytes += c;
          ++lineLength;
        } else {
          header.cut = true;
          // A line at its own limit loses only its tail, and the next line is kept again. Refusal
          // of a shorter line means the byte or line budget is spent; `full` then drops all later
          // header text, so that no short line slips in after a gap.
          full = full || lineLength < kLongestHeaderLine || lines >= kMostHeaderLines;
        }
        continue;
      }
      const bool empty = !lineHasText;
      // A line dropped whole leaves no line end behind: a bare LF here would read as the empty
      // line that ends the header.
      if (lineLength > 0 || empty) {
        header.bytes += '\n';
        ++lines;
      }
      lineHasText = false;
      lineLength = 0;
      if (empty) {
        // bodyStart counts source bytes, not kept ones: earlier pieces were added whole below, and
        // i + 1 steps past this LF. Without an empty line it ends at the end of the source.
        header.bodyStart += static_cast<gint64>(i + 1);
        return false;
      }
    }
    header.bodyStart += static_cast<gint64>(piece.size());
    return true;
  });
  return header;
}
}  // namespace

// Members are destroyed from last to first, so the message goes before the streams under it. The
// struct lives on the heap, so the address of `failure`, given to the disk stream, stays the same
// when a MimeMessage is moved.
struct MimeMessage::Parsed {
  std::exception_ptr failure;  // a read of the disk that failed under GMime
  Ref<GMimeStream> stream;
  Ref<GMimeStream> messageSource;  // what GMime reads: the message, its header maybe cut
  Ref<GMimeMessage> message;
};

MimeMessage::MimeMessage(std::unique_ptr<Parsed> parsed) : parsed_(std::move(parsed)) {
  GMimeStream* stream = parsed_->stream.get();
  const gint64 start = MessageStart(stream);
  CutHeader header = ReadHeader(stream, start);
  if (!header.cut) {
    parsed_->messageSource.reset(g_mime_stream_substream(stream, start, -1));
  } else {
    // The cut header in memory, then the body where it stands.
    Ref<GMimeStream> cutHeader(MemoryStream(header.bytes));
    Ref<GMimeStream> body(g_mime_stream_substream(stream, header.bodyStart, -1));
    parsed_->messageSource.reset(g_mime_stream_cat_new());
    g_mime_stream_cat_add_source(GMIME_STREAM_CAT(parsed_->messageSource.get()), cutHeader.get());
    g_mime_stream_cat_add_source(GMIME_STREAM_CAT(parsed_->messageSource.get()), body.get());
  }
  Ref<GMimeStream> body(g_mime_stream_substream(parsed_->messageSource.get(), 0, -1));
  Ref<GMimeParser> parser(g_mime_parser_new_with_stream(body.get()));
  // With a persistent stream GMime keeps a part's content as a range of the source instead of
  // loading it, which is why the source must seek and stay open.
  g_mime_parser_set_persist_stream(parser.get(), TRUE);
  g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
  parsed_->message.reset(g_mime_parser_construct_message(parser.get(), nullptr));
  ThrowIfReadFailed();
}

void MimeMessage::ThrowIfReadFailed() const {
  if (parsed_->failure) std::rethrow_exception(parsed_->failure);
}

MimeMessage MimeMessage::OfFile(DiskFile& file) {
  InitGMime();
  auto parsed = std::make_unique<Parsed>();
  parsed->stream.reset(NewDiskStream(file, parsed->failure));
  return MimeMessage(std::move(parsed));
}

MimeMessage MimeMessage::OfBytes(std::string_view bytes) {
  InitGMime();
  auto parsed = std::make_unique<Parsed>();
  parsed->stream.reset(MemoryStream(bytes));
  return MimeMessage(std::move(parsed));
}

MimeMessage::MimeMessage(MimeMessage&&) noexcept = default;
MimeMessage& MimeMessage::operator=(MimeMessage&&) noexcept = default;
MimeMessage::~MimeMessage() = default;

void MimeMessage::ReadRaw(const std::function<bool(std::string_view)>& piece) const {
  Ref<GMimeStream> whole(g_mime_stream_substream(parsed_->messageSource.get(), 0, -1));
  ReadStream(whole.get(), piece);
  ThrowIfReadFailed();
}

std::vector<MimeLeaf> MimeMessage::Leaves() const {
  std::vector<MimeLeaf> leaves;
  // A message GMime could not build has no leaves, though ReadRaw still gives its bytes.
  if (parsed_->message) CollectLeaves(g_mime_message_get_mime_part(parsed_->message.get()), 0, leaves);
  return leaves;
}

void MimeMessage::Decode(const MimeLeaf& leaf, const std::function<bool(std::string_view)>& piece) const {
  GMimePart* part = GMIME_PART(const_cast<void*>(leaf.part));
  GMimeDataWrapper* content = g_mime_part_get_content(part);
  GMimeStream* raw = content ? g_mime_data_wrapper_get_stream(content) : nullptr;
  if (!raw) return;
  // The stream belongs to the part and keeps its position, so it is rewound to let the same leaf
  // be decoded again.
  g_mime_stream_reset(raw);
  const GMimeContentEncoding encoding = g_mime_data_wrapper_get_encoding(content);
  const bool quotedPrintable = encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE;
  if (!quotedPrintable && encoding != GMIME_CONTENT_ENCODING_BASE64 && encoding != GMIME_CONTENT_ENCODING_UUENCODE) {
    ReadStream(raw, piece);
    ThrowIfReadFailed();
    return;
  }
  GMimeEncoding state;
  g_mime_encoding_init_decode(&state, encoding);
  std::string encoded;
  std::string blanks;  // held: blanks at a line end were added on the way
  std::string decoded;
  const bool whole = ReadStream(raw, [&](std::string_view in) {
    encoded.clear();
    for (const char c : in) {
      if (quotedPrintable && (c == ' ' || c == '\t')) {
        blanks += c;
        continue;
      }
      // Held blanks are let through only when more text follows on the line: "ab", two blanks,
      // CRLF, "c" loses the two blanks. They are held outside the lambda because a run may span
      // two pieces.
      if (c != '\r' && c != '\n') encoded += blanks;
      blanks.clear();
      encoded += c;
    }
    // The first resize makes room for the most this step can write, the second cuts to what it
    // wrote. A step may yield nothing while the decoder waits for the rest of a group, and then
    // `piece` is not called.
    decoded.resize(g_mime_encoding_outlen(&state, encoded.size()));
    decoded.resize(g_mime_encoding_step(&state, encoded.data(), encoded.size(), decoded.data()));
    return decoded.empty() || piece(decoded);
  });
  // Comes before the flush, as a failed read would otherwise pass for the end of the part. Pieces
  // handed out before the failure stay with the caller.
  ThrowIfReadFailed();
  if (!whole) return;
  decoded.resize(g_mime_encoding_outlen(&state, 0) + 16);
  decoded.resize(g_mime_encoding_flush(&state, "", 0, decoded.data()));
  if (!decoded.empty()) piece(decoded);
}
