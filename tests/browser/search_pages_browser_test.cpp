#include <gtest/gtest.h>

#include "browser/browser_driver.h"
#include "pc/headless.h"
#include "support/html5_check.h"
#include "support/test_support.h"
#include "web/make_classified_pages.h"
#include "web/page_fixture.h"

namespace {

using browser::Drive;
using browser::Fact;
using browser::FactsOf;

// The pages of the fixture database with both search pages on.
struct PublishedPages {
  TempDir dir;
  HeadlessPc machine{dir.Path()};
  // Without ads only the settings and one category are written, which gives search pages that have
  // no entries.
  explicit PublishedPages(bool withAds = true) {
    page_fixture::WriteConfig(machine.pc.disk, page_fixture::AllPageSettings());
    if (withAds) {
      page_fixture::WriteAdDatabase(dir.Path(), machine.pc.disk);
    } else {
      page_fixture::WriteCategories(machine.pc.disk, {{1, "BOATS"}});
    }
    MakeClassifiedPages(machine.pc);
  }
  std::string Page(const std::string& name) const { return (dir / name).string(); }
};

// A row of the result table: category, date, name, link, and the number of
// elements inside the first three cells (text only, so 0).
Fact Row(const std::string& category, const std::string& date, const std::string& name, const std::string& link) {
  // The script writes a blank after the date, so the expected cell needs one too. The closing 0
  // shows that markup characters in a name stayed text.
  return {category, date + " ", name, link, "0"};
}

TEST(SearchPagesInBrowser, MorphListsEachAdWhoseKeywordsHoldTheAnswerOnceInOrder) {
  const PublishedPages pages;
  const Fact ad1 = Row("FOR SALE", "3/9/1996", "JOHN SMITH", "1.htm#1");
  const Fact ad4 = Row("boats", "12/25/1996", "Jo & \"Co\" <Ltd>", "3.htm#4");
  const Fact ad5 = Row("BOATS", "1/2/1997", "SEA DOG", "3.htm#5");
  const Fact ad8 = Row("", "10/31/1998", "NOBODY", "2.htm#8");
  const Fact ad9 = Row("For Sale", "2/28/1999", "ANN", "1.htm#9");
  const struct {
    std::string keyword;
    std::vector<Fact> rows;
  } cases[] = {
      {"sail", {ad5, ad8}},  // the unpublished ads with "sail" stay out
      {"sailing", {ad5}},
      {"a", {ad1, ad4, ad5, ad8, ad9}},
      {"n/a", {ad1, ad5, ad8, ad9}},
      {"\"hi\"", {ad4}},
      {"<b>", {ad4}},
      {"back\\slash", {ad4}},
      {"Bike", {}},
  };
  // The "n/a" case leaves out ad 4 because its three keywords are all filled; they are the ones
  // with quotes, a tag and a backslash, each searched for in a case of its own. "Bike" has no rows
  // because capitals count in the match.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.keyword);
    const std::vector<Fact> facts = Drive({"morph", pages.Page("morph.htm"), test.keyword});
    const std::vector<Fact> prompts = FactsOf(facts, "prompt");
    // The prompt's fields are read by position below, so the test stops here if there was not
    // exactly one.
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].at(0), "prompt");
    const std::string message = prompts[0].at(1);
    // Either line end is accepted in the message, because a browser may turn the carriage return
    // into a line feed.
    EXPECT_TRUE(message == "Search All Classifications \rEnter KeyWord (lower case) to Search :" ||
                message == "Search All Classifications \nEnter KeyWord (lower case) to Search :")
        << message;
    EXPECT_EQ(prompts[0].at(2), "keyword");
    EXPECT_EQ(FactsOf(facts, "heading"), std::vector<Fact>{{"Found the Following Ads:"}});
    // Whole lists are compared, so a missing, repeated or misplaced row fails, and an empty list
    // demands no rows.
    EXPECT_EQ(FactsOf(facts, "row"), test.rows);
  }
}

TEST(SearchPagesInBrowser, MorphWithoutAdsFindsNothing) {
  const PublishedPages pages(false);
  const std::vector<Fact> facts = Drive({"morph", pages.Page("morph.htm"), "sail"});
  // The prompt and the heading come even when there is nothing to search; only the rows are
  // missing.
  EXPECT_EQ(FactsOf(facts, "prompt").size(), 1u);
  EXPECT_EQ(FactsOf(facts, "heading"), std::vector<Fact>{{"Found the Following Ads:"}});
  EXPECT_TRUE(FactsOf(facts, "row").empty());
}

TEST(SearchPagesInBrowser, FindLinksLeadToTheAdsOnTheirCategoryPages) {
  const PublishedPages pages;
  auto landed = [](const std::string& link, const std::string& name) {
    // The link is expected to be reached unchanged, and the anchor is followed by a blank and the
    // name padded to 30 places.
    return Fact{link, link, "anchor", " " + Fit(name, 30)};
  };
  // Ads without a text file are published without an anchor: their links
  // open the right page only.
  const std::vector<Fact> expected = {
      landed("1.htm#1", "JOHN SMITH"), landed("3.htm#4", "Jo & \"Co\" <Ltd>"), {"3.htm#5", "3.htm#5", "no anchor", ""},
      {"2.htm#8", "2.htm#8", "no anchor", ""}, landed("1.htm#9", "ANN")};
  EXPECT_EQ(FactsOf(Drive({"find", pages.Page("find.htm")}), "link"), expected);
}

// The markup the script writes goes into the page right after the script's
// end tag; the page with it in place parses as cleanly as the file.
TEST(SearchPagesInBrowser, MorphAsTheBrowserParsesItWithWhatItsScriptWrote) {
  const PublishedPages pages;
  const std::vector<Fact> written = FactsOf(Drive({"morph", pages.Page("morph.htm"), "a"}), "written");
  ASSERT_EQ(written.size(), 1u);
  std::string markup;
  for (const std::string& part : written[0]) markup += part;
  EXPECT_NE(markup.find("<table border>"), std::string::npos) << markup;
  std::string page = ReadFileBytes(pages.dir / "morph.htm");
  const std::size_t scriptEnd = page.find("</script>");
  ASSERT_NE(scriptEnd, std::string::npos);
  page.insert(scriptEnd + std::string_view("</script>").size(), markup);
  WriteFileBytes(pages.dir / "morph-written.htm", page);
  const std::vector<std::string> faults = html5::Faults({pages.dir / "morph-written.htm"});
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
