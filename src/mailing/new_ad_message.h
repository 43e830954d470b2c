#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/layouts.h"

// The body of a new-ad message: the category (all 30 characters), a rule, the
// ad's text, the auto-responder text when the ad has one, and the closing line.
std::vector<std::string> NewAdMessageBody(std::string_view category30, const std::vector<std::string>& adLines,
                                          const std::optional<std::vector<std::string>>& autoLines);

// The lines of the ad text file named by a record field (trailing blanks
// dropped), or nothing when the name is blank or the file is missing.
std::optional<std::vector<std::string>> AdTextLines(Disk& disk, std::string_view fileField);
