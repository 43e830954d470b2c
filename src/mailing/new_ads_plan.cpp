/*
 * Turns a list of ad record numbers into a plan file with one fixed-length record per message.
 * Subscriptions are loaded into memory once, then each listed ad is looked up and matched against
 * all of them by category. The plan grows under a working name and takes its final name last, so a
 * plan under that name is complete.
 */
#include "mailing/new_ads_plan.h"

#include <string>
#include <vector>

#include "data/layouts.h"
#include "data/line_file.h"
#include "data/numbers.h"

namespace {
struct Subscription {
  std::string category;  // upper-cased, trailing blanks dropped
  std::string email;     // the whole field
};

// Every subscription, read once for all the ads of the list.
std::vector<Subscription> ReadSubscriptions(Disk& disk) {
  RecordFile subscribers(disk, kSubscriberFile, SubscriberRecord::kLength, OpenFor::Reading);
  std::vector<Subscription> subscriptions;
  const long count = subscribers.Count();
  for (long n = 1; n <= count; ++n) {
    const auto subscription = subscribers.ReadAs<SubscriberRecord>(n);
    subscriptions.push_back(
        {subscription.UpperTrimmedText(SubscriberRecord::Category), subscription.Text(SubscriberRecord::Email)});
  }
  subscribers.Close();
  return subscriptions;
}
}  // namespace

std::optional<long> ListedRecordNumber(std::string_view line, long count) {
  const double value = RoundHalfEven(NumericValue(line));
  // The negated test also turns away NaN, and the range is checked before the cast so that a huge
  // value never reaches it. Half-even rounding makes 0.5 a 0, which is refused, and 2.5 a 2.
  if (!(value >= 1) || value > static_cast<double>(count)) return std::nullopt;
  return static_cast<long>(value);
}

void WriteMailingPlan(Disk& disk, std::string_view list) {
  RecordFile customers(disk, kCustomerFile, CustomerRecord::kLength, OpenFor::Reading);
  const std::vector<Subscription> subscriptions = ReadSubscriptions(disk);
  auto plan = disk.Create(kMailingPlanInWriting);
  LineReader lines(disk, list);
  std::string line;
  while (lines.Next(line)) {
    // A blank or damaged line, or a number past the last ad, names no ad.
    const auto number = ListedRecordNumber(line, customers.Count());
    if (!number) continue;
    const auto ad = customers.ReadAs<CustomerRecord>(*number);
    const std::string adFile = ad.Trimmed(CustomerRecord::AdFile);
    if (adFile.empty() || !disk.Exists(adFile)) continue;
    // This upper-cased, trimmed form serves only for matching; the message gets the category field
    // as the record holds it.
    const std::string category = ad.UpperTrimmedText(CustomerRecord::Category);
    PlannedMessage message;
    message.SetText(PlannedMessage::Category, ad.Text(CustomerRecord::Category));
    message.SetText(PlannedMessage::AdFile, ad.Text(CustomerRecord::AdFile));
    message.SetText(PlannedMessage::AutoFile, ad.Text(CustomerRecord::AutoFile));
    // One record is reused for all of an ad's messages, and only the address changes between
    // appends.
    for (const Subscription& subscription : subscriptions) {
      if (subscription.category != category) continue;
      message.SetText(PlannedMessage::Email, subscription.email);
      plan->Append(message.View());
    }
  }
  customers.Close();
  // The sync has to come before the rename, or a crash could leave the final name on a plan whose
  // records never reached the disk.
  plan->Sync();
  plan->Close();
  disk.Rename(kMailingPlanInWriting, kMailingPlan);
}
