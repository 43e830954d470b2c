/*
 * Takes a message held in memory apart and finds its text. ParseMailMessage cuts it at the first
 * empty line, HeaderValue, MediaType and HeaderParameter read the fields, and DecodedBody lets
 * TextOf choose a part. TextOf runs ParseMailMessage again on each part of a multipart, so a part
 * is handled just like a whole message. LineAt sets the line rule for all these walks, and no
 * state is kept between calls.
 */
#include "mailbridge/mail_message.h"

#include <algorithm>

#include "data/text_rules.h"
#include "mailbridge/transfer_encoding.h"

namespace {
bool SameName(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

std::string TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The line that starts at `start`: where its text ends and where the next
// line begins. Lines end at CR LF, LF or CR; the last may have no end.
struct LineSpan {
  std::size_t end;
  std::size_t next;
};

// For "ab\r\ncd" and start 0 the end is 2 and the next line starts at 4. A last line without a
// line end gives the text's size for both, which stops the loops of the callers.
LineSpan LineAt(std::string_view text, std::size_t start) {
  const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
  if (end == text.size()) return {end, end};
  // CR LF has to count as one line end. Taken as two, it would show an empty line after the first
  // header line and end the header there.
  const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
  return {end, end + (crLf ? 2 : 1)};
}

// The body bytes after the header: past the first empty line.
std::size_t BodyStart(std::string_view raw) {
  for (std::size_t i = 0; i < raw.size();) {
    const LineSpan line = LineAt(raw, i);
    // A header that runs to the end of the text without an empty line leaves an empty body.
    if (line.end == raw.size()) return raw.size();
    if (line.end == i) return line.next;
    i = line.next;
  }
  return raw.size();
}

std::string TransferDecoded(const std::vector<std::string>& headerLines, std::string_view body) {
  const std::string encoding = Lower(HeaderValue(headerLines, "Content-Transfer-Encoding").value_or(""));
  if (encoding == "quoted-printable") return DecodeQuotedPrintable(body);
  if (encoding == "base64") return DecodeBase64(body);
  // A missing encoding, 7bit, 8bit, binary and unknown names all pass the body on unchanged.
  return std::string(body);
}

// The parts between the boundary lines; the preamble and epilogue dropped.
std::vector<std::string> MultipartParts(std::string_view body, const std::string& boundary) {
  std::vector<std::string> parts;
  const std::string delimiter = "--" + boundary;
  std::string current;
  bool inPart = false;
  std::size_t i = 0;
  while (i < body.size()) {
    const LineSpan span = LineAt(body, i);
    const std::string_view line = body.substr(i, span.end - i);
    // Only blanks and dashes may follow the boundary. With the boundary "b", the lines "--b",
    // "--b--" and "--b " are delimiters, but "--bc" is content, so a longer boundary of a nested
    // multipart is not mistaken for this one.
    if (line.starts_with(delimiter) && TrimBlanks(line.substr(delimiter.size())).find_first_not_of('-') == std::string::npos) {
      if (inPart) {
        // The line break before a delimiter belongs to the delimiter.
        if (current.ends_with("\r\n")) current.resize(current.size() - 2);
        else if (current.ends_with('\n') || current.ends_with('\r')) current.pop_back();
        parts.push_back(current);
      }
      current.clear();
      // The closing delimiter "--b--" starts no part, and the loop ends there, so the epilogue is
      // not read.
      inPart = !line.substr(delimiter.size()).starts_with("--");
      if (!inPart) break;
    } else if (inPart) {
      current += body.substr(i, span.next - i);
    }
    i = span.next;
  }
  return parts;
}

// Gives nothing only for a multipart in which no fitting part was found; DecodedBody then falls
// back to the raw body.
std::optional<std::string> TextOf(const MailMessage& message, int depth) {
  const std::string contentType = HeaderValue(message.headerLines, "Content-Type").value_or("text/plain");
  const std::string type = MediaType(contentType);
  if (!type.starts_with("multipart/")) return TransferDecoded(message.headerLines, message.body);
  const std::string boundary = HeaderParameter(contentType, "boundary");
  // Bounds the recursion: the outermost message has depth 0, so at most nine levels of multiparts
  // are opened.
  if (boundary.empty() || depth > 8) return std::nullopt;
  std::vector<MailMessage> parts;
  for (const std::string& part : MultipartParts(message.body, boundary)) parts.push_back(ParseMailMessage(part));
  auto typeOf = [](const MailMessage& part) { return MediaType(HeaderValue(part.headerLines, "Content-Type").value_or("text/plain")); };
  // The wanted type is the outer loop, so a form-encoded part wins even when a plain text part
  // stands before it.
  for (const char* wanted : {"application/x-www-form-urlencoded", "text/plain"}) {
    for (const MailMessage& part : parts) {
      if (typeOf(part) == wanted) return TransferDecoded(part.headerLines, part.body);
    }
  }
  // Nested multiparts are tried only after the direct parts gave nothing; the first one that
  // yields text is taken.
  for (const MailMessage& part : parts) {
    if (!typeOf(part).starts_with("multipart/")) continue;
    if (auto text = TextOf(part, depth + 1)) return text;
  }
  return std::nullopt;
}
}  // namespace

// A line end at the very end adds no empty entry: "a\n" gives one line, while "a\n\nb" gives "a",
// "" and "b".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < text.size();) {
    const LineSpan span = LineAt(text, i);
    lines.emplace_back(text.substr(i, span.end - i));
    i = span.next;
  }
  return lines;
}

