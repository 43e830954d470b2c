/*
 * Tests the import of mailed-in form submissions, from the lines in pass.3 to the records, text
 * files, reply messages and log entry they lead to. Some tests write pass.3 by hand and call
 * ImportSubmissions alone; others fill the mail folder and must run ScanMailFolder first, because
 * the import works on what the scan found. An ad is appended to the customer file, a subscription
 * to the subscriber file, and a request for information goes through pass.4 before a reply is
 * queued as a .PMW message. Each test builds its own desk, whose settable clock makes dates,
 * message names and log stamps predictable.
 */
#include <gtest/gtest.h>

#include <optional>

#include "data/julian_day.h"
#include "data/text_rules.h"
#include "mailimport/import_progress.h"
#include "mailimport/import_submissions.h"
#include "mailimport/information_replies.h"
#include "mailimport/mail_folder.h"
#include "mailimport/scan_desk.h"
#include "mailimport/scan_mail_folder.h"

namespace {

std::string Blank(std::size_t width) { return std::string(width, ' '); }

// Reads the file again from disk on each call, so the checks see what the import really wrote
// there.
std::vector<CustomerRecord> Customers(const ScanDesk& desk) { return ReadCustomers(desk.dir / kCustomerFile); }

std::vector<SubscriberRecord> Subscribers(const ScanDesk& desk) {
  return ReadRecords<SubscriberRecord>(desk.dir / kSubscriberFile);
}

TEST(ImportSubmissions, AppendsANewAdWithEveryFieldAtItsPlace) {
  ScanDesk desk;
  // The date has to agree with the JulianDayOf call in the expected record below, since a new ad
  // carries the day it was imported.
  desk.machine.clock.Set({1996, 3, 9, 10, 0, 0, 0});
  desk.AddAd("CARS", "AD1.TXT", "AD2.TXT");  // an earlier ad stays record 1
  desk.WriteText("pass.3", "TOLVERA=YES&EMAIL=jo&ADNAME=JOHN SMITH&CATEGORY=BOATS&KEY1=sail&ADVERTISEMENT=Fast boat\r\n");
  ImportSubmissions(desk.pc);

  const std::string bytes = desk.Read("customer.dat");
  // Records follow one another with no header or separator: two ads of 451 bytes give 902, and the
  // new one starts at offset 451.
  ASSERT_EQ(bytes.size(), 2 * 451u);
  const std::string record = bytes.substr(451);
  // The name is taken from the record because the test does not fix it entirely. "AD40076" and
  // ".TXT" make 11 characters of a 12 character field, which leaves exactly one free between them.
  const std::string adFile = record.substr(427, 12);
  EXPECT_TRUE(adFile.starts_with("AD40076") && adFile.ends_with(".TXT")) << adFile;
  using R = CustomerRecord;
  // Comparing the whole record also catches stray bytes in fields the submission did not mention.
  // The submission has no AUTORESPOND, so no auto-responder file is listed here.
  const CustomerRecord expected = Ad({{R::Validated, "NO"},
                                      {R::Email, "jo"},
                                      {R::AdName, "JOHN SMITH"},
                                      {R::Category, "BOATS"},
                                      {R::Key1, "sail"},
                                      {R::AdFile, adFile}},
                                     JulianDayOf(1996, 3, 9));
  EXPECT_EQ(record, std::string(expected.View()));
  // The literal offsets below repeat part of the comparison on purpose. The expected record is
  // built through CustomerRecord too, so a shifted field would move on both sides and go unnoticed
  // without them. A new ad starts as "NO", which keeps its auto-responder text from being mailed
  // out.
  EXPECT_EQ(record.substr(0, 3), "NO ");
  EXPECT_EQ(record.substr(7, 30), "jo" + Blank(28));
  EXPECT_EQ(record.substr(87, 30), "JOHN SMITH" + Blank(20));
  EXPECT_EQ(record.substr(352, 30), "BOATS" + Blank(25));
  EXPECT_EQ(record.substr(382, 15), "sail" + Blank(11));
  EXPECT_EQ(record.substr(439, 12), Blank(12));
  EXPECT_EQ(desk.Read(adFile), "Fast boat\r\n");
  // Appending must leave the earlier record as it was.
  EXPECT_EQ(Customers(desk)[0].Trimmed(CustomerRecord::AdFile), "AD1.TXT");
}

TEST(ImportSubmissions, CutsLongValuesAndWrapsTheTexts) {
  ScanDesk desk;
  std::string nineLetterWords;
  // Twenty words of nine letters, joined by single blanks, are chosen so that the line breaks can
  // be worked out by hand.
  for (int i = 0; i < 20; ++i) nineLetterWords += (i ? " " : "") + std::string("abcdefghi");
  const std::string email(40, 'e');
  // EMAIL, STATE and GRAPHICS are longer than their fields, while ADNAME is present but empty. An
  // empty name does not stop the ad from being taken.
  desk.WriteText("pass.3", "TOLVERA=YES&EMAIL=" + email + "&ADNAME=&STATE=New Hampshire&GRAPHICS=" + std::string(60, 'g') +
                               "&ADVERTISEMENT=" + nineLetterWords + "&AUTORESPOND=   \r\n");
  ImportSubmissions(desk.pc);
  const auto ads = Customers(desk);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].Text(CustomerRecord::Email), email.substr(0, 30));
  EXPECT_EQ(ads[0].Text(CustomerRecord::AdName), Blank(30));
  // The field holds five characters, so "New Hampshire" is cut in the middle of a word; only the
  // advertisement text is wrapped at blanks.
  EXPECT_EQ(ads[0].Text(CustomerRecord::State), "New H");
  EXPECT_EQ(ads[0].Text(CustomerRecord::Graphics), std::string(50, 'g'));
  // Both file names come from the blank name's checksum.
  const std::string adFile = ads[0].Trimmed(CustomerRecord::AdFile);
  const auto lines = SplitCrLfLines(desk.Read(adFile));
  // Eight words with seven blanks make 8 * 9 + 7 = 79 characters, and a ninth word would bring the
  // line to 89. The twenty words therefore fall into lines of 8, 8 and 4, the last one 4 * 9 + 3 =
  // 39 long.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 79u);
  EXPECT_EQ(lines[1].size(), 79u);
  EXPECT_EQ(lines[2].size(), 39u);
  // Trailing blanks of the line do not count: the auto-responder text is empty.
  EXPECT_EQ(ads[0].Text(CustomerRecord::AutoFile), Blank(12));
}

