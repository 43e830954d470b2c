// The README's section on publishing, run as written: the site directory
// and the form receiver behind a real web server (nginx with fcgiwrap,
// lighttpd with mod_cgi) on a loopback port, the three real forms filled in
// headless Chromium with letters beyond ASCII, and the scan importing what
// they sent; the data directory's files asked for and refused; and the
// receiver of a web host mailing the forms through an SMTP server to
// `tolvera-mail file`. Only the operator's paths, the port and the sendmail
// behind the by-mail script are the test's own.
#include <gtest/gtest.h>

#include <fstream>

#include "browser/browser_driver.h"
#include "browser/web_server.h"
#include "data/line_file.h"
#include "data/text_rules.h"
#include "mailimport/import_submissions.h"
#include "mailimport/scan_mail_folder.h"
#include "pc/headless.h"
#include "support/smtp_sink.h"
#include "support/test_support.h"
#include "ui/screen_image.h"
#include "web/make_classified_pages.h"
#include "web/make_input_form.h"
#include "web/page_fixture.h"

namespace fs = std::filesystem;

namespace {
using browser::Drive;
using browser::Fact;
using browser::FactsOf;
using C = ConfigRecord;
using R = CustomerRecord;

// The indented blocks of the README's section on publishing, each whole.
std::vector<std::string> ReadmeBlocks() {
  // Collects the blocks in one pass with two flags: inSection follows the headings, inBlock tells
  // whether an indented line continues the last block or opens a new one.
  std::ifstream in(std::string(TOLVERA_SOURCE_DIR) + "/README.md");
  std::vector<std::string> blocks;
  bool inSection = false;
  bool inBlock = false;
  for (std::string line; std::getline(in, line);) {
    // A line starting with "### " does not match here, so subsections stay inside the section; the
    // next "## " heading ends it, because the comparison with the exact title then gives false.
    if (line.starts_with("## ")) inSection = line == "## Publishing the site";
    const bool code = inSection && line.starts_with("    ");
    // A block opens on the first indented line after ordinary text. Since inBlock survives empty
    // lines, two indented stretches parted by nothing but empty lines count as one block.
    if (code && !inBlock) blocks.emplace_back();
    if (code) blocks.back() += line.substr(4) + "\n";
    // An empty line has lost its indentation in the README, so it is not code by the test above;
    // it is kept here so that a script or configuration with blank lines in it comes out whole.
    if (inBlock && line.empty() && !blocks.empty()) blocks.back() += "\n";
    inBlock = code || (inBlock && line.empty());
  }
  // The empty lines between a block and the text after it were added too, as nothing told them
  // from inner ones. Cutting back to the last other character and adding one newline leaves
  // "a\n\n\n" as "a\n", which the byte comparison with the example files needs.
  for (std::string& block : blocks) block.erase(block.find_last_not_of('\n') + 1), block += "\n";
  return blocks;
}

// The README's block that starts with `first`; the example file of the same
// text, so the two cannot part.
std::string ReadmeBlock(const std::string& first, const std::string& example = "") {
  // The first match wins, so a prefix must be long enough to tell blocks apart: the two receiver
  // scripts both start with "#!/bin/sh" and differ only further along in their second line.
  for (const std::string& block : ReadmeBlocks()) {
    if (!block.starts_with(first)) continue;
    if (!example.empty()) {
      // The comparison is byte for byte, line ends included. It does not stop the test, which goes
      // on with the README's text.
      EXPECT_EQ(block, ReadFileBytes(fs::path(TOLVERA_SOURCE_DIR) / "examples" / example)) << example;
    }
    return block;
  }
  // Also not fatal: the caller gets an empty string and runs on, so later failures may follow from
  // this one.
  ADD_FAILURE() << "the README's section on publishing shows no block starting with " << first;
  return "";
}

// The operator's PC as the README lays it out, under `root`: the data
// directory /home/op/tolvera with its site directory www, the mail directory
// /home/op/pmail, the receiver's script in /usr/local/lib/tolvera.
struct OperatorPc {
  // The paths below are built from one another by their initialisers, which run in declaration
  // order; root has to stay first, and home before data and mail.
  TempDir root;
  fs::path home = root / "home/op";
  fs::path data = home / "tolvera";
  fs::path mail = home / "pmail";
  fs::path site = data / "www";
  fs::path scripts = root / "usr/local/lib/tolvera";
  fs::path state = root / "var/lib/tolvera-receive";
  fs::path server = root / "server";  // the web server's own files
  // A pointer, because the data directory lies deep under root and is made in the constructor's
  // body; a plain member would be constructed before that directory exists.
  std::unique_ptr<HeadlessPc> machine;

