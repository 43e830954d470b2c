// A scan and import cut off at any disk operation, by a kill or a power cut,
// and then run again to the end: every submission is imported once and every
// reply queued once, the queue only ever holds whole messages, and mail filed
// between the two runs is imported too.
#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include "data/activity_log.h"
#include "mailimport/import_progress.h"
#include "mailimport/import_submissions.h"
#include "mailimport/scan_desk.h"
#include "mailimport/scan_mail_folder.h"
#include "mailimport/submission_limits.h"
#include "pc/dos_error.h"
#include "support/records.h"

namespace fs = std::filesystem;

namespace {
using namespace std::string_literals;

// Seven letters, 121 zero bytes and the line end make 130 bytes, the folder as it stands with no
// messages in it.
const std::string kFresh = "tolvera"s + std::string(121, '\0') + "\r\n";

std::string Message(const std::string& from, const std::string& body) {
  // Each message closes with its own 1Ah, so messages can be joined to a folder by plain
  // appending.
  return "From: \"Web Form\" <" + from + ">\r\nSubject: Form posted\r\n\r\n" + body + "\r\n\x1A";
}

// Two ads, two subscriptions and three requests. AD999.TXT belongs to no ad and gets no reply,
// while "ad123.txt" differs only in case and gets one, so two replies are expected.
const std::string kFolder =
    kFresh +
    Message("jo@example.net",
            "TOLVERA=YES&EMAIL=jo%40example.net&ADNAME=JOHN+SMITH&CATEGORY=BOATS&ADVERTISEMENT=Fast+boat.&"
            "AUTORESPOND=Moored+in+Harbour+Bay.") +
    Message("ann@boats.example", "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=ann%40boats.example") +
    Message("visitor@example.net", "TOLVERA=SENDINFO&AUTOFILE=AD123.TXT&EMAIL=visitor%40example.net") +
    Message("al@example.net", "TOLVERA=YES&EMAIL=al%40example.net&ADNAME=AL&CATEGORY=CARS&ADVERTISEMENT=Red+car.") +
    Message("nobody@example.net", "TOLVERA=SENDINFO&AUTOFILE=AD999.TXT&EMAIL=nobody%40example.net") +
    Message("bo@cars.example", "TOLVERA=SUBSCRIBE&SUBSCRIBED=CARS&EMAIL=bo%40cars.example") +
    Message("guest@example.net", "TOLVERA=SENDINFO&AUTOFILE=ad123.txt&EMAIL=guest%40example.net");

// Filed by the mail client after the cut, before the next run.
const std::string kLateMail = Message("late@example.net", "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=late%40example.net");

// A validated ad whose auto-responder text the requests ask for.
void Prepare(ScanDesk& desk) {
  // Replies go out only for a validated ad, so without the "YES" the queue would stay empty and
  // its checks would prove nothing.
  CustomerRecord ad = MakeAd("YES", 2450000, "EARLIER", 1);
  ad.SetText(CustomerRecord::AdFile, "AD122.TXT");
  ad.SetText(CustomerRecord::AutoFile, "AD123.TXT");
  desk.Append(kCustomerFile, ad);
  desk.WriteText("AD122.TXT", "Earlier ad.\r\n");
  desk.WriteText("AD123.TXT", "Moored in Harbour Bay.\r\nViewing on weekends.\r\n");
  desk.WriteFolder(kFolder);
  // An imported ad records the day of this clock, so runs that are to be compared must happen on
  // the same date.
  desk.machine.clock.Set({1996, 3, 3, 9, 0, 0, 0});
}

void ScanAndImport(Pc& pc, long mostRecords = kMostRecords, const QueueOptions& replyOptions = {}) {
  ScanMailFolder(pc, mostRecords);
  ImportSubmissions(pc, replyOptions);
}

// What the runs left, told apart from the names they happened to choose:
// an ad with its text files' contents in place of their names.
struct Outcome {
  // Multisets ignore the order of the records but keep duplicates, so a submission imported twice
  // makes the outcomes differ. A set would hide it.
  std::multiset<std::string> ads;
  std::multiset<std::string> subscriptions;
  std::multiset<std::string> queue;

