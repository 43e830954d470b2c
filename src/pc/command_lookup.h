#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

// An executable file `name` in one of the directories of `searchPath`
// (colon-separated, as in PATH; an empty entry is the current directory).
std::optional<std::filesystem::path> FindOnPath(std::string_view name, std::string_view searchPath);

// The same on the PATH the program was started with (/usr/bin:/bin without
// one), as an absolute path.
std::optional<std::filesystem::path> FindCommand(std::string_view name);