  OperatorPc() {
    // The site directory is left out here; the first test asserts that the pages are found in it.
    for (const fs::path& directory : {data, mail, scripts, state}) fs::create_directories(directory);
    machine = std::make_unique<HeadlessPc>(data);
    page_fixture::WriteConfig(machine->pc.disk, {{C::PegasusPath, mail.string()},
                                                 {C::EmailAddress, "ADS@TOLVERA.EXAMPLE"},
                                                 {C::Title, "Kleinanzeigen"},
                                                 {C::FreeOrCommercial, "F"},
                                                 {C::AutoResponder, "Y"},
                                                 {C::AdRows, "5"},
                                                 {C::AdColumns, "60"},
                                                 {C::AutoRows, "3"},
                                                 {C::AutoColumns, "60"}});
    WriteFileBytes(data / "data.bin", EncodeScreenImage(ScreenImage{}));
    // Text in the program's records is in a one-byte DOS code page, where \x84 is the a-umlaut.
    // The literal is split after it because a hex escape takes in every hex digit that follows,
    // and the "de" of "der" would be read as part of the number.
    page_fixture::WriteCategories(machine->pc.disk, {{1, "FOR SALE"},
                                                     {2,
                                                      "Fahrr\x84"
                                                      "der"}});
    // This one ad takes record 1, so an imported ad is expected as record 2. Its AD1A.TXT is also
    // the file that the request form on 2.htm has to name.
    page_fixture::WriteCustomers(machine->pc.disk, {Ad({{R::Validated, "YES"},
                                                        {R::Email, "rad@example.de"},
                                                        {R::AdName, "RADHAUS"},
                                                        {R::Category,
                                                         "Fahrr\x84"
                                                         "der"},
                                                        {R::Key1, "rad"},
                                                        {R::AdFile, "AD1.TXT"},
                                                        {R::AutoFile, "AD1A.TXT"}})});
    page_fixture::WriteTextFile(data / "AD1.TXT", {"Stadtrad, 28 Zoll."});
    page_fixture::WriteTextFile(data / "AD1A.TXT", {"Abholung in K\x94ln."});
    WriteFileBytes(data / "update.dat", "1\r\n");
    // The configuration is the README's block unchanged, without the path replacement that the
    // scripts and server files get.
    WriteFileBytes(data / "tolvera.conf", ReadmeBlock("# tolvera.conf"));
    MakeInputForm(machine->pc);
    MakeClassifiedPages(machine->pc);
  }

  // The README's paths moved under the test's root, Debian's fcgiwrap
  // socket among them.
  std::map<std::string, std::string> Paths() const {
    // The first entry covers the data, site and mail directories together: /home/op/tolvera/www
    // becomes home/tolvera/www under the test's root. No key is contained in another.
    return {{"/home/op", home.string()},
            {"/usr/local/lib/tolvera", scripts.string()},
            {"/usr/local/bin/tolvera-mail", TOLVERA_MAIL},
            {"/var/lib/tolvera-receive", state.string()},
            {"unix:/run/fcgiwrap.socket", "unix:" + WebServer::FcgiwrapSocket(server).string()}};
  }