  bool operator==(const Outcome&) const = default;
};

std::string Contents(const fs::path& dir, const std::string& name) {
  // A name whose file is gone gives a text of its own, so an ad that lost its file cannot equal
  // the reference.
  return name.empty() ? "(none)" : fs::exists(dir / name) ? ReadFileBytes(dir / name) : "(missing " + name + ")";
}

Outcome OutcomeIn(const ScanDesk& desk, bool withAds = true) {
  Outcome outcome;
  for (CustomerRecord ad : withAds ? ReadCustomers(desk.dir / kCustomerFile) : std::vector<CustomerRecord>{}) {
    const std::string adText = Contents(desk.dir.Path(), ad.Trimmed(CustomerRecord::AdFile));
    const std::string autoText = Contents(desk.dir.Path(), ad.Trimmed(CustomerRecord::AutoFile));
    ad.SetText(CustomerRecord::AdFile, "");
    ad.SetText(CustomerRecord::AutoFile, "");
    outcome.ads.insert(std::string(ad.View()) + adText + autoText);
  }
  if (fs::exists(desk.dir / kSubscriberFile)) {
    for (const SubscriberRecord& subscription : ReadRecords<SubscriberRecord>(desk.dir / kSubscriberFile)) {
      outcome.subscriptions.insert(std::string(subscription.View()));
    }
  }
  for (const std::string& name : desk.Queue()) outcome.queue.insert(desk.Queued(name));
  return outcome;
}

std::vector<std::string> Leftovers(const ScanDesk& desk) {
  std::vector<std::string> names;
  for (const auto& directory : {desk.dir.Path(), desk.mailDirectory}) {
    for (const auto& entry : fs::directory_iterator(directory)) {
      const std::string name = entry.path().filename().string();
      // The activity log stays; the work logs go with their run.
      if (name == kActivityLogFile) continue;
      if (name.ends_with(".TMP") || name.ends_with(".$$$") || name.ends_with(".log")) names.push_back(name);
    }
  }
  return names;
}

// A kill and a power cut, and the trace of a run cut by one at operation `n`.
constexpr FaultInjector::Cut kCuts[] = {FaultInjector::Cut::kKill, FaultInjector::Cut::kPowerLoss};
std::string CutAt(FaultInjector::Cut cut, std::int64_t n) {
  return (cut == FaultInjector::Cut::kKill ? "killed at disk operation " : "power cut at disk operation ") +
         std::to_string(n);
}

struct Reference {
  Outcome outcome;
  Outcome withLateMail;
  // The number of disk operations in one undisturbed first run, and so the last position at which
  // a cut can fall.
  std::int64_t operations;
};

Reference UninterruptedRuns(const QueueOptions& replyOptions) {
  Reference reference;
  ScanDesk desk;
  Prepare(desk);
  const std::int64_t before = desk.faults.OperationCount();
  ScanAndImport(desk.pc, kMostRecords, replyOptions);
  reference.operations = desk.faults.OperationCount() - before;
  reference.outcome = OutcomeIn(desk);
  desk.WriteFolder(desk.Folder() + kLateMail);
  ScanAndImport(desk.pc);
  reference.withLateMail = OutcomeIn(desk);
  return reference;
}

// Cuts the first run at every disk operation in turn; `replyOptions` is how
// the first run batches its replies.
void CutAtEveryOperation(const QueueOptions& replyOptions) {
  const Reference reference = UninterruptedRuns(replyOptions);
  ASSERT_EQ(reference.outcome.ads.size(), 3u);  // the earlier ad and two new ones
  ASSERT_EQ(reference.outcome.subscriptions.size(), 2u);
  ASSERT_EQ(reference.outcome.queue.size(), 2u);
  ASSERT_TRUE(reference.outcome.queue.contains(ReadFileBytes(FixturePath("mail/information_reply.PMW"))));
  ASSERT_EQ(reference.withLateMail.subscriptions.size(), 3u);
  ASSERT_GT(reference.operations, 40);

  for (const FaultInjector::Cut cut : kCuts) {
    for (std::int64_t n = 1; n <= reference.operations; ++n) {
      SCOPED_TRACE(CutAt(cut, n));
      ScanDesk desk;
      Prepare(desk);
      desk.faults.FailOperation(n, cut);
      EXPECT_THROW(ScanAndImport(desk.pc, kMostRecords, replyOptions), DosError);

      // The queue holds whole replies only.
      for (const std::string& name : desk.Queue()) {
        EXPECT_TRUE(reference.outcome.queue.contains(desk.Queued(name))) << name;
      }

      // Mail comes in while the program is down; then it runs again.
      desk.WriteFolder((fs::exists(desk.mailDirectory / "tolvera.pmm") ? desk.Folder() : "") + kLateMail);
      HeadlessPc restarted(desk.dir.Path());
      restarted.clock.Set({1996, 3, 3, 10, 0, 0, 0});
      ScanAndImport(restarted.pc);

      const Outcome outcome = OutcomeIn(desk);
      EXPECT_EQ(outcome.ads, reference.withLateMail.ads);
      EXPECT_EQ(outcome.subscriptions, reference.withLateMail.subscriptions);
      EXPECT_EQ(outcome.queue, reference.withLateMail.queue);
      EXPECT_EQ(desk.Folder(), kFresh);
      EXPECT_EQ(desk.Index(), "");
      EXPECT_EQ(Leftovers(desk), std::vector<std::string>{});
    }
  }

  // The loops above reached the run's last operation.
  ScanDesk desk;
  Prepare(desk);
  desk.faults.FailOperation(reference.operations + 1);
  EXPECT_NO_THROW(ScanAndImport(desk.pc, kMostRecords, replyOptions));
}

TEST(ImportFaults, ACutAtAnyDiskOperationImportsEverythingOnceAfterTheNextRun) {
  CutAtEveryOperation({});
}

// A batch a reply: cuts between the first reply's sync, entry and rename and
// amid the second reply, before the sync that puts the first one's name on
// the disk.
TEST(ImportFaults, ACutAtAnyStepOfAReplyBatchImportsEverythingOnceAfterTheNextRun) {
  CutAtEveryOperation({.batch = 1});
}

// The folder of another mail directory, which the settings name after the cut.
const std::string kOtherFolder =
    kFresh + Message("cy@example.net", "TOLVERA=YES&EMAIL=cy%40example.net&ADNAME=CY&CATEGORY=CARS&ADVERTISEMENT=Van.") +
    Message("dee@example.net", "TOLVERA=SUBSCRIBE&SUBSCRIBED=CARS&EMAIL=dee%40example.net");

// Scans the other folder, then the first one again.
void ScanBothFolders(const ScanDesk& desk, Pc& pc, const fs::path& other) {
  // The setting decides which folder a new scan reads, so it is changed before each run and ends
  // on the first folder again.
  ScanDesk::WriteConfig(pc, other.string());
  ScanAndImport(pc);
  ScanDesk::WriteConfig(pc, desk.mailDirectory.string());
  ScanAndImport(pc);
}

TEST(ImportFaults, ACutImportGoesOnInTheFolderItScannedWhenTheSettingChanged) {
  Outcome reference;
  std::int64_t operations = 0;
  {
    ScanDesk desk;
    Prepare(desk);
    const fs::path other = desk.dir / "other";
    fs::create_directory(other);
    WriteFileBytes(other / "tolvera.pmm", kOtherFolder);
    const std::int64_t before = desk.faults.OperationCount();
    ScanAndImport(desk.pc);
    operations = desk.faults.OperationCount() - before;
    ScanBothFolders(desk, desk.pc, other);
    reference = OutcomeIn(desk);
  }
  ASSERT_EQ(reference.ads.size(), 4u);
  ASSERT_EQ(reference.subscriptions.size(), 3u);

  for (const FaultInjector::Cut cut : kCuts) {
    for (std::int64_t n = 1; n <= operations; ++n) {
      SCOPED_TRACE(CutAt(cut, n));
      ScanDesk desk;
      Prepare(desk);
      const fs::path other = desk.dir / "other";
      fs::create_directory(other);
      WriteFileBytes(other / "tolvera.pmm", kOtherFolder);
      desk.faults.FailOperation(n, cut);
      EXPECT_THROW(ScanAndImport(desk.pc), DosError);

      HeadlessPc restarted(desk.dir.Path());
      restarted.clock.Set({1996, 3, 3, 10, 0, 0, 0});
      ScanDesk::WriteConfig(restarted.pc, other.string());
      ScanAndImport(restarted.pc);
      // The first folder was emptied only if it had been scanned, the other
      // one only by its own scan.
      EXPECT_EQ(ReadFileBytes(other / "tolvera.pmm"), kFresh);
      const std::string first = desk.Folder();
      EXPECT_TRUE(first == kFresh || first == kFolder);
      EXPECT_EQ(OutcomeIn(desk).ads.size(), first == kFresh ? 4u : 2u);

      ScanBothFolders(desk, restarted.pc, other);
      EXPECT_EQ(OutcomeIn(desk), reference);
      EXPECT_EQ(desk.Folder(), kFresh);
      EXPECT_EQ(ReadFileBytes(other / "tolvera.pmm"), kFresh);
      EXPECT_EQ(Leftovers(desk), std::vector<std::string>{});
    }
  }
}

TEST(ImportFaults, AReadOnlyDatabaseIsReportedBeforeTheFolderIsTouched) {
  for (const char* file : {kCustomerFile, kSubscriberFile}) {
    ScanDesk desk;
    Prepare(desk);
    desk.AddSubscription("someone@example.net", "BOATS");
    WriteProtection readOnly(desk.dir / file);
    if (!readOnly.Held()) GTEST_SKIP() << "this file system cannot make a file read-only";
    try {
      ScanAndImport(desk.pc);
      ADD_FAILURE() << file << ": no error";
    } catch (const DosError& error) {
      EXPECT_EQ(error.Word(), "Permission denied") << file;
      EXPECT_EQ(error.File(), file);
    }
    EXPECT_EQ(desk.Folder(), kFolder) << file;
    EXPECT_FALSE(desk.Has("import.log")) << file;
  }
}

}  // namespace

