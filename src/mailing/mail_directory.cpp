/*
 * Takes the mail directory from the settings and turns an unset or missing one into the texts of a
 * window. Both checks end in the one that takes a path, and its result goes to
 * ShowMailDirectoryFault, as ScanMailFolder does before it deletes any work file.
 */
#include "mailing/mail_directory.h"

#include "data/text_rules.h"
#include "ui/fault_window.h"

std::string MailDirectory(const ConfigRecord& config) {
  // The set of blanks below needs its length of 2, as a plain C string would end at the NUL.
  const std::string path = config.Text(ConfigRecord::PegasusPath);
  // A file of zero bytes counts as blank as well.
  if (path.find_first_not_of(std::string(" \0", 2)) == std::string::npos) return "";
  return Trim(path);
}

std::optional<MailDirectoryFault> MailDirectoryFaultOf(const Disk& disk, std::string_view directory) {
  // Tested first, so that an empty path is never looked up on the disk.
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
  ShowFaultWindow(pc, {.title = fault.title,
                       .problem = fault.problem,
                       .detail = fault.directory,
                       .outcome = outcome,
                       .remedy = fault.remedy});
}