TEST(ImportSubmissions, TheSameNameTwiceGetsTwoFiles) {
  ScanDesk desk;
  // Three texts under one name: two within a single ad and a third in a later submission. A name
  // must be found free both against the ad's own other file and against files of earlier ads.
  desk.WriteText("pass.3",
                 "TOLVERA=YES&ADNAME=JOHN SMITH&ADVERTISEMENT=first&AUTORESPOND=second\r\n"
                 "TOLVERA=YES&ADNAME=JOHN SMITH&ADVERTISEMENT=third\r\n");
  ImportSubmissions(desk.pc);
  const auto ads = Customers(desk);
  ASSERT_EQ(ads.size(), 2u);
  const std::string names[] = {ads[0].Trimmed(CustomerRecord::AdFile), ads[0].Trimmed(CustomerRecord::AutoFile),
                               ads[1].Trimmed(CustomerRecord::AdFile)};
  EXPECT_NE(names[0], names[1]);
  EXPECT_NE(names[1], names[2]);
  EXPECT_NE(names[0], names[2]);
  // Different names alone would not show that each record points at its own text, so the contents
  // are read back as well.
  EXPECT_EQ(desk.Read(names[0]), "first\r\n");
  EXPECT_EQ(desk.Read(names[1]), "second\r\n");
  EXPECT_EQ(desk.Read(names[2]), "third\r\n");
}

