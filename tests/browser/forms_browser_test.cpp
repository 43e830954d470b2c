/*
 * Runs the generated forms in a real browser and follows what it posts back through the mail
 * import. Desk supplies a temporary data directory and a headless machine; each test writes
 * settings and makes pages there, and Fill then has the browser complete one form and report its
 * action, confirm text and body. Two tests hand those bodies to MailAndImport and check the
 * resulting records and files. The last one looks only at the confirm text, for an address full of
 * characters that need escaping.
 */
#include <gtest/gtest.h>

#include "browser/browser_driver.h"
#include "data/julian_day.h"
#include "data/line_file.h"
#include "mailimport/import_submissions.h"
#include "mailimport/scan_mail_folder.h"
#include "pc/headless.h"
#include "support/test_support.h"
#include "ui/screen_image.h"
#include "web/make_classified_pages.h"
#include "web/make_input_form.h"
#include "web/page_fixture.h"

namespace {

using browser::Drive;
using browser::Fact;
using browser::FactsOf;
using page_fixture::Values;
using C = ConfigRecord;
using R = CustomerRecord;

// The operator's desk: pages written here, form mail filed into pmail/.
struct Desk {
  // Has to stay the first member: `mail` and `machine` are initialised from it, and being
  // destroyed in reverse order they are gone before the directory is.
  TempDir dir;
  std::filesystem::path mail = dir / "pmail";
  HeadlessPc machine{dir.Path()};

  explicit Desk(Values settings) {
    std::filesystem::create_directory(mail);
    // Added after the caller's settings, so the desk's own mail directory wins over one already in
    // the list.
    settings.push_back({C::PegasusPath, mail.string()});
    page_fixture::WriteConfig(machine.pc.disk, settings);
    WriteFileBytes(dir / "data.bin", EncodeScreenImage(ScreenImage{}));
  }

  // What the browser posts for form `index` of `page` once `fields` are filled in.
  struct Posted {
    std::string action, confirm, body;
  };
  // The values go to the browser through a JSON file, so quotes and line breaks in them need no
  // care on a command line. `index` counts the forms of the page from 0.
  Posted Fill(const std::string& page, int index, const std::vector<std::pair<std::string, std::string>>& fields) {
    WriteFileBytes(dir / "fields.json", browser::FieldsJson(fields));
    const std::vector<Fact> facts = Drive({"form", (dir / page).string(), std::to_string(index),
                                           (dir / "fields.json").string()});
    const auto actions = FactsOf(facts, "action");
    const auto confirms = FactsOf(facts, "confirm");
    const auto bodies = FactsOf(facts, "body");
    // Exactly one fact of each kind is required before the first is read. ADD_FAILURE is used
    // because the ASSERT macros return without a value and cannot stand in a function that returns
    // one; the caller goes on with empty strings.
    if (actions.size() != 1 || confirms.size() != 1 || bodies.size() != 1) {
      ADD_FAILURE() << "the browser reported no submitted form";
      return {};
    }
    return {actions[0].at(0), confirms[0].at(0), bodies[0].at(0)};
  }

  // The bodies arrive as mail, one message each, and are scanned and imported.
  void MailAndImport(const std::vector<std::string>& bodies) {
    // The folder starts with a header of 130 bytes: 7 for the name, 121 zero bytes and the line
    // end of 2.
    std::string folder = "tolvera" + std::string(121, '\0') + "\r\n";
    for (const std::string& body : bodies) {
      // A blank line parts the headers from the body, and the byte 0x1A closes each message, so
      // several bodies can follow one another in one folder.
      folder += "From: \"Web Form\" <visitor@example.net>\r\nTo: ads@tolvera.example\r\n"
                "Subject: Form posted from Mozilla\r\nContent-type: application/x-www-form-urlencoded\r\n\r\n" +
                body + "\r\n\x1a";
    }
    WriteFileBytes(mail / "tolvera.pmm", folder);
    ScanMailFolder(machine.pc);
    ImportSubmissions(machine.pc);
  }
};

// The field names of a form-encoded body, in order.
std::vector<std::string> FieldNames(const std::string& body) {
  // For "A=1&B=2" the first turn cuts at 3 and gives "A", the second runs from 4 to the end at 7
  // and gives "B", and start becomes 8, which ends the loop. Each field needs its "=", even a
  // blank one such as "FAX=", because the name is taken up to the next "=" found. An empty body
  // gives one empty name.
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    names.push_back(body.substr(start, body.find('=', start) - start));
    start = end + 1;
  }
  return names;
}

