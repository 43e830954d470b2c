/*
 * Checks where the pages go when tolvera.conf names a site directory. The tests build a data
 * directory, run MakeClassifiedPages, MakeInputForm or both, and look at the files on either side.
 * FilesBelow turns a directory into a map of relative names and bytes, so a snapshot taken before
 * a run can be compared with one taken after it. The cases cover where the directory may lie,
 * which ones are refused, what is cleared from it and which picture is copied into it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "data/text_rules.h"
#include "pc/headless.h"
#include "support/golden_files.h"
#include "support/screen_checks.h"
#include "support/test_support.h"
#include "web/make_classified_pages.h"
#include "web/make_input_form.h"
#include "web/page_fixture.h"
#include "web/stylesheet.h"

namespace fs = std::filesystem;

namespace {

using namespace page_fixture;
using C = ConfigRecord;
using Files = std::map<std::string, std::string>;  // path below the directory: bytes

// Every file below `directory` but those below `leaveOut` and the activity
// log, which the operations append to in the data directory.
Files FilesBelow(const fs::path& directory, const fs::path& leaveOut = {}) {
  // Names are kept relative to the directory, so 1.htm has the same key in the reference and in
  // the site. Only regular files count; an empty directory leaves no trace in the map.
  Files files;
  // A plain iterator loop, because skipping a subdirectory needs the iterator itself.
  for (auto entry = fs::recursive_directory_iterator(directory); entry != fs::recursive_directory_iterator(); ++entry) {
    // The paths are compared as written, so leaveOut must be built from the same directory path
    // that is being walked.
    if (!leaveOut.empty() && entry->path() == leaveOut) {
      entry.disable_recursion_pending();
      continue;
    }
    if (entry->is_regular_file() && entry->path().filename() != "tolvera.log")
      files[entry->path().lexically_relative(directory).string()] = ReadFileBytes(entry->path());
  }
  return files;
}

void MakeBoth(Pc& pc) {
  MakeClassifiedPages(pc);
  MakeInputForm(pc);
}

TEST(SiteDirectory, BothOperationsWriteTheirPagesAndThePictureThereAndNothingInTheDataDirectory) {
  // The pages as the data directory gets them without a site directory.
  TempDir reference;
  // Without settings WriteFullSite writes no tolvera.conf, so this run puts its pages beside the
  // data. Whatever was not there before the run is what the site should hold.
  Files expected;
  {
    HeadlessPc machine(reference.Path());
    WriteFullSite(reference.Path(), machine.pc.disk);
    const Files before = FilesBelow(reference.Path());
    MakeBoth(machine.pc);
    for (const auto& [name, bytes] : FilesBelow(reference.Path())) {
      if (!before.contains(name)) expected[name] = bytes;
    }
  }
  ASSERT_EQ(expected.size(), 8u);  // six pages of Make HTML, the input form, the stylesheet
  // Added by hand: the picture was in the data directory before the reference run, so it is not
  // among the new files, but a separate site needs its copy.
  expected["logo.gif"] = "GIF89a";

  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteFullSite(dir.Path(), machine.pc.disk, "site-directory = public/ads\n");
  // Taken after the inputs are written and before the run, so any data file changed, added or
  // removed by the operations shows up.
  const Files data = FilesBelow(dir.Path());
  MakeBoth(machine.pc);
  EXPECT_EQ(FilesBelow(dir / "public/ads"), expected);
  EXPECT_EQ(FilesBelow(dir.Path(), dir / "public"), data);
  // A second run gives the same site.
  MakeBoth(machine.pc);
  EXPECT_EQ(FilesBelow(dir / "public/ads"), expected);
  EXPECT_EQ(FilesBelow(dir.Path(), dir / "public"), data);
}

TEST(SiteDirectory, IsFoundFromTheDataDirectoryOrStandsAloneAndIsMadeWhenMissing) {
  TempDir root;
  const fs::path data = root / "data";
  fs::create_directory(data);
  // Relative values start from the data directory, and missing parents are made too, as for a/b/c.
  // The last three values all mean the data directory itself, "www/.." even though no www exists
  // there.
  const struct {
    std::string value;
    fs::path site;
  } cases[] = {
      {"www", data / "www"},
      {"a/b/c/", data / "a/b/c"},
      {"../public", root / "public"},
      {(root / "abs" / "site").string(), root / "abs/site"},
      {".", data},
      {"./", data},
      {"www/..", data},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Starts the data directory again from nothing, so that pages from an earlier case cannot
    // satisfy or upset the checks.
    fs::remove_all(data);
    fs::create_directory(data);
    HeadlessPc machine(data);
    WriteConfig(machine.pc.disk, AllPageSettings());
    WriteCategories(machine.pc.disk, {{1, "BOATS"}});
    WriteFileBytes(data / "tolvera.conf", "site-directory = " + c.value + "\n");
    MakeClassifiedPages(machine.pc);
    EXPECT_TRUE(fs::exists(c.site / "tolvera.htm"));
    // The index may be in the data directory only when that is the site, which catches pages
    // written to both places.
    EXPECT_EQ(fs::exists(data / "tolvera.htm"), c.site == data);
    EXPECT_FALSE(fs::exists(c.site / ".tolvera-new"));
  }
}

TEST(SiteDirectory, OneThatWouldPublishTheDataOrCannotBeMadeIsRefusedAndNothingIsWritten) {
  // A site may neither contain the data directory nor contain or be the mail directory. The mail
  // path is given in upper case while the directory is in lower case, so the match must ignore
  // case. customer.dat exists as a file, so it can be neither the site nor a parent of it.
  const struct {
    std::string value;
    std::string pegasusPath;
    std::string problem;
  } cases[] = {
      {"..", "", "The site directory holds the data directory:"},
      {"/", "", "The site directory holds the data directory:"},
      {"www", "WWW/PMAIL", "The site directory holds the mail directory:"},
      {"www/pmail", "WWW/PMAIL", "The site directory holds the mail directory:"},
      {"customer.dat", "", "The site directory is a file, not a directory:"},
      {"customer.dat/www", "", "The site directory could not be made (Path not found):"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    TempDir dir;
    HeadlessPc machine(dir.Path());
    WriteFullSite(dir.Path(), machine.pc.disk, "site-directory = " + c.value + "\n");
    // Writes the settings again over those of WriteFullSite, now with the mail path of the case.
    WriteConfig(machine.pc.disk, [&] {
      Values values = AllPageSettings();
      values.push_back({C::PegasusPath, c.pegasusPath});
      return values;
    }());
    fs::create_directories(dir / "www/pmail");
    // An earlier index that must survive: a refusal leaves the old page as it was, byte for byte.
    WriteFileBytes(dir / "tolvera.htm", "earlier page");
    const Files before = FilesBelow(dir.Path());
    for (const auto operation : {MakeClassifiedPages, MakeInputForm}) {
      // One key for each operation. That it is gone afterwards shows that the message was put up
      // and waited for it.
      machine.Type("\r");
      operation(machine.pc);
      EXPECT_TRUE(machine.keyboard.Empty());
      EXPECT_EQ(RowText(machine.pc.screen, 10, 6, 74).find(c.problem) != std::string::npos, true)
          << RowText(machine.pc.screen, 10);
      EXPECT_EQ(FilesBelow(dir.Path()), before);
    }
  }
}

TEST(SiteDirectory, TheWindowOfADirectoryThatCannotBeMade) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteFullSite(dir.Path(), machine.pc.disk, "site-directory = customer.dat/www\n");
  machine.Type("\r");
  MakeClassifiedPages(machine.pc);
  // The path's start is the temporary directory, which differs from run to run.
  const std::string path = (dir / "customer.dat/www").string();
  // Only the end of a long path is shown, at most 67 characters: a path of 80 loses its first 13.
  EXPECT_EQ(Trim(RowText(machine.pc.screen, 11, 6, 74)), path.substr(path.size() > 67 ? path.size() - 67 : 0));
  // The path is masked on a copy with "~", keeping each cell's colours, so that the golden screen
  // fits any temporary directory and still checks the attributes.
  TextScreen shown = machine.pc.screen;
  for (int column = 6; column <= 74; ++column) shown.Put(11, column, {'~', shown.Get(11, column).attr});
  ExpectGoldenScreen(shown, "site_directory_fault");
}

TEST(SiteDirectory, StalePagesGoFromTheSiteOnlyAndWhatACutRunLeftIsCleared) {
  TempDir dir;
  HeadlessPc machine(dir.Path());
  WriteFullSite(dir.Path(), machine.pc.disk, "site-directory = www\n");
  Values settings = AllPageSettings();
  // Comes after the "Y" of AllPageSettings and wins over it, so find.htm is no longer wanted.
  settings.push_back({C::MakeFind, "N"});
  WriteConfig(machine.pc.disk, settings);
  fs::create_directories(dir / "www/.tolvera-new");
  // The same two page names are put in the site and in the data directory, to show that only the
  // site is cleared. robots.txt is not a page of the program and must stay.
  for (const char* page : {"www/30.htm", "www/find.htm", "www/robots.txt", "www/.tolvera-new/1.htm",
                           "www/.tolvera-new/tolvera.htm", "30.htm", "find.htm"}) {
    WriteFileBytes(dir / page, "earlier");
  }
  MakeClassifiedPages(machine.pc);
  EXPECT_FALSE(fs::exists(dir / "www/30.htm"));
  EXPECT_FALSE(fs::exists(dir / "www/find.htm"));
  EXPECT_FALSE(fs::exists(dir / "www/.tolvera-new"));
  EXPECT_EQ(ReadFileBytes(dir / "www/robots.txt"), "earlier");
  // The data directory's own files are not the site's.
  EXPECT_EQ(ReadFileBytes(dir / "30.htm"), "earlier");
  EXPECT_EQ(ReadFileBytes(dir / "find.htm"), "earlier");
  // No 5.htm, because the only pet ad still names the category PETS, and no inform.htm, because
  // MakeInputForm was not run.
  EXPECT_EQ(golden::FilesEndingIn(dir / "www", ".htm"),
            (std::set<std::string>{"1.htm", "2.htm", "3.htm", "morph.htm", "tolvera.htm"}));
}

TEST(SiteDirectory, OnlyAPictureOfTheDataDirectoryIsCopiedUnderTheNameThePagesGiveIt) {
  // The picture is found whatever its case and copied under a lower-case name, without the leading
  // blank. Data and settings files, names that lead out of the data directory or into a
  // subdirectory, and names starting with a dot are not copied.
  const struct {
    std::string gifFile;
    std::string file;    // in the data directory
    std::string copied;  // into the site; empty for none
  } cases[] = {
      {"LOGO.GIF", "logo.gif", "logo.gif"},
      {"Logo.Png", "LOGO.PNG", "logo.png"},
      {" PIC.JPG", "pic.jpg", "pic.jpg"},
      {"MISSING.GIF", "", ""},
      {"CUSTOMER.DAT", "customer.dat", ""},
      {"TOLVERA.CONF", "tolvera.conf", ""},
      {"../OUT.GIF", "", ""},
      {"SUB/IN.GIF", "sub/in.gif", ""},
      {".HIDE.GIF", ".hide.gif", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gifFile);
    TempDir root;
    const fs::path data = root / "data";
    fs::create_directories(data / "sub");
    // Really exists, so "../OUT.GIF" stays out of the site because of its path and not because the
    // file is missing.
    WriteFileBytes(root / "out.gif", "outside");
    HeadlessPc machine(data);
    WriteConfig(machine.pc.disk, {{C::GifFile, c.gifFile}});
    WriteFileBytes(data / "tolvera.conf", "site-directory = www\n");
    // The check for an existing file keeps the tolvera.conf case from overwriting the
    // site-directory setting just written.
    if (!c.file.empty() && !fs::exists(data / c.file)) WriteFileBytes(data / c.file, "picture " + c.file);
    MakeInputForm(machine.pc);
    // The form's bytes are taken from the result itself, so this only asks that the form is there;
    // the map comparison then rules out further files.
    Files expected = {{"inform.htm", ReadFileBytes(data / "www/inform.htm")},
                      {"tolvera.css", std::string(DefaultStylesheet())}};
    if (!c.copied.empty()) expected[c.copied] = ReadFileBytes(data / c.file);
    EXPECT_EQ(FilesBelow(data / "www"), expected);
  }
}

}  // namespace
