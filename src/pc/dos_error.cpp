/*
 * Turns errno values into the words DOS used and throws them with the file name, which is first
 * rewritten so that it reads as one path.
 */
#include "pc/dos_error.h"

#include <cerrno>

std::string DosError::SeparatedAlike(const std::string& file) {
  const std::size_t first = file.find_first_of("/\\");
  if (first == std::string::npos) return file;
  const char separator = file[first];
  std::string name;
  name.reserve(file.size());
  // With '/' as the first separator, "/home/op/pmail/\main.bin" becomes "/home/op/pmail/main.bin".
  // Comparing with the last character kept is enough, since earlier separators are already
  // rewritten.
  for (const char ch : file) {
    const bool isSeparator = ch == '/' || ch == '\\';
    // A directory given with a separator at its end meets the one of the join.
    if (isSeparator && !name.empty() && name.back() == separator) continue;
    name += isSeparator ? separator : ch;
  }
  return name;
}

std::string DosError::Message(const std::string& word, const std::string& file) {
  std::string message;
  message.reserve(word.size() + 2 + file.size());
  message.append(word).append(": ").append(file);
  return message;
}

std::string DosWordForErrno(int error, bool parentMissing) {
  switch (error) {
    // errno has one code for both cases, so the caller must find out whether the directory is
    // there.
    case ENOENT: return parentMissing ? "Path not found" : "File not found";
    case ENOTDIR: return "Path not found";
    case ENOSPC:
    case EDQUOT: return "Disk full";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return "Permission denied";
    case ENAMETOOLONG:
    case EINVAL: return "Bad file name";
    default: return "Device I/O error";
  }
}

void ThrowDosError(int error, const std::string& file, bool parentMissing) {
  throw DosError(DosWordForErrno(error, parentMissing), file);
}
