/*
 * Takes one CGI request through to its answer. DecideRequest settles thank-you pages and refusals
 * before the disk is touched; a form to file then has to pass the hourly limit for its address, is
 * written as a mail message, and goes through Deliver to sendmail or into the folder. The counts
 * are opened before the limit is checked and stay open until the form is counted. A DosError on
 * the way gives a 503 page and a log line, except when only the counting failed.
 */
#include "mailbridge/form_receiver.h"

#include <optional>

#include "mailbridge/folder_entry.h"
#include "mailbridge/folder_filing.h"
#include "mailbridge/send_queue.h"
#include "mailbridge/sendmail.h"
#include "mailbridge/submission_counts.h"
#include "mailbridge/submission_mail.h"
#include "pc/dos_error.h"

namespace {
constexpr std::string_view kUnavailable =
    "The form could not be taken in just now, and nothing of it was kept. Please send it again later.";

// Where the visitor is sent once the form is in: the operator's page, or
// this receiver's own thank-you page (the script's path, or the same path
// when the server gives none that reads plainly).
std::string ThanksLocation(const ReceiverOptions& options, const CgiRequest& request, SubmissionKind kind) {
  if (!options.thanksUrl.empty()) return options.thanksUrl;
  const std::string query = "?thanks=" + std::string(KindName(kind));
  // Without a usable script name the Location is just "?thanks=ad", which a browser resolves
  // against the address it posted to.
  return (request.scriptName.starts_with('/') && PlainUrl(request.scriptName) ? request.scriptName : "") + query;
}

// Hands the submission on; false, said on `log`, when it could not be.
bool Deliver(Disk& disk, const ReceiverOptions& options, const std::string& message, std::ostream& log) {
  if (!options.mailTo.empty()) {
    const SendmailRun run = RunSendmail(options.sendmail, {options.mailTo}, message, options.timeoutSeconds);
    if (run.status == 0) return true;
    log << "tolvera-mail receive: "
        << (run.status < 0 ? run.error : options.sendmail + " failed with exit status " + std::to_string(run.status))
        << "; the visitor was asked to send the form again\n";
    return false;
  }
  // The entry is derived from the whole message, not from the form line; when none comes back,
  // Receive answers 503 and counts nothing.
  const std::optional<std::string> entry = FolderEntry(message);
  if (!entry) {
    log << "tolvera-mail receive: the form line was not seen as a submission; nothing filed\n";
    return false;
  }
  // Throws DosError on failure, which Receive turns into the 503 page, so true is returned only
  // once the entry is on the disk.
  FileIntoFolder(disk, options.mailDirectory, *entry);
  return true;
}
}  // namespace

CgiAnswer Receive(Disk& disk, const ReceiverOptions& options, const CgiRequest& request, std::ostream& log) {
  const RequestDecision decision = DecideRequest(request);
  if (decision.action == RequestDecision::Action::kShowThanks) return ThanksAnswer(decision.kind);
  if (decision.action == RequestDecision::Action::kRefuse) return RefusalAnswer(decision.status, decision.refusal);

  const std::string address = CountedAddress(request.remoteAddress);
  const std::filesystem::path state = options.stateDirectory.empty() ? options.mailDirectory : options.stateDirectory;
  try {
    // The counts file stays flocked until the form is filed, so concurrent
    // receivers count each other's submissions.
    SubmissionCounts counts(disk, state / kSubmissionCountsFile);
    // With perHour at 20, the twenty-first form within the hour gets the 429.
    if (counts.InLastHour(address, options.now) >= options.perHour) {
      CgiAnswer answer = RefusalAnswer(429,
                                       "Too many forms were sent from your address in the last hour. "
                                       "Please send this one again later.");
      answer.headers.emplace_back("Retry-After", std::to_string(counts.SecondsUntilFewer(address, options.now)));
      return answer;
    }
    SendOptions stamp;
    stamp.from = options.from.empty() ? options.mailTo : options.from;
    stamp.now = options.now;
    stamp.runId = options.runId;
    const SubmissionMailHeader header{.from = options.from,
                                      .to = options.mailTo,
                                      .date = options.now,
                                      .messageId = MessageId(stamp, 1),
                                      .postedFrom = address};
    if (!Deliver(disk, options, SubmissionMail(decision.kind, decision.formLine, header), log)) {
      return RefusalAnswer(503, kUnavailable);
    }
    // Has its own try because the form is already delivered: the outer handler would ask the
    // visitor to send it again, and it would arrive twice.
    try {
      counts.Add(address, options.now);
    } catch (const DosError& error) {
      log << "tolvera-mail receive: the form was taken in, but not counted: " << error.what() << "\n";
    }
  } catch (const DosError& error) {
    log << "tolvera-mail receive: " << error.what() << "; the visitor was asked to send the form again\n";
    return RefusalAnswer(503, kUnavailable);
  }
  CgiAnswer answer = ThanksAnswer(decision.kind);
  // 303 makes the browser fetch the Location with GET, so reloading the page it lands on does not
  // post the form again.
  answer.status = 303;
  answer.headers.emplace_back("Location", ThanksLocation(options, request, decision.kind));
  return answer;
}
