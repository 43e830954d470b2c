#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// As on DOS, the program a command line names is looked for in the current
// directory first, whatever the case of its name ("open.exe" runs
// ./OPEN.EXE), then on PATH. A first word found here is replaced by its
// quoted path; otherwise the line is left to /bin/sh as it is.
std::string ResolveCommandLine(std::string_view commandLine, const std::filesystem::path& directory);

// An executable file `name` in one of the directories of `searchPath`
// (colon-separated, as in PATH).
std::optional<std::filesystem::path> FindOnPath(std::string_view name, std::string_view searchPath);

// `text` quoted for /bin/sh.
std::string ShellQuote(std::string_view text);
