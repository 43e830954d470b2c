#include "mailimport/information_replies.h"

#include <set>
#include <string>

#include "data/layouts.h"
#include "data/line_file.h"
#include "data/text_rules.h"
#include "mailimport/scan_passes.h"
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
    if (ad.UpperTrimmedText(CustomerRecord::Validated) != "YES") continue;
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
  LineReader requests(pc.disk, kPass4);
  std::string recipient;
  std::string requested;
  long answered = 0;
  for (long number = 1; requests.Next(recipient) && requests.Next(requested); ++number) {
    const std::string file = TrimRight(requested);
    if (file.empty() || !known.contains(Upper(file))) continue;
    if (number < from) {
      answered += pc.disk.Exists(file);  // queued by the run that was cut off
    } else if (const auto lines = ReadLinesIfExists(pc.disk, file)) {
      queue.Queue(number, QueuedMessage(recipient, *lines));
      ++answered;
    }
  }
  return answered;
}
