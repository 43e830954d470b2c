#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/layouts.h"
#include "data/site_settings.h"
#include "pc/disk.h"
#include "web/page_template.h"

// The settings and the category names are used as stored: a zero byte in
// them is compared as a zero byte (an ad names a slot byte for byte) and
// shown on the pages as a blank, as every control byte is.

// The file a name field names (the operator files of the settings, an ad's
// text files), without its leading and trailing blanks, when it exists; a
// name holding a zero byte names none.
std::optional<std::string> ExistingFileNamed(Disk& disk, std::string_view field);
// The lines of that file, looked up and read at once; nothing when the field
// is blank or the file is not there.
std::optional<std::vector<std::string>> LinesOfFileNamed(Disk& disk, std::string_view field);

// What every page takes from the settings: {Title}, {GifName}, {MailTo},
// {MailLink} (HTML-escaped), {MailShown} (escaped for a single-quoted script
// string in an attribute), the {DisclaimerLine} list (the
// operator's own markup, as read) and the conditions "gif" and "disclaimer".
PageValues SiteValues(Disk& disk, const ConfigRecord& config);

// {FormAction}, where the three forms post: the form receiver of tolvera.conf,
// HTML-escaped, or else "mailto:" and {MailTo}.
void AddFormAction(PageValues& values, const SiteSettings& settings);