TEST(ImportSubmissions, AppendsSubscriptionsAndTakesEachKindByItsOwnMarker) {
  ScanDesk desk;
  desk.AddSubscription("old@example.net", "CARS");
  // The second line carries both markers and gives a subscription as well as an ad, although its
  // TOLVERA=YES stands inside the NOTE value. The third line, with its marker at the end, gives no
  // subscription, and the fourth, a bare marker without fields, gives no ad.
  desk.WriteText("pass.3",
                 "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=jo\r\n"
                 "TOLVERA=SUBSCRIBE&SUBSCRIBED=CARS&EMAIL=both&NOTE=TOLVERA=YES&ADNAME=BOTH\r\n"
                 "EMAIL=late&TOLVERA=SUBSCRIBE\r\n"
                 "TOLVERA=YES\r\n");
  ImportSubmissions(desk.pc);
  const auto subscriptions = Subscribers(desk);
  // One subscription was there before, and the first two lines add one each.
  ASSERT_EQ(subscriptions.size(), 3u);
  EXPECT_EQ(subscriptions[1].Text(SubscriberRecord::Email), "jo" + Blank(28));
  EXPECT_EQ(subscriptions[1].Text(SubscriberRecord::Category), "BOATS" + Blank(25));
  EXPECT_EQ(subscriptions[2].Trimmed(SubscriberRecord::Email), "both");
  const auto ads = Customers(desk);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].Trimmed(CustomerRecord::AdName), "BOTH");
  // No line asked for information, so the file of requests is not created.
  EXPECT_FALSE(desk.Has("pass.4"));
}

// An ad whose auto-responder text visitors can ask for.
struct ReplyDesk : ScanDesk {
  // The ads added here count as validated, which the reply tests depend on. AD556.TXT is named by
  // an ad but never written, while secret.txt exists but belongs to no ad, so a request can fail
  // for either reason separately. The clock is fixed because message names and log stamps are
  // derived from it.
  ReplyDesk() {
    AddAd("BOATS", "AD122.TXT", "AD123.TXT");
    AddAd("CARS", "AD555.TXT", "AD556.TXT");  // its file was removed
    WriteText("AD123.TXT", "Moored in Harbour Bay.\r\nViewing on weekends.\r\n");
    WriteText("secret.txt", "not an ad file\r\n");
    machine.clock.Set({1996, 3, 3, 9, 7, 5, 0});
  }
};

TEST(ImportSubmissions, AnswersRequestsForAnAdsAutoResponderFile) {
  ReplyDesk desk;
  desk.WriteText("pass.3", "TOLVERA=SENDINFO&AUTOFILE=AD123.TXT&EMAIL=visitor@example.net   \r\n");
  ImportSubmissions(desk.pc);
  // A request takes two lines in pass.4, the address and then the file name, with the blanks after
  // the address dropped.
  EXPECT_EQ(desk.Read("pass.4"), "visitor@example.net\r\nAD123.TXT\r\n");
  // The name is built from the clock with the seconds first: 09:07:05 gives 05, 09, 07 and then
  // 03.
  ASSERT_EQ(desk.Queue(), std::vector<std::string>{"05090703.PMW"});
  EXPECT_EQ(desk.Queued("05090703.PMW"), ReadFileBytes(FixturePath("mail/information_reply.PMW")));
}

TEST(ImportSubmissions, QueuesOnlyRequestsForExistingAutoResponderFiles) {
  ReplyDesk desk;
  desk.WriteText("pass.3",
                 "TOLVERA=SENDINFO&AUTOFILE=ad123.txt  &EMAIL=a@example.net\r\n"  // case and blanks do not matter
                 "TOLVERA=SENDINFO&AUTOFILE=AD122.TXT&EMAIL=b@example.net\r\n"    // the ad text, not its auto file
                 "TOLVERA=SENDINFO&AUTOFILE=AD556.TXT&EMAIL=c@example.net\r\n"    // file gone
                 "TOLVERA=SENDINFO&AUTOFILE=secret.txt&EMAIL=d@example.net\r\n"   // no ad's file
                 "TOLVERA=SENDINFO&AUTOFILE=&EMAIL=e@example.net\r\n"
                 "TOLVERA=SENDINFO&EMAIL=f@example.net\r\n"
                 "TOLVERA=SENDINFO&AUTOFILE=AD123.TXT&EMAIL=g@example.net\r\n"
                 "TOLVERA=SENDINFO&AUTOFILE=AD123.TXT\r\n");
  ImportSubmissions(desk.pc);
  // All eight requests are written down, two lines each, including those with an empty or absent
  // value. Whether a request deserves an answer is decided only when the replies are made, so this
  // count says nothing about the queue.
  EXPECT_EQ(SplitCrLfLines(desk.Read("pass.4")).size(), 16u);
  const auto queue = desk.Queue();
  // Requests one, seven and eight name AD123.TXT and are answered. The leading seconds go up by
  // one for each message, 05, 06, 07, which keeps the names apart within one run.
  ASSERT_EQ(queue, (std::vector<std::string>{"05090703.PMW", "06090703.PMW", "07090703.PMW"}));
  EXPECT_EQ(SplitCrLfLines(desk.Queued(queue[0]))[2], "TO:a@example.net");
  EXPECT_EQ(SplitCrLfLines(desk.Queued(queue[1]))[2], "TO:g@example.net");
  // The last request has no EMAIL field; its message is still queued, with nothing after "TO:".
  EXPECT_EQ(SplitCrLfLines(desk.Queued(queue[2]))[2], "TO:");
  // The headers end with FL:0 and an empty line, and the text of the file follows unchanged.
  for (const auto& name : queue) EXPECT_TRUE(desk.Queued(name).ends_with("FL:0\r\n\r\nMoored in Harbour Bay.\r\nViewing on weekends.\r\n"));
}

