// Long runs on a full-size database: what the program writes to the screen
// before and during its work reaches the terminal while the work goes on,
// although the program reads no key until it is done.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "data/julian_day.h"
#include "data/layouts.h"
#include "data/text_rules.h"
#include "e2e/menu_steps.h"
#include "e2e/pty_terminal.h"
#include "support/records.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

namespace {

constexpr int kFullSize = 32767;

std::string Settings() {
  using C = ConfigRecord;
  return DemoConfig(false, false,
                    {{C::AdDays, "30"},
                     {C::Price, "12.50"},
                     {C::MakeFind, "Y"},
                     {C::MakeMorph, "Y"},
                     {C::Title, "TOLVERA CLASSIFIEDS"}});
}

std::string ThirtyCategories() {
  std::vector<std::string> names;
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot) names.push_back("Category " + std::to_string(slot));
  return std::string(Categories(names).View());
}

// A full database: validated ads spread over the thirty categories, each
// with its ad text file; every second one entered long enough ago to have
// expired.
void WriteFullDatabase(const fs::path& directory) {
  const JulianDay today = LocalToday();
  std::string records;
  records.reserve(static_cast<std::size_t>(kFullSize) * CustomerRecord::kLength);
  for (int n = 1; n <= kFullSize; ++n) {
    using R = CustomerRecord;
    const std::string adFile = "AD" + std::to_string(100000 + n) + ".TXT";
    const CustomerRecord ad = Ad({{R::Validated, "YES"},
                                  {R::AdName, "Seller " + std::to_string(n)},
                                  {R::Email, "seller" + std::to_string(n) + "@example.com"},
                                  {R::Category, "CATEGORY " + std::to_string(n % 30 + 1)},
                                  {R::Key1, "word" + std::to_string(n % 97)},
                                  {R::AdFile, adFile}},
                                 n % 2 ? today - 1 : today - 90);
    records.append(ad.View());
    WriteFileBytes(directory / adFile, "A fine thing for sale, number " + std::to_string(n) + ".\r\n");
  }
  WriteFileBytes(directory / kCustomerFile, records);
}

double SecondsSince(Steady::time_point start) {
  return std::chrono::duration<double>(Steady::now() - start).count();
}

class LiveScreenEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareDemoDirectory(dir.Path(), {.config = Settings(), .categories = ThirtyCategories()});
    WriteFullDatabase(dir.Path());
  }
  TempDir dir;
};

// The pages message stands on the terminal while the pages are made: the
// operation writes it and then works without a single key poll.
TEST_F(LiveScreenEndToEnd, PagesMessageStandsWhileThePagesAreMade) {
  PtyTerminal terminal({.directory = dir.Path()});
  StartMenuEntry(terminal, "W", " Make HTML Advertising Code ", 1);
  const auto start = Steady::now();
  ASSERT_TRUE(terminal.WaitForTextAt(12, 23, "Making HTML Code and Database Code")) << terminal.ScreenUtf8();
  const double shown = SecondsSince(start);
  // It stays until the run is over and the main screen comes back.
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowText(12, 23, 56) != "Making HTML Code and Database Code"; },
                                 std::chrono::minutes(5)));
  const double over = SecondsSince(start);
  EXPECT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  EXPECT_TRUE(ReadFileBytes(dir / "30.htm").ends_with("Return To Tolvera Main Menu</a></font>\r\n"));
  std::printf("pages of %d ads: message on the terminal after %.3f s, run over after %.3f s\n", kFullSize, shown,
              over);
  QuitFromHelpMenu(terminal);
}

