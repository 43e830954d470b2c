#include "mailimport/information_replies.h"

#include <set>
#include <string>

#include "data/layouts.h"
#include "data/line_file.h"
#include "data/text_rules.h"
#include "mailimport/progress_screen.h"
#include "mailimport/scan_passes.h"
#include "mailimport/submission_limits.h"
#include "mailing/queued_message.h"

namespace {
// The auto-responder files of the validated ads, upper-cased: a request can
// only name one of these, never any other file of the disk. An ad waiting
// for validation has a text nobody approved yet, which anyone could
// otherwise have mailed from the operator's address to any address.
std::set<std::string> AutoResponderFiles(Disk& disk) {
  std::set<std::string> names;
  RecordFile customers(disk, kCustomerFile, CustomerRecord::kLength, OpenFor::Reading);
  const long count = customers.Count();
  for (long n = 1; n <= count; ++n) {
    const auto ad = customers.ReadAs<CustomerRecord>(n);
    if (ad.UpperTrimmedText(CustomerRecord::Validated) != kValidatedYes) continue;
    const std::string name = ad.UpperTrimmedText(CustomerRecord::AutoFile);
    if (!name.empty()) names.insert(name);
  }
  customers.Close();
  return names;
}
}  // namespace

long AnswerInformationRequests(Pc& pc, MessageQueue& queue, long from) {
  if (!pc.disk.Exists(kPass4)) return 0;
  const std::set<std::string> known = AutoResponderFiles(pc.disk);
  const long requests = LinesIn(pc.disk, kPass4) / 2;  // two lines a request
  LineReader reader(pc.disk, kPass4);
  std::string recipient;
  std::string requested;
  long answered = 0;
  for (long number = 1; reader.Next(recipient) && reader.Next(requested); ++number) {
    const std::string file = TrimRight(requested);
    const bool answerable = !file.empty() && known.contains(Upper(file));
    if (number < from) {
      answered += answerable && pc.disk.Exists(file);  // queued by the run that was cut off
      continue;
    }
    if (const auto lines = answerable ? ReadLinesIfExists(pc.disk, file) : std::nullopt) {
      queue.Queue(number, QueuedMessage(recipient, *lines));
      ++answered;
    }
    ShowReplyCount(pc, {.replies = answered, .read = number, .requests = requests});
  }
  return answered;
}
