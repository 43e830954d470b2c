// The form receiver's reading of a request, whatever the web server hands
// over: the answer is one of the receiver's; a form it files is one line of
// plain form-encoded ASCII with one submission in it, which reads to the
// scan as the posted body did, and which comes through the mail and into the
// folder whole; and a request answered before its body is read is never
// filed, whatever body follows.
#include <cstdint>
#include <string>

#include "data/submission_markers.h"
#include "fuzz/fuzz_support.h"
#include "mailbridge/folder_entry.h"
#include "mailbridge/form_request.h"
#include "mailbridge/pc_form_line.h"
#include "mailbridge/submission_mail.h"
#include "mailimport/form_line.h"

namespace {
bool PlainFormText(std::string_view line) {
  for (const char c : line) {
    if (c <= ' ' || c >= 0x7F) return false;
  }
  return true;
}

bool HasHighEscape(std::string_view body) {
  for (std::size_t at = body.find('%'); at != std::string_view::npos && at + 1 < body.size();
       at = body.find('%', at + 1)) {
    if (std::string_view("89ABCDEFabcdef").find(body[at + 1]) != std::string_view::npos) return true;
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  CgiRequest request;
  const unsigned shape = input.Byte();
  request.method = shape & 1 ? std::string(input.Until('\0')) : "POST";
  request.contentType = shape & 2   ? std::string(input.Until('\0'))
                        : shape & 4 ? "application/x-www-form-urlencoded; charset=utf-8"
                                    : "application/x-www-form-urlencoded";
  if (shape & 8) request.query = input.Until('\0');
  const std::string givenLength(shape & 16 ? input.Until('\0') : "");
  request.body = input.Rest();
  request.contentLength = shape & 16 ? givenLength : shape & 32 ? "" : std::to_string(request.body.size());

  const RequestDecision decision = DecideRequest(request);
  const int status = decision.status;
  FUZZ_CHECK(status == 200 || status == 303 || status == 400 || status == 405 || status == 413,
             "status " + std::to_string(status));
  FUZZ_CHECK((decision.action == RequestDecision::Action::kFile) == (status == 303), "filed exactly when 303");

  CgiRequest head = request;
  head.body.clear();
  if (BodyBytesToRead(head) == 0) {
    FUZZ_CHECK(decision.action != RequestDecision::Action::kFile,
               "decided before the body yet filed: " + Shown(request.body));
  }
  if (decision.action != RequestDecision::Action::kFile) return 0;

  const std::string& line = decision.formLine;
  FUZZ_CHECK(PlainFormText(line), "a filed line is plain form text: " + Shown(line));
  FUZZ_CHECK(CarriesSubmission(line), "a filed line carries a submission: " + Shown(line));
  int kinds = 0;
  for (const std::string_view marker : {kAdMarker, kSubscriptionMarker, kInformationMarker})
    kinds += IsSubmission(DecodeFormLine(line), marker);
  FUZZ_CHECK(kinds >= 1, "the scan sees the submission in " + Shown(line));
  if (!HasHighEscape(request.body)) {
    FUZZ_CHECK(DecodeFormLine(line) == DecodeFormLine(request.body),
               "reads as the posted body: " + Shown(request.body));
  }
  // Mailed or filed, the entry holds the line in the PC character set.
  const std::string pcLine = PcFormLine(line);
  for (const char c : pcLine)
    FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80, "the PC line is escaped: " + Shown(pcLine));
  const std::string mail =
      SubmissionMail(decision.kind, line,
                     {.from = "", .to = "ads@example.org", .date = 0, .messageId = "<1@x>", .postedFrom = "unknown"});
  const std::optional<std::string> entry = FolderEntry(mail);
  FUZZ_CHECK(entry.has_value(), "the mail carries the submission: " + Shown(line));
  FUZZ_CHECK(entry->ends_with("\r\n\r\n" + pcLine + "\r\n\x1A"), "the entry holds the line whole: " + Shown(*entry));
  return 0;
}
