#include "mailimport/import_submissions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "data/activity_log.h"
#include "data/julian_day.h"
#include "data/line_file.h"
#include "data/numbers.h"
#include "data/progress_log.h"
#include "data/site_settings.h"
#include "data/submission_markers.h"
#include "mailimport/ad_text_file.h"
#include "mailimport/form_line.h"
#include "mailimport/import_progress.h"
#include "mailimport/information_replies.h"
#include "mailimport/information_requests.h"
#include "mailimport/progress_screen.h"
#include "mailimport/scan_passes.h"
#include "mailimport/submission_limits.h"
#include "mailing/mail_directory.h"

namespace {
using C = CustomerRecord;

// The text fields of a new ad, in the order they are filled.
const std::array<std::pair<Field, std::string_view>, 18> kAdFields{{
    {C::Email, kEmailKey},
    {C::Graphics, "GRAPHICS="},
    {C::AdName, "ADNAME="},
    {C::Address, "ADDRESS="},
    {C::City, "CITY="},
    {C::State, "STATE="},
    {C::Zip, "ZIP="},
    {C::Phone, "PHONE="},
    {C::Fax, "FAX="},
    {C::Payment, "PAYMENT="},
    {C::CardNumber, "CARDNUMBER="},
    {C::Expire, "EXPIRE="},
    {C::Routing, "ROUTING="},
    {C::BankName, "BANKNAME="},
    {C::Category, "CATEGORY="},
    {C::Key1, "KEY1="},
    {C::Key2, "KEY2="},
    {C::Key3, "KEY3="},
}};

// New records are appended and fsynced a batch at a time, so the log takes
// one entry per batch rather than per record.
constexpr std::size_t kBatch = 512;

// Calls `act` for every line of pass.3 that is a submission of the kind.
template <typename Act>
void ForEachSubmission(Disk& disk, std::string_view marker, Act act) {
  LineReader reader(disk, kPass3);
  std::string line;
  while (reader.Next(line)) {
    if (IsSubmission(line, marker)) act(line);
  }
}
}  // namespace

CustomerRecord NewAdRecord(Pc& pc, std::string_view line) {
  CustomerRecord ad;
  ad.SetText(C::Validated, kValidatedNo);
  for (const auto& [field, key] : kAdFields) ad.SetText(field, FindFormValue(line, key));
  // The file names come from the name as stored, so it is set first.
  const std::string adName = ad.Text(C::AdName);
  ad.SetText(C::AdFile, WriteAdTextFile(pc, WrapText(FindFormValue(line, "ADVERTISEMENT="), kWrapWidth), adName));
  ad.SetText(C::AutoFile, WriteAdTextFile(pc, WrapText(FindFormValue(line, "AUTORESPOND="), kWrapWidth), adName));
  ad.SetInt32(C::Entered, static_cast<std::int32_t>(TodayJulianDay(pc)));
  return ad;
}

SubscriberRecord NewSubscriberRecord(std::string_view line) {
  SubscriberRecord subscription;
  subscription.SetText(SubscriberRecord::Email, FindFormValue(line, kEmailKey));
  subscription.SetText(SubscriberRecord::Category, FindFormValue(line, "SUBSCRIBED="));
  return subscription;
}

