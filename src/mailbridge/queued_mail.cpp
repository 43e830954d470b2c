/*
 * Turns the bytes of a queue file into recipient, copies, subject and body, and tells new-ad mail
 * from replies by the first, second and last line of that body. The parser walks the header once,
 * stops at the empty line and takes everything after it as body.
 */
#include "mailbridge/queued_mail.h"

#include "data/mail_client_files.h"
#include "data/text_lines.h"
#include "data/text_rules.h"

bool IsNewAdMail(const QueuedMail& mail) {
  const std::vector<std::string>& body = mail.body;
  return body.size() >= 3 && body[0].starts_with(kNewAdCategoryLine) && body[1] == kNewAdRule &&
         body.back() == kNewAdClosingLine;
}

std::optional<QueuedMail> ParseQueuedMail(std::string_view bytes) {
  const std::vector<std::string> lines = SplitCrLfLines(bytes);
  QueuedMail mail;
  bool haveTo = false;
  // Line 1 repeats the recipient for the mail client's list; TO: is the one
  // that counts.
  std::size_t i = 1;
  for (; i < lines.size() && !lines[i].empty(); ++i) {
    const std::string_view line = lines[i];
    // A header name takes three characters with its colon; the min keeps substr from throwing on a
    // shorter line.
    const std::string value = Trim(line.substr(std::min<std::size_t>(3, line.size())));
    if (line.starts_with(kQueuedTo)) {
      mail.to = value;
      haveTo = true;
    } else if (line.starts_with(kQueuedSubject)) {
      mail.subject = value;
    } else if (line.starts_with(kQueuedCc)) {
      for (std::size_t from = 0; from <= value.size();) {
        std::size_t comma = value.find(',', from);
        if (comma == std::string::npos) comma = value.size();
        if (std::string address = Trim(value.substr(from, comma - from)); !address.empty()) mail.cc.push_back(address);
        from = comma + 1;
      }
    }
  }
  // Reaching the end without an empty line means the header was cut short.
  if (!haveTo || i >= lines.size()) return std::nullopt;
  mail.body.assign(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end());
  return mail;
}
