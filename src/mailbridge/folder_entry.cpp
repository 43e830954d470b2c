#include "mailbridge/folder_entry.h"

#include "mailbridge/mail_message.h"

std::string FolderEntry(std::string_view rawMessage) {
  const MailMessage message = ParseMailMessage(rawMessage);
  std::string entry;
  bool bracket = false;
  for (const std::string& line : message.headerLines) {
    entry += line + "\r\n";
    bracket = bracket || line.find('<') != std::string::npos;
  }
  if (!bracket) entry += std::string(kFiledMarkLine) + "\r\n";
  entry += "\r\n";
  for (const std::string& line : SplitLines(DecodedBody(message))) entry += line + "\r\n";
  return entry + '\x1A';
}
