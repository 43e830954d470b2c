#pragma once
#include <ctime>
#include <string>
#include <string_view>

#include "mailbridge/form_request.h"

// A form taken by the receiver as the plain mail it would have come in: the
// one form line, quoted-printable so that no mail server cuts it up, under
// header fields of the receiver's own. Only checked values reach the header:
// the sender and recipient (plain addresses, outgoing_message.h), the time and the
// counted address (submission_counts.h); nothing the visitor typed.
struct SubmissionMailHeader {
  std::string from;  // empty: sendmail puts in the local sender
  std::string to;    // empty: filed straight into the folder
  std::time_t date = 0;
  std::string messageId;   // with its angle brackets
  std::string postedFrom;  // CountedAddress of REMOTE_ADDR
};

// Lines ended by LF, as sendmail takes them.
std::string SubmissionMail(SubmissionKind kind, std::string_view formLine, const SubmissionMailHeader& header);
