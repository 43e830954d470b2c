#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mailbridge/form_request.h"

// What the receiver answers: a CGI response with a short page of its own.
struct CgiAnswer {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // besides Status and Content-Type
  std::string page;                                          // HTML, plain ASCII
};

// The page that thanks for a submission and says what happens next.
CgiAnswer ThanksAnswer(SubmissionKind kind);
// The page of a refused request, saying what went wrong.
CgiAnswer RefusalAnswer(int status, std::string_view why);

// The response as the web server reads it from standard output; a HEAD gets
// no page.
std::string CgiResponse(const CgiAnswer& answer, bool withPage);

// "See Other", "Too Many Requests", ...
std::string_view StatusText(int status);

// True for a URL that can stand in a Location field and in HTML as it is:
// printable ASCII without blanks, quotes or angle brackets.
bool PlainUrl(std::string_view url);
