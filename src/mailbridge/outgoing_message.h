#pragma once
#include <ctime>
#include <string>
#include <string_view>

#include "mailbridge/queued_mail.h"

// Why an address is not handed to sendmail, or "" when it may be: it must be
// one plain local@domain address, so that it can never read as an option or
// as more than one recipient.
std::string RecipientRefusal(std::string_view address);

// What a message gets that the queue file does not say.
struct MessageStamp {
  // Empty: sendmail puts in the local sender. A new-ad mail is unsubscribed
  // by writing to it.
  std::string from;
  std::time_t date = 0;
  std::string messageId;  // with its angle brackets
};

// RFC 5322 date in local time: "Sat, 21 Jun 1997 14:05:09 +0200".
std::string MailDate(std::time_t time);

// The message for sendmail, lines ended by LF. The queue holds PC text
// (code page 437); the message carries it as UTF-8, quoted-printable unless
// it is plain ASCII with lines short enough for 7bit. A new-ad mail says how
// to unsubscribe (List-Unsubscribe), a reply that it answers automatically
// (Auto-Submitted), so that mailbox providers and auto-responders treat
// each as what it is.
std::string OutgoingMessage(const QueuedMail& mail, const MessageStamp& stamp);
