#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The mail client's files in its mail directory: what the program writes and
// reads there, and what tolvera-mail, standing in for the client, reads and
// writes in turn.

// The folder that form mail is filed into and the scan reads.
inline constexpr std::string_view kFolderMessageFile = "tolvera.pmm";
inline constexpr std::string_view kFolderIndexFile = "tolvera.pmi";
// The message file begins with the folder's name, NUL bytes up to
// kFolderNameField and CR LF; each message behind it ends with byte 26.
inline constexpr std::string_view kFolderName = "tolvera";
inline constexpr std::size_t kFolderNameField = 128;
inline constexpr char kFolderMessageEnd = '\x1A';

// The outgoing queue: one file a message, named eight digits and ".PMW".
// Its lines end in CR LF: first a line naming the recipient for the client's
// list, then header fields "XX:value" up to an empty line, then the body.
// The fields below are the ones that decide where the message goes.
inline constexpr std::string_view kQueuedMessageExtension = ".PMW";
inline constexpr std::string_view kQueuedTo = "TO:";
inline constexpr std::string_view kQueuedSubject = "SU:";
inline constexpr std::string_view kQueuedCc = "CC:";  // addresses separated by commas

// The header field the scan finds its "<" in when the program or tolvera-mail
// files a message whose header holds none, naming which of the two filed it.
inline std::string FiledMarkLine(std::string_view filer) {
  return "X-Tolvera-Filed: <" + std::string(filer) + ">";
}

// The lines that frame the body of a new-ad message: the queue file is the
// same for a reply, so these tell the two apart.
inline constexpr std::string_view kNewAdCategoryLine = "Advertising Category: ";  // and the category
inline constexpr std::string_view kNewAdRule = "---------------------------------------------------------";
inline constexpr std::string_view kNewAdClosingLine = "Via Zodurode Tolvera WWW Classified Advertising Version 1.0";
