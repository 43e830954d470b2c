/*
 * Finds the program that a command line names. ResolveCommandLine cuts out the first word,
 * searches one directory for it and puts the quoted match in front of the untouched rest;
 * FindOnPath is a separate search through a colon-separated list.
 */
#include "pc/command_lookup.h"

#include <unistd.h>

#include "pc/disk.h"

namespace fs = std::filesystem;

namespace {
bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
}  // namespace

std::optional<fs::path> FindOnPath(std::string_view name, std::string_view searchPath) {
  while (true) {
    const auto colon = searchPath.find(':');
    const std::string_view entry = searchPath.substr(0, colon);
    // An empty entry means the current directory: "/bin::/usr/bin" tries "./name" second.
    const fs::path candidate = fs::path(entry.empty() ? "." : std::string(entry)) / std::string(name);
    std::error_code error;
    if (fs::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    searchPath.remove_prefix(colon + 1);
  }
}

std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char ch : text) {
    if (ch == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
      // and a new one opened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += ch;
    }
  }
  return quoted + "'";
}

std::string ResolveCommandLine(std::string_view commandLine, const fs::path& directory) {
  std::size_t start = 0;
  while (start < commandLine.size() && IsBlank(commandLine[start])) ++start;
  std::size_t end = start;
  while (end < commandLine.size() && !IsBlank(commandLine[end])) ++end;
  const std::string_view program = commandLine.substr(start, end - start);
  // A name with a directory in it is a path already.
  if (program.empty() || program.find_first_of("/\\") != std::string_view::npos) return std::string(commandLine);
  const auto found = FindIgnoringCase(directory, program, EntryKind::kRegularFile);
  if (!found) return std::string(commandLine);
  return ShellQuote(found->string()) + std::string(commandLine.substr(end));
}
