/*
 * Puts together the lines of a new-ad message and reads the text files that fill it; a missing
 * text travels from AdTextLines to NewAdMessageBody as nullopt.
 */
#include "mailing/new_ad_message.h"

#include "data/line_file.h"
#include "data/mail_client_files.h"
#include "data/text_rules.h"

std::vector<std::string> NewAdMessageBody(std::string_view category30, const std::vector<std::string>& adLines,
                                          const std::optional<std::vector<std::string>>& autoLines) {
  std::vector<std::string> body;
  body.push_back(std::string(kNewAdCategoryLine).append(category30));
  body.emplace_back(kNewAdRule);
  body.insert(body.end(), adLines.begin(), adLines.end());
  // Only nullopt drops the section: an auto-responder file that exists but has no lines still gets
  // its heading.
  if (autoLines) {
    body.push_back("");
    body.push_back("Additional Information:");
    body.insert(body.end(), autoLines->begin(), autoLines->end());
  }
  body.push_back("");
  body.emplace_back(kNewAdClosingLine);
  return body;
}

std::optional<std::vector<std::string>> AdTextLines(Disk& disk, std::string_view fileField) {
  const std::string name = TrimRight(fileField);
  // A blank field names no file, so the disk is not asked.
  if (name.empty()) return std::nullopt;
  return ReadLinesIfExists(disk, name);
}
