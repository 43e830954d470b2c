/*
 * Checks how the text of a settings file becomes values and a list of problems. ParseSiteSettings
 * is given the text itself, while ReadSiteSettings finds the file through a Disk over a TempDir. A
 * line that is not taken leaves the settings as they were and adds a problem with its number, so
 * values and problems are compared together. The helpers bring expected and actual problems to the
 * same "number: what" form.
 */
#include "data/site_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

struct Expected {
  std::string siteDirectory;
  std::string formReceiver;
  // Rows whose text sets no limit that is taken expect the default of 20.
  int senderLimit;
  // "line number: what is wrong" for each line not taken.
  std::vector<std::string> problems;
};

const std::string kNoNumber = "bad value: not a whole number from 1 to 100000";
const std::string kNoAddress = "bad value: not an http:// or https:// address, nor a path starting with /";

// Lines 1 to `count`, each with the same problem.
std::vector<std::string> NotTaken(int count, const std::string& what) {
  std::vector<std::string> lines;
  // NotTaken(2, "x") gives "1: x" and "2: x", which fits texts whose refused lines come first.
  for (int line = 1; line <= count; ++line) lines.push_back(std::to_string(line) + ": " + what);
  return lines;
}

std::vector<std::string> Problems(const SiteSettingsFile& file) {
  std::vector<std::string> lines;
  // The line's own text is left out here; a test below compares it.
  for (const SettingsProblem& p : file.problems) lines.push_back(std::to_string(p.lineNumber) + ": " + p.what);
  return lines;
}

TEST(SiteSettings, EachLineIsTakenOrNamedWithWhatIsWrong) {
  const struct {
    std::string text;
    Expected expected;
  } cases[] = {
      {"", {"", "", 20, {}}},
      {"# nothing set\n\n   \n\t# indented comment\n", {"", "", 20, {}}},
      {"site-directory = www\n", {"www", "", 20, {}}},
      {"site-directory=../public html\r\n", {"../public html", "", 20, {}}},
      {"  site-directory\t=\t/srv/www/ads  \n", {"/srv/www/ads", "", 20, {}}},
      {"form-receiver = https://ads.example.org/cgi-bin/receive?x=1&y=2\n",
       {"", "https://ads.example.org/cgi-bin/receive?x=1&y=2", 20, {}}},
      {"form-receiver = http://localhost:8080/receive", {"", "http://localhost:8080/receive", 20, {}}},
      {"form-receiver = /cgi-bin/tolvera-receive\n", {"", "/cgi-bin/tolvera-receive", 20, {}}},
      {"sender-limit = 5\n", {"", "", 5, {}}},
      {"sender-limit = 100000\n", {"", "", 100000, {}}},
      {"site-directory = a=b\n", {"a=b", "", 20, {}}},  // the first "=" divides
      // Lines not understood.
      {"site-directory www\n", {"", "", 20, {"1: no \"=\" between a name and its value"}}},
      {"\n = www\n", {"", "", 20, {"2: no name before \"=\""}}},
      {"site-dir = www\nsite-directory = pages\n", {"pages", "", 20, {"1: unknown name \"site-dir\""}}},
      {"Site-Directory = www\n", {"", "", 20, {"1: unknown name \"Site-Directory\""}}},
      {"site-directory =\n", {"", "", 20, {"1: no value after \"=\""}}},
      {"site-directory = one\n# two\nsite-directory = two\n",
       {"one", "", 20, {"3: \"site-directory\" is set already on line 1"}}},
      {"site-directory = a\x01z\n", {"", "", 20, {"1: bad value: the directory holds a control character"}}},
      {"sender-limit = 0\nsender-limit = -3\nsender-limit = 2x\nsender-limit = +4\nsender-limit = 100001\n"
       "sender-limit = 99999999999999999999\nsender-limit = 7\n",
       {"", "", 7, NotTaken(6, kNoNumber)}},
      {"form-receiver = mailto:op@example.org\nform-receiver = javascript:alert(1)\nform-receiver = https://\n"
       "form-receiver = //cdn.example.org/r\nform-receiver = https://a b/\nform-receiver = http://x/\xe9\n",
       {"", "", 20, NotTaken(6, kNoAddress)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SiteSettingsFile file = ParseSiteSettings(c.text);
    EXPECT_EQ(file.settings.siteDirectory, c.expected.siteDirectory);
    EXPECT_EQ(file.settings.formReceiver, c.expected.formReceiver);
    EXPECT_EQ(file.settings.senderLimit, c.expected.senderLimit);
    EXPECT_EQ(Problems(file), c.expected.problems);
  }
}

TEST(SiteSettings, AProblemKeepsTheLineAsWrittenWithoutItsLineEnd) {
  const SiteSettingsFile file = ParseSiteSettings("# settings\r\n  colour = blue \r\n");
  ASSERT_EQ(file.problems.size(), 1u);
  EXPECT_EQ(file.problems[0].lineNumber, 2);
  // The CR LF is dropped, but the blanks at both ends stay, though they are trimmed from names and
  // values.
  EXPECT_EQ(file.problems[0].line, "  colour = blue ");
}

TEST(SiteSettings, TheFileIsReadFromTheDataDirectoryAndAMissingOneGivesTheDefaults) {
  TempDir dir;
  Disk disk(dir.Path());
  const SiteSettingsFile none = ReadSiteSettings(disk);
  EXPECT_EQ(none.settings.siteDirectory, "");
  EXPECT_EQ(none.settings.senderLimit, 20);
  EXPECT_TRUE(none.problems.empty());

  WriteFileBytes(dir / kSiteSettingsFile, "site-directory = www\nsender-limit = 3");
  // The same Disk found no file before, so the directory has to be looked at again. The last line
  // is taken although no line end follows it.
  const SiteSettingsFile read = ReadSiteSettings(disk);
  EXPECT_EQ(read.settings.siteDirectory, "www");
  EXPECT_EQ(read.settings.senderLimit, 3);
  EXPECT_TRUE(read.problems.empty());
}

}  // namespace
