/*
 * Resolves a command name to the first executable file along a search path, and joins a command
 * into one line of text.
 */
#include "pc/command_lookup.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "pc/devices.h"

namespace fs = std::filesystem;

std::optional<fs::path> FindOnPath(std::string_view name, std::string_view searchPath) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  while (true) {
    const auto colon = searchPath.find(':');
    // With no colon left, npos takes the whole rest: "/a::/b" gives "/a", "" and "/b".
    const std::string_view entry = searchPath.substr(0, colon);
    const fs::path candidate = fs::path(entry.empty() ? "." : std::string(entry)) / std::string(name);
    std::error_code error;
    // Directories can pass X_OK too, hence the file test; the error code keeps an unreadable entry
    // from throwing.
    if (fs::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    searchPath.remove_prefix(colon + 1);
  }
}

std::optional<fs::path> FindCommand(std::string_view name) {
  const char* path = std::getenv("PATH");
  auto found = FindOnPath(name, path ? path : "/usr/bin:/bin");
  // A relative PATH entry gives a relative result, which would stop matching after a change of
  // directory.
  if (found) found = fs::absolute(*found);
  return found;
}

std::string CommandLineOf(const OutsideCommand& command) {
  std::string line = command.program;
  // Nothing is quoted: an argument with a space reads as two.
  for (const std::string& argument : command.arguments) line += " " + argument;
  return line;
}