// Only an ad the operator validated has an auto-responder text that is
// mailed out; a new, refused or otherwise marked ad's text is not.
TEST(ImportSubmissions, AnswersRequestsOnlyForValidatedAds) {
  // The whole word has to match, in either case: "yes" is accepted, whereas "YE" is not.
  const struct {
    const char* state;
    bool answered;
  } cases[] = {{"YES", true}, {"yes", true}, {"NO", false}, {"DEL", false}, {"", false}, {"YE", false}};
  for (const auto& c : cases) {
    ScanDesk desk;
    desk.machine.clock.Set({1996, 3, 3, 9, 7, 5, 0});
    desk.AddAd("BOATS", "AD300.TXT", "AD301.TXT");
    // The state is changed directly in record 1, the only ad on this desk, and the file is closed
    // before the import reads it.
    RecordFile customers(desk.pc.disk, kCustomerFile, CustomerRecord::kLength);
    auto ad = customers.ReadAs<CustomerRecord>(1);
    ad.SetText(CustomerRecord::Validated, c.state);
    customers.Write(1, ad);
    customers.Close();
    desk.WriteText("AD301.TXT", "Buy now at spam.example\r\n");
    desk.WriteText("pass.3", "TOLVERA=SENDINFO&AUTOFILE=AD301.TXT&EMAIL=anyone@example.net\r\n");
    ImportSubmissions(desk.pc);
    // The state is printed in quotes so that a failure of the empty one can be recognised.
    EXPECT_EQ(desk.Queue().size(), c.answered ? 1u : 0u) << '"' << c.state << '"';
  }
}

TEST(ImportSubmissions, WithoutSubmissionsOnlyTheStepsAreMarked) {
  ScanDesk desk;
  ImportSubmissions(desk.pc);
  EXPECT_FALSE(desk.Has("customer.dat"));
  EXPECT_FALSE(desk.Has("pass.4"));
  // Both steps get the same mark on the screen even when there is nothing to import.
  EXPECT_EQ(desk.pc.screen.Get(12, 10), (Cell{0xFB, 0x7A}));
  EXPECT_EQ(desk.pc.screen.Get(15, 10), (Cell{0xFB, 0x7A}));
  // The import also pauses when it finds nothing; the time is spent on the desk's clock, which the
  // test can read.
  EXPECT_GE(SecondsSinceMidnight(desk.machine.clock.Now()), 10 * 3600 + 3.0);
}

