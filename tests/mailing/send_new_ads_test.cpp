/*
 * Runs SendNewAds on a prepared mail desk and reads back what it leaves: the queued .PMW messages,
 * the activity log, the screen and update.dat. The list holds one ad number per line; a number
 * picks an ad by its position in the customer file, and the ad's category picks the subscriptions
 * that get one message each. A run that gets through deletes the list, while one that lacks its
 * settings or a usable mail directory keeps it, so the tests check update.dat as well as the
 * queue. Every attempt starts from a fresh desk, because a run changes the files it reads.
 */
#include "mailing/send_new_ads.h"

#include <gtest/gtest.h>

#include <set>

#include "data/text_rules.h"
#include "mailing/mail_fixture.h"
#include "pc/dos_error.h"

namespace {

// Ads 2 and 3 share this text, so the two golden messages do not differ in the ad's own wording.
const std::string kAdText = "Fast boat, twin engines.\r\nCall evenings.\r\n";
const std::string kAutoText = "Moored in Harbour Bay.\r\nViewing on weekends.\r\n";

// Three ads: 1 CARS, 2 BOATS with an auto-responder file, 3 BOATS without.
struct MailingDesk : MailDesk {
  MailingDesk() {
    WriteConfig();
    WriteText("AD111.TXT", "Red car.\r\n");
    WriteText("AD222.TXT", kAdText);
    WriteText("AD223.TXT", kAutoText);
    WriteText("AD333.TXT", kAdText);
    AddAd("CARS", "AD111.TXT", "");
    AddAd("BOATS", "AD222.TXT", "AD223.TXT");
    AddAd("BOATS", "AD333.TXT", "AD999.TXT");  // its auto-responder file is gone
    // The categories differ from the ads' BOATS in case and trailing blanks, and still ann and bob
    // must both match. The order of these calls is the order in which the tests expect the
    // messages.
    AddSubscription("ann@boats.example", "boats");
    AddSubscription("carl@cars.example", "CARS");
    AddSubscription("bob@boats.example", "Boats  ");
    // Queue names are built from this time as second, hour, minute, day: 09:07:05 on the 3rd gives
    // 05090703.PMW. The next message takes 06, so changing the time changes the names expected
    // below.
    machine.clock.Set({1996, 3, 3, 9, 7, 5, 0});
  }
};

TEST(SendNewAds, QueuesOneMessagePerSubscriberOfTheCategoryAndDeletesTheList) {
  MailingDesk desk;
  desk.WriteText("update.dat", " 3\r\n");
  SendNewAds(desk.pc);

  ASSERT_EQ(desk.Queue(), (std::vector<std::string>{"05090703.PMW", "06090703.PMW"}));
  const auto first = SplitCrLfLines(desk.Queued("05090703.PMW"));
  const auto second = SplitCrLfLines(desk.Queued("06090703.PMW"));
  EXPECT_EQ(first[2], "TO:ann@boats.example");
  EXPECT_EQ(second[2], "TO:bob@boats.example");
  // The category is padded to 30 columns: 5 letters and 25 blanks.
  EXPECT_EQ(first[15], "Advertising Category: BOATS" + std::string(25, ' '));
  EXPECT_TRUE(desk.Queued("05090703.PMW").starts_with("ann@boats.example, New Advertisement" + std::string(13, ' ') + "\r\r\n"));
  EXPECT_FALSE(std::filesystem::exists(desk.dir / "update.dat"));
  // RowText gives a string counted from 0 and Get counts columns from 1, so offset 19 and column
  // 20 are the same cell, the first of the 41 characters.
  EXPECT_EQ(desk.pc.screen.RowText(12).substr(19, 41), "Sending New Advertisements to Subscribers");
  EXPECT_EQ(desk.pc.screen.Get(12, 20).attr, 0x0D);
}

TEST(SendNewAds, TheActivityLogCountsTheMessagesQueued) {
  MailingDesk desk;
  // Ad 3 goes to the two BOATS subscribers and ad 1 to the one for CARS, which makes the 3
  // messages.
  desk.WriteText("update.dat", " 3\r\n 1\r\n");
  SendNewAds(desk.pc);
  ASSERT_EQ(desk.Queue().size(), 3u);
  // Nothing listed since: the step is logged all the same.
  SendNewAds(desk.pc);
  EXPECT_EQ(desk.Read("tolvera.log"),
            "1996-03-03 09:07:05 send new ads: 3 messages queued\n"
            "1996-03-03 09:07:05 send new ads: 0 messages queued\n");
}

// The count under the line of the run, as the screen shows it.
std::string ShownCount(const Pc& pc) {
  return Trim(RowText(pc.screen, 14));
}

TEST(SendNewAds, CountsTheMessagesQueuedAsItGoes) {
  std::int64_t operations = 0;
  {
    MailingDesk desk;
    // Ads 2, 3 and 2 again bring two messages each and ad 1 brings one: 2 + 2 + 2 + 1 = 7. A
    // repeated number counts again.
    desk.WriteText("update.dat", " 2\r\n 3\r\n 2\r\n 1\r\n");
    const std::int64_t before = desk.faults.OperationCount();
    SendNewAds(desk.pc, {.batch = 2});
    operations = desk.faults.OperationCount() - before;
    EXPECT_EQ(ShownCount(desk.pc), "7 of 7 messages queued");
    // The text is 22 characters long, so on an 80-column row it starts after (80 - 22) / 2 = 29
    // blanks, which is column 30.
    EXPECT_EQ(RowText(desk.pc.screen, 14).find('7'), 29u);  // centred
    EXPECT_EQ(desk.pc.screen.Get(14, 30).attr, 0x0D);
  }
  // Stopped at every disk operation in turn: the screen has counted each
  // message written, never one still to come.
  std::set<std::string> shown;
  for (std::int64_t n = 1; n <= operations; ++n) {
    MailingDesk desk;
    desk.WriteText("update.dat", " 2\r\n 3\r\n 2\r\n 1\r\n");
    desk.faults.FailOperation(n);
    EXPECT_THROW(SendNewAds(desk.pc, {.batch = 2}), DosError);
    shown.insert(ShownCount(desk.pc));
  }
  // The empty text comes from failures before the count is first shown, and "7 of 7" also from
  // failures after the last message. The odd counts must turn up although the batch is 2, so the
  // count has to move with each message and not with each batch.
  EXPECT_EQ(shown,
            (std::set<std::string>{"", "0 of 7 messages queued", "1 of 7 messages queued", "2 of 7 messages queued",
                                   "3 of 7 messages queued", "4 of 7 messages queued", "5 of 7 messages queued",
                                   "6 of 7 messages queued", "7 of 7 messages queued"}));
}

TEST(SendNewAds, MessageBodiesWithAndWithoutAutoResponderText) {
  struct Case {
    const char* list;
    const char* golden;
  } cases[] = {
      {" 3\r\n", "mail/new_ad_without_auto.PMW"},  // its AutoFile names a missing file
      {" 2\r\n", "mail/new_ad_with_auto.PMW"},
  };
  for (const Case& c : cases) {
    MailingDesk desk;
    desk.WriteText("update.dat", c.list);
    SendNewAds(desk.pc);
    ASSERT_FALSE(desk.Queue().empty()) << c.golden;
    EXPECT_EQ(desk.Queued(desk.Queue().front()), ReadFileBytes(FixturePath(c.golden))) << c.golden;
  }
}

TEST(SendNewAds, DamagedLinesArePassedOverAndEveryListedNumberIsMailed) {
  MailingDesk desk;
  // Blank, text, zero, negative, past the last record, huge, then ad 1 twice
  // (once as 1.4, which rounds to 1) and a last line without its line end.
  desk.WriteText("update.dat", "\r\nabc\r\n 0\r\n-2\r\n 4\r\n 99999999999999999999999\r\n 1\r\n 1.4\r\n 3");
  SendNewAds(desk.pc);
  const auto queue = desk.Queue();
  // Ad 1 is mailed to carl twice and ad 3 to ann and bob once: 2 + 2 = 4. The desk has three ads,
  // which puts number 4 just past the end.
  ASSERT_EQ(queue.size(), 4u);
  std::vector<std::string> recipients;
  for (const auto& name : queue) recipients.push_back(SplitCrLfLines(desk.Queued(name))[2]);
  EXPECT_EQ(recipients, (std::vector<std::string>{"TO:carl@cars.example", "TO:carl@cars.example", "TO:ann@boats.example",
                                                  "TO:bob@boats.example"}));
  EXPECT_FALSE(std::filesystem::exists(desk.dir / "update.dat"));
}

TEST(SendNewAds, DeletedSubscriptionsStillGetMailAndAdsWithoutTextGetNone) {
  MailingDesk desk;
  // The mark stands where the address was, so the message is queued to "DEL" itself.
  desk.AddSubscription("DEL", "CARS");
  desk.AddAd("CARS", "", "");             // 4: no text file
  desk.AddAd("CARS", "AD404.TXT", "");    // 5: its text file is gone
  desk.WriteText("update.dat", " 4\r\n 5\r\n 1\r\n");
  SendNewAds(desk.pc);
  const auto queue = desk.Queue();
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(SplitCrLfLines(desk.Queued(queue[0]))[2], "TO:carl@cars.example");
  EXPECT_EQ(SplitCrLfLines(desk.Queued(queue[1]))[2], "TO:DEL");
}

TEST(SendNewAds, WithoutListOrSettingsNothingIsMailed) {
  {
    MailingDesk desk;  // no update.dat
    SendNewAds(desk.pc);
    EXPECT_TRUE(desk.Queue().empty());
  }
  {
    MailingDesk desk;
    desk.WriteText("update.dat", " 2\r\n");
    std::filesystem::remove(desk.dir / "config.dat");
    SendNewAds(desk.pc);
    EXPECT_TRUE(desk.Queue().empty());
    EXPECT_EQ(desk.Read("update.dat"), " 2\r\n");  // kept for the next run
  }
}

// A blank mail directory would put the queue into the root directory, and a
// missing one ended the program: both are refused, and update.dat is kept.
TEST(SendNewAds, ABlankOrMissingMailDirectoryIsRefusedAndTheListKept) {
  // The settings are 259 bytes long, and the missing path keeps that length with 14 characters and
  // 245 blanks. Blanks, zero bytes and a file cut short must all count as no path at all.
  const struct {
    const char* name;
    std::string config;
    const char* title;
    const char* problem;
  } cases[] = {
      {"blanks", std::string(259, ' '), "No mail directory", "No Pegasus Mail Path is set."},
      {"zero bytes", std::string(259, '\0'), "No mail directory", "No Pegasus Mail Path is set."},
      {"short file", "C", "No mail directory", "No Pegasus Mail Path is set."},
      {"missing directory", "/no/such/pmail" + std::string(245, ' '), "Path not found",
       "The mail directory does not exist:"},
  };
  for (const auto& c : cases) {
    MailingDesk desk;
    desk.WriteText("config.dat", c.config);
    desk.WriteText("update.dat", " 3\r\n");
    // Taken after both files are written, so an equal listing later means that the refused run
    // neither added nor removed a file here.
    const auto before = desk.pc.disk.List(".");
    // The refusal waits for a key, so one must be ready before the call; the check for no pending
    // keys at the end shows that it was read.
    desk.machine.Type("x");
    SendNewAds(desk.pc);
    EXPECT_EQ(desk.Read("update.dat"), " 3\r\n") << c.name;
    EXPECT_EQ(desk.pc.disk.List("."), before) << c.name;
    EXPECT_FALSE(std::filesystem::exists("/05090703.PMW")) << c.name;
    EXPECT_NE(RowText(desk.pc.screen, 8).find(c.title), std::string::npos) << c.name;
    EXPECT_EQ(Trim(RowText(desk.pc.screen, 10, 6, 74)), c.problem) << c.name;
    EXPECT_EQ(Trim(RowText(desk.pc.screen, 13, 6, 74)), "Nothing was sent; the new ads are still listed.") << c.name;
    EXPECT_EQ(desk.machine.keyboard.Pending(), 0u) << c.name;
  }
}

}  // namespace
