#include "mailing/send_new_ads.h"

#include "data/layouts.h"
#include "data/line_file.h"
#include "data/numbers.h"
#include "mailing/mail_directory.h"
#include "mailing/new_ad_message.h"
#include "mailing/queued_message.h"

namespace {
void MailAdToSubscribers(Pc& pc, std::string_view mailDirectory, const CustomerRecord& ad, RecordFile& subscribers) {
  const auto adLines = AdTextLines(pc.disk, ad, CustomerRecord::AdFile);
  if (!adLines) return;
  const auto body = NewAdMessageBody(ad.Text(CustomerRecord::Category), *adLines,
                                     AdTextLines(pc.disk, ad, CustomerRecord::AutoFile));
  const std::string category = ad.UpperTrimmedText(CustomerRecord::Category);
  const long count = subscribers.Count();
  for (long n = 1; n <= count; ++n) {
    const auto subscription = subscribers.ReadAs<SubscriberRecord>(n);
    if (subscription.UpperTrimmedText(SubscriberRecord::Category) != category) continue;
    auto message = CreateQueuedMessage(pc, mailDirectory);
    WriteQueuedMessageHeader(*message, subscription.Text(SubscriberRecord::Email));
    WriteTextLines(*message, body);
    message->Close();
  }
}
}  // namespace

std::optional<long> ListedRecordNumber(std::string_view line, long count) {
  const double value = RoundHalfEven(NumericValue(line));
  if (!(value >= 1) || value > static_cast<double>(count)) return std::nullopt;
  return static_cast<long>(value);
}

void SendNewAds(Pc& pc) {
  pc.screen.Clear();
  pc.screen.SetColors(13, 0);
  pc.screen.WriteAt(12, 20, "Sending New Advertisements to Subscribers");
  if (!pc.disk.Exists(kNewAdsList) || !pc.disk.Exists(kConfigFile)) return;
  const ConfigRecord config = ReadConfig(pc.disk);
  if (const auto fault = MailDirectoryFaultOf(pc.disk, config)) {
    ShowMailDirectoryFault(pc, *fault, "Nothing was sent; the new ads are still listed.");
    return;
  }
  const std::string mailDirectory = MailDirectory(config);
  {
    RecordFile customers(pc.disk, kCustomerFile, CustomerRecord::kLength, OpenFor::Reading);
    RecordFile subscribers(pc.disk, kSubscriberFile, SubscriberRecord::kLength, OpenFor::Reading);
    LineReader list(pc.disk, kNewAdsList);
    std::string line;
    while (list.Next(line)) {
      // A blank or damaged line, or a number past the last ad, names no ad.
      const auto number = ListedRecordNumber(line, customers.Count());
      if (!number) continue;
      MailAdToSubscribers(pc, mailDirectory, customers.ReadAs<CustomerRecord>(*number), subscribers);
    }
    customers.Close();
    subscribers.Close();
  }
  pc.disk.Delete(kNewAdsList);
}
