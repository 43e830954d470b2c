#include "mailing/new_ads_plan.h"

#include "data/layouts.h"
#include "data/line_file.h"
#include "data/numbers.h"

std::optional<long> ListedRecordNumber(std::string_view line, long count) {
  const double value = RoundHalfEven(NumericValue(line));
  if (!(value >= 1) || value > static_cast<double>(count)) return std::nullopt;
  return static_cast<long>(value);
}

void WriteMailingPlan(Disk& disk, std::string_view list) {
  RecordFile customers(disk, kCustomerFile, CustomerRecord::kLength, OpenFor::Reading);
  RecordFile subscribers(disk, kSubscriberFile, SubscriberRecord::kLength, OpenFor::Reading);
  auto plan = disk.Create(kMailingPlanInWriting);
  LineReader lines(disk, list);
  std::string line;
  const long subscriptions = subscribers.Count();
  while (lines.Next(line)) {
    // A blank or damaged line, or a number past the last ad, names no ad.
    const auto number = ListedRecordNumber(line, customers.Count());
    if (!number) continue;
    const auto ad = customers.ReadAs<CustomerRecord>(*number);
    const std::string adFile = ad.Trimmed(CustomerRecord::AdFile);
    if (adFile.empty() || !disk.Exists(adFile)) continue;
    const std::string category = ad.UpperTrimmedText(CustomerRecord::Category);
    PlannedMessage message;
    message.SetText(PlannedMessage::Category, ad.Text(CustomerRecord::Category));
    message.SetText(PlannedMessage::AdFile, ad.Text(CustomerRecord::AdFile));
    message.SetText(PlannedMessage::AutoFile, ad.Text(CustomerRecord::AutoFile));
    for (long n = 1; n <= subscriptions; ++n) {
      const auto subscription = subscribers.ReadAs<SubscriberRecord>(n);
      if (subscription.UpperTrimmedText(SubscriberRecord::Category) != category) continue;
      message.SetText(PlannedMessage::Email, subscription.Text(SubscriberRecord::Email));
      plan->Append(message.View());
    }
  }
  customers.Close();
  subscribers.Close();
  plan->Sync();
  plan->Close();
  disk.Rename(kMailingPlanInWriting, kMailingPlan);
}
