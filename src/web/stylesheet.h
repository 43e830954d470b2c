#pragma once
#include <string_view>

#include "pc/disk.h"
#include "web/site_directory.h"
#include "web/site_files.h"

// The stylesheet every page links (kStylesheet) as the program writes it.
std::string_view DefaultStylesheet();

// Writes the default stylesheet beside the pages, in the site directory, when
// there is none. It is written and fsynced under a temporary name, then
// renamed into place (never over an existing one), so that a crash never
// leaves a partial stylesheet that would then stay.
void WriteStylesheetIfMissing(Disk& disk, const SiteDirectory& site);
