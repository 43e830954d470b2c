// What a visitor types beyond ASCII, from the real form in Chromium to the
// subscriber's mailbox: the pages served in either character set a web server
// declares, the posted bodies filed by the real mail bridge, scanned and
// imported, shown on the record screen, published, searched, and mailed
// through msmtp to an SMTP server.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "browser/browser_driver.h"
#include "data/julian_day.h"
#include "data/line_file.h"
#include "data/text_rules.h"
#include "mailbridge/decoded_text.h"
#include "mailimport/import_submissions.h"
#include "mailimport/scan_mail_folder.h"
#include "mailing/send_new_ads.h"
#include "pc/cp437.h"
#include "pc/headless.h"
#include "screens/customer_browser.h"
#include "screens/customer_record_screen.h"
#include "support/smtp_sink.h"
#include "support/test_support.h"
#include "ui/screen_image.h"
#include "web/make_classified_pages.h"
#include "web/make_input_form.h"
#include "web/page_fixture.h"

namespace {

namespace fs = std::filesystem;
using browser::Drive;
using browser::Fact;
using browser::FactsOf;
using C = ConfigRecord;
using R = CustomerRecord;

const std::string kTyped = "Größe, très, café, Ærø, Łukasz, 20 €";
// What the PC's character set keeps of it: "?" where it has no such letter.
const std::string kKept = "Größe, très, café, Ær?, ?ukasz, 20 ?";
// A category name with every character a page must escape.
const std::string kCategory = "Café & <Crème> \"Brûlée\"";

// PC text as the screen shows it, in UTF-8.
std::string Shown(std::string_view pcText) {
  std::string text;
  for (const unsigned char byte : pcText) text += GlyphUtf8(byte);
  return text;
}

std::string WithoutCrs(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

struct Received {
  std::string headers, body;
};

// The header, and the text as a mail reader (GMime) decodes it, LF-ended.
Received SplitMessage(const std::string& message) {
  const std::string lines = WithoutCrs(message);
  return {lines.substr(0, lines.find("\n\n")), WithoutCrs(DecodedText(message))};
}

// Runs a command with `input` on its standard input; its exit status.
int RunWithInput(const std::string& command, const std::string& input) {
  FILE* pipe = popen(command.c_str(), "w");
  if (!pipe) return -1;
  std::fwrite(input.data(), 1, input.size(), pipe);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Contains(const std::vector<Fact>& facts, const Fact& fact) {
  return std::find(facts.begin(), facts.end(), fact) != facts.end();
}

// The operator's desk, with the pages served in one character set.
struct Desk {
  TempDir dir;
  fs::path mail = dir / "pmail";
  HeadlessPc machine{dir.Path()};
  Pc& pc = machine.pc;
  std::string charset;

  explicit Desk(std::string served) : charset(std::move(served)) {
    fs::create_directory(mail);
    page_fixture::WriteConfig(pc.disk, {{C::PegasusPath, mail.string()},
                                        {C::EmailAddress, "ADS@TOLVERA.EXAMPLE"},
                                        {C::Title, "TOLVERA"},
                                        {C::FreeOrCommercial, "C"},
                                        {C::Price, "10"},
                                        {C::AcceptOnlineChecks, "Y"},
                                        {C::RequireAddress, "Y"},
                                        {C::AutoResponder, "Y"},
                                        {C::MakeFind, "Y"},
                                        {C::MakeMorph, "Y"},
                                        {C::AdRows, "5"},
                                        {C::AdColumns, "60"},
                                        {C::AutoRows, "5"},
                                        {C::AutoColumns, "60"}});
    page_fixture::WriteCategories(pc.disk, {{1, "For Sale"}, {2, Utf8ToCp437(kCategory)}});
    WriteFileBytes(dir / "data.bin", EncodeScreenImage(ScreenImage{}));
  }

  std::vector<Fact> Browse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--charset", charset});
    const std::vector<Fact> facts = Drive(arguments);
    EXPECT_EQ(FactsOf(facts, "charset"), std::vector<Fact>{{charset}}) << "the browser took another character set";
    return facts;
  }

  // What the browser posts for form `index` of `page`.
  std::string Post(const std::string& page, int index, const std::vector<std::pair<std::string, std::string>>& fields) {
    WriteFileBytes(dir / "fields.json", browser::FieldsJson(fields));
    const auto bodies =
        FactsOf(Browse({"form", (dir / page).string(), std::to_string(index), (dir / "fields.json").string()}), "body");
    if (bodies.size() != 1) {
      ADD_FAILURE() << "the browser posted nothing from " << page;
      return "";
    }
    return bodies[0].at(0);
  }

  // Each body arrives as a mail message, is filed by the bridge, then scanned and imported.
  void FileAndImport(const std::vector<std::string>& bodies) {
    for (const std::string& body : bodies) {
      const std::string message =
          "From: visitor@example.net\r\nTo: ads@tolvera.example\r\nSubject: Form posted from Chromium\r\n"
          "MIME-Version: 1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n" +
          body + "\r\n";
      EXPECT_EQ(RunWithInput(ShellQuoted(TOLVERA_MAIL) + " file " + ShellQuoted(mail), message), 0);
    }
    ScanMailFolder(pc);
    ImportSubmissions(pc);
  }

  // Sends the queue through the bridge; the files are made older than the
  // few seconds in which the bridge leaves a file to the program.
  void SendQueue(const SmtpSink& smtp) {
    for (const auto& entry : fs::directory_iterator(mail)) {
      if (entry.path().extension() == ".PMW") {
        fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
      }
    }
    const std::string command = ShellQuoted(TOLVERA_MAIL) + " send " + ShellQuoted(mail) + " --sendmail " +
                                ShellQuoted(smtp.Sendmail()) + " --from ads@tolvera.example";
    EXPECT_EQ(RunWithInput(command, ""), 0) << command;
  }

  // The text of a row of the record screen, as shown, trailing blanks dropped.
  std::string ScreenField(int row, int column, int length) const {
    return Shown(TrimRight(RowText(pc.screen, row, column, column + length - 1)));
  }
};

class TypedLetters : public ::testing::TestWithParam<std::string> {};

TEST_P(TypedLetters, ArriveOnTheRecordScreenThePagesAndInTheSubscribersMail) {
  Desk desk(GetParam());
  SmtpSink smtp(desk.dir / "smtp");
  ASSERT_TRUE(smtp.Running());
  MakeInputForm(desk.pc);

  const std::string ad = desk.Post("inform.htm", 0,
                                   {{"EMAIL", "lukasz@example.net"},
                                    {"ADNAME", "Łukasz Ærø"},
                                    {"ADDRESS", "Straße 5"},
                                    {"CITY", "Größe"},
                                    {"PAYMENT", "ONLINECHECK"},
                                    {"ROUTING", "021000021"},
                                    {"BANKNAME", kTyped},
                                    {"CATEGORY", kCategory},
                                    {"KEY1", "café"},
                                    {"KEY2", "très"},
                                    {"KEY3", "Ærø"},
                                    {"ADVERTISEMENT", kTyped},
                                    {"AUTORESPOND", kTyped}});
  // The two ways a browser posts what it was typed: in windows-1252, with a
  // reference for a letter outside it, or in UTF-8.
  if (GetParam() == "windows-1252") {
    EXPECT_NE(ad.find("CITY=Gr%F6%DFe&"), std::string::npos) << ad;
    EXPECT_NE(ad.find("ADNAME=%26%23321%3Bukasz+%C6r%F8&"), std::string::npos) << ad;
  } else {
    EXPECT_NE(ad.find("CITY=Gr%C3%B6%C3%9Fe&"), std::string::npos) << ad;
    EXPECT_NE(ad.find("ADNAME=%C5%81ukasz+%C3%86r%C3%B8&"), std::string::npos) << ad;
  }
  EXPECT_NE(ad.find("CATEGORY=Caf"), std::string::npos) << ad;

  desk.FileAndImport({ad});
  RecordFile customers(desk.pc.disk, kCustomerFile, R::kLength);
  ASSERT_EQ(customers.Count(), 1);
  const CustomerRecord record = customers.ReadAs<R>(1);
  customers.Close();
  EXPECT_EQ(Shown(record.Trimmed(R::AdName)), "?ukasz Ær?");
  EXPECT_EQ(Shown(record.Trimmed(R::Category)), kCategory);
  EXPECT_EQ(ReadLines(desk.pc.disk, record.Trimmed(R::AdFile)), std::vector<std::string>{Utf8ToCp437(kKept)});

  // The record screen shows the letters as typed.
  CustomerRecordScreen(desk.pc, 1, ScreenMode::Browse);
  EXPECT_EQ(desk.ScreenField(6, 36, 30), "?ukasz Ær?");
  EXPECT_EQ(desk.ScreenField(9, 17, 30), "Straße 5");
  EXPECT_EQ(desk.ScreenField(33, 47, 30), "Größe");
  EXPECT_EQ(desk.ScreenField(21, 20, 50), kKept);
  EXPECT_EQ(desk.ScreenField(27, 11, 15), "café");
  EXPECT_EQ(desk.ScreenField(27, 36, 15), "très");
  EXPECT_EQ(desk.ScreenField(30, 19, 30), kCategory);

  // Validated and published: the category page, find.htm and morph.htm.
  desk.machine.Type("V");
  BrowseUnvalidatedCustomers(desk.pc);
  MakeClassifiedPages(desk.pc);
  const auto page = FactsOf(desk.Browse({"text", (desk.dir / "2.htm").string()}), "text");
  for (const std::string& line : std::vector<std::string>{kCategory, "Name: ?ukasz Ær?", kKept}) {
    EXPECT_TRUE(Contains(page, {line})) << line;
  }
  const auto find = FactsOf(desk.Browse({"text", (desk.dir / "find.htm").string()}), "text");
  for (const std::string& line :
       std::vector<std::string>{"café très Ær?", "Name: ?ukasz Ær?", "Category: " + kCategory}) {
    EXPECT_TRUE(Contains(find, {line})) << line;
  }
  RecordFile validated(desk.pc.disk, kCustomerFile, R::kLength);
  const std::string date = FormatJulianDay(validated.ReadAs<R>(1).Int32(R::Entered));
  validated.Close();
  const auto rows = FactsOf(desk.Browse({"morph", (desk.dir / "morph.htm").string(), "é"}), "row");
  EXPECT_EQ(rows, (std::vector<Fact>{{kCategory, date + " ", "?ukasz Ær?", "2.htm#1", "0"}}));

  // A subscription to the category and a request for the ad's auto-responder
  // text, both posted from the category page; then the new ad is mailed.
  const std::string subscription = desk.Post("2.htm", 0, {{"EMAIL", "reader@example.org"}});
  const std::string request = desk.Post("2.htm", 1, {{"EMAIL", "asker@example.org"}});
  desk.FileAndImport({subscription, request});
  SendNewAds(desk.pc);
  desk.SendQueue(smtp);

  // Both messages, by their recipient: the new ad and the reply.
  std::map<std::string, Received> received;
  for (const SmtpSink::Received& message : smtp.Messages()) {
    for (const std::string& to : message.recipients) received[to] = SplitMessage(message.message);
  }
  ASSERT_EQ(received.size(), 2u);
  for (const auto& [recipient, mail] : received) {
    SCOPED_TRACE(recipient);
    EXPECT_NE(mail.headers.find("charset=UTF-8"), std::string::npos) << mail.headers;
    EXPECT_NE(mail.body.find(kKept + "\n"), std::string::npos) << mail.body;
  }
  EXPECT_NE(received["reader@example.org"].body.find("Advertising Category: " + kCategory), std::string::npos)
      << received["reader@example.org"].body;
  EXPECT_EQ(received["asker@example.org"].body, kKept + "\n");
}

INSTANTIATE_TEST_SUITE_P(ServedAs, TypedLetters, ::testing::Values("windows-1252", "UTF-8"), [](const auto& test) {
  return test.param == "UTF-8" ? std::string("Utf8") : std::string("Windows1252");
});

}  // namespace
