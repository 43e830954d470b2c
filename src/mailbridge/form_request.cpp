/*
 * Decides what a request asks for, in two stages. HeadDecision looks at method, length and type
 * alone; BodyBytesToRead uses it to avoid reading a body that is refused anyway, and DecideRequest
 * runs it again before it looks at the body, so the two agree. The body must then match its stated
 * length, parse as a form and carry exactly one submission marker. Nothing is kept between calls,
 * so the request must not change between them except for its body.
 */
#include "mailbridge/form_request.h"

#include <algorithm>
#include <optional>

#include "data/submission_markers.h"
#include "data/text_rules.h"
#include "mailbridge/posted_form.h"

namespace {
constexpr std::string_view kFormType = "application/x-www-form-urlencoded";
constexpr std::string_view kTooLarge = "The form is larger than 64 KiB; please shorten the texts and send it again.";

struct Marker {
  std::string_view text;
  SubmissionKind kind;
};
// DecideRequest indexes this table by the value of SubmissionKind, so the entries must stay in the
// order of the enumerators.
constexpr Marker kMarkers[] = {{kAdMarker, SubmissionKind::kAd},
                               {kSubscriptionMarker, SubmissionKind::kSubscription},
                               {kInformationMarker, SubmissionKind::kRequest}};

RequestDecision Refused(int status, std::string refusal) {
  RequestDecision decision;
  decision.status = status;
  decision.refusal = std::move(refusal);
  return decision;
}

// CONTENT_LENGTH: nothing when not given, -1 when it is no number.
std::optional<long long> ContentLength(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Digits only: "+5" or "5 " counts as no number.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
  // More than 12 digits are not converted, since std::stoll throws when the value overflows; the
  // result is 65537, one over the limit, which leads to the 413.
  return text.size() > 12 ? kLargestForm + 1 : std::stoll(std::string(text));
}

struct MediaType {
  std::string type;     // lower case
  std::string charset;  // as given, quotes removed
};

// For `application/x-www-form-urlencoded; charset="UTF-8"` the type is what stands before the
// first semicolon and the charset becomes UTF-8. Other parameters are passed over, and of several
// charsets the last one counts.
MediaType ParseContentType(std::string_view text) {
  MediaType media;
  std::size_t semicolon = text.find(';');
  media.type = Lower(Trim(text.substr(0, semicolon)));
  while (semicolon != std::string_view::npos) {
    const std::size_t next = text.find(';', semicolon + 1);
    const std::string_view parameter =
        text.substr(semicolon + 1, next == std::string_view::npos ? next : next - semicolon - 1);
    const std::size_t equals = parameter.find('=');
    if (equals != std::string_view::npos && Lower(Trim(parameter.substr(0, equals))) == "charset") {
      std::string value = Trim(parameter.substr(equals + 1));
      // The size check leaves a lone quote as it stands, since it would match as both front and
      // back.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      media.charset = value;
    }
    semicolon = next;
  }
  return media;
}

// What the method, length and type decide before the body is read.
std::optional<RequestDecision> HeadDecision(const CgiRequest& request) {
  if (request.method != "POST") {
    for (const Marker& marker : kMarkers) {
      if ((request.method == "GET" || request.method == "HEAD") &&
          request.query == "thanks=" + std::string(KindName(marker.kind))) {
        RequestDecision decision;
        decision.action = RequestDecision::Action::kShowThanks;
        decision.status = 200;
        decision.kind = marker.kind;
        return decision;
      }
    }
    return Refused(405, "This address only takes the forms of the ads pages, sent with their buttons.");
  }
  // A missing length passes here; the size of the body is then checked in DecideRequest.
  const std::optional<long long> length = ContentLength(request.contentLength);
  if (length && *length < 0) return Refused(400, "The request gave a length that is no number.");
  if (length && *length > static_cast<long long>(kLargestForm)) {
    return Refused(413, std::string(kTooLarge));
  }
  const MediaType media = ParseContentType(request.contentType);
  if (media.type != kFormType) return Refused(400, "What was sent is not the data of a form.");
  if (FormCharsetNamed(media.charset) == FormCharset::kUnknown) {
    return Refused(400, "The form was sent in a character set this site does not read.");
  }
  return std::nullopt;
}
}  // namespace

std::string_view KindName(SubmissionKind kind) {
  switch (kind) {
    case SubmissionKind::kAd:
      return "ad";
    case SubmissionKind::kSubscription:
      return "subscription";
    case SubmissionKind::kRequest:
      return "request";
  }
  return "";
}

std::size_t BodyBytesToRead(const CgiRequest& request) {
  if (HeadDecision(request)) return 0;
  const std::optional<long long> length = ContentLength(request.contentLength);
  // Without a length up to 65537 bytes are read: the one byte over the limit is what lets
  // DecideRequest tell a body that is too large from one that just fits.
  return length ? static_cast<std::size_t>(*length) : kLargestForm + 1;
}

RequestDecision DecideRequest(const CgiRequest& request) {
  if (std::optional<RequestDecision> decided = HeadDecision(request)) return *std::move(decided);
  if (request.body.size() > kLargestForm) return Refused(413, std::string(kTooLarge));
  // Past HeadDecision a length that is given is a number of kLargestForm at most.
  const std::optional<long long> length = ContentLength(request.contentLength);
  // A length of 100 with only 60 bytes read is refused, so a form cut off on the way is not filed
  // as if it were whole.
  if (length && request.body.size() != static_cast<std::size_t>(*length)) {
    return Refused(400, "The form arrived incomplete; please send it again.");
  }
  const PostedForm form = ReadPostedForm(request.body, FormCharsetNamed(ParseContentType(request.contentType).charset));
  if (!form.refusal.empty()) return Refused(400, "What was sent is not the data of a form: " + form.refusal + ".");
  // One kind of submission, as the scan will read the line: its marker
  // followed by more, and standing as a field of its own.
  const std::string& line = form.line;
  int kinds = 0;
  RequestDecision decision;
  decision.action = RequestDecision::Action::kFile;
  decision.status = 303;
  decision.formLine = line;
  for (const Marker& marker : kMarkers) {
    const std::size_t at = line.find(marker.text);
    // A marker that ends the line has nothing after it and does not count.
    if (at == std::string::npos || at + marker.text.size() >= line.size()) continue;
    ++kinds;
    decision.kind = marker.kind;
  }
  // With no marker found, kind is still the default kAd and the lookup stays in range; the check
  // of kinds below refuses the form.
  const std::string field = std::string(kMarkers[static_cast<int>(decision.kind)].text);
  // For a marker M, "M&a=1" and "a=1&M&b=2" pass, while "xM&b=2" does not, because there M is only
  // the tail of another field.
  const bool standsAlone = line.starts_with(field + "&") || line.find("&" + field + "&") != std::string::npos;
  if (kinds != 1 || !standsAlone) {
    return Refused(400, "What was sent is not an advertisement, a subscription or a request for information.");
  }
  return decision;
}
