#pragma once
#include <string>
#include <string_view>

// What one message adds to the folder's message file: its header lines, an
// empty line and its decoded body, every line ended by CR LF, then byte 26.
// The scan reads a folder from its first "<" on, so a header without one
// gets a line that carries it.
std::string FolderEntry(std::string_view rawMessage);

// The line added to a header that holds no "<".
inline constexpr const char* kFiledMarkLine = "X-Tolvera-Filed: <tolvera-mail>";
