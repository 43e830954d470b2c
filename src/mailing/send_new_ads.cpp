#include "mailing/send_new_ads.h"

#include <optional>
#include <string>
#include <vector>

#include "data/activity_log.h"
#include "data/layouts.h"
#include "data/new_ads_list.h"
#include "data/numbers.h"
#include "data/progress_log.h"
#include "mailing/mail_directory.h"
#include "mailing/new_ad_message.h"
#include "mailing/new_ads_plan.h"
#include "mailing/queued_message.h"
#include "ui/popup_window.h"

namespace {
constexpr const char* kMailingLog = "mailing.log";

// The body of a planned message, or nothing when its ad's text file was
// removed since the plan was made.
std::optional<std::vector<std::string>> PlannedBody(Disk& disk, const PlannedMessage& message) {
  const auto adLines = AdTextLines(disk, message.Text(PlannedMessage::AdFile));
  if (!adLines) return std::nullopt;
  return NewAdMessageBody(message.Text(PlannedMessage::Category), *adLines,
                          AdTextLines(disk, message.Text(PlannedMessage::AutoFile)));
}

constexpr int kCountRow = 14;

// "1,234 of 3,610 messages queued", under the line of the run; the screen
// shows it as it changes.
void ShowQueuedCount(Pc& pc, long queued, long planned) {
  pc.screen.SetColors(Colour::kLightMagenta, Colour::kBlack);
  pc.screen.WriteAt(kCountRow, 1, std::string(TextScreen::kColumns, ' '));
  CenterText(pc, GroupedNumber(queued) + " of " + GroupedNumber(planned) + " messages queued", kCountRow, 0,
             TextScreen::kColumns);
}

// Queues the planned messages from the first one the log has not seen
// queued; the plan goes once the last is in the queue. Gives how many are
// queued, those of the run that was cut off included.
long SendPlan(Pc& pc, std::string_view mailDirectory, const QueueOptions& options) {
  // The plan was made from this list, which goes once the plan is in place.
  pc.disk.Delete(kListInMailing);
  ProgressLog log(pc.disk, kMailingLog);
  MessageQueue queue(pc, mailDirectory, log, "SEND", options);
  RecordFile plan(pc.disk, kMailingPlan, PlannedMessage::kLength, OpenFor::Reading);
  const long count = static_cast<long>(plan.LengthInBytes() / static_cast<std::int64_t>(PlannedMessage::kLength));
  // An ad's messages follow one another in the plan: its text files are read
  // once for all of them.
  std::optional<std::string> bodyAd;  // the ad fields `body` was made from
  std::optional<std::vector<std::string>> body;
  const long first = queue.Resume().value_or(1);
  long queued = first - 1;
  ShowQueuedCount(pc, queued, count);
  for (long n = first; n <= count; ++n) {
    const auto message = plan.ReadAs<PlannedMessage>(n);
    const std::string ad = message.Text(PlannedMessage::Category) + message.Text(PlannedMessage::AdFile) +
                           message.Text(PlannedMessage::AutoFile);
    if (ad != bodyAd) {
      body = PlannedBody(pc.disk, message);
      bodyAd = ad;
    }
    if (body) {
      queue.Queue(n, QueuedMessage(message.Text(PlannedMessage::Email), *body));
      ++queued;
    }
    ShowQueuedCount(pc, queued, count);
  }
  queue.Finish();
  plan.Close();
  // The plan's deletion is fsynced before the log goes: a crash in between
  // leaves a log without a plan, which the next run deletes as stale.
  pc.disk.Delete(kMailingPlan);
  pc.disk.SyncDirectoryOf(kMailingPlan);
  log.Finish();
  return queued;
}

void LogMailing(Pc& pc, long queued) {
  LogActivity(pc, "send new ads", CountOf(queued, "message") + " queued");
}
}  // namespace

void SendNewAds(Pc& pc, const QueueOptions& options) {
  pc.screen.Clear();
  pc.screen.SetColors(Colour::kLightMagenta, Colour::kBlack);
  pc.screen.WriteAt(12, 20, "Sending New Advertisements to Subscribers");
  Disk& disk = pc.disk;
  const bool work = disk.Exists(kNewAdsList) || disk.Exists(kListInMailing) || disk.Exists(kMailingPlan);
  if (!disk.Exists(kConfigFile)) return;
  if (!work) return LogMailing(pc, 0);
  const ConfigRecord config = ReadConfig(disk);
  if (const auto fault = MailDirectoryFaultOf(disk, config)) {
    ShowMailDirectoryFault(pc, *fault, "Nothing was sent; the new ads are still listed.");
    return;
  }
  const std::string mailDirectory = MailDirectory(config);
  FinishInterruptedValidation(disk);
  // A mailing cut off is finished first, then the ads validated since.
  long queued = 0;
  for (;;) {
    if (disk.Exists(kMailingPlan)) {
      queued += SendPlan(pc, mailDirectory, options);
    } else if (disk.Exists(kListInMailing)) {
      // A log left without its plan is an earlier mailing's.
      disk.Delete(kMailingLog);
      disk.SyncDirectoryOf(kMailingLog);
      WriteMailingPlan(disk, kListInMailing);
    } else if (disk.Exists(kNewAdsList)) {
      disk.Rename(kNewAdsList, kListInMailing);
    } else {
      return LogMailing(pc, queued);
    }
  }
}
