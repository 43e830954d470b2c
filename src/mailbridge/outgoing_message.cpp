/*
 * Builds the complete text of an outgoing mail, header and body, from a queued mail and its stamp,
 * and judges whether an address is fit to be a recipient. OutgoingMessage first converts the body
 * from PC text and notes whether it fits 7bit, since that choice decides the last header field and
 * the form of the body. RecipientRefusal stands apart: OutgoingMessage does not call it and writes
 * the addresses as they are given.
 */
#include "mailbridge/outgoing_message.h"

#include <algorithm>
#include <cctype>

#include "mailbridge/transfer_encoding.h"
#include "pc/cp437.h"

namespace {
bool PlainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= ' ' && c <= '~') || c == '\t'; });
}

std::string Utf8(std::string_view pcText) {
  std::string out;
  for (unsigned char byte : pcText) out += byte == '\t' ? std::string("\t") : GlyphUtf8(byte);
  return out;
}

std::string SubjectField(std::string_view subject) {
  if (PlainAscii(subject)) return subject.empty() ? "Subject:" : "Subject: " + std::string(subject);
  return "Subject: =?UTF-8?B?" + EncodeBase64(Utf8(subject)) + "?=";
}

// The address as a mailto: URI, with the characters a URI keeps for itself
// percent-encoded.
std::string MailtoUri(std::string_view address, std::string_view subject) {
  // Only the address is encoded, by its hexadecimal halves: "&" (0x26) becomes "%26". The subject
  // is appended as it stands, so it must already be fit for a URI.
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string uri = "mailto:";
  for (const unsigned char c : address) {
    if (std::isalnum(c) || std::string_view("@.-_~!$'*+=").find(static_cast<char>(c)) != std::string_view::npos) {
      uri += static_cast<char>(c);
    } else {
      uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return uri.append("?subject=").append(subject);
}
}  // namespace

std::string RecipientRefusal(std::string_view address) {
  if (address.empty()) return "no address";
  if (address.front() == '-') return "starts with \"-\"";
  // Read as unsigned, so that bytes of 128 and above compare greater than 0x7F and are refused.
  for (unsigned char c : address) {
    if (c <= ' ' || c >= 0x7F) return "holds a blank, a control or a non-ASCII character";
    if (std::string_view("<>()[]\\,;:\"").find(static_cast<char>(c)) != std::string_view::npos) {
      return "holds a character that cannot be in a plain address";
    }
  }
  const auto at = address.find('@');
  if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos) {
    return "is not of the form name@domain";
  }
  // A domain of empty labels ("example." cut short by a field) reaches no one.
  const std::string_view domain = address.substr(at + 1);
  // Each label must hold something, but one label is enough: "a@host" passes, "a@host." and
  // "a@x..y" do not.
  if (domain.empty() || domain.front() == '.' || domain.back() == '.' || domain.find("..") != std::string_view::npos) {
    return "is not of the form name@domain";
  }
  return "";
}

std::string MailDate(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char text[64];
  // %a and %b follow the process's locale; mail wants the English names, which the "C" locale
  // gives.
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S %z", &local);
  return text;
}

std::string OutgoingMessage(const QueuedMail& mail, const MessageStamp& stamp) {
  std::string body;
  bool sevenBit = true;
  for (const std::string& line : mail.body) {
    // 998 is the most characters a mail line may have before its line end. One line that is longer
    // or not plain turns the whole body to quoted-printable.
    sevenBit = sevenBit && PlainAscii(line) && line.size() <= 998;
    body += Utf8(line) + "\n";
  }
  std::string message;
  if (!stamp.from.empty()) message += "From: " + stamp.from + "\n";
  message += "To: " + mail.to + "\n";
  if (!mail.cc.empty()) {
    message += "Cc: ";
    for (std::size_t k = 0; k < mail.cc.size(); ++k) message += (k ? ", " : "") + mail.cc[k];
    message += "\n";
  }
  message += SubjectField(mail.subject) + "\n";
  message += "Date: " + MailDate(stamp.date) + "\n";
  message += "Message-ID: " + stamp.messageId + "\n";
  if (!IsNewAdMail(mail)) {
    message += "Auto-Submitted: auto-replied\n";
  } else if (!stamp.from.empty()) {
    message += "List-Unsubscribe: <" + MailtoUri(stamp.from, "unsubscribe") + ">\n";
  }
  message += "MIME-Version: 1.0\n";
  message += "Content-Type: text/plain; charset=UTF-8\n";
  if (sevenBit) return message + "Content-Transfer-Encoding: 7bit\n\n" + body;
  // The last LF is taken off before encoding and put back after it, so the encoder sees it as no
  // part of the text.
  if (!body.empty()) body.pop_back();
  return message + "Content-Transfer-Encoding: quoted-printable\n\n" + EncodeQuotedPrintable(body) + "\n";
}
