#include "mailbridge/disk_stream.h"

#include <algorithm>

namespace {
struct DiskStream {
  GMimeStream parent;
  DiskFile* file;
  std::exception_ptr* failure;
};
struct DiskStreamClass {
  GMimeStreamClass parent;
};

G_DEFINE_TYPE(DiskStream, disk_stream, GMIME_TYPE_STREAM)

DiskStream* Of(GMimeStream* stream) {
  return reinterpret_cast<DiskStream*>(stream);
}

// Where the stream ends: its bound, or the file's end when it has none.
gint64 End(GMimeStream* stream) {
  if (stream->bound_end != -1) return stream->bound_end;
  try {
    return Of(stream)->file->Size();
  } catch (...) {
    if (!*Of(stream)->failure) *Of(stream)->failure = std::current_exception();
    return -1;
  }
}

ssize_t Read(GMimeStream* stream, char* buffer, size_t length) {
  DiskStream* self = Of(stream);
  if (*self->failure) return -1;
  const gint64 end = End(stream);
  if (end < 0) return -1;
  if (stream->position >= end) return 0;
  length = static_cast<size_t>(std::min<gint64>(static_cast<gint64>(length), end - stream->position));
  try {
    const std::size_t got = self->file->ReadAt(stream->position, buffer, length);
    stream->position += static_cast<gint64>(got);
    return static_cast<ssize_t>(got);
  } catch (...) {
    *self->failure = std::current_exception();
    return -1;
  }
}

ssize_t Write(GMimeStream*, const char*, size_t) {
  return -1;
}
int Flush(GMimeStream*) {
  return 0;
}
int Close(GMimeStream*) {
  return 0;
}

gboolean AtEnd(GMimeStream* stream) {
  return stream->position >= End(stream);
}

int Reset(GMimeStream* stream) {
  stream->position = stream->bound_start;
  return 0;
}

gint64 Seek(GMimeStream* stream, gint64 offset, GMimeSeekWhence whence) {
  const gint64 end = End(stream);
  if (end < 0) return -1;
  gint64 to = offset;
  if (whence == GMIME_STREAM_SEEK_CUR) to = stream->position + offset;
  if (whence == GMIME_STREAM_SEEK_END) to = end + offset;
  stream->position = std::clamp(to, stream->bound_start, std::max(stream->bound_start, end));
  return stream->position;
}

gint64 Tell(GMimeStream* stream) {
  return stream->position;
}

gint64 Length(GMimeStream* stream) {
  const gint64 end = End(stream);
  return end < stream->bound_start ? -1 : end - stream->bound_start;
}

GMimeStream* NewOver(DiskFile& file, std::exception_ptr& failure, gint64 start, gint64 end) {
  auto* stream = static_cast<DiskStream*>(g_object_new(disk_stream_get_type(), nullptr));
  stream->file = &file;
  stream->failure = &failure;
  g_mime_stream_construct(&stream->parent, start, end);
  return &stream->parent;
}

GMimeStream* Substream(GMimeStream* stream, gint64 start, gint64 end) {
  return NewOver(*Of(stream)->file, *Of(stream)->failure, start, end);
}

void disk_stream_init(DiskStream* stream) {
  stream->file = nullptr;
  stream->failure = nullptr;
}

void disk_stream_class_init(DiskStreamClass* type) {
  GMimeStreamClass* stream = &type->parent;
  stream->read = Read;
  stream->write = Write;
  stream->flush = Flush;
  stream->close = Close;
  stream->eos = AtEnd;
  stream->reset = Reset;
  stream->seek = Seek;
  stream->tell = Tell;
  stream->length = Length;
  stream->substream = Substream;
}
}  // namespace

GMimeStream* NewDiskStream(DiskFile& file, std::exception_ptr& failure) {
  return NewOver(file, failure, 0, -1);
}
