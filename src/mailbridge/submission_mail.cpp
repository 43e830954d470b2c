/*
 * Writes a posted form as a complete mail message: header fields, an empty line, then the encoded
 * form line. The subject depends only on the kind of submission, and an empty sender or recipient
 * leaves its field out altogether.
 */
#include "mailbridge/submission_mail.h"

#include "mailbridge/outgoing_message.h"
#include "mailbridge/transfer_encoding.h"

namespace {
std::string_view Subject(SubmissionKind kind) {
  switch (kind) {
    case SubmissionKind::kAd:
      return "Advertisement posted on the web site";
    case SubmissionKind::kSubscription:
      return "Subscription posted on the web site";
    case SubmissionKind::kRequest:
      return "Information request posted on the web site";
  }
  return "";
}
}  // namespace

std::string SubmissionMail(SubmissionKind kind, std::string_view formLine, const SubmissionMailHeader& header) {
  std::string message;
  if (!header.from.empty()) message += "From: " + header.from + "\n";
  if (!header.to.empty()) message += "To: " + header.to + "\n";
  message += "Subject: " + std::string(Subject(kind)) + "\n";
  message += "Date: " + MailDate(header.date) + "\n";
  message += "Message-ID: " + header.messageId + "\n";
  message += "X-Tolvera-Posted-From: " + header.postedFrom + "\n";
  message += "MIME-Version: 1.0\n";
  message += "Content-Type: application/x-www-form-urlencoded\n";
  message += "Content-Transfer-Encoding: quoted-printable\n\n";
  // The soft breaks the encoding puts in vanish on decoding, so the reader gets back one unbroken
  // form line.
  return message + EncodeQuotedPrintable(formLine) + "\n";
}
