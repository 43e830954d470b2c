#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "data/layouts.h"
#include "pc/pc.h"

// The settings' mail directory (`PegasusPath`) without the blanks around it;
// empty when none is set. A blank path would put the folder and the queue
// into the root directory, so whatever works there refuses an empty one.
std::string MailDirectory(const ConfigRecord& config);

// What keeps the work out of the mail directory.
struct MailDirectoryFault {
  std::string title;  // of the window
  std::string problem;
  std::string directory;  // shown under the problem; empty for none
  std::string remedy = "Set the directory under Configure > General Settings.";
};

// Nothing when the mail directory is set and exists.
std::optional<MailDirectoryFault> MailDirectoryFaultOf(const Disk& disk, std::string_view directory);
std::optional<MailDirectoryFault> MailDirectoryFaultOf(const Disk& disk, const ConfigRecord& config);

// A window with the fault, what was therefore not done (`outcome`) and what
// mends it; it waits for a key.
void ShowMailDirectoryFault(Pc& pc, const MailDirectoryFault& fault, std::string_view outcome);
