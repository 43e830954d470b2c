/*
 * Fills the index page's line table from the site values, the slot names and a callback that tells
 * which pages exist. IndexPageLines turns the callback's answers into two conditions and two
 * parallel lists, and ExpandTemplate writes one category line per list entry. The callback has to
 * be asked after the other pages are made, or their links would be missing.
 */
#include "web/index_page.h"

#include "web/html_escape.h"
#include "web/site_files.h"

namespace {

// "morph" and "find": that search page exists. The category lines list every
// category page that exists, in slot order.
// clang-format off
constexpr TemplateLine kIndexTemplate[] = {
    {"", R"~(<html>)~"},
    {"", R"~(<head>)~"},
    {"", R"~(<meta name="viewport" content="width=device-width, initial-scale=1">)~"},
    {"", R"~(<link rel="stylesheet" href="tolvera.css">)~"},
    {"", R"~(<title>{Title}</title>)~"},
    {"", R"~(</head>)~"},
    {"gif", R"~(<center><img src="{GifName}"></center><br>)~"},
    {"", R"~(<center><h1><u>{Title}</u></h1></center>)~"},
    {"", R"~(<br>)~"},
    {"", R"~(<p>)~"},
    {"morph", R"~(<li><i><a href="morph.htm"> Search Classified Ads using JavaScript</a></i><br>)~"},
    {"find", R"~(<li><i><a href="find.htm"> Search Classified Ads Using Browser Find Function</a></i><br>)~"},
    {"", R"~(<li><b><a href="inform.htm"> Enter A Classified Ad</a></b><br>)~"},
    {"", R"~(<hr><br>)~"},
    {"", R"~(<p></p><b><center>PLEASE SELECT ADVERTISING CLASSIFICATION TO VIEW BELOW</center></b><br>)~"},
    {"", R"~(<li><b><a href="{PageName}">{CategoryKey}</a></b><br>)~"},
    {"", R"~(<p><br><br><hr>)~"},
    {"", R"~(Direct Questions and Comments to <a href="mailto:{MailLink}">{MailLink}</a>.<br>)~"},
    {"", R"~(<font size=-1 color=aquamarine><center>Via Zodurode Tolvera WWW Classified Ads Program<br>)~"},
    {"", R"~(</center></font><br><br>)~"},
    {"disclaimer", R"~(<hr><center>)~"},
    {"disclaimer", R"~(<font size = -1>)~"},
    {"disclaimer", R"~({DisclaimerLine}<br>)~"},
    {"disclaimer", R"~(</font></center>)~"},
    {"disclaimer", R"~(<p><br><hr>)~"},
};
// clang-format on

}  // namespace

// The values parameter is a copy, so the conditions and lists set here do not reach the caller's
// set.
std::vector<std::string> IndexPageLines(PageValues values, const SlotNames& slots,
                                        const std::function<bool(std::string_view page)>& made) {
  values.SetCondition("morph", made(kMorphPage));
  values.SetCondition("find", made(kFindPage));
  std::vector<std::string> pages;
  std::vector<std::string> keys;
  // Both lists grow in the same pass, so entry n of each belongs to the same slot: if only slots 2
  // and 5 have pages, 2.htm goes with slots[1] and 5.htm with slots[4].
  for (int slot = 1; slot <= CategoryTable::kCategories; ++slot) {
    if (!made(PageName(slot))) continue;
    pages.push_back(PageName(slot));
    // Escaping comes after upper-casing, which would otherwise turn &amp; into &AMP;.
    keys.push_back(HtmlEscaped(UpperTrimmed(slots[slot - 1])));
  }
  values.SetList("PageName", std::move(pages));
  values.SetList("CategoryKey", std::move(keys));
  return ExpandTemplate(kIndexTemplate, values);
}
