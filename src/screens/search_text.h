#pragma once
#include <string>
#include <string_view>

#include "data/layouts.h"

// The text a keyword is looked for in: the searched fields, each whole
// (padding included) and followed by one blank.
std::string CustomerSearchText(const CustomerRecord& record);    // 131 characters
std::string SubscriberSearchText(const SubscriberRecord& record);  // 62 characters
// A keyword as typed, blanks included, upper-cased once for the many texts
// it is looked for in.
class Keyword {
 public:
  explicit Keyword(std::string_view typed);
  // Upper-cased, the text contains the keyword.
  bool In(std::string_view text) const;

 private:
  std::string upper_;
};
