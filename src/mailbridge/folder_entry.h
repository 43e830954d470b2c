#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/mail_client_files.h"
#include "mailbridge/mime_message.h"

// What one message adds to the folder's message file: its header lines as
// they stand, an empty line and the text of its first part that carries a
// submission after decoding, whatever its place or type (an HTML part gives
// its text), every line ended by CR LF, then byte 26. The scan reads a
// folder from its first "<" on, so a header without one gets a line that
// carries it. Returns false, writing nothing, when no part carries a
// submission.
bool WriteFolderEntry(const MimeMessage& message, const std::function<void(std::string_view bytes)>& write);

// The same for a message in memory; nothing when it carries no submission.
std::optional<std::string> FolderEntry(std::string_view rawMessage);

// The line tolvera-mail adds to a header that holds no "<".
inline std::string BridgeFiledMarkLine() {
  return FiledMarkLine("tolvera-mail");
}
