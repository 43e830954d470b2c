#pragma once
// A message as a mail reader decodes it: the content of every part that can
// hold text, its transfer encoding undone, one after the other.
#include <string>

#include "mailbridge/mime_message.h"

inline std::string DecodedText(const std::string& message) {
  const MimeMessage mime = MimeMessage::OfBytes(message);
  std::string text;
  for (const MimeLeaf& leaf : mime.Leaves()) {
    mime.Decode(leaf, [&](std::string_view piece) {
      text += piece;
      return true;
    });
  }
  return text;
}
