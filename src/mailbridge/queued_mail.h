#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A message file of the outgoing queue: a first line naming the recipient,
// "XX:" header lines up to an empty line, then the body, lines ended by CR LF.
struct QueuedMail {
  std::string to;                   // TO:
  std::vector<std::string> cc;      // CC:, split at commas
  std::string subject;              // SU:, blanks around it dropped
  std::vector<std::string> body;    // the lines after the empty line
};

// Nothing when the file has no TO: line before its empty line.
std::optional<QueuedMail> ParseQueuedMail(std::string_view bytes);

// A new-ad message to a subscriber, told by the lines the mailing frames its
// body with; every other queued message is a reply to a request.
bool IsNewAdMail(const QueuedMail& mail);
