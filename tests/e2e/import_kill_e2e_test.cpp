// The real program killed (SIGKILL) at timed moments of a scan and import,
// then started again to run one to the end: every ad, subscription and reply
// of the folder arrives exactly once.
#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <string>
#include <thread>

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
const std::vector<std::string> kAskers = {"first@example.net", "second@example.net"};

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
    if (n % 80 == 0 && n / 80 < static_cast<int>(kAskers.size())) {
      const std::string& asker = kAskers[static_cast<std::size_t>(n / 80)];
      folder += Message("TOLVERA=SENDINFO&AUTOFILE=AD123.TXT&EMAIL=" + asker.substr(0, asker.find('@')) + "%40" +
                        asker.substr(asker.find('@') + 1));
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
  for (const std::string& asker : kAskers) answeredOnce[asker] = 1;

  int cutMidImport = 0;
  for (const int delay : {20, 250, 700, 1300, 1900}) {
    SCOPED_TRACE("killed " + std::to_string(delay) + " ms after choosing the scan");
    Desk desk;
    {
      PtyTerminal terminal({.directory = desk.dir.Path()});
      ASSERT_NO_FATAL_FAILURE(ChooseScanAndImport(terminal));
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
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