namespace {
long Number(const std::string& word) { return static_cast<long>(NumericValue(word)); }

// Appends a record for every submission of the kind in pass.3, going on from
// the step's last entry: of the batch that was under way then, the records
// that reached the file whole count as done. Each batch is noted, with the
// record it goes after, before it is written.
template <typename Record, typename Make>
void AppendSubmissions(Disk& disk, ProgressLog& log, ImportLogStep step, std::string_view marker, const char* name,
                       Make make) {
  if (!disk.Exists(kPass3)) return;
  std::optional<RecordFile> records;
  long done = 0;
  long base = 0;
  const std::vector<std::string> last = log.Last();
  if (last.size() == 3 && StepOf(last) == step) {
    records.emplace(disk, name, Record::kLength);
    done = Number(last[1]);
    base = Number(last[2]);
    const long whole = static_cast<long>(records->LengthInBytes() / static_cast<std::int64_t>(Record::kLength));
    const long written = std::max(0L, whole - base);
    done += written;
    base += written;
  }
  std::vector<Record> batch;
  const auto commit = [&] {
    if (batch.empty()) return;
    make.Settle();
    bool created = false;
    if (!records) {
      created = !disk.Exists(name);
      records.emplace(disk, name, Record::kLength);
      base = records->Count();
    }
    NoteStep(log, step, {std::to_string(done), std::to_string(base)});
    for (const Record& record : batch) records->Write(++base, record);
    records->Sync();
    // A file created here: fsync its directory so the name is durable
    // before the next step is logged.
    if (created) disk.SyncDirectoryOf(name);
    done += static_cast<long>(batch.size());
    batch.clear();
  };
  long index = 0;
  ForEachSubmission(disk, marker, [&](const std::string& line) {
    if (index++ < done) return;
    batch.push_back(make(line));
    if (batch.size() == kBatch) commit();
  });
  commit();
  if (records) records->Close();
}

// New ads with their text files; one syncfs makes a batch's text files
// durable before the records that name them (an fsync of each file would
// cost more than the rest of the import).
struct MakeAd {
  Pc& pc;
  CustomerRecord operator()(std::string_view line) const { return NewAdRecord(pc, line); }
  // The text files are in the current directory, with customer.dat.
  void Settle() const { pc.disk.SyncFileSystemOf(kCustomerFile); }
};

struct MakeSubscription {
  SubscriberRecord operator()(std::string_view line) const { return NewSubscriberRecord(line); }
  void Settle() const {}
};

// The scan's line of the activity log: what pass.3 held, so that an import
// cut off and finished later says the whole of it.
std::string ScanSummary(Disk& disk, long replies) {
  long submissions = 0, ads = 0, subscriptions = 0, requests = 0;
  if (disk.Exists(kPass3)) {
    LineReader reader(disk, kPass3);
    for (std::string line; reader.Next(line);) {
      ++submissions;
      ads += IsSubmission(line, kAdMarker);
      subscriptions += IsSubmission(line, kSubscriptionMarker);
      requests += IsSubmission(line, kInformationMarker);
    }
  }
  return CountOf(submissions, "submission") + ", " + CountOf(ads, "ad") + ", " +
         CountOf(subscriptions, "subscription") + ", " + CountOf(requests, "request") + " imported, " +
         CountOf(replies, "reply", "replies") + " queued";
}

}  // namespace

void ImportFromLog(Pc& pc, std::string_view mailDirectory, ProgressLog& log, const QueueOptions& replyOptions) {
  MarkStepRunning(pc, ImportStep::Import);
  using Step = ImportLogStep;
  if (LastStep(log) <= Step::kAds) {
    AppendSubmissions<CustomerRecord>(pc.disk, log, Step::kAds, kAdMarker, kCustomerFile, MakeAd{pc});
  }
  if (LastStep(log) <= Step::kSubscriptions) {
    AppendSubmissions<SubscriberRecord>(pc.disk, log, Step::kSubscriptions, kSubscriptionMarker, kSubscriberFile,
                                        MakeSubscription{});
  }
  if (LastStep(log) <= Step::kRequesting) {
    WriteRequests(pc, log);
    NoteStep(log, Step::kRequests);
  }
  MessageQueue replies(pc, mailDirectory, log, StepWord(Step::kReply), replyOptions);
  const long from = replies.Resume().value_or(1);
  const long answered = AnswerInformationRequests(pc, replies, from);
  // Every reply durable in the queue before the log that records them is
  // deleted.
  replies.Finish();
  log.Finish();
  MarkStepFinished(pc, ImportStep::Import);
  MarkStepFinished(pc, ImportStep::Finished);
  const long held = LinesIn(pc.disk, kPass5);
  const long left = LinesIn(pc.disk, kPass6);
  const int senderLimit = ReadSiteSettings(pc.disk).settings.senderLimit;
  ShowSubmissionsNotImported(pc, held, senderLimit, left);
  std::string summary = ScanSummary(pc.disk, answered);
  if (held > 0) {
    summary += ", " + CountOf(held, "submission") + " held over the sender limit of " + std::to_string(senderLimit) +
               " (" + kHeldSubmissionsFile + ")";
  }
  if (left > 0) summary += ", " + CountOf(left, "submission") + " left in the mail folder: the database is full";
  LogActivity(pc, "scan", summary);
  // A full database is not to be missed: it waits for a key.
  PauseSeconds(pc, left > 0 ? 60 : 3, left > 0);
}

void ImportSubmissions(Pc& pc, const QueueOptions& replyOptions) {
  // The scan before it has said so: the work files are an earlier run's.
  const ConfigRecord config = ReadConfig(pc.disk);
  if (MailDirectoryFaultOf(pc.disk, config)) return;
  ProgressLog log(pc.disk, kImportLog);
  // Without a scan before it, pass.3 is all there is.
  if (log.Last().empty()) {
    NoteMailDirectory(log, MailDirectory(config));
    NoteStep(log, ImportLogStep::kEmptied);
  }
  // A scan cut off before the folder was emptied, or one whose mail
  // directory is gone: the next scan finishes it, or says why not.
  const std::string mailDirectory = NotedMailDirectory(log, config);
  if (ScanUnfinished(log) || MailDirectoryFaultOf(pc.disk, mailDirectory)) return;
  ImportFromLog(pc, mailDirectory, log, replyOptions);
}