TEST(ScanAndImport, AFolderOfThreeMessagesGivesAnAdASubscriptionAndAReply) {
  ReplyDesk desk;
  desk.WriteFolder(ReadFileBytes(FixturePath("mail/folder_mixed.pmm")));
  ScanMailFolder(desk.pc);
  ImportSubmissions(desk.pc);

  const auto ads = Customers(desk);
  // Two ads come with the desk, so the imported one is the third, at index 2.
  ASSERT_EQ(ads.size(), 3u);
  const CustomerRecord& ad = ads[2];
  EXPECT_EQ(ad.Trimmed(CustomerRecord::Email), "jo@example.net");
  EXPECT_EQ(ad.Trimmed(CustomerRecord::AdName), "JOHN SMITH");
  EXPECT_EQ(ad.Trimmed(CustomerRecord::Address), "12 Quay Rd");
  EXPECT_EQ(ad.Trimmed(CustomerRecord::Zip), "03801");
  EXPECT_EQ(ad.Trimmed(CustomerRecord::Payment), "Check");
  EXPECT_EQ(ad.Trimmed(CustomerRecord::Key2), "boat");
  EXPECT_EQ(desk.Read(ad.Trimmed(CustomerRecord::AdFile)), "Fast boat, twin engines. Call evenings.\r\n");
  EXPECT_EQ(desk.Read(ad.Trimmed(CustomerRecord::AutoFile)), "Moored in Harbour Bay. Viewing on weekends.\r\n");

  const auto subscriptions = Subscribers(desk);
  ASSERT_EQ(subscriptions.size(), 1u);
  EXPECT_EQ(subscriptions[0].Trimmed(SubscriberRecord::Email), "ann@boats.example");

  ASSERT_EQ(desk.Queue().size(), 1u);
  // The fixture is the one used for the request written by hand above: the way through the scan
  // must give the same message, byte for byte.
  EXPECT_EQ(desk.Queued(desk.Queue()[0]), ReadFileBytes(FixturePath("mail/information_reply.PMW")));
  // The scan keeps the folder file and leaves 130 bytes in it.
  EXPECT_EQ(desk.Folder().size(), 130u);
  // The progress screen counts the replies under the import step.
  EXPECT_EQ(Trim(RowText(desk.pc.screen, 13, 13, 74)), "1 reply queued, 1 of 1 requests read");
  EXPECT_EQ(desk.pc.screen.Get(13, 13).attr, 0x70);
}

TEST(ScanAndImport, TheActivityLogSaysWhatTheScanFoundAndDid) {
  ReplyDesk desk;
  desk.WriteFolder(ReadFileBytes(FixturePath("mail/folder_mixed.pmm")));
  ScanMailFolder(desk.pc);
  ImportSubmissions(desk.pc);
  // An empty folder is a step too.
  ScanMailFolder(desk.pc);
  ImportSubmissions(desk.pc);
  // The second run counts nothing, so neither the folder nor the work files may hand the first
  // run's submissions over again. Its stamp is three seconds later, which shows that the pause
  // comes after the first entry was written. The wording follows the count: "1 ad" but "0 ads".
  EXPECT_EQ(desk.Read("tolvera.log"),
            "1996-03-03 09:07:05 scan: 3 submissions, 1 ad, 1 subscription, 1 request imported, 1 reply queued\n"
            "1996-03-03 09:07:08 scan: 0 submissions, 0 ads, 0 subscriptions, 0 requests imported, 0 replies queued\n");
}

TEST(ImportSubmissions, TheActivityLogCountsEachKindAndTheRequestsAnswered) {
  ReplyDesk desk;
  desk.WriteText("pass.3",
                 "TOLVERA=YES&EMAIL=jo&ADNAME=JO&CATEGORY=BOATS&ADVERTISEMENT=Boat\r\n"
                 "TOLVERA=SENDINFO&AUTOFILE=AD123.TXT&EMAIL=visitor@example.net\r\n"
                 "TOLVERA=YES&EMAIL=al&ADNAME=AL&CATEGORY=CARS&ADVERTISEMENT=Car\r\n"
                 "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=ann@example.net\r\n"
                 "TOLVERA=SENDINFO&AUTOFILE=AD556.TXT&EMAIL=late@example.net\r\n"     // its file is gone
                 "TOLVERA=SENDINFO&AUTOFILE=secret.txt&EMAIL=nosy@example.net\r\n");  // no ad's file
  ImportSubmissions(desk.pc);
  ASSERT_EQ(desk.Queue().size(), 1u);
  // A request counts as imported whether or not it can be answered, hence three requests but one
  // reply. The kinds are mixed in pass.3 to show that the counts do not depend on their order.
  EXPECT_EQ(desk.Read("tolvera.log"),
            "1996-03-03 09:07:05 scan: 6 submissions, 2 ads, 1 subscription, 3 requests imported, 1 reply queued\n");
}

