/*
 * Runs MakeInputForm on a headless PC in a temporary directory and checks the inform.htm it leaves
 * there. The inputs have to be on the disk before the call: WriteFormInputs puts settings,
 * categories and operator files in place, and WriteForm joins that, the run and the reading of the
 * page into one step. Whole pages are compared with golden files, while combinations of switches
 * are compared with lines picked by number from the page that has everything on. Other tests cover
 * a failed read, the blanks around a price and characters above 0x7F.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/line_file.h"
#include "pc/dos_error.h"
#include "pc/headless.h"
#include "support/golden_files.h"
#include "support/html5_check.h"
#include "support/test_support.h"
#include "web/make_input_form.h"
#include "web/page_fixture.h"

namespace {

using namespace page_fixture;
using C = ConfigRecord;

// The values every form case shares; the cases differ only in switches and files.
Values FormValues(const Values& switches) {
  // The leading blank of " 10" matters: the heading over the text area shows it, while the rows
  // attribute below must come out as plain 10.
  Values values = {{C::Price, "25"}, {C::AdRows, " 10"}, {C::AdColumns, "60"}, {C::AutoRows, "5"},
                   {C::AutoColumns, " 40"}, {C::Title, "TOLVERA CLASSIFIEDS"},
                   {C::EmailAddress, "ADS@TOLVERA.EXAMPLE"}, {C::GifFile, "LOGO.GIF"},
                   {C::DisplayFile, "DISPLAY.TXT"}, {C::DisclaimerFile, "DISCLAIM.TXT"}};
  // The switches go last because a later value for the same field wins. The PC character test
  // relies on this to put its own Title in place of the shared one.
  values.insert(values.end(), switches.begin(), switches.end());
  return values;
}

// With the three operator files this set-up brings out all the numbered lines but 39, so the other
// cases can be cut from its page.
const Values kEverythingOn = {
    {C::FreeOrCommercial, "C"}, {C::RequireAddress, "Y"}, {C::RequirePhone, "Y"}, {C::Graphics, "Y"},
    {C::AutoResponder, "Y"}, {C::AcceptChecks, "Y"}, {C::AcceptMoneyOrders, "Y"}, {C::AcceptCash, "Y"},
    {C::AcceptAmex, "Y"}, {C::AcceptVisa, "Y"}, {C::AcceptOnlineChecks, "Y"}};

// Slot 1 blank (still offered), slots 3 and 5 offered, "X" in slot 6 not.
constexpr std::size_t kOfferedAfterFirst = 2;

// Filled by position in the cases: {true, false, false} is a picture without the two texts, and {}
// leaves all three present.
struct OperatorFiles {
  bool gif = true, display = true, disclaimer = true;
};

// The settings, the categories and the operator's files of a form case.
void WriteFormInputs(const TempDir& dir, Disk& disk, const Values& switches, OperatorFiles files = {}) {
  // The settings name all three operator files whatever the flags say, so a false flag means a
  // file that is named but missing.
  WriteConfig(disk, FormValues(switches));
  // Slot 1 is left out and so blank, yet it is offered first; BOATS and TV follow, which makes the
  // two further options of kOfferedAfterFirst.
  WriteCategories(disk, {{3, "BOATS"}, {5, "TV"}, {6, "X"}});
  if (files.gif) WriteFileBytes(dir / "logo.gif", "GIF89a");
  if (files.display) WriteTextFile(dir / "display.txt", {"Ads run for 30 days & are <i>free</i>."});
  if (files.disclaimer) WriteTextFile(dir / "disclaim.txt", {"No warranty."});
}

// Each call has its own directory, so no case sees the page of another. The lines are read into
// the result while the directory still exists, and the machine, declared after it, is destroyed
// before it.
std::vector<std::string> WriteForm(const Values& switches, OperatorFiles files = {}) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteFormInputs(dir, machine.pc.disk, switches, files);
  MakeInputForm(machine.pc);
  html5::ExpectCleanPages(dir.Path());
  return ReadLines(machine.pc.disk, "inform.htm");
}

// The lines of the page with every line, by their numbers in the form's
// table (1 to 89; 39, the free-service line, is never on it). Line 2,
// "<head>", comes with the viewport and stylesheet lines after it.
std::map<int, std::vector<std::string>> LinesByNumber(const std::vector<std::string>& everything) {
  // Walks the page once and hands its lines out in order. The 88 numbers take one line each,
  // except that 2 takes three and 61 takes two, so the full page must have 91 lines.
  std::map<int, std::vector<std::string>> lines;
  std::size_t next = 0;
  for (int number = 1; number <= 89; ++number) {
    if (number == 39) continue;
    const std::size_t count = number == 61 ? kOfferedAfterFirst : number == 2 ? 3 : 1;
    for (std::size_t i = 0; i < count && next < everything.size(); ++i) lines[number].push_back(everything[next++]);
  }
  // A page with lines too many fails here. One with too few leaves its last numbers without lines,
  // and at() throws where they are looked up.
  EXPECT_EQ(next, everything.size());
  return lines;
}

// Both ends are included: Range(8, 11) gives 8, 9, 10 and 11.
std::set<int> Range(int from, int to) {
  std::set<int> numbers;
  for (int n = from; n <= to; ++n) numbers.insert(n);
  return numbers;
}

// The union is a sorted set, so parts may be named in any order and may overlap; walking it gives
// the numbers in page order.
std::set<int> Join(std::initializer_list<std::set<int>> parts) {
  std::set<int> all;
  for (const auto& part : parts) all.insert(part.begin(), part.end());
  return all;
}

TEST(InputForm, EverythingOnGivesTheGoldenPageWrittenAfresh) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteFormInputs(dir, machine.pc.disk, kEverythingOn);
  // An earlier page of 20,000 z's is already there. Appending to it, or writing over only its
  // start, would leave z's that the golden page does not have.
  WriteFileBytes(dir / "inform.htm", std::string(20000, 'z') + "\r\n");
  // The screen is cleared in the colours in use; only the message is white on black.
  machine.pc.screen.SetColors(Colour::kBlue, Colour::kRed);
  // Row 11 lies just above the message row, so this text is gone afterwards only if the whole
  // screen was cleared and not just the row of the message.
  machine.pc.screen.Move(11, 1);
  machine.pc.screen.Write("left over");
  machine.Type("x");  // a key does not cut the wait short
  const DateTime before = machine.pc.clock->Now();

  MakeInputForm(machine.pc);
  golden::ExpectFileMatches(dir / "inform.htm", "web/inform_everything.htm");
  html5::ExpectCleanPages(dir.Path());
  EXPECT_EQ(RowText(machine.pc.screen, 12, 18, 61), "Creating Advertising Input Form (INFORM.HTM)");
  EXPECT_EQ(machine.pc.screen.Get(12, 18).attr, 0x0F);
  EXPECT_EQ(RowText(machine.pc.screen, 11), std::string(80, ' '));
  // Background in the high four bits, foreground in the low ones: red 4 and blue 1 give 0x41, as
  // white 15 on black 0 gives 0x0F for the message.
  EXPECT_EQ(machine.pc.screen.Get(11, 1).attr, 0x41);
  // Subtracting seconds since midnight works only within one day; the log entry below puts the run
  // shortly after ten in the morning.
  EXPECT_GE(SecondsSinceMidnight(machine.pc.clock->Now()) - SecondsSinceMidnight(before), 2.0);
  EXPECT_EQ(machine.keyboard.Pending(), 1u);
  EXPECT_EQ(ReadFileBytes(dir / "tolvera.log"), "2026-12-22 10:00:02 input form: inform.htm written\n");

  const std::vector<std::string> lines = ReadLines(machine.pc.disk, "inform.htm");
  // The same setting is used in two ways. The heading takes " 10" with its blank, hence two blanks
  // after the equals sign; the TEXTAREA takes it trimmed.
  EXPECT_EQ(LinesByNumber(lines)[68].at(0),
            "<p><B>Please Enter your Advertisement Below (rows =  10columns = 60 )</B>");
  EXPECT_EQ(LinesByNumber(lines)[69].at(0), "<p><TEXTAREA name=\"ADVERTISEMENT\"rows=10 cols=60></TEXTAREA><p>");
}

TEST(InputForm, AFreeServiceWithEverythingOffHasOnlyTheFixedLines) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  // The free-service line is not on the commercial page, so this case needs a golden page of its
  // own. The operator files are named in the settings but not written, which keeps their lines out
  // too.
  Values off = {{C::FreeOrCommercial, "F"}};
  for (const Field flag : {C::RequireAddress, C::RequirePhone, C::Graphics, C::AutoResponder, C::AcceptChecks,
                           C::AcceptMoneyOrders, C::AcceptCash, C::AcceptAmex, C::AcceptVisa,
                           C::AcceptOnlineChecks}) {
    off.push_back({flag, "N"});
  }
  WriteConfig(machine.pc.disk, FormValues(off));
  WriteCategories(machine.pc.disk, {{3, "BOATS"}, {5, "TV"}, {6, "X"}});
  MakeInputForm(machine.pc);
  golden::ExpectFileMatches(dir / "inform.htm", "web/inform_free.htm");
  html5::ExpectCleanPages(dir.Path());
}

TEST(InputForm, WithoutSettingsOrCategoriesBothFilesAreCreatedEmptyAndTheFormIsBare) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  // Neither config.dat nor class.dat exists yet. The run must get by without them and leave both
  // at zero bytes, with no blank record written.
  MakeInputForm(machine.pc);
  golden::ExpectFileMatches(dir / "inform.htm", "web/inform_blank.htm");
  html5::ExpectCleanPages(dir.Path());
  EXPECT_EQ(ReadFileBytes(dir / "config.dat"), "");
  EXPECT_EQ(ReadFileBytes(dir / "class.dat"), "");
}

TEST(InputForm, SwitchesAndOperatorFilesChooseTheLines) {
  const auto everything = LinesByNumber(WriteForm(kEverythingOn));
  // These 46 numbers appear whatever the switches say. As 2 stands for three lines and 61 for two,
  // they make 49 lines of the page.
  const std::set<int> fixed = Join({Range(1, 7), Range(12, 20), Range(24, 29), {38}, Range(57, 70), Range(81, 89)});
  const std::set<int> commercial = Join({Range(40, 42), Range(49, 50)});
  struct Case {
    const char* name;
    Values switches;
    OperatorFiles files;
    std::set<int> expected;
  };
  // The cases together use all the numbers from 1 to 89 except 39. Visa only takes the 46 fixed
  // numbers, 5 commercial ones, 47 and 51 to 53: 55 numbers, 58 lines. Either card brings 51 to
  // 53. Payment lines need an upper-case C, even with their switch on, while the address, phone,
  // graphics and auto-responder lines do not. A lower-case y counts as yes.
  const Case cases[] = {
      {"Visa only", {{C::FreeOrCommercial, "C"}, {C::AcceptVisa, "Y"}}, {false, false, false},
       Join({fixed, commercial, {47}, Range(51, 53)})},
      {"American Express only", {{C::FreeOrCommercial, "C"}, {C::AcceptAmex, "y"}}, {false, false, false},
       Join({fixed, commercial, {46}, Range(51, 53)})},
      {"online checks only", {{C::FreeOrCommercial, "C"}, {C::AcceptOnlineChecks, "Y"}}, {false, false, false},
       Join({fixed, commercial, {48}, Range(54, 56)})},
      {"checks, money orders and cash", {{C::FreeOrCommercial, "C"}, {C::AcceptChecks, "Y"},
       {C::AcceptMoneyOrders, "Y"}, {C::AcceptCash, "Y"}}, {false, false, false},
       Join({fixed, commercial, Range(43, 45)})},
      {"neither free nor commercial", {{C::FreeOrCommercial, "X"}, {C::AcceptVisa, "Y"}, {C::RequireAddress, "Y"},
       {C::RequirePhone, "Y"}, {C::Graphics, "Y"}, {C::AutoResponder, "Y"}}, {false, false, false},
       Join({fixed, Range(30, 37), Range(71, 75)})},
      {"a lower-case c is not commercial", {{C::FreeOrCommercial, "c"}, {C::AcceptVisa, "Y"}}, {false, false, false},
       fixed},
      {"a lower-case f is not free", {{C::FreeOrCommercial, "f"}}, {false, false, false}, fixed},
      {"a blank is neither", {{C::FreeOrCommercial, " "}, {C::AcceptCash, "Y"}}, {false, false, false}, fixed},
      {"the operator's files", {{C::FreeOrCommercial, "C"}}, {}, Join({fixed, commercial, Range(8, 11),
       Range(21, 23), Range(76, 80)})},
      {"a picture file only", {{C::FreeOrCommercial, "C"}}, {true, false, false},
       Join({fixed, commercial, Range(8, 11)})},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<std::string> expected;
    // The set yields ascending numbers, so the expected lines come together in the order of the
    // page.
    for (const int number : test.expected) {
      expected.insert(expected.end(), everything.at(number).begin(), everything.at(number).end());
    }
    EXPECT_EQ(WriteForm(test.switches, test.files), expected);
  }
}

// The unreadable file stands in for a disk failure at the moment it is read:
// the failure is shown, and the earlier page stays.
TEST(InputForm, AFailureLeavesTheEarlierPageAsItWasAndIsShown) {
  for (const char* unreadable : {"config.dat", "class.dat"}) {
    SCOPED_TRACE(unreadable);
    TempDir dir;
    HeadlessPc machine(dir.Path());
    WriteFormInputs(dir, machine.pc.disk, kEverythingOn);
    WriteFileBytes(dir / "inform.htm", "earlier page\r\n");
    // A directory under the file's name still exists but cannot be read as a file, which makes the
    // read fail instead of counting as a missing file.
    std::filesystem::remove(dir / unreadable);
    std::filesystem::create_directory(dir / unreadable);
    // Queued before the call because the failure message waits for a key, and nobody could press
    // one while MakeInputForm runs.
    machine.Type("\r");

    MakeInputForm(machine.pc);
    const std::string screen = ScreenText(machine.pc.screen);
    EXPECT_NE(screen.find("The pages could not be written:"), std::string::npos) << screen;
    EXPECT_NE(screen.find(std::string(": ") + unreadable), std::string::npos) << screen;
    EXPECT_EQ(ReadFileBytes(dir / "inform.htm"), "earlier page\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / ".tolvera-new"));
  }
}

TEST(InputForm, APriceIsShownAsStoredWithItsBlanks) {
  const std::vector<std::string> lines = WriteForm({{C::FreeOrCommercial, "C"}}, {false, false, false});
  // Compared with its blanks: the price given as "25" is followed by two of them before the
  // closing tag, so trimming it would fail here.
  EXPECT_NE(std::find(lines.begin(), lines.end(), " <p><center>* Classified Ads are <b>$ 25  </b> Per ad. *"),
            lines.end());
}

TEST(InputForm, PcCharactersAreWrittenAsTheirUnicodeCharactersInPlainAscii) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteConfig(machine.pc.disk, FormValues({{C::FreeOrCommercial, "F"}, {C::Title, "CAF\x90 M\x9A" "NCHEN"}}));
  // The literal is split because a hex escape takes in all hex digits after it; without the split
  // the letter e would become part of \xE1.
  WriteCategories(machine.pc.disk, {{1, "Gr\x94\xE1" "e"}, {2, "Tr\x8As"}});
  WriteTextFile(dir / "display.txt", {"\xC9\xCD\xBB 20 ?"});
  WriteTextFile(dir / "disclaim.txt", {"\xAB \x9D"});
  MakeInputForm(machine.pc);

  const std::string bytes = ReadFileBytes(dir / "inform.htm");
  // The cast is needed where char is signed: a byte such as 0x90 would be negative there and pass
  // as less than 0x80.
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }));
  const std::vector<std::string> lines = ReadLines(machine.pc.disk, "inform.htm");
  // One line for each place operator text comes in: title, display file, first category, later
  // category and disclaimer. The "?" of the display line must stay, as it is a real question mark
  // and not a failed conversion.
  for (const char* line : {"<title>CAF&#201; M&#220;NCHEN</title>", "&#9556;&#9552;&#9559; 20 ?",
                           "  <OPTION SELECTED> Gr&#246;&#223;e", "        <OPTION> Tr&#232;s", "&#189; &#165;<br>"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
}

}  // namespace