MailMessage ParseMailMessage(std::string_view raw) {
  MailMessage message;
  const std::size_t bodyStart = BodyStart(raw);
  message.headerLines = SplitLines(raw.substr(0, bodyStart));
  // The header slice reaches up to the body and so includes the empty line between them, which is
  // no field.
  if (!message.headerLines.empty() && message.headerLines.back().empty()) message.headerLines.pop_back();
  // The blank after "From" tells the envelope from the field "From:".
  if (!message.headerLines.empty() && message.headerLines.front().starts_with("From ")) {
    message.headerLines.erase(message.headerLines.begin());
  }
  message.body = std::string(raw.substr(bodyStart));
  return message;
}

std::optional<std::string> HeaderValue(const std::vector<std::string>& headerLines, std::string_view name) {
  for (std::size_t i = 0; i < headerLines.size(); ++i) {
    const std::string& line = headerLines[i];
    const auto colon = line.find(':');
    // Continuation lines are passed over here, so a colon inside a folded value is not taken for
    // the end of a field name.
    if (line.empty() || line[0] == ' ' || line[0] == '\t') continue;
    if (colon == std::string::npos || !SameName(TrimBlanks(line.substr(0, colon)), name)) continue;
    std::string value = line.substr(colon + 1);
    // Unfolding drops the line break but keeps the continuation's leading blank: "Subject: a" and
    // " b" give "a b".
    for (std::size_t k = i + 1; k < headerLines.size() && !headerLines[k].empty() &&
                                (headerLines[k][0] == ' ' || headerLines[k][0] == '\t');
         ++k) {
      value += headerLines[k];
    }
    return TrimBlanks(value);
  }
  return std::nullopt;
}

std::string MediaType(std::string_view contentType) {
  return Lower(TrimBlanks(contentType.substr(0, contentType.find(';'))));
}

// Goes from semicolon to semicolon. For multipart/mixed; boundary="a;b" the key is "boundary" and
// the result "a;b", since a semicolon inside quotes ends nothing. A missing parameter gives "".
std::string HeaderParameter(std::string_view value, std::string_view name) {
  std::size_t i = value.find(';');
  while (i != std::string_view::npos) {
    const std::size_t equals = value.find('=', i);
    if (equals == std::string_view::npos) break;
    const std::string key = TrimBlanks(value.substr(i + 1, equals - i - 1));
    std::size_t end;
    std::string parameter;
    if (equals + 1 < value.size() && value[equals + 1] == '"') {
      end = equals + 2;
      for (; end < value.size() && value[end] != '"'; ++end) {
        // A backslash makes the next character literal, so an escaped quote does not end the
        // value.
        if (value[end] == '\\' && end + 1 < value.size()) ++end;
        parameter += value[end];
      }
      // Goes on to the semicolon behind the closing quote; when there is none, the loop ends.
      end = value.find(';', end);
    } else {
      end = value.find(';', equals);
      parameter = TrimBlanks(value.substr(equals + 1, end == std::string_view::npos ? std::string_view::npos : end - equals - 1));
    }
    if (SameName(key, name)) return parameter;
    i = end;
  }
  return "";
}

std::string DecodedBody(const MailMessage& message) { return TextOf(message, 0).value_or(message.body); }
