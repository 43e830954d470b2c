#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An RFC 5322 message as it arrives: header lines as they stand (a folded
// field keeps its continuation lines) and the raw body.
struct MailMessage {
  std::vector<std::string> headerLines;
  std::string body;
};

// Lines end at CR LF, LF or CR. The header ends at the first empty line; a
// first line "From ..." (an mbox envelope) is not a header line.
MailMessage ParseMailMessage(std::string_view raw);

// The text of a line-structured string, one entry per line.
std::vector<std::string> SplitLines(std::string_view text);

// The unfolded value of the first field of that name (any case), without
// the blanks around it.
std::optional<std::string> HeaderValue(const std::vector<std::string>& headerLines, std::string_view name);

// "text/plain; charset=x" gives "text/plain" (lower case); "" for none.
std::string MediaType(std::string_view contentType);
// A parameter of a structured value, unquoted: "boundary" of a multipart.
std::string HeaderParameter(std::string_view value, std::string_view name);

// The body as text: the transfer encoding undone and, for a multipart, the
// form-encoded part or else the first plain text part (nested multiparts
// searched too). A multipart without such a part gives its raw body.
std::string DecodedBody(const MailMessage& message);
