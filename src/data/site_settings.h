#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pc/disk.h"

// Settings that config.dat's fixed layout cannot hold, from the operator's
// text file beside it: one `name = value` a line, `#` comments, blank lines.
// The program only reads the file.
inline constexpr const char* kSiteSettingsFile = "tolvera.conf";

struct SiteSettings {
  // Where the pages go, as written (relative to the data directory, or
  // absolute); empty for the data directory itself.
  std::string siteDirectory;
  // The URL the three forms post to; empty for mailto: to the operator.
  std::string formReceiver;
  // How many submissions one sender may make in an hour.
  int senderLimit = 20;
};

// A line the reader did not take; the setting keeps its default or the value
// of an earlier line.
struct SettingsProblem {
  int lineNumber;  // from 1
  std::string line;
  std::string what;
};

struct SiteSettingsFile {
  SiteSettings settings;
  std::vector<SettingsProblem> problems;
};

SiteSettingsFile ParseSiteSettings(std::string_view text);
// The file of the current directory; a missing one gives the defaults.
SiteSettingsFile ReadSiteSettings(Disk& disk);