  void InstallReceiver(const std::string& script) {
    WriteFileBytes(scripts / "tolvera-receive", script);
    // Mode 0750: the script has to be executable to run as a CGI program, and users outside the
    // owner and group get no access. The call replaces whatever mode the new file had.
    fs::permissions(scripts / "tolvera-receive", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }

  // The submissions in the folder, as the scan and import take them.
  std::string ScanAndImport() {
    // The scan goes before the import, and pass.3 is read after both. If there is no such file the
    // result is empty, which the callers' comparison then reports.
    ScanMailFolder(machine->pc);
    ImportSubmissions(machine->pc);
    return fs::exists(data / "pass.3") ? ReadFileBytes(data / "pass.3") : "";
  }
};

// What a visitor types, and what the scan must find of it.
const std::vector<std::pair<std::string, std::string>> kAdTyped = {{"EMAIL", "jorg@example.de"},
                                                                   {"ADNAME", "J\xC3\xB6rg M\xC3\xBCller"},
                                                                   {"CATEGORY",
                                                                    "Fahrr\xC3\xA4"
                                                                    "der"},
                                                                   {"KEY1", "Rad"},
                                                                   {"KEY2",
                                                                    "Stra\xC3\x9F"
                                                                    "e"},
                                                                   {"KEY3", "blau"},
                                                                   {"ADVERTISEMENT",
                                                                    "Gr\xC3\xBC\xC3\x9F"
                                                                    "e aus K\xC3\xB6ln, 5 \xE2\x82\xAC"},
                                                                   {"AUTORESPOND", "Ruf an: 0221 \xC2\xBD"}};
// The typed fields in their order, behind the form's TOLVERA=YES, with each UTF-8 sequence turned
// into one DOS byte: \xC3\xB6 becomes \x94, \xC3\x9F becomes \xE1, \xC2\xBD becomes \xAB. The euro
// sign has no place in that code page and is expected as a question mark.
const std::string kAdScanned =
    "TOLVERA=YES&EMAIL=jorg@example.de&ADNAME=J\x94rg M\x81ller&CATEGORY=Fahrr\x84"
    "der&KEY1=Rad&KEY2=Stra\xE1"
    "e&KEY3=blau"
    "&ADVERTISEMENT=Gr\x81\xE1"
    "e aus K\x94ln, 5 ?&AUTORESPOND=Ruf an: 0221 \xAB";
const std::string kSubscriptionEmail = "\xC3\xA5sa@example.se";
const std::string kRequestEmail = "zo\xC3\xAB@example.fr";
// The category is expected in capitals. It goes through the program's own UpperTrimmed, so what
// becomes of the \x84 byte is decided there and not repeated here.
const std::string kSubscriptionScanned = "TOLVERA=SUBSCRIBE&SUBSCRIBED=" +
                                         UpperTrimmed(
                                             "Fahrr\x84"
                                             "der") +
                                         "&EMAIL=\x86sa@example.se";
// The visitor types just the address; the file name comes from the page and is the AutoFile of the
// ad set up in OperatorPc.
const std::string kRequestScanned = "TOLVERA=SENDINFO&AUTOFILE=AD1A.TXT&EMAIL=zo\x89@example.fr";

// What the browser reported of one submission. Each response holds the method, the status and the
// URL, in the order they happened.
struct Landing {
  std::vector<Fact> responses;
  std::string landed, heading, action;
};

// The form number counts from 0 in page order: on 2.htm, 0 is the subscription and 1 the request.
// The fields travel in a JSON file under root that the next call overwrites.
Landing Submit(const OperatorPc& pc, const std::string& url, int form,
               const std::vector<std::pair<std::string, std::string>>& fields) {
  WriteFileBytes(pc.root / "fields.json", browser::FieldsJson(fields));
  const std::vector<Fact> facts = Drive({"submit", url, std::to_string(form), (pc.root / "fields.json").string()});
  Landing landing{FactsOf(facts, "response"), "", "", ""};
  // Each kind of fact is paired with the member it fills. The first entry spells out std::pair so
  // that the loop's element type can be deduced; the others convert to it.
  for (const auto& [kind, value] :
       {std::pair{"landed", &landing.landed}, {"heading", &landing.heading}, {"action", &landing.action}}) {
    const auto found = FactsOf(facts, kind);
    // A fact that is absent or reported more than once leaves the member empty, so the caller's
    // comparison fails instead of taking one at random.
    if (found.size() == 1 && !found[0].empty()) *value = found[0][0];
  }
  return landing;
}

// Fills the three forms as a visitor would and checks each lands on its
// thank-you page.
void SubmitTheThreeForms(const OperatorPc& pc, const WebServer& server) {
  // The order of the rows matters: both tests compare the scanned lines joined in this order, ad,
  // subscription, request.
  const struct {
    std::string page;
    int form;
    std::vector<std::pair<std::string, std::string>> fields;
    std::string kind, heading;
  } forms[] = {
      {"/inform.htm", 0, kAdTyped, "ad", "Your advertisement has been received"},
      {"/2.htm", 0, {{"EMAIL", kSubscriptionEmail}}, "subscription", "Your subscription has been received"},
      {"/2.htm", 1, {{"EMAIL", kRequestEmail}}, "request", "Your request has been received"},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.page + " form " + std::to_string(form.form));
    const Landing landing = Submit(pc, server.Url(form.page), form.form, form.fields);
    EXPECT_EQ(landing.action, "/cgi-bin/tolvera-receive");
    // Exactly two responses are allowed: the POST answered with a 303 and the GET it leads to. The
    // visitor therefore ends on a page fetched by GET, and reloading it does not send the form
    // again.
    EXPECT_EQ(landing.responses,
              (std::vector<Fact>{{"POST", "303", server.Url("/cgi-bin/tolvera-receive")},
                                 {"GET", "200", server.Url("/cgi-bin/tolvera-receive?thanks=" + form.kind)}}))
        << server.Log();
    EXPECT_EQ(landing.landed, server.Url("/cgi-bin/tolvera-receive?thanks=" + form.kind));
    EXPECT_EQ(landing.heading, form.heading);
  }
}

// The status of each answer to `count` requests, with its Location, Allow and Retry-After.
std::vector<Fact> Answers(const OperatorPc& pc, const WebServer& server, const std::string& method,
                          const std::string& type, const std::string& body, int count = 1,
                          const std::string& path = "/cgi-bin/tolvera-receive") {
  // The body is handed over in a file, so the 70,014 bytes of the oversized form below need not
  // fit on a command line. One run of the driver sends all the requests.
  WriteFileBytes(pc.root / "body", body);
  return FactsOf(Drive({"request", method, server.Url(path), type, (pc.root / "body").string(), std::to_string(count)}),
                 "answer");
}

// The parameter is the web server, so the same expectations hold for both configurations the
// README shows.
class PublishedSite : public testing::TestWithParam<WebServerKind> {};

// The steps build on one another: the forms are sent and imported first, which creates the private
// files asked for next, and the three accepted forms count towards the hourly limit tested near
// the end.
TEST_P(PublishedSite, TakesTheThreeFormsFromChromiumAndShowsNothingOfTheData) {
  if (const std::string missing = WebServerMissing(GetParam()); !missing.empty()) GTEST_SKIP() << missing;
  OperatorPc pc;
  ASSERT_TRUE(fs::exists(pc.site / "inform.htm") && fs::exists(pc.site / "2.htm") &&
              fs::exists(pc.site / "tolvera.htm"));
  // The web server sees the pages and their stylesheet, nothing else.
  for (const auto& entry : fs::directory_iterator(pc.site)) {
    const std::string extension = entry.path().extension().string();
    EXPECT_TRUE(extension == ".htm" || extension == ".css") << "published: " << entry.path().filename();
  }
  // The pages must be in the site directory alone, not in the data directory as well.
  EXPECT_FALSE(fs::exists(pc.data / "inform.htm"));
  pc.InstallReceiver(WithPaths(
      ReadmeBlock("#!/bin/sh\n# /usr/local/lib/tolvera/tolvera-receive on the operator's PC", "tolvera-receive"),
      pc.Paths()));
  const std::string site = GetParam() == WebServerKind::kNginx ? ReadmeBlock("# /etc/nginx/", "nginx-site.conf")
                                                               : ReadmeBlock("# /etc/lighttpd/", "lighttpd.conf");
  // Declared after pc, so it is destroyed before the directories it serves from.
  const WebServer server(GetParam(), pc.server, WithPaths(site, pc.Paths()));
  ASSERT_TRUE(server.Running());

  SubmitTheThreeForms(pc, server);
  EXPECT_EQ(pc.ScanAndImport(), kAdScanned + "\r\n" + kSubscriptionScanned + "\r\n" + kRequestScanned + "\r\n");
  RecordFile customers(pc.machine->pc.disk, kCustomerFile, R::kLength);
  // The ad set up beforehand and the imported one; the subscription and the request must not add a
  // customer.
  ASSERT_EQ(customers.Count(), 2);
  const auto ad = customers.ReadAs<R>(2);
  EXPECT_EQ(ad.Trimmed(R::AdName), "J\x94rg M\x81ller");
  EXPECT_EQ(ad.Trimmed(R::Category),
            "Fahrr\x84"
            "der");
  // The ad's text is not in its record but in a file of its own, whose name the import stored in
  // AdFile.
  EXPECT_EQ(ReadLines(pc.machine->pc.disk, ad.Trimmed(R::AdFile)), std::vector<std::string>{"Gr\x81\xE1"
                                                                                            "e aus K\x94ln, 5 ?"});
  RecordFile subscribers(pc.machine->pc.disk, kSubscriberFile, SubscriberRecord::kLength);
  ASSERT_EQ(subscribers.Count(), 1);
  EXPECT_EQ(subscribers.ReadAs<SubscriberRecord>(1).Trimmed(SubscriberRecord::Email), "\x86sa@example.se");
  int replies = 0;
  // The comparison adds 1 for each .PMW file: the three submissions together must leave a single
  // reply.
  for (const auto& entry : fs::directory_iterator(pc.mail)) replies += entry.path().extension() == ".PMW";
  EXPECT_EQ(replies, 1);

  // Nothing of the data directory is served, whatever is asked.
  const std::vector<std::string> privates = {
      "customer.dat", "sub.dat",         "config.dat",          "update.dat",
      "pass.3",       "class.dat",       "tolvera.conf",        ad.Trimmed(R::AdFile),
      "AD1A.TXT",     "../customer.dat", "%2e%2e/customer.dat", "../pmail/tolvera.pmm"};
  std::vector<std::string> urls;
  for (const std::string& name : privates) {
    // A plain name must exist in the data directory, otherwise its 404 would only show that there
    // is no such file. Names with a slash are paths out of the site, some with the dots
    // percent-encoded, and are exempt from this check.
    EXPECT_TRUE(name.find('/') != std::string::npos || fs::exists(pc.data / name)) << name;
    urls.push_back(server.Url("/" + name));
  }
  // The lambda puts the "status" command in front of the URLs, so one driver run asks for them all
  // and the answers come back in the order of privates.
  const std::vector<Fact> refused = FactsOf(Drive([&] {
                                              std::vector<std::string> arguments{"status"};
                                              arguments.insert(arguments.end(), urls.begin(), urls.end());
                                              return arguments;
                                            }()),
                                            "answer");
  ASSERT_EQ(refused.size(), privates.size());
  for (std::size_t n = 0; n < privates.size(); ++n) EXPECT_EQ(refused[n].at(0), "404") << privates[n];
  // The start page is served, so the refusals above do not come from a server that answers 404 to
  // everything.
  EXPECT_EQ(Answers(pc, server, "GET", "", "", 1, "/")[0][0], "200");

  // The receiver's answers through the server.
  EXPECT_EQ(Answers(pc, server, "GET", "", ""), (std::vector<Fact>{{"405", "", "POST", ""}}));
  // The fields would do, but the content type is not that of a form; the next request has the
  // right type and lacks the TOLVERA field.
  EXPECT_EQ(Answers(pc, server, "POST", "text/plain", "TOLVERA=YES&EMAIL=a")[0][0], "400");
  EXPECT_EQ(Answers(pc, server, "POST", "application/x-www-form-urlencoded", "EMAIL=a&ADNAME=b")[0][0], "400");
  EXPECT_EQ(Answers(pc, server, "POST", "application/x-www-form-urlencoded",
                    "TOLVERA=YES&E=" + std::string(70000, 'a'))[0][0],
            "413");
  // Three came from the loopback already: seventeen more this hour, then no more.
  const std::vector<Fact> burst = Answers(pc, server, "POST", "application/x-www-form-urlencoded",
                                          "TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=b", 18);
  // Stops the test if answers are missing, as the lines below index up to 17. Three forms and
  // seventeen requests make 20 accepted; the four refused just before are not counted, or the 429
  // would come sooner.
  ASSERT_EQ(burst.size(), 18u);
  for (int n = 0; n < 17; ++n)
    EXPECT_EQ(burst[n], (Fact{"303", "/cgi-bin/tolvera-receive?thanks=subscription", "", ""})) << n;
  EXPECT_EQ(burst[17][0], "429");
  // The last value is Retry-After: the refusal has to say when to try again.
  EXPECT_FALSE(burst[17][3].empty());
  // With the mail folder gone the receiver must report 503 and not create the folder itself. The
  // hourly limit is already used up here, so the missing folder has to be answered ahead of the
  // 429.
  fs::rename(pc.mail, pc.home / "pmail.away");
  EXPECT_EQ(Answers(pc, server, "POST", "application/x-www-form-urlencoded", "TOLVERA=YES&EMAIL=c")[0][0], "503");
  EXPECT_FALSE(fs::exists(pc.mail));
  fs::rename(pc.home / "pmail.away", pc.mail);
}

// The function at the end names the two runs. GoogleTest accepts only letters, digits and
// underscores in such names, hence NginxWithFcgiwrap without spaces.
INSTANTIATE_TEST_SUITE_P(Servers, PublishedSite, testing::Values(WebServerKind::kNginx, WebServerKind::kLighttpd),
                         [](const testing::TestParamInfo<WebServerKind>& server) {
                           return server.param == WebServerKind::kNginx ? "NginxWithFcgiwrap" : "LighttpdWithModCgi";
                         });

// Same forms and same expected lines as above, by a longer way: the receiver mails each form, the
// sink catches the messages, and the operator's mail command files them in the folder that the
// scan reads.
TEST(PublishedSiteOnAWebHost, MailsTheFormsToTheOperatorWhoseMailFilesThem) {
  if (const std::string missing = WebServerMissing(WebServerKind::kNginx); !missing.empty()) GTEST_SKIP() << missing;
  if (const std::string missing = SmtpSoftwareMissing(); !missing.empty()) GTEST_SKIP() << missing;
  OperatorPc pc;
  SmtpSink operatorsMail(pc.root / "smtp");
  const std::string script = WithPaths(
      ReadmeBlock("#!/bin/sh\n# /usr/local/lib/tolvera/tolvera-receive on a web host", "tolvera-receive-by-mail"),
      pc.Paths());
  // The option below is added to the script's last line by cutting its final newline, so that line
  // must end in one and be the command itself. An empty script, from a block that was not found,
  // stops here too.
  ASSERT_TRUE(script.ends_with("\n"));
  pc.InstallReceiver(script.substr(0, script.size() - 1) + " --sendmail " + ShellQuoted(operatorsMail.Sendmail()) +
                     "\n");
  const WebServer server(WebServerKind::kNginx, pc.server,
                         WithPaths(ReadmeBlock("# /etc/nginx/", "nginx-site.conf"), pc.Paths()));
  ASSERT_TRUE(server.Running());

  SubmitTheThreeForms(pc, server);
  // Nothing may reach the mail folder directly; the forms have to go out by mail alone.
  EXPECT_FALSE(fs::exists(pc.mail / "tolvera.pmm"));
  const std::vector<SmtpSink::Received> mails = operatorsMail.Messages();
  // Fatal, since a lost message would make the comparison of the scanned lines meaningless; the
  // server's log is shown with it.
  ASSERT_EQ(mails.size(), 3u) << server.Log();
  for (std::size_t n = 0; n < mails.size(); ++n) {
    // This differs from the EmailAddress in the operator's configuration, so the recipient is not
    // taken from there.
    EXPECT_EQ(mails[n].recipients, std::vector<std::string>{"ads@example.org"});
    WriteFileBytes(pc.root / "message", mails[n].message);
    // The command reads one message from standard input and files it in the given folder. Filing
    // in the order received keeps the scanned lines in the order of the forms.
    const Ran filed = RunShell(ShellQuoted(TOLVERA_MAIL) + " file " + ShellQuoted(pc.mail) + " < " +
                               ShellQuoted(pc.root / "message"));
    EXPECT_EQ(filed.status, 0) << filed.output;
  }
  // Byte for byte the result of the direct route, so the letters beyond ASCII must survive the
  // trip through SMTP.
  EXPECT_EQ(pc.ScanAndImport(), kAdScanned + "\r\n" + kSubscriptionScanned + "\r\n" + kRequestScanned + "\r\n");
  // The receiver keeps its counts in the state directory, which shows that the README's path for
  // it was replaced by the test's own.
  EXPECT_TRUE(fs::exists(pc.state / "receiver.counts"));
}
}  // namespace
