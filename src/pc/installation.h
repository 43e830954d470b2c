#pragma once
#include <filesystem>
#include <optional>
#include <vector>

// What the installation the running program belongs to brings along: the
// default screen pictures and the program's manual page. An installation
// keeps them in share/ beside its bin/ (any --prefix, a package's /usr), a
// build tree beside the program.
struct Installation {
  // Searched in turn for a screen picture the data directory lacks.
  std::vector<std::filesystem::path> pictureDirectories;
  // The manual page, when one is there.
  std::optional<std::filesystem::path> manualPage;
};

// The installation around the program at `executable`.
Installation InstallationOf(const std::filesystem::path& executable);

// The running program's own path, links resolved (/proc/self/exe).
std::filesystem::path RunningProgram();