// Going on after a cut, the requests before `from` were answered by the run
// that was cut off: they count, and are not queued again.
TEST(ImportSubmissions, RepliesGoingOnAfterACutCountThoseQueuedBefore) {
  ReplyDesk desk;
  desk.WriteText("pass.4",
                 "a@example.net\r\nAD123.TXT\r\n"
                 "b@example.net\r\nad123.txt\r\n"
                 "c@example.net\r\nAD556.TXT\r\n"  // its file is gone
                 "d@example.net\r\nAD123.TXT\r\n");
  ProgressLog log(desk.pc.disk, kImportLog);
  MessageQueue queue(desk.pc, desk.mailDirectory.string(), log, "REPLY");
  // The result covers both runs: a and b count as answered earlier, c never counts because its
  // file is gone, and d is queued now, which makes three. Only d may appear in the queue, or the
  // first two visitors would get their reply twice.
  EXPECT_EQ(AnswerInformationRequests(desk.pc, queue, 3), 3);
  queue.Finish();
  ASSERT_EQ(desk.Queue().size(), 1u);
  EXPECT_NE(desk.Queued(desk.Queue()[0]).find("TO:d@example.net\r\n"), std::string::npos);
}

TEST(ScanAndImport, AnAmpersandOrEqualsSignTypedIntoAValueIsKept) {
  ScanDesk desk;
  // The escaped signs must not be taken for field separators, so %26 and %3D may become "&" and
  // "=" only where they can no longer split the line. Likewise "1%2B1" has to end as "1+1": if the
  // plus signs were turned into blanks after the escapes were decoded, it would become "1 1".
  const std::string body =
      "TOLVERA=YES&EMAIL=jo%40example.net&ADNAME=Smith+%26+Sons&CATEGORY=Cars+%26+Trucks&KEY1=a%3Db"
      "&ADVERTISEMENT=2+%3D+1%2B1+%26+more";
  // One message holds two submissions, each on a line of its own, and both are imported.
  desk.WriteFolder(FreshMessageFile() + "Subject: ad\r\n\r\n<p>\r\n" + body +
                   "\r\nTOLVERA=SUBSCRIBE&SUBSCRIBED=CARS+%26+TRUCKS&EMAIL=ann%40example.net\r\n\x1a");
  ScanMailFolder(desk.pc);
  ImportSubmissions(desk.pc);

  const auto ads = Customers(desk);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].Trimmed(CustomerRecord::Email), "jo@example.net");
  EXPECT_EQ(ads[0].Trimmed(CustomerRecord::AdName), "Smith & Sons");
  EXPECT_EQ(ads[0].Trimmed(CustomerRecord::Category), "Cars & Trucks");
  EXPECT_EQ(ads[0].Trimmed(CustomerRecord::Key1), "a=b");
  EXPECT_EQ(desk.Read(ads[0].Trimmed(CustomerRecord::AdFile)), "2 = 1+1 & more\r\n");
  const auto subscriptions = Subscribers(desk);
  ASSERT_EQ(subscriptions.size(), 1u);
  EXPECT_EQ(subscriptions[0].Trimmed(SubscriberRecord::Category), "CARS & TRUCKS");
  EXPECT_EQ(subscriptions[0].Trimmed(SubscriberRecord::Email), "ann@example.net");
}

