/*
 * Files raw form mails into the mail folder by each route, namely direct calls, the tolvera-mail
 * program, a Maildir and an mbox, and compares the folder's bytes with the entries the samples
 * expect. Most tests use the same four samples and then hand the folder to ExpectImported, which
 * runs the real scan and import and checks the records. The folder has to be compared before that
 * step, since the scan empties it down to a fresh message file. SeenName and MboxSplitter are also
 * tested by themselves, without a folder.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "data/julian_day.h"
#include "data/text_rules.h"
#include "mailbridge/folder_entry.h"
#include "mailbridge/folder_filing.h"
#include "mailbridge/mail_samples.h"
#include "mailbridge/mbox_splitter.h"
#include "mailimport/import_submissions.h"
#include "mailimport/mail_folder.h"
#include "mailimport/scan_desk.h"
#include "mailimport/scan_mail_folder.h"
#include "pc/dos_error.h"

namespace fs = std::filesystem;

namespace {
// The order counts: AllEntries, the lines of pass.3 and the record indexes in ExpectImported
// follow it, so a test that uses them must file the samples in this order.
const MailSample* const kSamples[] = {&kQuotedPrintableAd, &kBase64Subscription, &kMultipartAd, &kNestedMultipartRequest};

std::string AllEntries() {
  std::string entries;
  for (const MailSample* sample : kSamples) entries += sample->entry;
  return entries;
}

// The filed mail goes through the real scan and import.
void ExpectImported(ScanDesk& desk) {
  // Needs a folder holding exactly the kSamples entries and a desk with no earlier records, as the
  // counts below are totals. A failed ASSERT leaves this helper but not the test that called it.
  ScanMailFolder(desk.pc);
  EXPECT_EQ(desk.Read("pass.3"),
            "TOLVERA=YES&EMAIL=jo@example.com&ADNAME=JOHN SMITH&CATEGORY=BOATS&ADVERTISEMENT=Fast boat\r\n"
            "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=sub@example.net\r\n"
            "TOLVERA=YES&EMAIL=ann&ADNAME=ANN LEE&CATEGORY=CARS&ADVERTISEMENT=Red car\r\n"
            "TOLVERA=SENDINFO&FILE=AD400763.TXT\r\n");
  // The scan has taken every message out and left the folder as if newly made; the import then
  // works from what the scan wrote.
  EXPECT_EQ(desk.Folder(), FreshMessageFile());
  ImportSubmissions(desk.pc);
  const auto ads = ReadCustomers(desk.dir / kCustomerFile);
  // Four lines give two ads and one subscription; the SENDINFO line adds to neither file. The size
  // is asserted because the lines below index into the records.
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_EQ(ads[0].Trimmed(CustomerRecord::AdName), "JOHN SMITH");
  EXPECT_EQ(ads[0].Trimmed(CustomerRecord::Email), "jo@example.com");
  EXPECT_EQ(ads[1].Trimmed(CustomerRecord::Category), "CARS");
  EXPECT_EQ(desk.Read(ads[1].Trimmed(CustomerRecord::AdFile)), "Red car\r\n");
  const auto subscriptions = ReadRecords<SubscriberRecord>(desk.dir / kSubscriberFile);
  ASSERT_EQ(subscriptions.size(), 1u);
  EXPECT_EQ(subscriptions[0].Trimmed(SubscriberRecord::Email), "sub@example.net");
  EXPECT_EQ(subscriptions[0].Trimmed(SubscriberRecord::Category), "BOATS");
}

TEST(FileIntoFolder, CreatesTheFolderAndAppendsBehindWhatIsThere) {
  ScanDesk desk;
  // The first call finds no folder and has to create it; the other three append. FolderEntry is
  // dereferenced unchecked, which holds because each sample contains a form.
  for (const MailSample* sample : kSamples) FileIntoFolder(desk.pc.disk, desk.mailDirectory, *FolderEntry(sample->raw));
  EXPECT_EQ(desk.Folder(), AllEntries());
  EXPECT_EQ(desk.Index(), "");
  ExpectImported(desk);

  // Behind the fresh folder the scan leaves, and beside an index that stays.
  WriteFileBytes(desk.mailDirectory / "tolvera.pmi", "index");
  FileIntoFolder(desk.pc.disk, desk.mailDirectory, kBase64Subscription.entry);
  EXPECT_EQ(desk.Folder(), FreshMessageFile() + kBase64Subscription.entry);
  // Had the filing made its index anew, as it does for a missing folder, this text would be gone.
  EXPECT_EQ(desk.Index(), "index");

  // A message whose header holds no "<" still reaches the scan from a fresh folder.
  ScanDesk alone;
  RecreateMailFolder(alone.pc.disk, MailFolderOf(ReadConfig(alone.pc.disk)));
  FileIntoFolder(alone.pc.disk, alone.mailDirectory, *FolderEntry(kMultipartAd.raw));
  ScanMailFolder(alone.pc);
  EXPECT_EQ(alone.Read("pass.3"), "TOLVERA=YES&EMAIL=ann&ADNAME=ANN LEE&CATEGORY=CARS&ADVERTISEMENT=Red car\r\n");
}

TEST(FileIntoFolder, FailsWithoutTheMailDirectoryAndFilesNothing) {
  ScanDesk desk;
  // The entry's text does not matter here; the check after it makes sure the failed call did not
  // create the directory either.
  EXPECT_THROW(FileIntoFolder(desk.pc.disk, desk.dir / "missing", "x"), DosError);
  EXPECT_FALSE(fs::exists(desk.dir / "missing"));
}

TEST(MailBridgeProgram, FilesAMessageFromStandardInput) {
  ScanDesk desk;
  // The mail directory as the settings store it: in capitals.
  const std::string stored = Upper(desk.mailDirectory.string());
  struct Case {
    std::string directory;
    std::string input;
    int status;
  } cases[] = {
      {stored, kQuotedPrintableAd.raw, 0},
      {desk.mailDirectory.string(), kBase64Subscription.raw, 0},
      {desk.mailDirectory.string(), kMultipartAd.raw, 0},
      {desk.mailDirectory.string(), kNestedMultipartRequest.raw, 0},
      {(desk.dir / "missing").string(), kQuotedPrintableAd.raw, 75},  // the mail server keeps it and retries
      {desk.mailDirectory.string(), "Subject: <no form>\n\nhello\n", 0},  // skipped
  };
  for (const Case& c : cases) {
    // Each case overwrites the same input file, which the shell then opens as the program's
    // standard input.
    WriteFileBytes(desk.dir / "message", c.input);
    const std::string command = std::string("'") + TOLVERA_MAIL + "' file '" + c.directory + "' < '" +
                                (desk.dir / "message").string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, and WEXITSTATUS means something only when the program
    // ended by itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.directory;
  }
  // The missing directory and the message without a form have added nothing, and the path in
  // capitals led to the same folder as the others, so exactly the four entries are there.
  EXPECT_EQ(desk.Folder(), AllEntries());
  ExpectImported(desk);
}

TEST(FileCommand, AMailServerDeliveringAsItsOwnUserStillFilesAfterAScanByAnother) {
  // Both chown to another user and setpriv's change of user need root.
  if (geteuid() != 0) GTEST_SKIP() << "delivering as another user takes root";
  ScanDesk desk;
  constexpr unsigned kMailServer = 65534;  // nobody, nogroup
  // Others may pass through the desk's directory but not list it; that is enough for user 65534 to
  // reach the mail directory inside, which it owns.
  fs::permissions(desk.dir.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  ASSERT_EQ(chown(desk.mailDirectory.c_str(), kMailServer, kMailServer), 0);
  WriteFileBytes(desk.dir / "message", kQuotedPrintableAd.raw);
  // The shell opens the message before setpriv drops the rights, so the file need not be readable
  // for user 65534. The filing itself runs without root's rights or groups.
  const std::string deliver = "setpriv --reuid=65534 --regid=65534 --clear-groups '" + std::string(TOLVERA_MAIL) +
                              "' file '" + desk.mailDirectory.string() + "' < '" + (desk.dir / "message").string() +
                              "'";
  // The mail server makes the folder, root scans it, and the next message comes.
  for (int delivery = 1; delivery <= 2; ++delivery) {
    const int status = std::system(deliver.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "delivery " << delivery;
    // The first delivery creates the folder, so the entry starts at 0. The second comes behind the
    // fresh message file the scan left, whose length is skipped.
    EXPECT_EQ(desk.Folder().substr(delivery == 1 ? 0 : FreshMessageFile().size()), kQuotedPrintableAd.entry);
    // Run as root, this leaves a folder that user 65534 must still be able to write to, or the
    // second delivery would not exit with 0.
    ScanMailFolder(desk.pc);
  }
}

TEST(FileMaildir, FilesUnseenMessagesInNameOrderAndMarksThemSeen) {
  ScanDesk desk;
  const fs::path maildir = desk.dir / "Maildir";
  for (const char* sub : {"new", "cur", "tmp"}) fs::create_directories(maildir / sub);
  // The samples alternate between new and cur while their names count from 1000 to 1003. Only an
  // order by name across both directories gives AllEntries; going through one directory after the
  // other would not.
  WriteFileBytes(maildir / "new" / "1000.a.host", kQuotedPrintableAd.raw);
  WriteFileBytes(maildir / "cur" / "1001.b.host:2,", kBase64Subscription.raw);
  WriteFileBytes(maildir / "new" / "1002.c.host", kMultipartAd.raw);
  WriteFileBytes(maildir / "cur" / "1003.d.host:2,F", kNestedMultipartRequest.raw);
  // Already has the S flag, so it counts as seen and its form must not reach the folder.
  WriteFileBytes(maildir / "cur" / "0999.old.host:2,RS", "Subject: <read already>\n\nTOLVERA=YES&ADNAME=OLD\n");
  // Messages in tmp are still being written, so this one must be neither filed, counted nor moved.
  WriteFileBytes(maildir / "tmp" / "0998.part.host", "Subject: <still arriving>\n\nTOLVERA=YES\n");
  WriteFileBytes(maildir / "new" / "1004.e.host", "Subject: <a question>\n\nIs the boat still for sale?\n");

  FilingCount count = FileMaildir(desk.pc.disk, maildir, desk.mailDirectory);
  EXPECT_EQ(count.filed, 4);
  EXPECT_EQ(count.seen, 1);
  EXPECT_EQ(count.withoutSubmission, 1);
  EXPECT_EQ(desk.Folder(), AllEntries());
  // Marking a message as seen moves it to cur, the one without a form included, so that later runs
  // do not look at it again.
  EXPECT_TRUE(fs::is_empty(maildir / "new"));
  for (const char* name : {"1000.a.host:2,S", "1001.b.host:2,S", "1002.c.host:2,S", "1003.d.host:2,FS", "0999.old.host:2,RS",
                           "1004.e.host:2,S"}) {
    EXPECT_TRUE(fs::exists(maildir / "cur" / name)) << name;
  }
  EXPECT_EQ(ReadFileBytes(maildir / "cur" / "1000.a.host:2,S"), kQuotedPrintableAd.raw);
  EXPECT_TRUE(fs::exists(maildir / "tmp" / "0998.part.host"));

  // A second run finds nothing new.
  count = FileMaildir(desk.pc.disk, maildir, desk.mailDirectory);
  EXPECT_EQ(count.filed, 0);
  // Six are the four filed before, the one that was seen from the start and the one without a
  // form; the file in tmp is not counted.
  EXPECT_EQ(count.seen, 6);
  EXPECT_EQ(desk.Folder(), AllEntries());
  ExpectImported(desk);
}

// Flags stand in alphabetical order, so S goes between F and T: "FT" becomes "FST". A name without
// flags gets the whole ":2,S", and one that has the S stays as it is.
TEST(SeenName, AddsTheSeenFlagInOrder) {
  const std::pair<std::string, std::string> cases[] = {
      {"123.x.host", "123.x.host:2,S"}, {"123.x.host:2,", "123.x.host:2,S"},
      {"123.x.host:2,FT", "123.x.host:2,FST"}, {"123.x.host:2,S", "123.x.host:2,S"}};
  for (const auto& [name, seen] : cases) EXPECT_EQ(SeenName(name), seen);
}

// Feeds the mbox in pieces of the given size, the last one shorter where needed. The bytes go to
// the last string, and each end of a message opens a new one, so after Finish an empty string is
// left over and is removed. An empty mbox feeds nothing and gives no messages.
std::vector<std::string> SplitMbox(const std::string& mbox, std::size_t piece) {
  std::vector<std::string> messages(1);
  MboxSplitter splitter([&](std::string_view bytes) { messages.back() += bytes; }, [&] { messages.emplace_back(); });
  for (std::size_t at = 0; at < mbox.size(); at += piece) splitter.Feed(std::string_view(mbox).substr(at, piece));
  splitter.Finish();
  messages.pop_back();
  return messages;
}

// The empty line before an envelope line, or at the very end, belongs to the mbox and is dropped.
// One ">" is taken off a quoted line, so ">>From there" becomes ">From there".
TEST(MboxSplitter, SeparatesAtEnvelopeLinesAndUnquotesFrom) {
  struct Case {
    std::string mbox;
    std::vector<std::string> messages;
  } cases[] = {
      {"", {}},
      {"From a@b Sat Jun 21 14:05:09 1997\nSubject: 1\n\nbody\n\nFrom c@d Sun Jun 22 10:00:00 1997\nSubject: 2\n\n>From here\n>>From there\n\n",
       {"Subject: 1\n\nbody\n", "Subject: 2\n\nFrom here\n>From there\n"}},
      // "From " inside a paragraph is text, not a new message; empty lines inside stay.
      {"From a@b x\nSubject: 1\n\nline\nFrom the text\n\n\nend\n", {"Subject: 1\n\nline\nFrom the text\n\n\nend\n"}},
      {"From a@b x\r\nSubject: 1\r\n\r\nbody\r\n\r\nFrom c@d y\r\nSubject: 2\r\n", {"Subject: 1\r\n\r\nbody\r\n", "Subject: 2\r\n"}},
  };
  for (const Case& c : cases) {
    // Pieces of 1 and 3 bytes spread "From " and the line ends over several calls, while 4096
    // holds each case whole; the result must not depend on it.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) EXPECT_EQ(SplitMbox(c.mbox, piece), c.messages) << c.mbox;
  }
}

TEST(FileMbox, FilesEveryMessageAndLeavesTheMboxAsItWas) {
  ScanDesk desk;
  std::string mbox;
  for (const MailSample* sample : kSamples) {
    std::string raw = sample->raw;
    // A sample that brings its own envelope line must not get a second, which would stand directly
    // below the first and not behind an empty line.
    if (!raw.starts_with("From ")) raw = "From web@example.com Sat Jun 21 14:05:09 1997\n" + raw;
    mbox += raw + "\n";
  }
  mbox += "From x@example.com Sat Jun 21 14:05:09 1997\nSubject: <no form>\n\nhello\n";
  WriteFileBytes(desk.dir / "mbox", mbox);
  const FilingCount count = FileMbox(desk.pc.disk, desk.dir / "mbox", desk.mailDirectory);
  EXPECT_EQ(count.filed, 4);
  EXPECT_EQ(count.withoutSubmission, 1);
  EXPECT_EQ(desk.Folder(), AllEntries());
  EXPECT_EQ(ReadFileBytes(desk.dir / "mbox"), mbox);
  ExpectImported(desk);
}
}  // namespace

namespace {
// Every shape of form mail, and what visitors type beyond ASCII, reaches the
// records through the real scan and import.
TEST(FileIntoFolder, EveryShapeOfFormMailReachesTheRecords) {
  ScanDesk desk;
  // The same name in two encodings: %F6%DF here and %C3%B6%C3%9F below both arrive as 0x94 0xE1.
  // The L with stroke, written here as the character reference &#321; and below as UTF-8, has no
  // place in the PC's character set and becomes "?".
  const std::string typed = "ADNAME=Gr%F6%DFe+%26%23321%3Bukasz&CATEGORY=BOATS&ADVERTISEMENT=tr%E8s+bon+%E9tat%2C+20+%80";
  const std::string utf8 = "ADNAME=Gr%C3%B6%C3%9Fe+%C5%81ukasz&CATEGORY=BOATS&ADVERTISEMENT=caf%C3%A9";
  const std::string raws[] = {
      kAttachedFormAd.raw, kHtmlOnlySubscription.raw, kForwardedAd.raw, kCutOffMultipart.raw, kWrappedAd.raw,
      "Subject: <w>\n\nTOLVERA=YES&EMAIL=w%40example.com&" + typed + "\n",
      "Subject: <u>\n\nTOLVERA=YES&EMAIL=u%40example.com&" + utf8 + "\n",
  };
  // A mail in which no form is found files an empty text instead of dereferencing an empty
  // optional, and shows up in the counts below.
  for (const std::string& raw : raws) FileIntoFolder(desk.pc.disk, desk.mailDirectory, FolderEntry(raw).value_or(""));
  ScanMailFolder(desk.pc);
  ImportSubmissions(desk.pc);
  const auto ads = ReadCustomers(desk.dir / kCustomerFile);
  // Seven mails give five ads and two subscriptions; the last two ads are the lines built from
  // typed and utf8.
  ASSERT_EQ(ads.size(), 5u);
  EXPECT_EQ(ads[0].Trimmed(CustomerRecord::AdName), "BO BERG");
  EXPECT_EQ(desk.Read(ads[0].Trimmed(CustomerRecord::AdFile)), "Canoe\r\n");
  EXPECT_EQ(ads[1].Trimmed(CustomerRecord::Email), "cy@example.com");
  EXPECT_EQ(desk.Read(ads[2].Trimmed(CustomerRecord::AdFile)),
            "Dinghy with oars and a trailer, kept indoors since new, offers over 200\r\n");
  // The literal is split because a hex escape takes every hex digit that follows, so "\xE1e" would
  // be read as one escape.
  EXPECT_EQ(ads[3].Trimmed(CustomerRecord::AdName), "Gr\x94\xE1" "e ?ukasz");
  EXPECT_EQ(desk.Read(ads[3].Trimmed(CustomerRecord::AdFile)), "tr\x8As bon \x82tat, 20 ?\r\n");
  EXPECT_EQ(ads[4].Trimmed(CustomerRecord::AdName), "Gr\x94\xE1" "e ?ukasz");
  EXPECT_EQ(desk.Read(ads[4].Trimmed(CustomerRecord::AdFile)), "caf\x82\r\n");
  const auto subscriptions = ReadRecords<SubscriberRecord>(desk.dir / kSubscriberFile);
  ASSERT_EQ(subscriptions.size(), 2u);
  EXPECT_EQ(subscriptions[0].Trimmed(SubscriberRecord::Email), "h@example.net");
  EXPECT_EQ(subscriptions[0].Trimmed(SubscriberRecord::Category), "CARS");
  EXPECT_EQ(subscriptions[1].Trimmed(SubscriberRecord::Email), "dee@example.com");
}
}  // namespace

namespace {
// Held lines fed back once the operator raised the limit are imported as
// they were posted, letters beyond ASCII included.
TEST(FileHeldCommand, FeedsTheHeldLinesBackIntoTheFolder) {
  ScanDesk desk;
  // All three ads below come from one address, so with a limit of 1 the first is imported and the
  // other two are held.
  desk.WriteText("tolvera.conf", "sender-limit = 1\n");
  std::string folder = FreshMessageFile();
  for (const char* name : {"ONE", "TWO", "THREE"}) {
    // Written straight into the folder, past FolderEntry, so %82 already stands for the PC's own
    // e-acute and must come through the held file unchanged. The 0x1A ends each message.
    folder += "Subject: <f>\r\n\r\nTOLVERA=YES&EMAIL=jo%40example.net&ADNAME=" + std::string(name) +
              "&ADVERTISEMENT=caf%82\r\n\x1A";
  }
  desk.WriteFolder(folder);
  ScanMailFolder(desk.pc);
  ImportSubmissions(desk.pc);
  ASSERT_EQ(ReadCustomers(desk.dir / kCustomerFile).size(), 1u);
  const fs::path held = desk.dir / "held-submissions.txt";
  ASSERT_TRUE(fs::exists(held));

  // Raised before the lines go back, or the same sender's ads would meet the old limit again.
  desk.WriteText("tolvera.conf", "sender-limit = 100\n");
  const std::string command = "'" + std::string(TOLVERA_MAIL) + "' file-held '" + held.string() + "' '" +
                              Upper(desk.mailDirectory.string()) + "' > '" + (desk.dir / "said").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(desk.Read("said"),
            "tolvera-mail: filed 2 held submissions; " + held.string() + " is now " + held.string() + ".filed\n");
  EXPECT_FALSE(fs::exists(held));
  ScanMailFolder(desk.pc);
  ImportSubmissions(desk.pc);
  const auto ads = ReadCustomers(desk.dir / kCustomerFile);
  // One from the first import and the two that were held, in the order they were posted, so THREE
  // is last.
  ASSERT_EQ(ads.size(), 3u);
  EXPECT_EQ(ads[2].Trimmed(CustomerRecord::AdName), "THREE");
  EXPECT_EQ(desk.Read(ads[2].Trimmed(CustomerRecord::AdFile)), "caf\x82\r\n");
  // Checked again after the second import: the new limit has held nothing back, so no new file was
  // written.
  EXPECT_FALSE(fs::exists(held));
}
}  // namespace