TEST(FormsInBrowser, AnAdTypedIntoTheInputFormIsImportedAsTyped) {
  Desk desk({{C::FreeOrCommercial, "C"}, {C::Price, "25"}, {C::RequireAddress, "Y"}, {C::RequirePhone, "Y"},
             {C::Graphics, "Y"}, {C::AutoResponder, "Y"}, {C::AcceptChecks, "Y"}, {C::AcceptVisa, "Y"},
             {C::AcceptOnlineChecks, "Y"}, {C::AdRows, "10"}, {C::AdColumns, "60"}, {C::AutoRows, "5"},
             {C::AutoColumns, "60"}, {C::EmailAddress, "ADS@TOLVERA.EXAMPLE"}, {C::Title, "TOLVERA"}});
  page_fixture::WriteCategories(desk.machine.pc.disk, {{1, "FOR SALE"}, {2, "BOATS"}, {4, "TV"}});
  MakeInputForm(desk.machine.pc);

  // Field, what is typed, and where the import must put it.
  const struct {
    // Each entry is used twice, as input to the form and as the value expected in the record.
    // Several hold characters with a meaning of their own in form encoding: the plus in "a+b"
    // would come back as a blank if it were sent bare, and the percent sign in "50% off" starts an
    // escape.
    std::string name, typed;
    Field field;
  } typed[] = {
      {"EMAIL", "visitor@example.net", R::Email},
      {"ADNAME", "Ann O'Neil", R::AdName},
      {"ADDRESS", "12 Quay Rd.", R::Address},
      {"CITY", "Portsmouth", R::City},
      {"STATE", "NH", R::State},
      {"ZIP", "03801", R::Zip},
      {"GRAPHICS", "http://pics.example/boat.gif", R::Graphics},
      {"PHONE", "(555) 0100", R::Phone},
      {"FAX", "555-0199", R::Fax},
      {"PAYMENT", "VISA", R::Payment},
      {"CARDNUMBER", "4111 1111 1111 1111", R::CardNumber},
      {"EXPIRE", "12/99", R::Expire},
      {"ROUTING", "021000021", R::Routing},
      {"BANKNAME", "First Bank, Main St.", R::BankName},
      {"CATEGORY", "BOATS", R::Category},
      {"KEY1", "sail", R::Key1},
      {"KEY2", "50% off", R::Key2},
      {"KEY3", "a+b", R::Key3},
  };
  std::vector<std::pair<std::string, std::string>> fields;
  for (const auto& entry : typed) fields.push_back({entry.name, entry.typed});
  // The two text areas stay out of the table because their text ends up in files that the record
  // names, not in the record itself. A browser sends the line break typed here as the pair CR LF.
  fields.push_back({"ADVERTISEMENT", "Fast boat, two masts.\nCall after 6 (50% off)"});
  fields.push_back({"AUTORESPOND", "Moored in the harbour.\nViewing on weekends."});

  const Desk::Posted posted = desk.Fill("inform.htm", 0, fields);
  // The address is stored in capitals and used in two ways: lowered for the mailto action, as
  // stored for the confirm text. The mailto form appears because no form receiver is set.
  EXPECT_EQ(posted.action, "mailto:ads@tolvera.example");
  EXPECT_EQ(posted.confirm, "confirm:Your Advertisement is being sent to ADS@TOLVERA.EXAMPLE");
  // TOLVERA is not among the fields typed, so it has to come from the page itself, and ahead of
  // the others.
  EXPECT_EQ(FieldNames(posted.body),
            (std::vector<std::string>{"TOLVERA", "EMAIL", "ADNAME", "ADDRESS", "CITY", "STATE", "ZIP", "GRAPHICS",
                                      "PHONE", "FAX", "PAYMENT", "CARDNUMBER", "EXPIRE", "ROUTING", "BANKNAME",
                                      "CATEGORY", "KEY1", "KEY2", "KEY3", "ADVERTISEMENT", "AUTORESPOND"}));
  // Position 0 means that the body begins with this text. The "@" is sent as %40, the blank as "+"
  // and the apostrophe as %27.
  EXPECT_EQ(posted.body.find("TOLVERA=YES&EMAIL=visitor%40example.net&ADNAME=Ann+O%27Neil&"), 0u) << posted.body;

  desk.MailAndImport({posted.body});
  RecordFile customers(desk.machine.pc.disk, kCustomerFile, R::kLength);
  // Stops the test here if there is no record, since the next line reads record 1.
  ASSERT_EQ(customers.Count(), 1);
  const auto ad = customers.ReadAs<R>(1);
  // Text gives the field with its padding, hence the blank after NO; Trimmed would drop it.
  EXPECT_EQ(ad.Text(R::Validated), "NO ");
  EXPECT_EQ(ad.Int32(R::Entered), TodayJulianDay(desk.machine.pc));
  // Compared over the full width of the field, so the typed value is first fitted to that width.
  for (const auto& entry : typed) EXPECT_EQ(ad.Text(entry.field), Fit(entry.typed, entry.field.width)) << entry.name;
  // A line break typed into a text area arrives as two blanks.
  EXPECT_EQ(ReadLines(desk.machine.pc.disk, ad.Trimmed(R::AdFile)),
            std::vector<std::string>{"Fast boat, two masts.  Call after 6 (50% off)"});
  EXPECT_EQ(ReadLines(desk.machine.pc.disk, ad.Trimmed(R::AutoFile)),
            std::vector<std::string>{"Moored in the harbour.  Viewing on weekends."});
}