namespace {
// A database with room for two more ads, a sender limit of 2, and more mail
// than both allow: the held lines reach held-submissions.txt once, the ad
// with no room stays in the folder once, and one reply goes out.
// As if the record numbers ran to 3.
constexpr long kFewestRecords = 3;

const std::string kCrowdedFolder =
    kFresh + Message("jo@example.net", "TOLVERA=YES&EMAIL=jo%40example.net&ADNAME=JO+1&ADVERTISEMENT=One.") +
    Message("visitor@example.net", "TOLVERA=SENDINFO&AUTOFILE=AD123.TXT&EMAIL=visitor%40example.net") +
    Message("jo@example.net", "TOLVERA=YES&EMAIL=jo%40example.net&ADNAME=JO+2&ADVERTISEMENT=Two.") +
    Message("visitor@example.net", "TOLVERA=SENDINFO&AUTOFILE=AD123.TXT&EMAIL=visitor%40example.net") +
    Message("jo@example.net", "TOLVERA=YES&EMAIL=jo%40example.net&ADNAME=JO+3&ADVERTISEMENT=Three.") +
    Message("visitor@example.net", "TOLVERA=SENDINFO&AUTOFILE=AD123.TXT&EMAIL=visitor%40example.net") +
    Message("al@example.net", "TOLVERA=YES&EMAIL=al%40example.net&ADNAME=AL&ADVERTISEMENT=Car.") +
    Message("ann@boats.example", "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=ann%40boats.example");

void PrepareCrowded(ScanDesk& desk) {
  CustomerRecord ad = MakeAd("YES", 2450000, "EARLIER", 1);
  ad.SetText(CustomerRecord::AutoFile, "AD123.TXT");
  desk.Append(kCustomerFile, ad);
  desk.WriteText("AD123.TXT", "Moored in Harbour Bay.\r\n");
  desk.WriteText("tolvera.conf", "sender-limit = 2\n");
  desk.WriteFolder(kCrowdedFolder);
  desk.machine.clock.Set({1996, 3, 3, 9, 0, 0, 0});
}

struct CrowdedOutcome {
  std::vector<std::string> newAds;  // after the earlier ad
  Outcome rest;
  std::string held;
  std::string folder;
};

CrowdedOutcome CrowdedOutcomeIn(const ScanDesk& desk) {
  CrowdedOutcome outcome;
  const auto ads = ReadCustomers(desk.dir / kCustomerFile);
  for (std::size_t n = 1; n < ads.size(); ++n) outcome.newAds.push_back(ads[n].Trimmed(CustomerRecord::AdName));
  outcome.rest = OutcomeIn(desk, /*withAds=*/false);
  outcome.held = fs::exists(desk.dir / kHeldSubmissionsFile) ? ReadFileBytes(desk.dir / kHeldSubmissionsFile) : "";
  outcome.folder = desk.Folder();
  return outcome;
}

TEST(ImportFaults, HeldAndLeftSubmissionsAreKeptOnceThroughACutAtAnyDiskOperation) {
  CrowdedOutcome reference;
  std::int64_t operations = 0;
  {
    ScanDesk desk;
    PrepareCrowded(desk);
    const std::int64_t before = desk.faults.OperationCount();
    ScanAndImport(desk.pc, kFewestRecords);
    operations = desk.faults.OperationCount() - before;
    desk.WriteFolder(desk.Folder() + kLateMail);
    ScanAndImport(desk.pc, kFewestRecords);
    reference = CrowdedOutcomeIn(desk);
  }
  ASSERT_EQ(reference.newAds, (std::vector<std::string>{"JO 1", "JO 2"}));
  ASSERT_EQ(reference.rest.subscriptions.size(), 2u);
  ASSERT_EQ(reference.rest.queue.size(), 1u);
  ASSERT_EQ(reference.held,
            "TOLVERA=YES&EMAIL=jo%40example.net&ADNAME=JO+3&ADVERTISEMENT=Three.\r\n"
            "TOLVERA=SENDINFO&AUTOFILE=AD123.TXT&EMAIL=visitor%40example.net\r\n");
  ASSERT_EQ(reference.folder, kFresh + LeftSubmissionsHeader() +
                                  "TOLVERA=YES&EMAIL=al%40example.net&ADNAME=AL&ADVERTISEMENT=Car.\r\n\x1A");

  for (const FaultInjector::Cut cut : kCuts) {
    for (std::int64_t n = 1; n <= operations; ++n) {
      SCOPED_TRACE(CutAt(cut, n));
      ScanDesk desk;
      PrepareCrowded(desk);
      desk.faults.FailOperation(n, cut);
      EXPECT_THROW(ScanAndImport(desk.pc, kFewestRecords), DosError);
      desk.WriteFolder((fs::exists(desk.mailDirectory / "tolvera.pmm") ? desk.Folder() : "") + kLateMail);
      HeadlessPc restarted(desk.dir.Path());
      restarted.clock.Set({1996, 3, 3, 10, 0, 0, 0});
      ScanAndImport(restarted.pc, kFewestRecords);
      const CrowdedOutcome outcome = CrowdedOutcomeIn(desk);
      EXPECT_EQ(outcome.newAds, reference.newAds);
      EXPECT_EQ(outcome.rest, reference.rest);
      EXPECT_EQ(outcome.held, reference.held);
      EXPECT_EQ(outcome.folder, reference.folder);
      EXPECT_EQ(Leftovers(desk), std::vector<std::string>{});
    }
  }
}

// Notes the operations that sync a directory: SyncDirectoryOf, and the
// renames and respellings that sync theirs.
class DirectorySyncs : public FaultInjector {
 public:
  using FaultInjector::FaultInjector;
  void DirectorySynced(const std::filesystem::path& directory) override {
    operations.insert(OperationCount());
    FaultInjector::DirectorySynced(directory);
  }
  std::set<std::int64_t> operations;
};

TEST(ImportFaults, AFailedDirectorySyncStopsTheScanAndTheFolderIsEmptiedOnlyOnceItsMailIsSafe) {
  std::set<std::int64_t> syncs;
  {
    ScanDesk desk;
    Prepare(desk);
    DirectorySyncs recorder(desk.pc.disk);
    ScanAndImport(desk.pc);
    syncs = recorder.operations;
  }
  ASSERT_GE(syncs.size(), 4u);
  const Reference reference = UninterruptedRuns({});
  for (const std::int64_t n : syncs) {
    SCOPED_TRACE("a device error at the directory sync of disk operation " + std::to_string(n));
    ScanDesk desk;
    Prepare(desk);
    desk.faults.FailOperation(n, FaultInjector::Cut::kNone, EIO);
    EXPECT_THROW(ScanAndImport(desk.pc), DosError);
    // Not emptied, or emptied only once pass.3 and the log hold its mail, or
    // the records do (the log's removal is the last step).
    if (desk.Folder() != kFolder && !(desk.Has(kImportLog) && desk.Has("pass.3"))) {
      EXPECT_EQ(OutcomeIn(desk), reference.outcome);
    }
    ScanAndImport(desk.pc);
    EXPECT_EQ(OutcomeIn(desk), reference.outcome);
    EXPECT_EQ(desk.Folder(), kFresh);
  }
}
}  // namespace
