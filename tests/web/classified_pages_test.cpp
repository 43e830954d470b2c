#include <gtest/gtest.h>

#include "pc/dos_error.h"
#include "pc/headless.h"
#include "support/test_support.h"
#include "web/golden_files.h"
#include "web/make_classified_pages.h"
#include "web/page_fixture.h"

namespace {

using namespace page_fixture;
using C = ConfigRecord;

TEST(ClassifiedPages, AllSettingsOnGivesTheGoldenPagesAndASecondRunTheSameFiles) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteConfig(machine.pc.disk, AllPageSettings());
  WriteAdDatabase(dir.Path(), machine.pc.disk);
  WriteOperatorFiles(dir.Path());
  machine.pc.screen.SetColors(1, 4);
  machine.pc.screen.Move(11, 1);
  machine.pc.screen.Write("left over");

  MakeClassifiedPages(machine.pc);
  golden::ExpectFolderMatches(dir.Path(), "web/pages_all_settings", ".htm");
  EXPECT_EQ(RowText(machine.pc.screen, 12, 23, 56), "Making HTML Code and Database Code");
  EXPECT_EQ(machine.pc.screen.Get(12, 23).attr, 0x0E);
  // The colours are set before the screen is cleared.
  EXPECT_EQ(RowText(machine.pc.screen, 11), std::string(80, ' '));
  EXPECT_EQ(machine.pc.screen.Get(11, 1).attr, 0x0E);

  MakeClassifiedPages(machine.pc);
  golden::ExpectFolderMatches(dir.Path(), "web/pages_all_settings", ".htm");
}

TEST(ClassifiedPages, SettingsOffLeaveOutPicturesRequestsAndSearchPagesAndRemoveStalePages) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteConfig(machine.pc.disk, {{C::MakeFind, "N"}, {C::MakeMorph, "N"}, {C::AutoResponder, "N"},
                                {C::Graphics, "N"}, {C::EmailAddress, " Ads@Tolvera.Example"},
                                {C::Title, "Tolvera Classifieds"}, {C::GifFile, "NOPE.GIF"},
                                {C::DisclaimerFile, "NOPE.TXT"}});
  WriteAdDatabase(dir.Path(), machine.pc.disk);
  for (const char* stale : {"find.htm", "morph.htm", "7.htm", "30.htm", "tolvera.htm", "1.htm"}) {
    WriteFileBytes(dir / stale, "stale page\r\n");
  }

  MakeClassifiedPages(machine.pc);
  golden::ExpectFolderMatches(dir.Path(), "web/pages_plain", ".htm");
}

TEST(ClassifiedPages, WithoutValidatedAdsTheSearchPagesHoldOnlyTheirFixedParts) {
  for (const bool customerFileExists : {false, true}) {
    SCOPED_TRACE(customerFileExists ? "customer.dat of new ads only" : "no customer.dat");
    TempDir dir;
    HeadlessPc machine(dir.Path());
    WriteConfig(machine.pc.disk, AllPageSettings());
    WriteCategories(machine.pc.disk, {{1, "BOATS"}});
    if (customerFileExists) {
      WriteCustomers(machine.pc.disk, {Ad({{CustomerRecord::Validated, "NO"}, {CustomerRecord::Category, "BOATS"},
                                            {CustomerRecord::Key1, "sail"}})});
    }
    MakeClassifiedPages(machine.pc);
    golden::ExpectFolderMatches(dir.Path(), "web/pages_no_ads", ".htm");
  }
}

TEST(ClassifiedPages, SearchPagesAndCategoryPagesAreClearedBeforeTheAdsAndTheIndexOnlyAfterThem) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteConfig(machine.pc.disk, AllPageSettings());
  WriteCategories(machine.pc.disk, {{1, "BOATS"}});
  for (const char* stale : {"find.htm", "morph.htm", "1.htm", "30.htm", "tolvera.htm"}) {
    WriteFileBytes(dir / stale, "stale page\r\n");
  }
  // Reading the ads fails: what the run did before that stays done.
  std::filesystem::create_directory(dir / "customer.dat");

  EXPECT_THROW(MakeClassifiedPages(machine.pc), DosError);
  EXPECT_EQ(golden::FilesEndingIn(dir.Path(), ".htm"), (std::set<std::string>{"find.htm", "morph.htm", "tolvera.htm"}));
  EXPECT_EQ(ReadFileBytes(dir / "find.htm"), ReadFileBytes(FixturePath("web/pages_no_ads/find.htm")));
  const std::string morph = ReadFileBytes(FixturePath("web/pages_no_ads/morph.htm"));
  const std::string header = "var arraycount=0\r\n";
  EXPECT_EQ(ReadFileBytes(dir / "morph.htm"), morph.substr(0, morph.find(header) + header.size()));
  EXPECT_EQ(ReadFileBytes(dir / "tolvera.htm"), "stale page\r\n");
}

TEST(ClassifiedPages, WithoutCategoryFileNoPageIsDeletedOrWritten) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteConfig(machine.pc.disk, AllPageSettings());
  WriteCustomers(machine.pc.disk, {Ad({{CustomerRecord::Validated, "YES"}, {CustomerRecord::Category, "BOATS"}})});
  const std::vector<std::string> pages = {"1.htm", "find.htm", "morph.htm", "tolvera.htm"};
  for (const std::string& page : pages) WriteFileBytes(dir / page, "earlier " + page);

  MakeClassifiedPages(machine.pc);
  for (const std::string& page : pages) EXPECT_EQ(ReadFileBytes(dir / page), "earlier " + page);
  EXPECT_EQ(golden::FilesEndingIn(dir.Path(), ".htm").size(), pages.size());
  EXPECT_FALSE(std::filesystem::exists(dir / "class.dat"));
  EXPECT_EQ(RowText(machine.pc.screen, 12, 23, 56), "Making HTML Code and Database Code");
}

}  // namespace