// Maintenance shows each of its two messages while its pass runs.
TEST_F(LiveScreenEndToEnd, MaintenanceMessagesStandWhileItRuns) {
  PtyTerminal terminal({.directory = dir.Path()});
  StartMenuEntry(terminal, "W", " Run Maintenance ", 2);
  ASSERT_TRUE(terminal.WaitForTextAt(12, 23, "Running Subscriber Database Maintenance")) << terminal.ScreenUtf8();
  ASSERT_TRUE(terminal.WaitForTextAt(12, 20, "Running Customer Database Maintenance")) << terminal.ScreenUtf8();
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine, std::chrono::minutes(5))) << terminal.ScreenUtf8();
  EXPECT_EQ(fs::file_size(dir / kCustomerFile), static_cast<std::uintmax_t>((kFullSize + 1) / 2) * CustomerRecord::kLength);
  EXPECT_TRUE(fs::exists(dir / "AD100001.TXT"));
  EXPECT_FALSE(fs::exists(dir / "AD100002.TXT"));
  QuitFromHelpMenu(terminal);
}

// The bar chart counts every ad before it draws; the graphics screen comes
// up as it is drawn and the chart stays until a key is pressed.
TEST_F(LiveScreenEndToEnd, ChartComesUpOnAFullDatabase) {
  PtyTerminal terminal({.directory = dir.Path()});
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  terminal.Type("A");
  ASSERT_TRUE(terminal.WaitForText(" Bar Graph Total Ads and Type    ")) << terminal.ScreenUtf8();
  terminal.Type(term_keys::kUp);
  terminal.Type(term_keys::kEnter);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.RowText(23).find(kStatusLine) == std::string::npos; }));
  ASSERT_TRUE(terminal.WaitUntil([&] { return fs::exists(dir / "barchart.png"); }, std::chrono::minutes(2)));
  // Drawn, it stands: the bars over the upper ten rows, the legend below.
  const auto drawnRows = [&] {
    int rows = 0;
    for (int row = 1; row <= terminal.Rows(); ++row) rows += terminal.RowText(row) != std::string(80, ' ');
    return rows;
  };
  ASSERT_TRUE(terminal.WaitUntil([&] { return drawnRows() >= 20; })) << terminal.ScreenUtf8();
  terminal.Pump(std::chrono::milliseconds(300));
  EXPECT_GE(drawnRows(), 20) << terminal.ScreenUtf8();
  terminal.Type(" ");
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  QuitFromHelpMenu(terminal);
}

// The scan of a large folder: the progress bar grows on the terminal while
// the folder is copied, and the import's steps are ticked off one by one.
TEST(LiveScreenScanEndToEnd, ProgressGrowsWhileALargeFolderIsScanned) {
  TempDir dir;
  const fs::path mail = dir / "pmail";
  fs::create_directory(mail);
  PrepareDemoDirectory(dir.Path(),
                       {.config = DemoConfig(false, false, {{ConfigRecord::PegasusPath, Upper(mail.string())}})});
  // 40 MB of ordinary mail, the fixture's submissions at the end.
  std::string folder = ReadFileBytes(FixturePath("mail/folder_mixed.pmm"));
  const std::string header = folder.substr(0, folder.find("Received:"));
  std::string filler;
  while (filler.size() < 40u * 1024 * 1024) filler += "Just a line of an ordinary letter, nothing to import here.\r\n";
  folder.insert(header.size(), filler);
  WriteFileBytes(mail / "tolvera.pmm", folder);

  PtyTerminal terminal({.directory = dir.Path()});
  ChooseScanAndImport(terminal);
  // Some frame shows the bar begun but not yet full.
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(19, 8).ch == 0xDB && terminal.Cell(19, 73).ch != 0xDB; }))
      << terminal.ScreenUtf8();
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cell(15, 10).ch == 0xFB; }, std::chrono::minutes(2)))
      << terminal.ScreenUtf8();
  EXPECT_EQ(terminal.Cell(19, 73).ch, 0xDB);
  ASSERT_TRUE(terminal.WaitForTextAt(23, 2, kStatusLine)) << terminal.ScreenUtf8();
  EXPECT_EQ(ReadFileBytes(dir / "pass.3"), ReadFileBytes(FixturePath("mail/folder_mixed.pass3")));
  QuitFromHelpMenu(terminal);
}

}  // namespace
