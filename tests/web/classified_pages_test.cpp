/*
 * Runs the page maker on a temporary folder stocked with settings, categories and ads, then
 * compares the .htm files it leaves with golden folders, exact lines or byte rules. Each run gets
 * its own folder and headless machine unless a test deliberately repeats it, and the input files
 * must be in place before MakeClassifiedPages is called. Some tests put older pages there first,
 * to see whether a run replaces, removes or keeps them. Most results also go through an HTML5
 * parser check, which has a test of its own at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/line_file.h"
#include "pc/dos_error.h"
#include "pc/headless.h"
#include "support/golden_files.h"
#include "support/html5_check.h"
#include "support/screen_checks.h"
#include "support/test_support.h"
#include "web/make_classified_pages.h"
#include "web/make_input_form.h"
#include "web/page_fixture.h"

namespace {

using namespace page_fixture;
using C = ConfigRecord;

TEST(ClassifiedPages, AllSettingsOnGivesTheGoldenPagesAndASecondRunTheSameFiles) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteFullSite(dir.Path(), machine.pc.disk);
  // Text and colours unlike those of the run are left on row 11, so the checks below can tell that
  // the screen was really cleared and recoloured.
  machine.pc.screen.SetColors(Colour::kBlue, Colour::kRed);
  machine.pc.screen.Move(11, 1);
  machine.pc.screen.Write("left over");

  MakeClassifiedPages(machine.pc);
  golden::ExpectFolderMatches(dir.Path(), "web/pages_all_settings", ".htm");
  html5::ExpectCleanPages(dir.Path());
  EXPECT_EQ(RowText(machine.pc.screen, 12, 23, 56), "Making HTML Code and Database Code");
  EXPECT_EQ(machine.pc.screen.Get(12, 23).attr, 0x0E);
  // The colours are set before the screen is cleared.
  EXPECT_EQ(RowText(machine.pc.screen, 11), std::string(80, ' '));
  // This cell held the first letter of the left-over text in blue on red. Clearing before the
  // colour change would leave an attribute other than 0x0E here.
  EXPECT_EQ(machine.pc.screen.Get(11, 1).attr, 0x0E);

  // The second run starts with the first run's pages in the folder and must end with the same set.
  MakeClassifiedPages(machine.pc);
  golden::ExpectFolderMatches(dir.Path(), "web/pages_all_settings", ".htm");

  // Each run leaves its line in the activity log, with the pages it wrote.
  long pages = 0;
  // The comparison adds 1 for each .htm file and 0 for others, so the expected number in the log
  // follows the folder instead of being fixed here.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) pages += entry.path().extension() == ".htm";
  ASSERT_GT(pages, 3);
  const std::string line = " pages: " + std::to_string(pages) + " files written\n";
  // The whole log is compared: exactly two lines, with equal counts and times.
  EXPECT_EQ(ReadFileBytes(dir / "tolvera.log"), "2026-12-22 10:00:00" + line + "2026-12-22 10:00:00" + line);
}

TEST(ClassifiedPages, SettingsOffLeaveOutPicturesRequestsAndSearchPagesAndRemoveStalePages) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteConfig(machine.pc.disk, {{C::MakeFind, "N"}, {C::MakeMorph, "N"}, {C::AutoResponder, "N"},
                                {C::Graphics, "N"}, {C::EmailAddress, " Ads@Tolvera.Example"},
                                {C::Title, "Tolvera Classifieds"}, {C::GifFile, "NOPE.GIF"},
                                {C::DisclaimerFile, "NOPE.TXT"}});
  WriteAdDatabase(dir.Path(), machine.pc.disk);
  // find.htm and morph.htm belong to pages switched off above, so a run that merely skipped them
  // would leave these old files behind.
  for (const char* stale : {"find.htm", "morph.htm", "7.htm", "30.htm", "tolvera.htm", "1.htm"}) {
    WriteFileBytes(dir / stale, "stale page\r\n");
  }

  MakeClassifiedPages(machine.pc);
  golden::ExpectFolderMatches(dir.Path(), "web/pages_plain", ".htm");
  html5::ExpectCleanPages(dir.Path());
}

TEST(ClassifiedPages, WithoutValidatedAdsTheSearchPagesHoldOnlyTheirFixedParts) {
  // Both cases must match the same golden folder: an absent ad file and one without a validated ad
  // give equal pages.
  for (const bool customerFileExists : {false, true}) {
    SCOPED_TRACE(customerFileExists ? "customer.dat of new ads only" : "no customer.dat");
    // A new folder for each case keeps pages and data of the first from reaching the second.
    TempDir dir;
    HeadlessPc machine(dir.Path());
    WriteConfig(machine.pc.disk, AllPageSettings());
    WriteCategories(machine.pc.disk, {{1, "BOATS"}});
    if (customerFileExists) {
      // The category exists and the ad has a key, so only the NO keeps it off the pages.
      WriteCustomers(machine.pc.disk, {Ad({{CustomerRecord::Validated, "NO"}, {CustomerRecord::Category, "BOATS"},
                                            {CustomerRecord::Key1, "sail"}})});
    }
    MakeClassifiedPages(machine.pc);
    golden::ExpectFolderMatches(dir.Path(), "web/pages_no_ads", ".htm");
    html5::ExpectCleanPages(dir.Path());
  }
}

// Reading the ads fails on the way: the pages stay as they were, nothing of
// the run is left behind, and a window says what went wrong.
TEST(ClassifiedPages, AFailureOnTheWayLeavesEveryPageAsItWasAndIsShown) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteConfig(machine.pc.disk, AllPageSettings());
  WriteCategories(machine.pc.disk, {{1, "BOATS"}});
  const std::set<std::string> earlier = {"find.htm", "morph.htm", "1.htm", "30.htm", "tolvera.htm"};
  // Each page holds its own name, so pages swapped with each other would be noticed as well.
  for (const std::string& page : earlier) WriteFileBytes(dir / page, "earlier " + page);
  // A folder stands where the ad file is expected, so the name exists but cannot be read as a
  // file.
  std::filesystem::create_directory(dir / "customer.dat");
  // The key that answers the window is typed ahead, because nobody can press it during the run.
  // The keyboard must be empty afterwards, which shows that the window took it.
  machine.Type("\r");

  MakeClassifiedPages(machine.pc);
  // Comparing the sets catches a page that was added as well as one that was removed.
  EXPECT_EQ(golden::FilesEndingIn(dir.Path(), ".htm"), earlier);
  for (const std::string& page : earlier) EXPECT_EQ(ReadFileBytes(dir / page), "earlier " + page);
  // This name does not end in .htm, so the listing above would not reveal it.
  EXPECT_FALSE(std::filesystem::exists(dir / ".tolvera-new"));
  EXPECT_TRUE(machine.keyboard.Empty());
  ExpectGoldenScreen(machine.pc.screen, "pages_not_made");
}

TEST(ClassifiedPages, WithoutCategoryFileNoPageIsDeletedOrWritten) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteConfig(machine.pc.disk, AllPageSettings());
  // The ad is validated and names a category, which leaves the absent category file as the reason
  // for making no pages.
  WriteCustomers(machine.pc.disk, {Ad({{CustomerRecord::Validated, "YES"}, {CustomerRecord::Category, "BOATS"}})});
  const std::vector<std::string> pages = {"1.htm", "find.htm", "morph.htm", "tolvera.htm"};
  for (const std::string& page : pages) WriteFileBytes(dir / page, "earlier " + page);

  MakeClassifiedPages(machine.pc);
  for (const std::string& page : pages) EXPECT_EQ(ReadFileBytes(dir / page), "earlier " + page);
  // With the contents checked above, an equal count means that no further page was written.
  EXPECT_EQ(golden::FilesEndingIn(dir.Path(), ".htm").size(), pages.size());
  // The run must not create the category file it failed to find.
  EXPECT_FALSE(std::filesystem::exists(dir / "class.dat"));
  EXPECT_EQ(RowText(machine.pc.screen, 12, 23, 56), "Making HTML Code and Database Code");
}

// Every byte of a page is below 128.
void ExpectPlainAscii(const std::filesystem::path& page) {
  const std::string bytes = ReadFileBytes(page);
  // Where char is signed, a byte such as 0x82 is negative and would never compare as 0x80 or more
  // without the cast.
  const auto high = std::find_if(bytes.begin(), bytes.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
  EXPECT_EQ(high, bytes.end()) << page << " at byte " << (high - bytes.begin());
}

TEST(ClassifiedPages, PcCharactersAreWrittenAsTheirUnicodeCharactersInPlainAscii) {
  using R = CustomerRecord;
  TempDir dir;
  HeadlessPc machine(dir.Path());
  Values settings = AllPageSettings();
  // The literals are split because a \x escape takes in every hex digit that follows: unsplit,
  // \x81 and the C of CHER would be read as one number.
  settings.push_back({C::Title, "B\x81" "CHER \x8E" "CKE"});
  settings.push_back({C::EmailAddress, "ADS@TOLVERA.EXAMPLE \xC4"});
  WriteConfig(machine.pc.disk, settings);
  WriteCategories(machine.pc.disk, {{1, "Caf\x82 Bar"}, {2, "GR\x99\xE1" "E"}});
  WriteCustomers(machine.pc.disk, {
      Ad({{R::Validated, "YES"}, {R::Email, "ake@example.se"}, {R::AdName, "\x8Eke \x99stberg <\x94>"},
          {R::City, "M\x81nchen"}, {R::State, "BY\xFF"}, {R::Category, "Caf\x82 Bar"}, {R::Key1, "gr\x94\xE1" "e"},
          {R::Key2, "tr\x8As \"\x82\""}, {R::AdFile, "AD1.TXT"}, {R::AutoFile, "AD1A.TXT"},
          {R::Graphics, "http://pics.example/\x84.gif"}}),
      Ad({{R::Validated, "YES"}, {R::AdName, "\x80\xFF"}, {R::Category, "GR\x99\xE1" "E"}, {R::AdFile, "AD2.TXT"}}),
  });
  // The bytes are code page 437: 0x94 is o with umlaut and becomes &#246;, while 0xDA, 0xC4 and
  // 0xBF are line-drawing characters and become 9484, 9472 and 9488.
  WriteTextFile(dir / "AD1.TXT", {"Gr\x94\xE1" "e 5, tr\x8As bon \x82tat, 20 ?", "\xDA\xC4\xBF & <\x9C>"});
  WriteTextFile(dir / "AD1A.TXT", {"Auto."});
  WriteTextFile(dir / "AD2.TXT", {"\xB0\xB1\xB2"});
  WriteFileBytes(dir / "logo.gif", "GIF89a");
  WriteTextFile(dir / "disclaim.txt", {"Keine Gew\x84hr \xAE\xAF"});

  MakeClassifiedPages(machine.pc);
  golden::ExpectFolderMatches(dir.Path(), "web/pages_pc_characters", ".htm");
  html5::ExpectCleanPages(dir.Path());
  for (const std::string& page : golden::FilesEndingIn(dir.Path(), ".htm")) ExpectPlainAscii(dir / page);
  // Each placeholder once, in markup and in the script.
  const std::vector<std::string> page = ReadLines(machine.pc.disk, "1.htm");
  // The title is expected on the fifth line; at() throws if the page is shorter, where an index
  // would read past the end.
  EXPECT_EQ(page.at(4), "<title>Caf&#233; Bar</title>");
  // The name is filled to 30 characters counted before escaping: it has 15, so 15 blanks follow,
  // however long the entities are.
  EXPECT_NE(std::find(page.begin(), page.end(), "<b>Name:</b><i> &#196;ke &#214;stberg &lt;&#246;&gt;" + std::string(15, ' ') + "</i><br>"),
            page.end());
  // Byte 0xFF becomes a no-break space and counts as one of the state's five characters, so two
  // blanks follow BY and it.
  EXPECT_NE(std::find(page.begin(), page.end(), "<b>From:</b><i> M&#252;nchen, BY&#160;  </i><br>"), page.end());
  EXPECT_NE(std::find(page.begin(), page.end(), "<tt>Gr&#246;&#223;e 5, tr&#232;s bon &#233;tat, 20 ?</tt>"), page.end());
  EXPECT_NE(std::find(page.begin(), page.end(), "<tt>&#9484;&#9472;&#9488; &amp; &lt;&#163;&gt;</tt>"), page.end());
  const std::vector<std::string> morph = ReadLines(machine.pc.disk, "morph.htm");
  EXPECT_NE(std::find(morph.begin(), morph.end(), "key1array[arraycount] =\"gr\\u00F6\\u00DFe\""), morph.end());
  EXPECT_NE(std::find(morph.begin(), morph.end(), "key2array[arraycount] =\"tr\\u00E8s \\\"\\u00E9\\\"\""), morph.end());
  EXPECT_NE(std::find(morph.begin(), morph.end(), "adnamearray[arraycount] =\"\\u00C4ke \\u00D6stberg &lt;\\u00F6&gt;\""),
            morph.end());
  EXPECT_NE(std::find(morph.begin(), morph.end(), "categoryarray[arraycount] = \"GR\\u00D6\\u00DFE\""), morph.end());
}

// No byte below 32 on a page but the CR LF that ends each line.
void ExpectNoControlBytes(const std::filesystem::path& page) {
  const std::string bytes = ReadFileBytes(page);
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    // Skips the LF together with its CR. A CR or LF standing alone falls through to the next
    // branch and is reported.
    if (byte == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') {
      ++at;
    } else if (byte < 0x20) {
      ADD_FAILURE() << page.filename() << ": byte " << int(byte) << " at " << at;
      // One report per page is enough; going on could flood the output with failures from the same
      // cause.
      return;
    }
  }
}

TEST(ClassifiedPages, NamesAndTitleAreEscapedEverywhereAndNoControlByteReachesAPage) {
  using R = CustomerRecord;
  // Built by count, because a string made from the literal "\0" would end at the zero byte and be
  // empty.
  const std::string nul(1, '\0');
  TempDir dir;
  HeadlessPc machine(dir.Path());
  Values settings = AllPageSettings();
  settings.push_back({C::Title, "A&B <C> \"D\"" + nul + "E\x1b"});
  WriteConfig(machine.pc.disk, settings);
  // \204 is octal for 0x84, a with umlaut. An octal escape ends after three digits, whereas a hex
  // one would swallow the d and e that follow.
  WriteCategories(machine.pc.disk,
                  {{1, "Cars & Trucks"}, {2, "Fahrr\204der <Bikes>"}, {3, "Say \"Hi\""}, {4, "Nul" + nul + "Name"}});
  // These ads differ only in category and name and share one text file, so the name tells which
  // page an ad landed on.
  const auto ad = [](const std::string& category, const std::string& name) {
    return Ad({{R::Validated, "YES"}, {R::Category, category}, {R::AdName, name}, {R::AdFile, "AD1.TXT"}});
  };
  // clang-format off
  WriteCustomers(machine.pc.disk, {
      ad("CARS & TRUCKS", "Cars"), ad("fahrr\204der <bikes>", "Bikes"), ad("Say \"Hi\"", "Hi"),
      // The slot with a zero byte takes the ad that names it byte for byte, not one with a blank there.
      ad("NUL" + nul + "NAME", "Zero"), ad("Nul Name", "Blank"),
      // What a visitor typed as %00, %01, %1B and %09 in the fields and the text.
      Ad({{R::Validated, "YES"}, {R::Category, "Cars & Trucks"}, {R::AdName, "Ann" + nul + "Lee\x01"},
          {R::Email, "ann\x1b@example.com"}, {R::City, "Ro\tme"}, {R::Key1, "k" + nul + "ey"},
          {R::AdFile, "AD6.TXT"}}),
  });
  // clang-format on
  WriteTextFile(dir / "AD1.TXT", {"Text."});
  // \a is byte 7, so this text brings two control bytes, and each must come out as one blank:
  // "Bell and zero".
  WriteTextFile(dir / "AD6.TXT", {"Bell\aand" + nul + "zero"});

  MakeClassifiedPages(machine.pc);
  // This call makes inform.htm, so the checks below cover the input form along with the other
  // pages.
  MakeInputForm(machine.pc);
  // clang-format off
  const struct {
    // Each entry names a page and one complete line it must contain. Whole lines are compared, so
    // the padding counts: "Zero" needs 26 blanks to reach 30, and "Ann Lee " with its replaced
    // last byte needs 22.
    const char* page;
    std::string line;
  } expected[] = {
      {"1.htm", "<title>Cars &amp; Trucks</title>"},
      {"1.htm", "<center><h1>Cars &amp; Trucks</h1></center>"},
      {"1.htm", " <p><INPUT TYPE=\"hidden\" NAME=\"SUBSCRIBED\"VALUE=\"CARS &amp; TRUCKS\">"},
      {"2.htm", "<title>Fahrr&#228;der &lt;Bikes&gt;</title>"},
      {"2.htm", "<center><h1>Fahrr&#228;der &lt;Bikes&gt;</h1></center>"},
      {"2.htm", " <p><INPUT TYPE=\"hidden\" NAME=\"SUBSCRIBED\"VALUE=\"FAHRR&#228;DER &lt;BIKES&gt;\">"},
      {"3.htm", "<title>Say &quot;Hi&quot;</title>"},
      {"3.htm", " <p><INPUT TYPE=\"hidden\" NAME=\"SUBSCRIBED\"VALUE=\"SAY &quot;HI&quot;\">"},
      {"4.htm", "<title>Nul Name</title>"},
      {"4.htm", "<b>Name:</b><i> Zero" + std::string(26, ' ') + "</i><br>"},
      {"tolvera.htm", "<title>A&amp;B &lt;C&gt; &quot;D&quot; E </title>"},
      {"tolvera.htm", "<center><h1><u>A&amp;B &lt;C&gt; &quot;D&quot; E </u></h1></center>"},
      {"tolvera.htm", "<li><b><a href=\"1.htm\">CARS &amp; TRUCKS</a></b><br>"},
      {"tolvera.htm", "<li><b><a href=\"2.htm\">FAHRR&#228;DER &lt;BIKES&gt;</a></b><br>"},
      {"tolvera.htm", "<li><b><a href=\"3.htm\">SAY &quot;HI&quot;</a></b><br>"},
      {"tolvera.htm", "<li><b><a href=\"4.htm\">NUL NAME</a></b><br>"},
      {"inform.htm", "<title>A&amp;B &lt;C&gt; &quot;D&quot; E </title>"},
      {"inform.htm", "  <OPTION SELECTED> Cars &amp; Trucks"},
      {"inform.htm", "        <OPTION> Fahrr&#228;der &lt;Bikes&gt;"},
      {"inform.htm", "        <OPTION> Say &quot;Hi&quot;"},
      {"inform.htm", "        <OPTION> Nul Name"},
      {"morph.htm", "categoryarray[arraycount] = \"fahrr\\u00E4der &lt;bikes&gt;\""},
      {"morph.htm", "categoryarray[arraycount] = \"Say &quot;Hi&quot;\""},
      {"morph.htm", "categoryarray[arraycount] = \"NUL NAME\""},
      {"morph.htm", "adnamearray[arraycount] =\"Ann Lee \""},
      {"morph.htm", "key1array[arraycount] =\"k ey\""},
      {"1.htm", "<b>Name:</b><i> Ann Lee " + std::string(22, ' ') + "</i><br>"},
      {"1.htm", "<b>Email:</b><i> ann @example.com" + std::string(14, ' ') + "</i><br>"},
      {"1.htm", "<b>From:</b><i> Ro me,      </i><br>"},
      {"1.htm", "<tt>Bell and zero</tt>"},
      {"find.htm", "Name: Ann Lee " + std::string(22, ' ') + "<br>"},
      {"find.htm", "k ey" + std::string(11, ' ') + std::string(32, ' ') + "<br>"},
  };
  // clang-format on
  for (const auto& test : expected) {
    // Category names in capitals change only the plain letters: FAHRR&#228;DER keeps the small
    // umlaut. In morph.htm a category keeps the spelling of the ad, not that of the category list.
    const std::vector<std::string> lines = ReadLines(machine.pc.disk, test.page);
    EXPECT_NE(std::find(lines.begin(), lines.end(), test.line), lines.end()) << test.page << ": " << test.line;
  }
  const std::vector<std::string> zeroPage = ReadLines(machine.pc.disk, "4.htm");
  // The zero byte prints as a blank, so the page title reads "Nul Name"; still, only the ad named
  // Zero may appear here, not the one filed under a real blank.
  EXPECT_EQ(std::count_if(zeroPage.begin(), zeroPage.end(),
                          [](const std::string& line) { return line.starts_with("<b>Name:</b>"); }),
            1);
  for (const std::string& page : golden::FilesEndingIn(dir.Path(), ".htm")) ExpectNoControlBytes(dir / page);
  html5::ExpectCleanPages(dir.Path());
}

// The parser check itself: a page that nests tags wrongly is reported.
TEST(ClassifiedPages, TheHtml5CheckReportsMisnestedAndUnclosedTags) {
  TempDir dir;
  WriteFileBytes(dir / "bad.htm", "<html><body><b><i>text</b></i><center>open\r\n");
  // The count is asserted first because the checks below index three entries.
  const std::vector<std::string> faults = html5::Faults({dir / "bad.htm"});
  // The two misnested end tags and the center left open; the missing doctype is allowed.
  ASSERT_EQ(faults.size(), 3u) << ::testing::PrintToString(faults);
  // The parser's error name is looked for inside the message, so the rest of its wording does not
  // matter.
  EXPECT_NE(faults[0].find("adoption-agency"), std::string::npos);
  EXPECT_NE(faults[1].find("adoption-agency"), std::string::npos);
  EXPECT_NE(faults[2].find("expected-closing-tag-but-got-eof"), std::string::npos);
}

}  // namespace
