// Queued mail at the speed of the disk, on the headless machine:
// - Send NEW Ads of 300 ads (ten categories of 30) to the 100 subscribers of
//   their categories, 3,000 messages, timed against a plain program that
//   writes the same message files (each opened, written, closed) and then
//   syncs the file system once, in the same run;
// - the same with the PC's clock as the operator's PC has it, whose pauses
//   last, for 30 messages (3 ads): a queue that waits for the clock shows
//   here;
// - Scan MSG Base & Import Data of 200 information requests (200 replies)
//   against the same of 200 new ads.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_files.h"
#include "data/layouts.h"
#include "data/record_file.h"
#include "mailimport/import_submissions.h"
#include "mailimport/scan_mail_folder.h"
#include "mailing/send_new_ads.h"
#include "pc/headless.h"
#include "terminal/terminal_clock.h"
#include "ui/screen_image.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {
// Each measurement builds its own Desk, a scratch directory with the input files, runs the
// program's entry points on it between two clock readings, and then counts the .PMW files in the
// mail directory. A wrong count ends the process with status 1, so a time is printed only for a
// run that queued the expected messages. SendNewAdsOnce hands the queued files to WritePlainly,
// which gives both sides of that ratio the same bytes, while ScanOnce is called with two kinds of
// submission to compare. main prints medians over the rounds; a missed goal changes the printed
// word, not the exit status.
constexpr int kRounds = 3;
constexpr int kCategories = 10;
constexpr int kSubscribers = 100;
constexpr int kRequests = 200;

// Ads and subscribers share this numbering, which is what matches them: ads 0, 10 and 20 and
// subscribers 0, 10 and 20 all get "CATEGORY 0".
std::string Category(int n) {
  return "CATEGORY " + std::to_string(n % kCategories);
}

template <typename Record>
void WriteRecords(Pc& pc, const char* name, const std::vector<Record>& records) {
  RecordFile file(pc.disk, name, Record::kLength);
  // Record numbers start at 1, so element 0 becomes record 1; the list in update.dat counts the
  // same way.
  for (std::size_t n = 0; n < records.size(); ++n) file.Write(static_cast<long>(n + 1), records[n]);
  file.Close();
}

// A working directory with config.dat, data.bin and a mail directory.
struct Desk {
  // Members are initialised in this order, and each of the later ones needs an earlier one: mail
  // and machine use dir, and pc refers into machine.
  fs::path dir = ScratchDirectory("tolvera-mailing");
  fs::path mail = dir / "pmail";
  HeadlessPc machine{dir};
  Pc& pc = machine.pc;

  Desk() {
    fs::create_directory(mail);
    ConfigRecord config;
    // Fields that are not set below hold blanks.
    config.bytes.fill(' ');
    config.SetText(ConfigRecord::PegasusPath, mail.string());
    WriteRecords(pc, kConfigFile, std::vector<ConfigRecord>{config});
    WriteBytes(dir / "data.bin", EncodeScreenImage(ScreenImage{}));
    machine.clock.Set({1996, 3, 3, 9, 7, 5, 0});
  }
  // A copy would have its pc bound to the first desk's machine, and both destructors would remove
  // the same directory.
  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;
  ~Desk() { fs::remove_all(dir); }

  // Validated ads, each with an ad text of three lines and an auto-responder
  // text, listed in update.dat.
  void AddAds(int count) {
    std::vector<CustomerRecord> ads;
    std::string list;
    for (int n = 0; n < count; ++n) {
      CustomerRecord ad;
      ad.bytes.fill(' ');
      ad.SetText(CustomerRecord::Validated, "YES");
      ad.SetText(CustomerRecord::AdName, "ADVERTISER " + std::to_string(n));
      ad.SetText(CustomerRecord::Category, Category(n));
      // Each ad takes two file numbers, even for the ad text and odd for the auto-responder: ad 3
      // has 100006 and 100007. Request relies on the odd ones.
      ad.SetText(CustomerRecord::AdFile, Numbered("AD", 100000 + 2 * n, ".TXT"));
      ad.SetText(CustomerRecord::AutoFile, Numbered("AD", 100001 + 2 * n, ".TXT"));
      WriteBytes(dir / ad.Trimmed(CustomerRecord::AdFile),
                 "Fast boat number " + std::to_string(n) +
                     ", twin engines, new sails, moored in the harbour\r\nall summer long; a trailer comes with "
                     "it.\r\nCall evenings or write.\r\n");
      WriteBytes(dir / ad.Trimmed(CustomerRecord::AutoFile),
                 "Viewing on weekends, ask for the keys at the office.\r\n");
      ads.push_back(ad);
      // One record number to a line, counted from 1 as WriteRecords numbers the ads.
      list += " " + std::to_string(n + 1) + "\r\n";
    }
    WriteRecords(pc, kCustomerFile, ads);
    WriteBytes(dir / "update.dat", list);
  }

