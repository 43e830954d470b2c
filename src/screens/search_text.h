#pragma once
#include <string>
#include <string_view>

#include "data/layouts.h"

// The text a keyword is looked for in: the searched fields, each whole
// (padding included) and followed by one blank.
std::string CustomerSearchText(const CustomerRecord& record);    // 131 characters
std::string SubscriberSearchText(const SubscriberRecord& record);  // 62 characters
// Upper-cased, the text contains the upper-cased keyword; the keyword is used
// as typed, blanks included.
bool ContainsKeyword(std::string_view text, std::string_view keyword);
