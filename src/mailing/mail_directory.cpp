/*
 * Takes the mail directory from the settings, finds what would keep work out of it, and tells the
 * user in a window. The check on a config record trims the path through MailDirectory first, while
 * the check on a bare path judges it exactly as given.
 */
#include "mailing/mail_directory.h"

#include "data/text_rules.h"
#include "ui/popup_window.h"

std::string MailDirectory(const ConfigRecord& config) {
  const std::string path = config.Text(ConfigRecord::PegasusPath);
  // A file of zero bytes counts as blank as well.
  if (path.find_first_not_of(std::string(" \0", 2)) == std::string::npos) return "";
  return Trim(path);
}

std::optional<MailDirectoryFault> MailDirectoryFaultOf(const Disk& disk, std::string_view directory) {
  // The empty path is settled first, so the disk is never asked about it and the user reads that
  // nothing is set, not that a directory is missing.
  if (directory.empty()) return MailDirectoryFault{"No mail directory", "No Pegasus Mail Path is set.", ""};
  if (!disk.DirectoryExists(directory)) {
    return MailDirectoryFault{"Path not found", "The mail directory does not exist:", std::string(directory)};
  }
  return std::nullopt;
}

std::optional<MailDirectoryFault> MailDirectoryFaultOf(const Disk& disk, const ConfigRecord& config) {
  return MailDirectoryFaultOf(disk, MailDirectory(config));
}

void ShowMailDirectoryFault(Pc& pc, const MailDirectoryFault& fault, std::string_view outcome) {
  constexpr int kLeft = 5, kRight = 75;
  pc.screen.Clear();
  PopUpWindow(pc, {.top = 8,
                   .left = kLeft,
                   .bottom = 16,
                   .right = kRight,
                   .foreground = 14,
                   .background = 4,
                   .shadow = ShadowKind::kGrey,
                   .explode = ExplodeMode::kStepsOfThree,
                   .title = fault.title});
  pc.screen.SetColors(14, 4);
  CenterText(pc, fault.problem, 10, kLeft, kRight);
  pc.screen.SetColors(15, 4);
  // The path is cut at its end to 75 - 5 - 3 = 67 characters, which keeps a long one inside the
  // window's columns 5 to 75.
  CenterText(pc, std::string_view(fault.directory).substr(0, kRight - kLeft - 3), 11, kLeft, kRight);
  pc.screen.SetColors(14, 4);
  CenterText(pc, outcome, 13, kLeft, kRight);
  CenterText(pc, fault.remedy, 14, kLeft, kRight);
  CenterText(pc, "Press any key to return to the menu", 15, kLeft, kRight);
  WaitKey(pc);
  pc.screen.SetColors(15, 0);
}
