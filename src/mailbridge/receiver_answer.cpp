/*
 * Builds the receiver's answers in two steps: a thanks or refusal function fills a CgiAnswer with
 * status, headers and a finished HTML page, and CgiResponse later turns that into the text the web
 * server reads. Both kinds of page come from one template, and the status phrases serve the
 * refusal's heading as well as the Status line.
 */
#include "mailbridge/receiver_answer.h"

#include <algorithm>

namespace {
struct Thanks {
  std::string_view title;
  std::string_view next;
};

Thanks ThanksText(SubmissionKind kind) {
  switch (kind) {
    case SubmissionKind::kAd:
      return {"Your advertisement has been received",
              "It will be checked, and it appears on the pages when they are next published."};
    case SubmissionKind::kSubscription:
      return {"Your subscription has been received",
              "Once it has been entered, every new ad of the category is sent to the address you gave."};
    case SubmissionKind::kRequest:
      return {"Your request has been received",
              "The information on this ad will be sent by e-mail to the address you gave."};
  }
  // Reached by a kind without a case above; title and text are then empty.
  return {};
}

// Both texts go into the markup as they are, so callers must pass plain ASCII that is already fit
// for HTML.
std::string Page(std::string_view title, std::string_view text) {
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"us-ascii\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  page += "<title>" + std::string(title) + "</title>\n";
  page +=
      "<style>body{font:18px/1.5 sans-serif;max-width:40em;margin:2em auto;padding:0 "
      "1em;color:#111;background:#fff}</style>\n";
  page += "</head>\n<body>\n<h1>" + std::string(title) + "</h1>\n<p>" + std::string(text) + "</p>\n</body>\n</html>\n";
  return page;
}
}  // namespace

std::string_view StatusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 303:
      return "See Other";
    case 400:
      return "Bad Request";
    case 405:
      return "Method Not Allowed";
    case 413:
      return "Content Too Large";
    case 429:
      return "Too Many Requests";
    case 503:
      return "Service Unavailable";
  }
  return "Internal Server Error";
}

bool PlainUrl(std::string_view url) {
  return !url.empty() && std::all_of(url.begin(), url.end(), [](char c) {
    // Bytes from 0x80 up fail whether char is signed or not: they are negative, and so below the
    // blank, or else above 0x7F.
    return c > ' ' && c < 0x7F && std::string_view("\"'<>\\^`{|}").find(c) == std::string_view::npos;
  });
}

CgiAnswer ThanksAnswer(SubmissionKind kind) {
  const Thanks thanks = ThanksText(kind);
  return {.status = 200, .headers = {}, .page = Page(thanks.title, "Thank you. " + std::string(thanks.next))};
}

CgiAnswer RefusalAnswer(int status, std::string_view why) {
  CgiAnswer answer{.status = status, .headers = {}, .page = Page(std::string(StatusText(status)), why)};
  // HTTP requires a 405 answer to name the methods that are allowed.
  if (status == 405) answer.headers.emplace_back("Allow", "POST");
  return answer;
}

std::string CgiResponse(const CgiAnswer& answer, bool withPage) {
  std::string response =
      "Status: " + std::to_string(answer.status) + " " + std::string(StatusText(answer.status)) + "\r\n";
  for (const auto& [name, value] : answer.headers) response += name + ": " + value + "\r\n";
  response += "Content-Type: text/html; charset=us-ascii\r\n";
  // The second CR LF is the empty line that ends the header, so extra headers must be added before
  // it.
  response += "Cache-Control: no-store\r\n\r\n";
  if (withPage) response += answer.page;
  return response;
}
