#include "mailing/mail_directory.h"

#include "data/text_rules.h"

std::string MailDirectory(const ConfigRecord& config) {
  const std::string path = config.Text(ConfigRecord::PegasusPath);
  // A file of zero bytes counts as blank as well.
  if (path.find_first_not_of(std::string(" \0", 2)) == std::string::npos) return "";
  return TrimRight(path);
}

void ShowMailDirectoryMissing(Pc& pc, int row) {
  pc.screen.SetColors(12, 0);
  pc.screen.WriteAt(row, 16, "No Pegasus Mail Path is set, so nothing was done.");
  pc.screen.WriteAt(row + 1, 16, "Set it in Configure > General Settings.");
  PauseSeconds(pc, 5);
}
