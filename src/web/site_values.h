#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/layouts.h"
#include "pc/disk.h"
#include "web/page_template.h"

// The settings and the category names as the pages use them: zero bytes in
// the stored record (one cut short, or written by another program) are taken
// as blanks, so they give no title, no addresses, no operator files, empty
// slots.
ConfigRecord ReadPageSettings(Disk& disk);
CategoryTable ReadPageCategories(Disk& disk);

// The file a name field names (the operator files of the settings, an ad's
// text files), without its leading and trailing blanks, when it exists.
std::optional<std::string> ExistingFileNamed(Disk& disk, std::string_view field);
// The lines of that file, looked up and read at once; nothing when the field
// is blank or the file is not there.
std::optional<std::vector<std::string>> LinesOfFileNamed(Disk& disk, std::string_view field);

// What every page takes from the settings: {Title}, {GifName}, {MailTo},
// {MailShown}, {MailLink}, the {DisclaimerLine} list and the conditions
// "gif" and "disclaimer".
PageValues SiteValues(Disk& disk, const ConfigRecord& config);
