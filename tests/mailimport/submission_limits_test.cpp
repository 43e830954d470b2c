// No visitor floods the operator or anyone else, and no import passes the
// record limit: what is not imported is kept, held for the operator or left
// in the folder, and said on the screen and in the activity log.
#include "mailimport/submission_limits.h"

#include <gtest/gtest.h>

#include "data/layouts.h"
#include "mailimport/import_progress.h"
#include "mailimport/import_submissions.h"
#include "mailimport/information_requests.h"
#include "mailimport/mail_folder.h"
#include "mailimport/scan_desk.h"
#include "mailimport/scan_mail_folder.h"
#include "support/records.h"

namespace fs = std::filesystem;

namespace {
// The bracket in the From line is where the scan begins to copy, and the 0x1A at the end is turned
// into a line end like a line feed, so messages can simply be strung together.
std::string Message(const std::string& body) {
  return "From: <web@example.net>\r\nSubject: Form\r\n\r\n" + body + "\r\n\x1A";
}

// The address must come already encoded, with %40 for the at sign, because the line goes into the
// folder as a form would send it. The number tells the ads apart: n = 7 gives "AD+7", which is
// stored as "AD 7".
std::string AdLine(const std::string& email, int n) {
  return "TOLVERA=YES&EMAIL=" + email + "&ADNAME=AD+" + std::to_string(n) + "&CATEGORY=BOATS&ADVERTISEMENT=Boat+" +
         std::to_string(n);
}
const std::string kRequest = "TOLVERA=SENDINFO&AUTOFILE=AD123.TXT&EMAIL=Victim%40example.net";

// A validated ad whose auto-responder text the requests ask for.
struct LimitDesk : ScanDesk {
  // This ad is the first record of customer.dat, so the counts in the tests start from 1. The
  // clock is set because replies are limited by the day.
  LimitDesk() {
    AddAd("BOATS", "AD122.TXT", "AD123.TXT");
    WriteText("AD123.TXT", "Moored in Harbour Bay.\r\n");
    machine.clock.Set({1996, 3, 3, 9, 0, 0, 0});
  }
  // The order matters: the import works on the submissions that the scan has just decoded.
  void ScanAndImport() {
    ScanMailFolder(pc);
    ImportSubmissions(pc);
  }
};

// With a limit of 3, the flooding address sends 7 submissions, of which 3 are imported and 4 held.
// The victim is named in 4 requests, of which the last is held. That makes 5 held, and likewise 5
// with the default of 20.
TEST(SenderLimit, ImportsTheFirstSubmissionsOfEachAddressAndHoldsTheRestWhole) {
  struct Case {
    const char* what;
    std::string conf;  // tolvera.conf, or none
    int limit;
  } cases[] = {{"the limit of tolvera.conf", "sender-limit = 3\n", 3}, {"the default limit", "", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LimitDesk desk;
    if (!c.conf.empty()) desk.WriteText("tolvera.conf", c.conf);
    std::string folder = FreshMessageFile();
    std::string held;
    // One address, whatever its case, makes more than the limit: ads, a
    // subscription among them, and requests naming one victim.
    const int flood = c.limit + 4;
    for (int n = 1; n <= flood; ++n) {
      // The second submission is the subscription, early enough to be within either limit. The
      // others switch between two spellings of the address, which must be counted together.
      const std::string line = n == 2 ? "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=FLOOD%40example.net"
                                      : AdLine(n % 2 ? "flood%40example.net" : "Flood%40Example.net", n);
      folder += Message(line);
      if (n > c.limit) held += line + "\r\n";
    }
    // Another sender is not affected by the flood, although its ad comes after it.
    folder += Message(AdLine("other%40example.net", 1));
    for (int n = 1; n <= c.limit + 1; ++n) folder += Message(kRequest);
    held += kRequest + "\r\n";
    desk.WriteFolder(folder);
    desk.ScanAndImport();

    // The desk's own ad, the flooding address's submissions within the limit less its one
    // subscription, and the other sender's ad: 1 + 2 + 1 = 4 for a limit of 3.
    EXPECT_EQ(ReadCustomers(desk.dir / kCustomerFile).size(), 1u + (c.limit - 1) + 1);
    EXPECT_EQ(ReadRecords<SubscriberRecord>(desk.dir / kSubscriberFile).size(), 1u);
    // Held lines are compared in their encoded form and in the order of the folder.
    EXPECT_EQ(desk.Read(kHeldSubmissionsFile), held);
    // One reply, however often the victim was named.
    EXPECT_EQ(desk.Queue().size(), 1u);
    EXPECT_EQ(desk.Folder(), FreshMessageFile());
    const std::string said = "5 held: over " + std::to_string(c.limit) + " from one address (held-submissions.txt)";
    EXPECT_EQ(RowText(desk.pc.screen, 16, 13, 13 + static_cast<int>(said.size()) - 1), said);
    const std::string log = desk.Read("tolvera.log");
    EXPECT_NE(log.find(", 5 submissions held over the sender limit of " + std::to_string(c.limit) +
                       " (held-submissions.txt)\n"),
              std::string::npos)
        << log;

    // The next scan appends what it holds.
    desk.WriteFolder(FreshMessageFile() + Message(AdLine("flood%40example.net", 99)));
    desk.WriteText("tolvera.conf", "sender-limit = 1\n");
    // The folder now has two ads from the same address. With the limit lowered to 1, number 99 is
    // imported and number 100 is held, behind the lines held before.
    desk.WriteFolder(desk.Folder() + Message(AdLine("flood%40example.net", 100)));
    desk.ScanAndImport();
    EXPECT_EQ(desk.Read(kHeldSubmissionsFile), held + AdLine("flood%40example.net", 100) + "\r\n");
  }
}

// Address and file name count whatever their case. The first run gives three replies: two to the
// victim, for two different files, and one to the second address. The queue is not emptied between
// runs, so the expected numbers add up.
TEST(ReplyLimit, OneReplyToOneAddressForOneFileADay) {
  LimitDesk desk;
  desk.WriteText("AD124.TXT", "Another ad.\r\n");
  desk.Append(kCustomerFile, Ad({{CustomerRecord::Validated, "YES"}, {CustomerRecord::AutoFile, "AD124.TXT"}}));
  const std::string other = "TOLVERA=SENDINFO&AUTOFILE=ad124.txt&EMAIL=victim%40example.net";
  const std::string second = "TOLVERA=SENDINFO&AUTOFILE=AD123.TXT&EMAIL=second%40example.net";
  struct Run {
    DateTime time;
    std::vector<std::string> requests;
    std::size_t replies;  // in the queue after the run
  } runs[] = {
      {{1996, 3, 3, 9, 0, 0, 0}, {kRequest, kRequest, other, second}, 3},
      {{1996, 3, 3, 18, 0, 0, 0}, {kRequest, second}, 3},   // later the same day: already answered
      {{1996, 3, 4, 9, 0, 0, 0}, {kRequest, kRequest}, 4},  // the next day: once again
  };
  for (const Run& run : runs) {
    desk.machine.clock.Set(run.time);
    std::string folder = FreshMessageFile();
    for (const std::string& request : run.requests) folder += Message(request);
    desk.WriteFolder(folder);
    desk.ScanAndImport();
    EXPECT_EQ(desk.Queue().size(), run.replies) << run.time.day << " " << run.time.hour;
  }
  // The file begins with the Julian day of its entries. On the new day the old entries are gone,
  // and the request made twice is noted once.
  EXPECT_EQ(desk.Read(kRepliedFile), std::to_string(JulianDayOf(1996, 3, 4)) + "\r\nVICTIM@EXAMPLE.NET AD123.TXT\r\n");
}

// customer.dat with `count` records.
void FillCustomers(const ScanDesk& desk, long count) {
  const CustomerRecord ad = Ad({{CustomerRecord::Validated, "YES"}, {CustomerRecord::AdName, "FILLER"}});
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(count) * CustomerRecord::kLength);
  for (long n = 0; n < count; ++n) bytes += ad.View();
  WriteFileBytes(desk.dir / kCustomerFile, bytes);
}

// 32760 records leave room for 7 ads, up to 32767, so 13 of the 20 must stay behind. Those are the
// lines collected for n above 7.
TEST(RecordLimit, AnImportStopsAtRecord32767AndLeavesTheRestInTheFolder) {
  LimitDesk desk;
  FillCustomers(desk, 32760);
  std::string left;
  std::string folder = FreshMessageFile();
  for (int n = 1; n <= 20; ++n) {
    // A different address for every ad keeps the sender limit out of this test.
    const std::string line = AdLine("ad" + std::to_string(n) + "%40example.net", n);
    folder += Message(line);
    if (n > 7) left += line + "\r\n";
  }
  // sub.dat has room; the subscription is imported.
  folder += Message("TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=ann%40example.net");
  desk.WriteFolder(folder);
  desk.ScanAndImport();

  const auto ads = ReadCustomers(desk.dir / kCustomerFile);
  // Stops the test on a wrong count, since the next check reads the last record.
  ASSERT_EQ(ads.size(), static_cast<std::size_t>(kMostRecords));
  EXPECT_EQ(ads.back().Trimmed(CustomerRecord::AdName), "AD 7");
  EXPECT_EQ(ReadRecords<SubscriberRecord>(desk.dir / kSubscriberFile).size(), 1u);
  // What is left goes back as one entry with its own header, closed by 0x1A, so the next scan can
  // read it like mail.
  const std::string leftEntry = LeftSubmissionsHeader() + left + "\x1A";
  EXPECT_EQ(desk.Folder(), FreshMessageFile() + leftEntry);
  const std::string said = "Database full: 13 left in the mail folder. Run Maintenance!";
  EXPECT_EQ(RowText(desk.pc.screen, 21, 7, 7 + static_cast<int>(said.size()) - 1), said);
  EXPECT_NE(desk.Read("tolvera.log").find(", 13 submissions left in the mail folder: the database is full\n"),
            std::string::npos);

  // A full sub.dat leaves subscriptions too; mail filed meanwhile stays behind.
  WriteFileBytes(desk.dir / kSubscriberFile,
                 std::string(static_cast<std::size_t>(kMostRecords) * SubscriberRecord::kLength, ' '));
  const std::string subscription = "TOLVERA=SUBSCRIBE&SUBSCRIBED=CARS&EMAIL=bo%40example.net";
  desk.WriteFolder(desk.Folder() + Message(subscription));
  desk.ScanAndImport();
  EXPECT_EQ(ReadCustomers(desk.dir / kCustomerFile).size(), static_cast<std::size_t>(kMostRecords));
  // The 13 ads were scanned again and found no room again. They are written back together with the
  // new subscription under a single header, not as a second entry.
  EXPECT_EQ(desk.Folder(), FreshMessageFile() + LeftSubmissionsHeader() + left + subscription + "\r\n\x1A");

  // Once maintenance made room, the next scan imports them.
  FillCustomers(desk, 100);
  fs::remove(desk.dir / kSubscriberFile);
  desk.ScanAndImport();
  // 100 records and the 13 ads that had waited. The two subscriber counts are separate, as sub.dat
  // was removed and holds just the waiting subscription.
  EXPECT_EQ(ReadCustomers(desk.dir / kCustomerFile).size(), 113u);
  EXPECT_EQ(ReadRecords<SubscriberRecord>(desk.dir / kSubscriberFile).size(), 1u);
  EXPECT_EQ(desk.Folder(), FreshMessageFile());
}
}  // namespace
