// The real program killed (SIGKILL) at moments of a scan and import that its
// progress screen shows, then started again to run one to the end: every ad,
// subscription and reply of the folder arrives exactly once.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <map>
#include <string>

#include "data/layouts.h"
#include "data/text_rules.h"
#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/records.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAds = 200;
constexpr int kSubscriptions = 200;
constexpr int kRequests = 50;  // each from an asker of its own

std::string AskerEmail(int n) {
  return "asker" + std::to_string(n) + "@example.net";
}

std::string Message(const std::string& body) {
  return "From: \"Web Form\" <form@example.net>\r\nSubject: Form posted\r\n\r\n" + body + "\r\n\x1A";
}

std::string AdEmail(int n) { return "ad" + std::to_string(n) + "@example.net"; }
std::string SubscriberEmail(int n) { return "sub" + std::to_string(n) + "@example.net"; }

// Ads, subscriptions and information requests mixed, as they come in.
std::string Folder() {
  std::string folder = "tolvera" + std::string(121, '\0') + "\r\n";
  for (int n = 0; n < std::max(kAds, kSubscriptions); ++n) {
    if (n < kAds) {
      folder += Message("TOLVERA=YES&EMAIL=ad" + std::to_string(n) + "%40example.net&ADNAME=ADVERTISER+" +
                        std::to_string(n) + "&CATEGORY=BOATS&ADVERTISEMENT=Boat+number+" + std::to_string(n) +
                        ".&AUTORESPOND=More+about+boat+" + std::to_string(n) + ".");
    }
    if (n < kSubscriptions) {
      folder += Message("TOLVERA=SUBSCRIBE&SUBSCRIBED=BOATS&EMAIL=sub" + std::to_string(n) + "%40example.net");
    }
    if (n % 4 == 0 && n / 4 < kRequests) {
      folder += Message("TOLVERA=SENDINFO&AUTOFILE=AD123.TXT&EMAIL=asker" + std::to_string(n / 4) + "%40example.net");
    }
  }
  return folder;
}

struct Desk {
  TempDir dir;
  fs::path mail = dir / "pmail";

  Desk() {
    fs::create_directory(mail);
    PrepareDemoDirectory(dir.Path(),
                         {.config = DemoConfig(false, false, {{ConfigRecord::PegasusPath, Upper(mail.string())}})});
    // The validated ad whose auto-responder text the requests ask for.
    using R = CustomerRecord;
    WriteRecords(dir / kCustomerFile, std::vector{With(BlankRecord<R>(), {{R::Validated, "YES"},
                                                                          {R::Email, "earlier@example.net"},
                                                                          {R::AdFile, "AD122.TXT"},
                                                                          {R::AutoFile, "AD123.TXT"}})});
    WriteFileBytes(dir / "AD122.TXT", "Earlier ad.\r\n");
    WriteFileBytes(dir / "AD123.TXT", "Moored in Harbour Bay.\r\n");
    WriteFileBytes(mail / "tolvera.pmm", Folder());
  }
};

// How many times each address stands in a record file's field.
template <typename Record>
std::map<std::string, int> Addresses(const fs::path& file, Field field) {
  std::map<std::string, int> seen;
  if (!fs::exists(file)) return seen;
  for (const Record& record : ReadRecords<Record>(file)) ++seen[record.Trimmed(field)];
  return seen;
}

// The recipient of each queued message, and the names left that are not
// whole queued messages.
std::map<std::string, int> Recipients(const fs::path& mail, std::vector<std::string>& strays) {
  std::map<std::string, int> seen;
  for (const auto& entry : fs::directory_iterator(mail)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".PMW")) {
      if (!name.starts_with("tolvera.pm")) strays.push_back(name);
      continue;
    }
    const std::string bytes = ReadFileBytes(entry.path());
    const auto to = bytes.find("\r\nTO:");
    if (!bytes.ends_with("Moored in Harbour Bay.\r\n") || to == std::string::npos) {
      strays.push_back(name + " (not whole)");
      continue;
    }
    ++seen[bytes.substr(to + 5, bytes.find("\r\n", to + 5) - to - 5)];
  }
  return seen;
}

TEST(ImportKillEndToEnd, KilledAtAnyMomentTheNextRunImportsEverythingOnce) {
  std::map<std::string, int> once;
  for (int n = 0; n < kAds; ++n) once[AdEmail(n)] = 1;
  once["earlier@example.net"] = 1;
  std::map<std::string, int> subscribedOnce;
  for (int n = 0; n < kSubscriptions; ++n) subscribedOnce[SubscriberEmail(n)] = 1;
  std::map<std::string, int> answeredOnce;
  for (int n = 0; n < kRequests; ++n) answeredOnce[AskerEmail(n)] = 1;

  // The progress screen's step markers: 254 while a step runs, 251 once done.
  const auto marker = [](int row, unsigned symbol) {
    return [row, symbol](const PtyTerminal& terminal) { return terminal.Cell(row, 10).ch == symbol; };
  };
  const struct {
    const char* what;
    std::function<bool(const PtyTerminal&)> shown;  // none: at once
  } moments[] = {
      {"at once", nullptr},
      {"while the folder is copied", marker(6, 0xFE)},
      {"while the submissions are selected", marker(9, 0xFE)},
      {"while the submissions are imported", marker(12, 0xFE)},
      {"once a reply is counted",
       [](const PtyTerminal& terminal) { return terminal.RowText(13).find("requests read") != std::string::npos; }},
      {"once the import is done", marker(15, 0xFB)},
  };
  int cutMidImport = 0;
  for (const auto& moment : moments) {
    SCOPED_TRACE(std::string("killed ") + moment.what);
    Desk desk;
    {
      PtyTerminal terminal({.directory = desk.dir.Path()});
      ASSERT_NO_FATAL_FAILURE(ChooseScanAndImport(terminal));
      if (moment.shown) {
        ASSERT_TRUE(terminal.WaitUntil([&] { return moment.shown(terminal); })) << terminal.ScreenUtf8();
      }
      kill(terminal.Pid(), SIGKILL);
      EXPECT_EQ(terminal.WaitForExit(), 128 + SIGKILL);
    }
    if (fs::exists(desk.dir / "import.log")) ++cutMidImport;

    PtyTerminal terminal({.directory = desk.dir.Path()});
    ASSERT_NO_FATAL_FAILURE(ChooseScanAndImport(terminal));
    // The import is done once its last step is ticked; the program is then
    // only pausing before the menu.
    ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(15, 10).ch == 0xFB; })) << terminal.ScreenUtf8();

    EXPECT_EQ((Addresses<CustomerRecord>(desk.dir / kCustomerFile, CustomerRecord::Email)), once);
    EXPECT_EQ((Addresses<SubscriberRecord>(desk.dir / kSubscriberFile, SubscriberRecord::Email)), subscribedOnce);
    std::vector<std::string> strays;
    EXPECT_EQ(Recipients(desk.mail, strays), answeredOnce);
    EXPECT_EQ(strays, std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(desk.mail / "tolvera.pmm"), "tolvera" + std::string(121, '\0') + "\r\n");
    EXPECT_FALSE(fs::exists(desk.dir / "import.log"));
  }
  // Some kills fell into the import itself, not only before or after it.
  EXPECT_GE(cutMidImport, 2);
}

}  // namespace