// Without a mail directory the folder and the queue would be looked for in
// the root directory: the scan and the import refuse, and say where to set it.
TEST(ScanAndImport, ABlankMailDirectoryIsRefusedAndNothingChanges) {
  // The first two files have 259 bytes, the blank one starting with 50 blanks and going on with
  // other settings. A file too short to hold a path and an absent one must be treated like a blank
  // path.
  const struct {
    const char* name;
    std::optional<std::string> config;
  } cases[] = {
      {"blank path", std::string(50, ' ') + std::string(209, 'Y')},
      {"zero bytes", std::string(259, '\0')},
      {"short file", std::string("C")},
      {"no file", std::nullopt},
  };
  for (const auto& c : cases) {
    ReplyDesk desk;
    desk.WriteFolder(ReadFileBytes(FixturePath("mail/folder_mixed.pmm")));
    if (c.config) {
      desk.WriteText("config.dat", *c.config);
    } else {
      std::filesystem::remove(desk.dir / "config.dat");
    }
    // An earlier run's work files, which a second import would repeat.
    desk.WriteText("pass.3",
                   "TOLVERA=YES&EMAIL=old&ADNAME=OLD\r\nTOLVERA=SENDINFO&AUTOFILE=AD123.TXT&EMAIL=v@x.example\r\n");
    const std::string customers = desk.Read("customer.dat");
    // Checked beforehand, because a file already lying in the root directory would make the same
    // check after the run meaningless.
    ASSERT_FALSE(std::filesystem::exists("/tolvera.pmm"));
    // The message window waits for a key, so one has to be typed in advance.
    desk.machine.Type("x");

    ScanMailFolder(desk.pc);
    ImportSubmissions(desk.pc);

    EXPECT_EQ(desk.Read("customer.dat"), customers) << c.name;
    EXPECT_FALSE(desk.Has("sub.dat")) << c.name;
    EXPECT_FALSE(desk.Has("pass.4")) << c.name;
    EXPECT_EQ(desk.Folder(), ReadFileBytes(FixturePath("mail/folder_mixed.pmm"))) << c.name;
    EXPECT_TRUE(desk.Queue().empty()) << c.name;
    EXPECT_FALSE(std::filesystem::exists("/tolvera.pmm")) << c.name;
    EXPECT_NE(RowText(desk.pc.screen, 8).find("No mail directory"), std::string::npos) << c.name;
    EXPECT_EQ(Trim(RowText(desk.pc.screen, 10, 6, 74)), "No Pegasus Mail Path is set.") << c.name;
    EXPECT_EQ(Trim(RowText(desk.pc.screen, 14, 6, 74)), "Set the directory under Configure > General Settings.");
    EXPECT_EQ(desk.machine.keyboard.Pending(), 0u) << c.name;  // the window waited for the key
  }
}

TEST(ScanAndImport, AMissingMailDirectoryIsShownInAWindowAndNothingChanges) {
  ScanDesk desk;
  desk.AddAd("BOATS", "AD1.TXT", "AD2.TXT");
  desk.WriteText("pass.3", "TOLVERA=YES&ADNAME=LAST RUN\r\n");
  desk.WriteText("pass.4", "a@example.net\r\nAD2.TXT\r\n");
  const std::filesystem::path gone = desk.dir / "no such pmail";
  desk.WriteConfig(gone.string());
  const std::string customers = desk.Read("customer.dat");
  desk.machine.Type("x");
  // Taken before the scan, so the time check at the end covers both calls.
  const DateTime before = desk.machine.clock.Now();

  ScanMailFolder(desk.pc);
  EXPECT_EQ(desk.machine.keyboard.Pending(), 0u);  // the window waited for the key
  EXPECT_NE(RowText(desk.pc.screen, 8).find("Path not found"), std::string::npos) << ScreenText(desk.pc.screen);
  EXPECT_EQ(Trim(RowText(desk.pc.screen, 10, 6, 74)), "The mail directory does not exist:");
  EXPECT_EQ(Trim(RowText(desk.pc.screen, 11, 6, 74)), gone.string());
  EXPECT_EQ(Trim(RowText(desk.pc.screen, 15, 6, 74)), "Press any key to return to the menu");
  // The window left by the scan is kept for comparison, since the import is expected to return
  // without drawing anything.
  const std::string window = ScreenText(desk.pc.screen);
  ImportSubmissions(desk.pc);

  EXPECT_EQ(ScreenText(desk.pc.screen), window);  // no progress screen, no pause
  // A normal import pauses for about three seconds, so less than one second shows that it stopped
  // before its steps.
  EXPECT_LT(SecondsSinceMidnight(desk.machine.clock.Now()) - SecondsSinceMidnight(before), 1.0);
  // Both work files of the last run must survive unchanged, and neither may be imported or
  // answered a second time.
  EXPECT_EQ(desk.Read("pass.3"), "TOLVERA=YES&ADNAME=LAST RUN\r\n");
  EXPECT_EQ(desk.Read("pass.4"), "a@example.net\r\nAD2.TXT\r\n");
  EXPECT_EQ(desk.Read("customer.dat"), customers);
  EXPECT_FALSE(desk.Has("sub.dat"));
  // The configured directory is reported as missing and must not be created on the way.
  EXPECT_FALSE(std::filesystem::exists(gone));
}

}  // namespace
