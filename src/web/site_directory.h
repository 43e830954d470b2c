#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "data/layouts.h"
#include "data/site_settings.h"
#include "pc/pc.h"

// Where the pages are published, as a prefix of the disk's names: empty for
// the data directory itself, else the directory and "/".
struct SiteDirectory {
  std::string prefix;
  bool apart = false;  // not the data directory
  std::string Name(std::string_view file) const { return prefix + std::string(file); }
};

// What keeps the pages out of the site directory.
struct SiteDirectoryFault {
  std::string problem;
  std::string directory;
};

struct SiteOrFault {
  std::optional<SiteDirectory> site;
  std::optional<SiteDirectoryFault> fault;
};

// The site directory of tolvera.conf, made when missing. A directory that
// holds the data directory or the mail directory would publish them, and is
// refused.
SiteOrFault OpenSiteDirectory(Disk& disk, const SiteSettings& settings, const ConfigRecord& config);

// A window with the fault, saying no page was written; it waits for a key.
void ShowSiteDirectoryFault(Pc& pc, const SiteDirectoryFault& fault);

// tolvera.conf's settings with their site directory, opened; nothing once a
// fault of the directory was shown.
struct Site {
  SiteSettings settings;
  SiteDirectory directory;
};
std::optional<Site> OpenSite(Pc& pc, const ConfigRecord& config);