TEST(FormsInBrowser, TheCategoryPageFormsGiveASubscriptionAndAQueuedReply) {
  Desk desk(page_fixture::AllPageSettings());
  page_fixture::WriteAdDatabase(desk.dir.Path(), desk.machine.pc.disk);
  MakeClassifiedPages(desk.machine.pc);

  // 3.htm: the subscription form, then the request form of the ad in record 5.
  const Desk::Posted subscription = desk.Fill("3.htm", 0, {{"EMAIL", "reader@example.org"}});
  const Desk::Posted request = desk.Fill("3.htm", 1, {{"EMAIL", "reader@example.org"}});
  EXPECT_EQ(subscription.action, "mailto:ads@tolvera.example");
  EXPECT_EQ(request.action, "mailto:ads@tolvera.example");
  EXPECT_EQ(subscription.confirm, "confirm:Your Subscription is being sent to ADS@TOLVERA.EXAMPLE");
  EXPECT_EQ(subscription.body, "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=reader%40example.org");
  EXPECT_EQ(request.confirm, "confirm:Your Request is being sent to ADS@TOLVERA.EXAMPLE");
  EXPECT_EQ(request.body, "TOLVERA=SENDINFO&AUTOFILE=AD5.TXT&EMAIL=reader%40example.org");

  // Both bodies go into one folder and one import, so the test also shows that a subscription and
  // a request are told apart when they arrive together.
  desk.MailAndImport({subscription.body, request.body});
  RecordFile subscribers(desk.machine.pc.disk, kSubscriberFile, SubscriberRecord::kLength);
  ASSERT_EQ(subscribers.Count(), 1);
  const auto subscriber = subscribers.ReadAs<SubscriberRecord>(1);
  EXPECT_EQ(subscriber.Trimmed(SubscriberRecord::Email), "reader@example.org");
  EXPECT_EQ(subscriber.Trimmed(SubscriberRecord::Category), "BOATS");

  std::vector<std::filesystem::path> queued;
  for (const auto& entry : std::filesystem::directory_iterator(desk.mail)) {
    // The comparison is case-sensitive and passes over tolvera.pmm, the folder that MailAndImport
    // wrote into the same directory.
    if (entry.path().extension() == ".PMW") queued.push_back(entry.path());
  }
  // Guards queued[0] below; a second queued reply would fail here as well.
  ASSERT_EQ(queued.size(), 1u);
  const std::vector<std::string> reply = ReadLines(desk.machine.pc.disk, queued[0].string());
  // The recipient line may stand anywhere in the reply, whereas the text checked below has to be
  // its last line.
  EXPECT_NE(std::find(reply.begin(), reply.end(), "TO:reader@example.org"), reply.end());
  ASSERT_FALSE(reply.empty());
  EXPECT_EQ(reply.back(), "Ask me about sailing.");
}

}  // namespace

// The confirm box's script string holds the operator's address: one with a
// quote, a backslash or markup in it still asks, and shows it as it stands.
TEST(FormsInBrowser, TheConfirmBoxShowsAnAddressWithQuotesAsItStands) {
  // Once the C++ escapes are read, this is ANN.O'NEIL\"<B>"@TOLVERA.EXAMPLE. The apostrophe could
  // end the script string, the double quote the attribute around it, and the backslash could
  // swallow the character after it, so the script escaping and the HTML escaping both have to
  // hold.
  const std::string address = "ANN.O'NEIL\\\"<B>\"@TOLVERA.EXAMPLE";
  Values settings = page_fixture::AllPageSettings();
  settings.push_back({C::EmailAddress, address});  // the later value is the one written
  Desk desk(settings);
  page_fixture::WriteAdDatabase(desk.dir.Path(), desk.machine.pc.disk);
  MakeInputForm(desk.machine.pc);
  MakeClassifiedPages(desk.machine.pc);
  const struct {
    const char* page;
    int form;
    const char* what;
  } forms[] = {{"inform.htm", 0, "Advertisement"}, {"3.htm", 0, "Subscription"}, {"3.htm", 1, "Request"}};
  // The three forms lie on two pages made by two different functions, so each is tried. The
  // expected text holds the raw address, because the browser has undone both layers of escaping by
  // the time the box is shown.
  for (const auto& form : forms) {
    const Desk::Posted posted = desk.Fill(form.page, form.form, {{"EMAIL", "reader@example.org"}});
    EXPECT_EQ(posted.confirm, std::string("confirm:Your ") + form.what + " is being sent to " + address) << form.page;
  }
}
