/*
 * Derives the picture directories and manual page from the program's path, so /usr/bin/tolvera
 * looks in /usr/share/tolvera first.
 */
#include "pc/installation.h"

namespace fs = std::filesystem;

Installation InstallationOf(const fs::path& executable) {
  const fs::path bin = executable.parent_path();
  const fs::path share = bin.parent_path() / "share";
  Installation installation{.pictureDirectories = {share / "tolvera", bin / "assets"}, .manualPage = std::nullopt};
  for (const fs::path& page : {share / "man" / "man1" / "tolvera.1.gz", bin / "man" / "man1" / "tolvera.1.gz"}) {
    std::error_code error;
    // With an error code, an unreadable path counts as absent instead of throwing.
    if (fs::is_regular_file(page, error)) {
      installation.manualPage = page;
      break;
    }
  }
  return installation;
}

fs::path RunningProgram() {
  std::error_code error;
  // Empty when the link can't be read.
  return fs::read_symlink("/proc/self/exe", error);
}
