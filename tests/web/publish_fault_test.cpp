#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "pc/dos_error.h"
#include "pc/headless.h"
#include "support/golden_files.h"
#include "support/test_support.h"
#include "web/make_classified_pages.h"
#include "web/page_fixture.h"
#include "web/site_pages.h"

namespace fs = std::filesystem;

namespace {

using namespace page_fixture;
using C = ConfigRecord;
using R = CustomerRecord;
using Pages = std::map<std::string, std::string>;  // name: bytes

// The site a run starts from: the pages of the ad database.
void PrepareOldSite(const fs::path& dir, const std::string& settings) {
  HeadlessPc machine(dir);
  WriteFullSite(dir, machine.pc.disk, settings);
  MakeClassifiedPages(machine.pc);
}

// What changed since: find.htm is no longer wanted, 2.htm loses its only ad,
// 3.htm one of two, and 5.htm gets its first.
void ChangeTheAds(const fs::path& dir) {
  HeadlessPc machine(dir);
  Values settings = AllPageSettings();
  settings.push_back({C::MakeFind, "N"});
  WriteConfig(machine.pc.disk, settings);
  std::string customers = ReadFileBytes(dir / kCustomerFile);
  for (const long number : {4L, 8L}) customers.replace((number - 1) * R::kLength, 3, "DEL");
  customers += Ad({{R::Validated, "YES"},
                   {R::AdName, "NEW PET"},
                   {R::Category, "Renamed Pets"},
                   {R::Key1, "cat"},
                   {R::AdFile, "AD10.TXT"}})
                   .View();
  WriteFileBytes(dir / kCustomerFile, customers);
  WriteTextFile(dir / "AD10.TXT", {"A cat."});
}

// The pages and what goes with them, as a visitor of the site may get them.
Pages LivePages(const fs::path& site) {
  Pages pages;
  for (const std::string& name : golden::FilesEndingIn(site, ".htm")) pages[name] = ReadFileBytes(site / name);
  for (const char* other : {"tolvera.css", "logo.gif"}) {
    if (fs::exists(site / other)) pages[other] = ReadFileBytes(site / other);
  }
  return pages;
}

struct Cut {
  const char* name;
  FaultInjector::Cut cut;
  int error;
};

class PublishFaults : public testing::TestWithParam<std::string> {};

// The run cut at every disk operation, as a kill, as a power cut and as a
// full disk that the program outlives: every page a visitor can get is
// whole, the old one or the new one; the new ones are all in place before
// an old one goes or the index changes; a failure the program outlives is
// shown and leaves no work file; and the next run makes the new site.
TEST_P(PublishFaults, EveryPageIsTheOldOneOrTheNewOneWhereverTheRunIsCut) {
  const std::string settings = GetParam().empty() ? "" : "site-directory = " + GetParam() + "\n";
  const auto siteOf = [&](const TempDir& dir) { return GetParam().empty() ? dir.Path() : dir / GetParam(); };
  // The old site with its changed ads, copied for every cut run.
  TempDir start;
  PrepareOldSite(start.Path(), settings);
  const Pages old = LivePages(siteOf(start));
  ChangeTheAds(start.Path());
  TempDir reference;
  fs::copy(start.Path(), reference.Path(), fs::copy_options::recursive);
  std::int64_t operations = 0;
  {
    HeadlessPc machine(reference.Path());
    const std::int64_t before = machine.faults.OperationCount();
    MakeClassifiedPages(machine.pc);
    operations = machine.faults.OperationCount() - before;
  }
  const Pages fresh = LivePages(siteOf(reference));
  ASSERT_TRUE(old.contains("find.htm") && !fresh.contains("find.htm"));
  ASSERT_TRUE(old.contains("2.htm") && !fresh.contains("2.htm"));
  ASSERT_TRUE(!old.contains("5.htm") && fresh.contains("5.htm"));
  ASSERT_NE(old.at("3.htm"), fresh.at("3.htm"));
  ASSERT_NE(old.at("tolvera.htm"), fresh.at("tolvera.htm"));
  ASSERT_GT(operations, 20);

  const Cut cuts[] = {{"kill", FaultInjector::Cut::kKill, EIO},
                      {"power cut", FaultInjector::Cut::kPowerLoss, EIO},
                      {"full disk", FaultInjector::Cut::kNone, ENOSPC}};
  for (const Cut& cut : cuts) {
    for (std::int64_t n = 1; n <= operations; ++n) {
      SCOPED_TRACE(std::string(cut.name) + " at disk operation " + std::to_string(n));
      TempDir dir;
      fs::copy(start.Path(), dir.Path(), fs::copy_options::recursive);
      {
        HeadlessPc machine(dir.Path());
        machine.faults.FailOperation(n, cut.cut, cut.error);
        machine.Type("\r");
        bool stopped = false;
        try {
          MakeClassifiedPages(machine.pc);
        } catch (const MachineStopped&) {
          stopped = true;
        }
        EXPECT_EQ(stopped, cut.cut != FaultInjector::Cut::kNone);
        const Pages live = LivePages(siteOf(dir));
        if (!stopped && live != fresh) {
          // The program runs on: it says what went wrong and clears up.
          const std::string screen = ScreenText(machine.pc.screen);
          EXPECT_TRUE(screen.find("The pages could not be written:") != std::string::npos ||
                      screen.find("The site directory could not be made") != std::string::npos)
              << screen;
          EXPECT_NE(screen.find("Disk full"), std::string::npos) << screen;
          EXPECT_TRUE(machine.keyboard.Empty());
          EXPECT_FALSE(fs::exists(siteOf(dir) / SitePages::kWorkDirectory));
        }

        bool allNew = true;
        for (const auto& [name, bytes] : fresh) allNew = allNew && live.contains(name) && live.at(name) == bytes;
        for (const auto& [name, bytes] : live) {
          const bool isOld = old.contains(name) && old.at(name) == bytes;
          const bool isNew = fresh.contains(name) && fresh.at(name) == bytes;
          EXPECT_TRUE(isOld || isNew) << name << " is neither the old page nor the new one";
        }
        for (const auto& [name, bytes] : old) {
          if (fresh.contains(name)) {
            EXPECT_TRUE(live.contains(name)) << name << " is missing";
          }
          if (!live.contains(name)) {
            EXPECT_TRUE(allNew) << name << " went before the new pages were in place";
          }
        }
        if (live.at("tolvera.htm") == fresh.at("tolvera.htm")) {
          EXPECT_TRUE(allNew) << "the new index came before the pages it links to";
        }
      }

      // The next start makes the new site and leaves nothing of the cut run.
      HeadlessPc restarted(dir.Path());
      // A failure armed past the run's end keeps its syncs from waiting for
      // the disk, which this test does not need.
      restarted.faults.FailOperation(operations + 1000);
      MakeClassifiedPages(restarted.pc);
      EXPECT_EQ(LivePages(siteOf(dir)), fresh);
      EXPECT_FALSE(fs::exists(siteOf(dir) / SitePages::kWorkDirectory));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(InTheDataDirectoryAndApart, PublishFaults, testing::Values("", "www"),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return param.param.empty() ? std::string("DataDirectory") : std::string("SiteDirectory");
                         });

}  // namespace
