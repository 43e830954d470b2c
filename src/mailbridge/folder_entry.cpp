#include "mailbridge/folder_entry.h"

#include <utility>

#include "data/mail_client_files.h"
#include "mailbridge/line_splitter.h"
#include "mailbridge/part_text.h"

namespace {
std::optional<MimeLeaf> SubmissionPart(const MimeMessage& message) {
  for (const MimeLeaf& leaf : message.Leaves()) {
    PartText probe(leaf.kind, [](std::string_view) {});
    message.Decode(leaf, [&](std::string_view piece) {
      probe.Feed(piece);
      return !probe.SawSubmission();
    });
    probe.Finish();
    if (probe.SawSubmission()) return leaf;
  }
  return std::nullopt;
}

// The header lines up to the empty line; an mbox envelope line is not one.
void WriteHeader(const MimeMessage& message, const std::function<void(std::string_view)>& write) {
  bool ended = false;
  bool first = true;
  bool bracket = false;
  LineSplitter lines([&](std::string_view line) {
    if (ended) return;
    if (std::exchange(first, false) && line.starts_with("From ")) return;
    if (line.empty()) {
      ended = true;
      return;
    }
    bracket = bracket || line.find('<') != std::string_view::npos;
    write(line);
    write("\r\n");
  });
  message.ReadRaw([&](std::string_view piece) {
    lines.Feed(piece);
    return !ended;
  });
  if (!ended) lines.Finish();
  if (!bracket) {
    write(BridgeFiledMarkLine());
    write("\r\n");
  }
  write("\r\n");
}
}  // namespace

bool WriteFolderEntry(const MimeMessage& message, const std::function<void(std::string_view)>& write) {
  const std::optional<MimeLeaf> part = SubmissionPart(message);
  if (!part) return false;
  WriteHeader(message, write);
  PartText text(part->kind, [&](std::string_view line) {
    write(line);
    write("\r\n");
  });
  message.Decode(*part, [&](std::string_view piece) {
    text.Feed(piece);
    return true;
  });
  text.Finish();
  write(std::string_view(&kFolderMessageEnd, 1));
  return true;
}

std::optional<std::string> FolderEntry(std::string_view rawMessage) {
  std::string entry;
  if (!WriteFolderEntry(MimeMessage::OfBytes(rawMessage), [&](std::string_view bytes) { entry += bytes; })) return std::nullopt;
  return entry;
}
