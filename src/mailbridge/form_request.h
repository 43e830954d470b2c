#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// A request to the form receiver as CGI/1.1 hands it over (the meta-variables
// of the same names and the body on standard input), and what it asks for.
// Deciding is a pure function of the request, so every request can be tried
// in a table and by a fuzzer.

struct CgiRequest {
  std::string method;         // REQUEST_METHOD
  std::string contentType;    // CONTENT_TYPE
  std::string contentLength;  // CONTENT_LENGTH, empty when not given
  std::string query;          // QUERY_STRING
  std::string remoteAddress;  // REMOTE_ADDR
  std::string scriptName;     // SCRIPT_NAME
  std::string body;           // what was read of the body: BodyBytesToRead bytes at most
};

// A form is small: three short forms of one line. A larger body is refused
// unread.
inline constexpr std::size_t kLargestForm = 64 * 1024;

enum class SubmissionKind { kAd, kSubscription, kRequest };

// "ad", "subscription", "request": the thank-you page's query names the kind.
std::string_view KindName(SubmissionKind kind);

struct RequestDecision {
  enum class Action { kFile, kShowThanks, kRefuse };
  Action action = Action::kRefuse;
  int status = 400;
  SubmissionKind kind = SubmissionKind::kAd;
  std::string formLine;  // kFile: the line to file (posted_form.h)
  std::string refusal;   // kRefuse: what went wrong, for the visitor
};

// How many bytes of the body to read before deciding: none when the method,
// length or type already decides, CONTENT_LENGTH when given (never more than
// kLargestForm), else one more than kLargestForm, so that a body without a
// length that is too large shows.
std::size_t BodyBytesToRead(const CgiRequest& request);

// A POST of application/x-www-form-urlencoded (in the character set its
// charset parameter names, or as posted when none) whose form carries one submission marker as the scan reads
// it is filed (303). A GET of "?thanks=KIND" shows the thank-you page (200).
// Otherwise: not POST 405, larger than kLargestForm 413, not form data, an
// unknown character set, a body shorter than its length, or no submission
// 400.
RequestDecision DecideRequest(const CgiRequest& request);
