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

struct Site {
  SiteSettings settings;
  SiteDirectory directory;
};

// tolvera.conf's settings with their site directory, made when missing;
// nothing once a fault of the directory was shown in a window that waits for
// a key. A directory that holds the data directory or the mail directory
// would publish them, and is refused.
std::optional<Site> OpenSite(Pc& pc, const ConfigRecord& config);