  void AddSubscribers() {
    std::vector<SubscriberRecord> subscriptions;
    // 100 subscribers over ten categories leave ten in each, so every ad is due to ten readers.
    for (int n = 0; n < kSubscribers; ++n) {
      SubscriberRecord subscription;
      subscription.bytes.fill(' ');
      subscription.SetText(SubscriberRecord::Email, "reader" + std::to_string(n) + "@example.net");
      subscription.SetText(SubscriberRecord::Category, Category(n));
      subscriptions.push_back(subscription);
    }
    WriteRecords(pc, kSubscriberFile, subscriptions);
  }

  std::vector<std::pair<std::string, std::string>> Queue() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(mail)) {
      // The match is case-sensitive, and the files come in whatever order the directory gives
      // them.
      if (entry.path().extension() == ".PMW") files.emplace_back(entry.path().filename(), ReadBytes(entry.path()));
    }
    return files;
  }
};

// The plain program: the same files with the same bytes, then one sync.
double WritePlainly(const std::vector<std::pair<std::string, std::string>>& files) {
  const fs::path dir = ScratchDirectory("tolvera-mailing-plain");
  // Writes still pending from earlier work are flushed before the clock starts, so they are not
  // charged to the plain program.
  SyncFileSystem(dir);
  const auto start = std::chrono::steady_clock::now();
  for (const auto& [name, bytes] : files) {
    // O_EXCL makes a name that already exists an error, and a short write counts as a failure too;
    // either ends the benchmark.
    const int fd = ::open((dir / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::exit(1);
    ::close(fd);
  }
  // This sync belongs to the measured time; removing the directory afterwards does not.
  SyncFileSystem(dir);
  const double seconds = Seconds(start);
  fs::remove_all(dir);
  return seconds;
}

struct Mailing {
  double program = 0;
  double plain = 0;
  std::size_t messages = 0;
};

Mailing SendNewAdsOnce(int ads, bool wallClock) {
  Desk desk;
  desk.AddAds(ads);
  desk.AddSubscribers();
  // Swapped in after the desk's files are written and before timing starts, so the clock's pauses
  // fall on SendNewAds alone.
  if (wallClock) desk.pc.clock = std::make_unique<SystemClock>();
  // The ads and subscribers just written reach the disk before timing, or their write-back would
  // slow the run being measured.
  SyncFileSystem(desk.dir);
  const auto start = std::chrono::steady_clock::now();
  SendNewAds(desk.pc);
  Mailing mailing;
  mailing.program = Seconds(start);
  const auto files = desk.Queue();
  mailing.messages = files.size();
  // A finished run has removed update.dat and queued ten messages an ad: 3,000 for 300 ads, 30 for
  // 3. The ten is kSubscribers / kCategories and has to follow if either changes.
  if (fs::exists(desk.dir / "update.dat") || mailing.messages != static_cast<std::size_t>(ads * 10)) std::exit(1);
  mailing.plain = WritePlainly(files);
  return mailing;
}

// Headers, an empty line, the form's single line, and a 0x1A byte that closes the message, so
// messages can simply be appended to one another.
std::string FormMessage(const std::string& line) {
  return "From: <visitor@example.net>\r\nSubject: Web form\r\n\r\n" + line + "\r\n\x1A";
}

// Scan MSG Base & Import Data of a folder of `count` submissions, each made
// by `line`; the replies answer for the ads of AddAds.
double ScanOnce(int count, std::string (*line)(int), std::size_t expectedReplies) {
  Desk desk;
  desk.AddAds(count);
  // The folder starts with a header of 128 bytes, the 7 of the name and 121 zeros, followed by a
  // line end.
  std::string folder = "tolvera" + std::string(121, '\0') + "\r\n";
  for (int n = 0; n < count; ++n) folder += FormMessage(line(n));
  WriteBytes(desk.mail / "tolvera.pmm", folder);
  SyncFileSystem(desk.dir);
  const auto start = std::chrono::steady_clock::now();
  ScanMailFolder(desk.pc);
  ImportSubmissions(desk.pc);
  const double seconds = Seconds(start);
  // New ads must give no replies and requests one each, so a scan that skipped submissions cannot
  // pass as a fast one.
  if (desk.Queue().size() != expectedReplies) {
    std::printf("replies %zu, expected %zu\n", desk.Queue().size(), expectedReplies);
    std::exit(1);
  }
  return seconds;
}

// The values are form-encoded: %40 is @, %2C a comma and + a space.
std::string NewAd(int n) {
  return "TOLVERA=YES&EMAIL=visitor" + std::to_string(n) + "%40example.net&ADNAME=VISITOR+" + std::to_string(n) +
         "&CATEGORY=BOATS&ADVERTISEMENT=A+fast+boat%2C+twin+engines%2C+call+evenings.&AUTORESPOND=Viewing+on+weekends.";
}

// Request n names the auto-responder file of ad n, so request 3 asks for AD100007.TXT. ScanOnce
// adds as many ads as requests, which gives each request a file to find.
std::string Request(int n) {
  return "TOLVERA=SENDINFO&AUTOFILE=AD" + std::to_string(100001 + 2 * n) + ".TXT&EMAIL=visitor" + std::to_string(n) +
         "%40example.net";
}
}  // namespace

int main() {
  std::vector<double> programs, plains, ratios;
  std::size_t messages = 0;
  for (int round = 0; round < kRounds; ++round) {
    const Mailing m = SendNewAdsOnce(300, false);
    messages = m.messages;
    programs.push_back(m.program);
    plains.push_back(m.plain);
    // Both times of a round are taken close together, so the ratio is formed per round and the
    // median taken of the ratios, not the ratio of the medians.
    ratios.push_back(m.program / m.plain);
    std::printf("round %d: Send NEW Ads %.3f s, plain files + one sync %.3f s, ratio %.2f\n", round + 1, m.program,
                m.plain, ratios.back());
  }
  const double ratio = Median(ratios);
  std::printf("Send NEW Ads, 300 ads, %zu messages: %.3f s, %.0f messages a second (median of %d)\n", messages,
              Median(programs), static_cast<double>(messages) / Median(programs), kRounds);
  std::printf("plain files + one sync: %.3f s; ratio %.2f, the median of the rounds' (goal: at most 3) %s\n",
              Median(plains), ratio, ratio <= 3.0 ? "met" : "MISSED");

  // One run only, and its plain time is not printed, since the pauses are what this figure is
  // about.
  const Mailing timed = SendNewAdsOnce(3, true);
  std::printf("with the operator's clock, 3 ads, %zu messages: %.3f s, %.1f messages a second\n", timed.messages,
              timed.program, static_cast<double>(timed.messages) / timed.program);

  std::vector<double> adScans, requestScans, scanRatios;
  for (int round = 0; round < kRounds; ++round) {
    // Both scans run in every round on desks of equal size, so the ratio reflects the kind of
    // submission.
    adScans.push_back(ScanOnce(kRequests, NewAd, 0));
    requestScans.push_back(ScanOnce(kRequests, Request, kRequests));
    scanRatios.push_back(requestScans.back() / adScans.back());
    std::printf("round %d: scan of %d ads %.3f s, of %d information requests %.3f s, ratio %.2f\n", round + 1,
                kRequests, adScans.back(), kRequests, requestScans.back(), scanRatios.back());
  }
  const double scanRatio = Median(scanRatios);
  std::printf("scan of %d requests (%d replies) %.3f s, of %d ads %.3f s; ratio %.2f (goal: at most 2) %s\n", kRequests,
              kRequests, Median(requestScans), kRequests, Median(adScans), scanRatio,
              scanRatio <= 2.0 ? "met" : "MISSED");
  return 0;
}
